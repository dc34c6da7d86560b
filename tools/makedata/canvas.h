#pragma once
// An 8-bit drawing surface for the builders, and the helpers that turn canvases into shape frames
// and files. Colours are palette indices (palette.h); drawing clips at the edges.
#include "tools/makedata/palette.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace makedata {

class Ctx;

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;

    Canvas() = default;
    Canvas(int w, int h, uint8_t fill = pal::kTransparent)
        : width(w), height(h), px(size_t(w) * size_t(h), fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void set(int x, int y, uint8_t c) {
        if (inside(x, y)) px[size_t(y) * size_t(width) + size_t(x)] = c;
    }
    uint8_t get(int x, int y) const {
        return inside(x, y) ? px[size_t(y) * size_t(width) + size_t(x)] : pal::kTransparent;
    }

    void fill(uint8_t c) { std::fill(px.begin(), px.end(), c); }
    // Filled rectangle, corners inclusive of (x, y), size w x h.
    void rect(int x, int y, int w, int h, uint8_t c);
    // One-pixel outline of a rectangle.
    void box(int x, int y, int w, int h, uint8_t c);
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    void hline(int x0, int x1, int y, uint8_t c) { line(x0, y, x1, y, c); }
    void vline(int x, int y0, int y1, uint8_t c) { line(x, y0, x, y1, c); }
    // Filled and outlined circles and ellipses (centre, radii).
    void disc(int cx, int cy, int r, uint8_t c);
    void ellipse(int cx, int cy, int rx, int ry, uint8_t c, bool filled);
    // Filled polygon (even-odd rule) through integer points.
    void polygon(const std::vector<std::pair<int, int>>& points, uint8_t c);
    // Raised (or sunk) bevel of `depth` pixels inside the rectangle, over a face colour.
    void bevel(int x, int y, int w, int h, uint8_t light, uint8_t face, uint8_t darkc, int depth = 2,
               bool sunk = false);
    // Every pixel of another canvas except its transparent ones, placed at (x, y).
    void blit(const Canvas& src, int x, int y, int transparent = pal::kTransparent);
    // Replaces one colour by another inside the rectangle.
    void recolour(int x, int y, int w, int h, uint8_t from, uint8_t to);
    // Ordered-dither mix of two colours over a rectangle (t = 0..16 share of b).
    void dither(int x, int y, int w, int h, uint8_t a, uint8_t b, int t);
    // Brushed-metal or cloth noise: each pixel picks one of `count` ramp entries around `base`
    // from a deterministic hash of (x, y, seed).
    void texture(int x, int y, int w, int h, uint8_t first, int count, uint32_t seed);
};

// A deterministic hash for textures and noise (same output on every machine).
uint32_t hash32(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// A frame from a canvas: 255 transparent, origin (u, v).
std::vector<uint8_t> encodeFrame(const Canvas& c, int u = 0, int v = 0, int transparent = pal::kTransparent);
// The same with the origin at the centre (map sprites).
std::vector<uint8_t> encodeCentred(const Canvas& c, int transparent = pal::kTransparent);

// Frames of one shape file by number; gaps stay empty frames.
class ShapeSet {
  public:
    void put(int frame, std::vector<uint8_t> encoded) { frames_[frame] = std::move(encoded); }
    void put(int frame, const Canvas& c, int u = 0, int v = 0) { put(frame, encodeFrame(c, u, v)); }
    bool has(int frame) const { return frames_.count(frame) != 0; }
    int count() const { return frames_.empty() ? 0 : frames_.rbegin()->first + 1; }
    // The whole file ("1.10" directory); false (error recorded) when a frame failed to encode.
    bool write(const Ctx& ctx, std::string_view rel) const;

  private:
    std::map<int, std::vector<uint8_t>> frames_;
};

} // namespace makedata
