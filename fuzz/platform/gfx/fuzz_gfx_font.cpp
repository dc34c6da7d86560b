// Font reader: validation, widths and every glyph drawn into a small pane.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int surface = gfxCreateSurface(64, 48);
    GfxPane pane{surface, 2, 2, 61, 45};
    static uint8_t table[256];
    table[9] = 14;
    GfxFont font{data, size};
    gfxValidateFont(font);
    gfxFontLineHeight(font);
    gfxFontBackground(font);
    for (int ch = 0; ch < 256; ++ch) {
        gfxCharWidth(font, ch);
        gfxDrawGlyph(&pane, ch % 50 - 5, ch / 50 * 8 - 3, font, ch, table);
    }
    return 0;
}
