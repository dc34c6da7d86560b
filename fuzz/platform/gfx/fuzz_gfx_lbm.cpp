// LBM reader: decode, palette and picture-into-pane.
#include "fuzz/picture_size.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int surface = gfxCreateSurface(64, 48);
    GfxPane pane{surface, 8, 8, 40, 30};
    if (!fuzzLbmWorthDecoding(data, size)) return 0;
    GfxPicture pic;
    // A refusal is fine, but an accepted picture must hold exactly width * height pixels,
    // multiplied as size_t so a large size cannot overflow int.
    if (gfxDecodeLbm(data, size, &pic) == GfxLbmResult::Ok &&
        pic.pixels.size() != static_cast<size_t>(pic.width) * pic.height)
        std::abort();
    uint8_t pal[768];
    // Runs even after a refused decode, so damaged files reach these two readers as well.
    gfxPaletteFromPicture(data, size, pal);
    gfxDrawPicture(&pane, data, size);
    return 0;
}
