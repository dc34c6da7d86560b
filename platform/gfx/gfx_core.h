#pragma once
// Core types of the graphics layer shared with the system layer. The drawing calls live in gfx.h.
#include <cstdint>

// A pane: a rectangle on a surface, five 32-bit values with inclusive corners. Callers build such
// descriptors themselves for sub-rectangles, so the layout is fixed.
struct GfxPane {
    int32_t surface; // surface handle (0 = none)
    int32_t x0, y0, x1, y1;
};
static_assert(sizeof(GfxPane) == 20);

// A rectangle of surface pixels, inclusive corners; empty when x0 > x1 or y0 > y1.
struct GfxRect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

// Called by the end-present step with the front surface's pixels (8-bit, pitch = width) and the
// current 256-entry RGB palette (768 bytes). `changed` bounds the pixels that may differ from the
// previous call's (same surface, same size); nullptr when any may. A sink that keeps the frame
// needs to copy only that part.
using GfxPresentSink = void (*)(const uint8_t* pixels, int width, int height, const uint8_t* palette768,
                                const GfxRect* changed);
// Called by the display-mode call: screen size and windowed flag.
using GfxDisplayModeSink = bool (*)(int width, int height, bool windowed);

void gfxSetPresentSink(GfxPresentSink sink);
void gfxSetDisplayModeSink(GfxDisplayModeSink sink);
