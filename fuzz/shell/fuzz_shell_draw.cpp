// The screens' text and shape output with a font or shape file from outside, into a pane of any
// size and place: bounded printing, widths, centring, fixed cells and backgrounds never write
// outside the back buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/shell/fuzz_shell_start.h"
#include "platform/gfx/gfx.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "shell/text.h"

namespace {

int16_t s16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

constexpr size_t kHeader = 14;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string game = fuzzdir::startShellOnce();
    if (size < kHeader || size > 200000) return 0;
    const uint8_t mode = data[0];
    const int x0 = s16(data + 1), y0 = s16(data + 3), x1 = s16(data + 5), y1 = s16(data + 7);
    const int x = s16(data + 9), y = s16(data + 11);
    size_t textLen = data[13];
    const uint8_t* rest = data + kHeader;
    size_t n = size - kHeader;
    if (textLen > n) textLen = n;
    const std::string text(reinterpret_cast<const char*>(rest), textLen);
    const uint8_t* file = rest + textLen;
    const size_t fileSize = n - textLen;

    setPaneRect(kPanePicture, x0, y0, x1, y1);
    const int32_t savedPane = gCurrentPane;
    const GfxFont savedFont = gCurrentFont;
    gCurrentPane = kPanePicture;
    if (mode & 1) {
        selectFont(GfxFont{file, fileSize});
        gFixedWidth = (mode & 2) ? 1 : 0;
        gTextBackground = (mode & 4) ? static_cast<int16_t>(mode) : -1;
        gLeftMargin = static_cast<int16_t>(x);
        (void)textWidth(text.c_str());
        (void)fontLineHeight();
        printTextAt(x, y, "%s", text.c_str());
        printAtTextCursor("%s", text.c_str());
        printCentred(x1 - x0, y1 - y0, x, y, "%s", text.c_str());
        printCentred(-x, y, x1, y1, "%s", text.c_str());
        printAtInColour(y, x, &gTextColours[mode % 6], "%s", text.c_str());
        gFixedWidth = 0;
        gTextBackground = -1;
        gLeftMargin = 0;
    } else {
        const GfxShape shape{file, fileSize};
        const int count = gfxFrameCount(shape);
        for (int f = 0; f < count && f < 8; ++f) {
            drawShapeFrame(kPanePicture, shape, f, x, y);
            drawShapeFrame(kPanePicture, shape, f, x1 - x0 - x, y1 - y0 - y);
        }
        drawShapeFrame(kPanePicture, shape, count, x, y); // one past the last frame
    }
    selectFont(savedFont);
    gCurrentPane = savedPane;
    gfxDropKeptFrames(); // each input's frames are dead once it is drawn
    return 0;
}
