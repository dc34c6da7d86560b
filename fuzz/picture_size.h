#pragma once
// Pictures and frames name their size in their header, up to the 16M pixels the decoders accept,
// and a decoder fills every pixel it is given. Sizes between 16,384 pixels and that limit only cost
// the fuzzers time, so their targets decode only pictures outside that band (the refusal of a
// picture too large is still reached).
#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

inline bool fuzzWorthDecoding(int64_t width, int64_t height) {
    const int64_t area = width * height;
    return area <= (1 << 14) || area > (16 << 20);
}

inline bool fuzzFrameWorthDecoding(GfxShape shape, int frame) {
    int w = 0, h = 0;
    gfxFrameDims(shape, frame, &w, &h);
    return fuzzWorthDecoding(w, h);
}

inline bool fuzzLbmWorthDecoding(const uint8_t* data, size_t size) {
    uint8_t palette[768];
    int w = 0, h = 0;
    gfxReadLbmPalette(data, size, palette, &w, &h);
    return fuzzWorthDecoding(w, h);
}
