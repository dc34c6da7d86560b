// Shape reader and frame draws: every frame's size and origin, and some frames drawn plainly,
// mirrored, scaled and rotated into a small pane and decoded to an image.
#include "fuzz/picture_size.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int surface = gfxCreateSurface(64, 48);
    GfxPane pane{surface, 4, 4, 59, 43};
    GfxShape shape{data, size};
    gfxValidateShape(shape);
    const int n = gfxFrameCount(shape);
    for (int i = 0; i < n && i < 256; ++i) {
        gfxFrameSize(shape, i);
        gfxFrameOrigin(shape, i);
    }
    // Drawing is the costly part: the first frames, the last and one picked by the file's size.
    for (int i : {0, 1, 2, n - 1, n > 0 ? static_cast<int>(size % static_cast<size_t>(n)) : 0}) {
        if (i < 0 || i >= n) continue;
        gfxDrawFrame(&pane, shape, i, 20, 20);
        gfxDrawFrameTranslated(&pane, shape, i, -3, 40);
        gfxDrawFrameMirrored(&pane, shape, i, 50, 5);
        // A scaled or turned draw decodes the whole frame first, like gfxDecodeFrame.
        if (!fuzzFrameWorthDecoding(shape, i)) continue;
        gfxDrawFrameEx(&pane, shape, i, 30, 30, 98304, 40000, 450 * i, GFX_DRAW_SHADOW);
        GfxImage8 img;
        if (gfxDecodeFrame(shape, i, 240, &img) == GfxDecodeResult::Ok &&
            img.pixels.size() != static_cast<size_t>(img.width) * img.height)
            std::abort();
    }
    gfxDropKeptFrames();
    return 0;
}
