// Draw paths at odd sizes: a surface of 1..256 pixels a side, a pane anywhere (off the surface,
// inverted, huge), any position, scale, angle, mode and clip limits, with the font or shape file
// that follows the header. Every draw must stay inside the surfaces (the sanitizer sees a write past
// them) and an encoded pane must fit the size it was given.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t u8() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    int16_t s16() { return static_cast<int16_t>(u8() | u8() << 8); }
};

constexpr size_t kHeader = 30; // every field below, read in order

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    Reader r{data, kHeader};
    const uint8_t mode = r.u8();
    const int sw = 1 + r.u8(), sh = 1 + r.u8();
    GfxPane pane{0, r.s16(), r.s16(), r.s16(), r.s16()};
    const int x = r.s16(), y = r.s16();
    const int32_t scaleX = r.s16() * 64, scaleY = r.s16() * 64;
    const int32_t angle = r.s16();
    const auto drawMode = static_cast<GfxDrawMode>(r.u8() & 3);
    const int8_t clipX = static_cast<int8_t>(r.u8()), clipY = static_cast<int8_t>(r.u8());
    const int frameOrChar = r.u8();
    const int colour = r.u8();
    const int x1 = r.s16(), y1 = r.s16();
    const uint8_t* body = data + kHeader;
    const size_t n = size - kHeader;

    gfxReset();
    const int surface = gfxCreateSurface(sw, sh);
    if (!surface) std::abort();
    pane.surface = surface;
    gfxSetClipLimits(clipX, clipY);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(255 - i);
    gfxSetTranslation(table);
    gfxSetRemapTable(table);

    if (mode & 1) {
        GfxFont font{body, n};
        gfxDrawGlyph(&pane, x, y, font, frameOrChar, table);
        gfxDrawGlyph(&pane, x1, y1, font, frameOrChar ^ 0x41, nullptr);
        gfxCharWidth(font, frameOrChar);
    } else {
        GfxShape shape{body, n};
        const int count = gfxFrameCount(shape);
        const int frame = count > 0 ? frameOrChar % count : frameOrChar;
        gfxDrawFrame(&pane, shape, frame, x, y);
        gfxDrawFrameMirrored(&pane, shape, frame, x1, y1);
        gfxDrawFrameShadow(&pane, shape, frame, x, y1);
        gfxDrawFrameScaled(&pane, shape, frame, x1, y, scaleX, scaleY);
        gfxDrawFrameEx(&pane, shape, frame, x, y, scaleX, scaleY, angle, drawMode);
    }
    gfxLine(&pane, x, y, x1, y1, colour);
    gfxEllipse(&pane, x, y, scaleX >> 12, scaleY >> 12, colour);
    gfxWritePixel(&pane, x1, y, colour);
    gfxReadPixel(&pane, x, y1);
    if (mode & 2) gfxFillPane(&pane, colour);
    const int other = gfxCreateSurface(1 + (sh & 31), 1 + (sw & 31));
    GfxPane target{other, y, x, y1, x1};
    gfxCopyPane(&pane, x1, y1, &target, x, y, mode & 4 ? colour : -1);
    gfxCopyPane(&pane, x1, y1, &pane, y, x, -1); // overlapping on one surface

    // The pane as a frame, then drawn back, for half the inputs (a pane far larger than its surface
    // is encoded whole, transparent where the surface ends; such panes only cost time here).
    const int64_t area =
        (static_cast<int64_t>(pane.x1) - pane.x0 + 1) * (static_cast<int64_t>(pane.y1) - pane.y0 + 1);
    const size_t need =
        (mode & 8) && area <= (1 << 14) ? gfxEncodePaneAsFrame(&pane, colour, x & 63, y & 63, nullptr, 0) : 0;
    if (need > 0 && need < (1u << 24)) {
        std::vector<uint8_t> frameBytes(need + 16, 0xA5);
        if (gfxEncodePaneAsFrame(&pane, colour, x & 63, y & 63, frameBytes.data(), need) != need)
            std::abort();
        for (size_t i = need; i < frameBytes.size(); ++i)
            if (frameBytes[i] != 0xA5) std::abort();
        frameBytes.resize(need);
        const std::vector<uint8_t> file = gfxWriteShapeFile({frameBytes});
        gfxDrawFrameEx(&target, GfxShape{file.data(), file.size()}, 0, x1, y1, scaleY, scaleX, -angle,
                       drawMode);
    }
    gfxReset();
    gfxDropKeptFrames();
    return 0;
}
