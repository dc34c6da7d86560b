#pragma once
// Shared pieces of the art builders: the hex geometry of the full-size (zoom 4) terrain frames,
// noise that repeats with the hex lattice (so ground textures run on across hex borders), ramp
// picking with ordered dither, the zoomed terrain sets and the file names of every art file.
#include "tools/makedata/canvas.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace makedata {
class Ctx;
}

namespace makedata::art {

// ---- Hex geometry at zoom 4 -----------------------------------------------------------------
// A hex frame is 53 x 57 pixels drawn at the cell's top-left: pointed top (26, 0) and bottom
// (26, 56), vertical sides at x 0 and 52 between y 13 and 44. Columns step 52, rows 44, odd rows
// shift 26.
inline constexpr int kHexW = 53;
inline constexpr int kHexH = 57;
inline constexpr int kColStep = 52;
inline constexpr int kRowStep = 44;
inline constexpr int kRowShift = 26;
inline constexpr double kCentreX = 26.0;
inline constexpr double kCentreY = 28.0;

bool inHex(int x, int y);
// Distance from (x, y) to the line of the side toward hex direction d (0 east, then clockwise),
// positive inside the hex; *along gets the position along that side, 0..1 between its corners.
double sideDistance(int d, double x, double y, double* along = nullptr);
// Mid-point of the side toward direction d.
void sideMid(int d, double* x, double* y);
// Distance to the nearest side (the inner distance of a pixel).
double borderDistance(double x, double y);

// ---- Noise ---------------------------------------------------------------------------------
// Fractal value noise in 0..1 that repeats with the hex lattice (52, 0) and (26, 44): the same
// pixel of two hexes gets the same value, so textures meet seamlessly at hex borders.
double latticeNoise(double x, double y, uint32_t seed, int baseCells = 4, int octaves = 4);
// Plain fractal value noise (not periodic), cell size in pixels.
double plainNoise(double x, double y, uint32_t seed, double cell, int octaves = 3);
// 0..1 from a hash, for scattering.
double rand01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
// Ordered-dither threshold of a pixel, 0..1.
double bayer(int x, int y);
// Picks from a dark-to-light ramp at v (0..1), dithering between neighbouring entries.
uint8_t rampPick(const std::vector<uint8_t>& ramp, double v, int x, int y);

// ---- Pictures and sets ---------------------------------------------------------------------
struct Pic {
    Canvas c;
    int u = 0, v = 0; // origin
};
using PicSet = std::map<int, Pic>;

// Encodes a picture set as a "1.10" shape file (gaps are empty frames).
std::vector<uint8_t> encodeSet(const PicSet& set);
// The zoomed copy of a full-size terrain set, as the game's own builder makes it: every frame
// scaled into a square work area of the zoom's size, encoded with the area's size and the scaled
// origin (written in the "1.10" form, which the game reads as it reads its own "01.1" copies).
// False for a bad source or zoom.
bool zoomTerrainSet(const std::vector<uint8_t>& source, int zoom, std::vector<uint8_t>* out);

std::string terrainPath(int set, int zoom); // "game data/graphics/terNNzZ.shp"
std::string iconPath(int file);             // "game data/graphics/IconNNNN.shp"
std::string animPath(int n);                // "game data/graphics/animNNNN.shp"
std::string photoPath(int n);               // "game data/pictures/PmNNNNN.lbm"

// Writes a terrain set at zoom 4 and its zoomed copies for zooms 0, 1, 2, 3 and 5.
bool writeTerrainSet(const Ctx& ctx, int set, const PicSet& pics);
// Writes each built terrain set as writeTerrainSet does and, when sheets are asked for, a contact
// sheet of each, named sheetPrefix + the set number.
bool writeTerrainSets(const Ctx& ctx, const std::vector<std::pair<int, PicSet>>& built,
                      const std::string& sheetPrefix);
// Writes a sprite set (an "Icon" file).
bool writeIconSet(const Ctx& ctx, int file, const PicSet& pics);

// ---- Contact sheets ------------------------------------------------------------------------
// The folder named by TQZ_ART_SHEETS, or empty: the builders then draw no sheets.
std::string sheetFolder();
// One PNG of labelled pictures (transparent shown as a checker), scaled up by `zoom`.
void writeSheet(const std::string& name, const std::vector<std::pair<std::string, const Pic*>>& items,
                int zoom = 1, int maxWidth = 1400);

// ---- Small drawing helpers -----------------------------------------------------------------
// A thick line (round ends) of width w.
void thickLine(Canvas& c, double x0, double y0, double x1, double y1, double w, uint8_t colour);
// Pixels of a quadratic curve from a through control k to b, stepped finely.
std::vector<std::pair<double, double>> curve(double ax, double ay, double kx, double ky, double bx, double by,
                                             int steps = 48);
// Adds a one-pixel outline in `colour` round every opaque pixel group (outside only).
void outline(Canvas& c, uint8_t colour);
// Keeps only the pixels inside the hex.
void clipToHex(Canvas& c);

} // namespace makedata::art
