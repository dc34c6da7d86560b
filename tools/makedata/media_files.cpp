// Cursors and the window icon (Windows .cur/.ico files), the intro picture and the launcher's
// page pictures (JPEG).
#include "tools/makedata/canvas.h"
#include "tools/makedata/makedata.h"
#include "tools/makedata/palette.h"
#include "tools/makedata/text.h"
#include "tools/makedata/ui_art.h"

#include "platform/image/image.h"

#include <cmath>
#include <string>
#include <vector>

namespace makedata {
namespace {

using namespace pal;

// A one-picture icon or cursor file: 32 x 32, 32-bit BMP payload with its AND mask. Canvas
// pixels of value 255 are transparent.
std::vector<uint8_t> iconFile(const Canvas& c, bool cursor, int hotX, int hotY) {
    const int w = c.width, h = c.height;
    std::vector<uint8_t> out;
    // The format is little-endian, so the low byte goes first whatever the host's byte order.
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    // The mask has one bit per pixel, and each row is padded to a multiple of 4 bytes: 32 pixels
    // take 4 bytes, 33 would take 8.
    const uint32_t maskRow = uint32_t(((w + 31) / 32) * 4);
    // Header, 4 bytes per pixel, then the mask. For 32 x 32 that is 40 + 4096 + 128 = 4264 bytes.
    // The directory entry stores this size ahead of the data, so it must match what is appended
    // below.
    const uint32_t payload = 40 + uint32_t(w * h * 4) + maskRow * uint32_t(h);
    // The file header: a reserved zero, the type (1 icon, 2 cursor) and the number of pictures.
    u16(0);
    u16(cursor ? 2 : 1);
    u16(1);
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(h));
    out.push_back(0);
    out.push_back(0);
    // The two kinds of file share this slot: a cursor keeps its hot spot here, an icon its colour
    // planes and bits per pixel.
    u16(cursor ? uint16_t(hotX) : 1);
    u16(cursor ? uint16_t(hotY) : 32);
    u32(payload);
    // Offset of the picture data: the 6-byte file header plus one 16-byte directory entry.
    u32(22);
    u32(40);
    u32(uint32_t(w));
    // The BMP header counts the colour rows and the mask rows together, hence twice the picture's
    // height.
    u32(uint32_t(h * 2));
    u16(1);
    u16(32);
    u32(0);
    u32(uint32_t(w * h * 4) + maskRow * uint32_t(h));
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    const uint8_t* p = gamePalette();
    // BMP rows run from the bottom up, and each pixel is stored as blue, green, red, alpha, while
    // the palette holds red first. Transparent pixels are written as four zeros.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = c.get(x, y);
            bool clear = v == kTransparent;
            out.push_back(clear ? 0 : p[v * 3 + 2]);
            out.push_back(clear ? 0 : p[v * 3 + 1]);
            out.push_back(clear ? 0 : p[v * 3]);
            out.push_back(clear ? 0 : 255);
        }
    // The mask must run bottom-up like the colours. A set bit means transparent, with the leftmost
    // pixel in the highest bit: x = 10 sets 0x20 in byte 1 of the row.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int x = 0; x < w; ++x)
            if (c.get(x, y) == kTransparent) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool buildCursors(const Ctx& ctx) {
    std::string dir = kInterfaceDir;
    bool ok = true;
    Canvas arrow(32, 32);
    // The white shape lies inside the black one and is drawn second, which leaves a dark outline.
    // The tip is at (0, 0), the hot spot passed below.
    arrow.polygon({{0, 0}, {0, 19}, {5, 14}, {9, 23}, {12, 22}, {8, 13}, {14, 13}}, kBlack);
    arrow.polygon({{1, 2}, {1, 16}, {5, 12}, {9, 20}, {10, 20}, {6, 11}, {11, 11}}, kWhite);
    // The write stands before "&& ok" so that one failure doesn't skip the files after it.
    ok = ctx.writeFile(dir + "/arrow.cur", iconFile(arrow, true, 0, 0)) && ok;

    Canvas sight(32, 32);
    sight.ellipse(15, 15, 9, 9, kBlack, false);
    sight.ellipse(15, 15, 8, 8, kRed, false);
    for (int d : {-1, 1}) {
        // The arms leave a gap round the centre: for d = -1 the bar covers x 1 to 10, for d = 1 it
        // covers 19 to 28. The next line does the same vertically.
        sight.rect(15 + d * 4 + (d > 0 ? 0 : -10), 15, 10, 1, kRed);
        sight.rect(15, 15 + d * 4 + (d > 0 ? 0 : -10), 1, 10, kRed);
    }
    sight.set(15, 15, kYellow);
    ok = ctx.writeFile(dir + "/Gunsight.cur", iconFile(sight, true, 15, 15)) && ok;

    Canvas glass(32, 32);
    glass.polygon(
        {{6, 1}, {25, 1}, {25, 4}, {17, 15}, {25, 27}, {25, 30}, {6, 30}, {6, 27}, {14, 15}, {6, 4}}, kBlack);
    glass.polygon({{9, 4}, {22, 4}, {16, 12}}, kSand + 7);
    glass.polygon({{9, 27}, {22, 27}, {16, 20}}, kSand + 6);
    glass.rect(5, 0, 22, 2, kEarth + 4);
    glass.rect(5, 30, 22, 2, kEarth + 4);
    ok = ctx.writeFile(dir + "/hourglass.cur", iconFile(glass, true, 15, 15)) && ok;

    // The window icon: a tank in profile on an olive disc.
    Canvas icon(32, 32);
    icon.disc(15, 15, 15, kOlive + 1);
    // The smaller disc leaves a darker rim two pixels wide.
    icon.disc(15, 15, 13, kOlive + 4);
    icon.polygon({{5, 20}, {26, 20}, {24, 24}, {7, 24}}, kBlack);
    icon.polygon({{6, 16}, {25, 16}, {26, 20}, {5, 20}}, kOlive + 1);
    icon.rect(11, 12, 9, 4, kOlive + 2);
    icon.rect(20, 13, 9, 1, kBlack);
    ok = ctx.writeFile(dir + "/small.ico", iconFile(icon, false, 0, 0)) && ok;
    return ok;
}
MAKEDATA_BUILDER("cursors", buildCursors);

// Turns palette indices into RGB triples and encodes them. On failure the error is recorded under
// name and the result is empty, which writeJpegPicture takes as the sign to write nothing.
std::vector<uint8_t> toJpeg(const Ctx& ctx, const Canvas& c, const char* name) {
    const uint8_t* p = gamePalette();
    std::vector<uint8_t> rgb(size_t(c.width) * size_t(c.height) * 3);
    for (size_t i = 0; i < c.px.size(); ++i) {
        rgb[i * 3] = p[c.px[i] * 3];
        rgb[i * 3 + 1] = p[c.px[i] * 3 + 1];
        rgb[i * 3 + 2] = p[c.px[i] * 3 + 2];
    }
    std::vector<uint8_t> out;
    std::string err;
    if (!encodeJpeg(rgb.data(), c.width, c.height, 88, &out, &err)) {
        ctx.error(std::string(name) + ": " + err);
        out.clear();
    }
    return out;
}

// A dusk sky over rolling ground with armour in silhouette on the ridge.
Canvas landscape(int w, int h, uint32_t seed, int vehicles) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        // t reaches 1 at 62% of the height, near the crest of the farthest ridge. Rows below stay
        // in the last band until the ridges cover them.
        double t = double(y) / (h * 0.62);
        uint8_t sky = t < 0.35 ? dark(kWater + 0) : t < 0.6 ? kWater + 1 : t < 0.8 ? kFlame + 0 : kFire + 3;
        c.hline(0, w - 1, y, sky);
    }
    // Dither the bands into each other.
    c.dither(0, int(h * 0.62 * 0.35) - 6, w, 12, dark(kWater + 0), kWater + 1, 8);
    c.dither(0, int(h * 0.62 * 0.6) - 6, w, 12, kWater + 1, kFlame + 0, 8);
    c.dither(0, int(h * 0.62 * 0.8) - 6, w, 12, kFlame + 0, kFire + 3, 8);
    auto ridge = [&](double base, double amp, double freq, double phase, uint8_t colour) {
        for (int x = 0; x < w; ++x) {
            // A second, faster sine at 0.4 of the height breaks up the regular wave, so a crest
            // strays at most 1.4 * amp from its base. The seed sets only the phase, so the same
            // seed gives the same hills.
            int top = int(h * base + amp * std::sin(x * freq + phase) +
                          amp * 0.4 * std::sin(x * freq * 2.7 + phase * 2));
            c.vline(x, top, h - 1, colour);
        }
    };
    // Drawn from far to near: each ridge fills down to the bottom edge, and the next one paints
    // over its lower part.
    ridge(0.58, h * 0.03, 0.011, seed * 0.7, dark(kFoliage + 4));
    ridge(0.68, h * 0.04, 0.007, seed * 1.3, dark(kFoliage + 1));
    ridge(0.82, h * 0.05, 0.005, seed * 2.1, kBlack);
    int groundY = int(h * 0.68);
    for (int k = 0; k < vehicles; ++k) {
        // Spreads the vehicles from 15% to 85% of the width. The max avoids a division by zero for
        // a single vehicle, which then stands at 15%.
        int x = int(w * (0.15 + 0.7 * k / std::max(1, vehicles - 1)));
        int y = groundY - int(h * 0.04 * std::sin(x * 0.007 + seed * 1.3)) - 2;
        // The unit all parts of a vehicle scale with. At h = 480 it alternates between 8 and 9, so
        // neighbours differ slightly in size.
        int s = std::max(3, h / 60) + (k % 2);
        c.polygon({{x - 5 * s, y}, {x + 5 * s, y}, {x + 4 * s, y - 2 * s}, {x - 4 * s, y - 2 * s}}, kBlack);
        c.rect(x - 2 * s, y - 3 * s, 4 * s, s + 1, kBlack);
        c.rect(x + 2 * s, y - 3 * s + s / 2, 5 * s, std::max(1, s / 3), kBlack);
    }
    return c;
}

// A splash picture's words: a title with a drop shadow and a line under it, both centred.
struct SplashWords {
    const char* title;
    // Sizes and positions are in the picture's pixels; shadow is the offset both to the right and
    // downwards.
    int titleSize, titleSpacing, titleY, shadow;
    const char* sub;
    int subSize, subY;
};

void drawSplashWords(TextRaster& text, Canvas& c, const SplashWords& s) {
    // Measured with the same face, size and spacing as the drawing calls, otherwise the title
    // would be off centre. The shadow goes first so that the title covers it.
    int tw = text.measure(s.title, Face::SansBold, s.titleSize, s.titleSpacing);
    text.draw(c, (c.width - tw) / 2 + s.shadow, s.titleY + s.shadow, s.title, Face::SansBold, s.titleSize,
              kBlack, s.titleSpacing);
    text.draw(c, (c.width - tw) / 2, s.titleY, s.title, Face::SansBold, s.titleSize, kKhaki + 7,
              s.titleSpacing);
    int sw = text.measure(s.sub, Face::Sans, s.subSize, 0);
    text.draw(c, (c.width - sw) / 2, s.subY, s.sub, Face::Sans, s.subSize, kWhite, 0);
}

// Writes a picture as the JPEG file at path; name is the file's name for messages.
bool writeJpegPicture(const Ctx& ctx, const Canvas& c, const char* name, const std::string& path) {
    std::vector<uint8_t> jpg = toJpeg(ctx, c, name);
    return !jpg.empty() && ctx.writeFile(path, jpg);
}

bool buildPictures(const Ctx& ctx) {
    TextRaster text(ctx.fontDir());
    bool ok = true;
    {
        Canvas c = landscape(640, 480, 3, 5);
        drawSplashWords(text, c,
                        {"WinTQZEV", 64, 2, 60, 3, "Modern armoured warfare on the hex map", 18, 140});
        ok = writeJpegPicture(ctx, c, "splash.jpg", std::string(kInterfaceDir) + "/splash.jpg") && ok;
    }
    {
        // The order-of-battle editor's splash, beside its program in "gelvorn".
        Canvas c = landscape(400, 260, 7, 3);
        drawSplashWords(text, c, {"GelvornZEV", 36, 1, 30, 2, "Order of battle editor", 14, 80});
        // Paths start at the installation folder, so this one lands beside "game data", not inside
        // it.
        ok = writeJpegPicture(ctx, c, "GelvornSplash.jpg", "gelvorn/GelvornSplash.jpg") && ok;
    }
    // The launcher's four pages: a picture strip each, behind the page's controls (the tabs name
    // the pages, so the pictures carry no caption that a control could cover).
    const char* names[4] = {"MCPPic.jpg", "MCPPic1.jpg", "MCPPic2.jpg", "MCPPic3.jpg"};
    for (int k = 0; k < 4; ++k) {
        // Seeds 10 to 13 give each page its own hills, and the vehicles grow from 2 on the first
        // page to 5 on the last.
        Canvas c = landscape(320, 400, uint32_t(10 + k), 2 + k);
        ok = writeJpegPicture(ctx, c, names[k], std::string(kInterfaceDir) + "/" + names[k]) && ok;
    }
    return ok;
}
MAKEDATA_BUILDER("pictures", buildPictures);

} // namespace
} // namespace makedata
