/*
 * Draws the built game data as PNG sheets for viewing: the palette, the fonts and the interface
 * shape files. writeSheets makes the output directory, loads the label font, then runs the
 * palette, font and shape sheets in that order, stopping at the first failure with the reason in
 * error. The files are read back from the game directory and decoded by the platform graphics
 * code, so a file that does not decode shows up here. The palette sheet takes its colours from the
 * file read back, the others from the builder's own table.
 */
#include "tools/makedata/sheets.h"

#include "tools/makedata/canvas.h"
#include "tools/makedata/makedata.h"
#include "tools/makedata/palette.h"
#include "tools/makedata/text.h"

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"
#include "platform/image/image.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <algorithm>
#include <cstdio>

namespace makedata {
namespace {

bool readBytes(const std::string& path, std::string* data, std::string* error) {
    if (winReadFile(path, data)) return true;
    *error = "cannot read " + path;
    return false;
}

// Labels on the sheets are drawn straight from the TrueType font, so a broken game font does not
// also break the sheet that shows it.
struct Labeller {
    // Problems loading the font are asked for through raster.ok, which writeSheets does once
    // before any sheet calls put.
    TextRaster raster;
    explicit Labeller(const std::string& fontDir) : raster(fontDir) {}
    void put(Canvas& c, int x, int y, const std::string& text, uint8_t colour) {
        raster.draw(c, x, y, text, Face::Sans, 10, colour, 0);
    }
};

// Each swatch is filled with its own index and the PNG carries the decoded palette, so the sheet
// shows what palette.lbm really holds.
bool paletteSheet(const std::string& gameDir, Labeller& lab, const std::string& outDir, std::string* error) {
    std::string lbm;
    if (!readBytes(winJoinPath(gameDir, std::string(kInterfaceDir) + "/palette.lbm"), &lbm, error))
        return false;
    GfxPicture pic;
    if (gfxDecodeLbm(reinterpret_cast<const uint8_t*>(lbm.data()), lbm.size(), &pic) != GfxLbmResult::Ok) {
        *error = "palette.lbm does not decode";
        return false;
    }
    const int cell = 36;
    // 16 cells of 36 pixels and a margin of 4 on each side make 584 pixels; swatches are 34 wide,
    // which leaves a 2 pixel gap.
    Canvas c(16 * cell + 8, 16 * cell + 8, pal::kBlack);
    for (int i = 0; i < 256; ++i) {
        int x = 4 + (i % 16) * cell, y = 4 + (i / 16) * cell;
        c.rect(x, y, cell - 2, cell - 2, static_cast<uint8_t>(i));
        const uint8_t* rgb = &pic.palette[i * 3];
        // Weighted brightness from 0 to 2550, green counting most. Entry 12 (75, 75, 151) gives
        // 225 + 450 + 151 = 826, below 1200, so its number is drawn in white.
        int lum = rgb[0] * 3 + rgb[1] * 6 + rgb[2];
        lab.put(c, x + 2, y + 2, std::to_string(i), lum > 1200 ? pal::kBlack : pal::kWhite);
    }
    std::string err;
    if (!writePng8(winJoinPath(outDir, "palette.png"), c.px.data(), c.width, c.height, pic.palette, &err)) {
        *error = err;
        return false;
    }
    return true;
}

bool fontSheet(const std::string& gameDir, const std::string& name, Labeller& lab, const uint8_t* palette,
               const std::string& outDir, std::string* error) {
    std::string data;
    if (!readBytes(winJoinPath(gameDir, std::string(kFontsDir) + "/" + name + ".dat"), &data, error))
        return false;
    // The font only points into data, which must stay alive and unchanged until the last glyph is
    // drawn.
    GfxFont font{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
    if (!gfxValidateFont(font)) {
        *error = name + ".dat is not a valid font";
        return false;
    }
    int lh = gfxFontLineHeight(font);
    const int perRow = 16;
    // Cells fit the widest glyph plus a gap of 4, and are never narrower than 8.
    int cellW = 8;
    for (int ch = 32; ch < 128; ++ch)
        cellW = std::max(cellW, gfxCharWidth(font, ch) + 4);
    const int top = 16;
    const char* sample = "The quick brown fox: 0123456789 (ARMOUR 120mm) SPOTTED!";
    int sampleW = 0;
    for (const char* p = sample; *p; ++p)
        sampleW += gfxCharWidth(font, static_cast<unsigned char>(*p));
    int w = std::max(perRow * cellW + 8, sampleW + 16);
    // Rounds up: 96 characters at 16 a row give 6 rows.
    int rows = (128 - 32 + perRow - 1) / perRow;
    int h = top + rows * (lh + 4) + 3 * (lh + 4) + 8;
    // Glyphs are drawn by the platform's own routine, which needs a surface; the pixels move to a
    // Canvas afterwards for the title. No return may be added before gfxDestroySurface without
    // releasing the surface.
    int surface = gfxCreateSurface(w, h);
    if (!surface) {
        *error = "no surface for the font sheet";
        return false;
    }
    GfxPane pane{surface, 0, 0, w - 1, h - 1};
    gfxFillPane(&pane, pal::kBlue);
    // Colour lookup for glyph pixels: every value maps to itself except the ink value, which is
    // swapped for the wanted text colour.
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    table[kGfxGlyphInk] = pal::kGrey10;
    for (int ch = 32; ch < 128; ++ch) {
        int k = ch - 32;
        int x = 4 + (k % perRow) * cellW, y = top + (k / perRow) * (lh + 4);
        // The box shows each character's width and line height behind it. Pane edges are
        // inclusive, hence the - 1, and a character of width 0 gets no box.
        GfxPane box{surface, x, y, x + gfxCharWidth(font, ch) - 1, y + lh - 1};
        if (gfxCharWidth(font, ch) > 0) gfxFillPane(&box, pal::kOlive + 1);
        gfxDrawGlyph(&pane, x, y, font, ch, table);
    }
    int y = top + rows * (lh + 4) + 4;
    static const uint8_t inks[3] = {pal::kGrey10, pal::kYellow, 118};
    for (int line = 0; line < 3; ++line, y += lh + 4) {
        table[kGfxGlyphInk] = inks[line];
        int x = 8;
        for (const char* p = sample; *p; ++p)
            x += gfxDrawGlyph(&pane, x, y, font, static_cast<unsigned char>(*p), table);
    }
    Canvas c(w, h);
    // Copies w * h bytes in one run, which relies on the surface rows having no padding, as in the
    // Canvas.
    std::copy(gfxSurfacePixels(surface), gfxSurfacePixels(surface) + size_t(w) * size_t(h), c.px.begin());
    gfxDestroySurface(surface);
    char title[96];
    std::snprintf(title, sizeof title, "%s  line height %d", name.c_str(), lh);
    lab.put(c, 4, 2, title, pal::kWhite);
    std::string err;
    if (!writePng8(winJoinPath(outDir, "font-" + name + ".png"), c.px.data(), w, h, palette, &err)) {
        *error = err;
        return false;
    }
    return true;
}

bool shapeSheet(const std::string& path, const std::string& name, Labeller& lab, const uint8_t* palette,
                const std::string& outDir, std::string* error) {
    std::string data;
    if (!readBytes(path, &data, error)) return false;
    GfxShape shape{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
    int n = gfxFrameCount(shape);
    struct Item {
        int frame;
        GfxImage8 img;
    };
    std::vector<Item> items;
    for (int f = 0; f < n; ++f) {
        Item it{f, {}};
        // Frames that do not decode are left out; the kept frame number makes the gap visible in
        // the labels.
        if (gfxDecodeFrame(shape, f, pal::kTransparent, &it.img) == GfxDecodeResult::Ok)
            items.push_back(std::move(it));
    }
    // Shelf packing, widest sheet 1300 pixels; big pictures are shown at half size.
    const int maxW = 1300;
    int x = 4, y = 4, shelf = 0;
    struct Place {
        int x, y, scale;
    };
    std::vector<Place> places;
    for (auto& it : items) {
        // An 800 x 600 frame is halved and takes 404 x 314 with its margins; a 640 x 480 one stays
        // full size.
        int scale = it.img.width > 640 || it.img.height > 480 ? 2 : 1;
        int w = it.img.width / scale + 4, h = it.img.height / scale + 14;
        // The x > 4 test keeps a frame that is already first on its shelf from opening another
        // one.
        if (x + w > maxW && x > 4) {
            x = 4;
            y += shelf + 4;
            shelf = 0;
        }
        places.push_back({x, y, scale});
        x += w + 4;
        shelf = std::max(shelf, h);
    }
    // Sheets stop at 8000 pixels high; with no frames the sum is 12 and the minimum of 20 applies.
    int totalH = std::min(y + shelf + 8, 8000);
    Canvas c(maxW, std::max(totalH, 20), pal::kGrey3);
    for (size_t i = 0; i < items.size(); ++i) {
        const Place& p = places[i];
        // Places never move upwards, so once one picture would start below the sheet, the rest
        // would too.
        if (p.y + 12 >= c.height) break;
        lab.put(c, p.x, p.y, std::to_string(items[i].frame), pal::kYellow);
        const GfxImage8& img = items[i].img;
        // Halving takes every second pixel, since palette indices cannot be averaged.
        for (int yy = 0; yy < img.height; yy += p.scale)
            for (int xx = 0; xx < img.width; xx += p.scale) {
                uint8_t v = img.pixels[size_t(yy) * size_t(img.width) + size_t(xx)];
                // Transparent pixels become a grey chequer, to tell them from drawn ones.
                c.set(p.x + xx / p.scale, p.y + 12 + yy / p.scale,
                      v == pal::kTransparent
                          ? static_cast<uint8_t>(((xx / 4 + yy / 4) & 1) ? pal::kGrey4 : pal::kGrey5)
                          : v);
            }
    }
    std::string err;
    if (!writePng8(winJoinPath(outDir, "shapes-" + name + ".png"), c.px.data(), c.width, c.height, palette,
                   &err)) {
        *error = err;
        return false;
    }
    return true;
}

} // namespace

bool writeSheets(const std::string& gameDir, const std::string& fontDir, const std::string& outDir,
                 std::string* error) {
    if (!winCreateDirectories(outDir)) {
        *error = "cannot create " + outDir;
        return false;
    }
    Labeller lab(fontDir);
    if (!lab.raster.ok(error)) return false;
    if (!paletteSheet(gameDir, lab, outDir, error)) return false;
    const uint8_t* palette = pal::gamePalette();
    for (const WinFindData& f : winFindFiles(winJoinPath(gameDir, kFontsDir), "*.dat")) {
        // Cuts the four characters of ".dat".
        std::string name = f.name.substr(0, f.name.size() - 4);
        if (!fontSheet(gameDir, name, lab, palette, outDir, error)) return false;
    }
    std::string graphics = winJoinPath(gameDir, kGraphicsDir);
    for (const WinFindData& f : winFindFiles(graphics, "*.shp")) {
        // Lower case serves the prefix tests and the sheet name; the file is opened under its
        // original name, which matters on case-sensitive file systems.
        std::string lower = f.name;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The terrain and icon sets are many and large; sheets cover the interface files.
        if (lower.rfind("ter", 0) == 0 || (lower.rfind("icon", 0) == 0 && lower != "icon0095.shp")) continue;
        if (!shapeSheet(winJoinPath(graphics, f.name), lower.substr(0, lower.size() - 4), lab, palette,
                        outDir, error))
            return false;
    }
    return true;
}

} // namespace makedata
