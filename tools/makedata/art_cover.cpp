// Overlay shape sets drawn over the ground: trees and orchards, the building pictures (single-hex
// houses and the multi-hex buildings of the building catalogue), smoke and fire, and the hex
// cursor.
#include "tools/makedata/art_common.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cmath>

namespace makedata::art {

namespace {

constexpr double kPi = 3.14159265358979;

// ---- Trees ----------------------------------------------------------------------------------

enum class Tree { Leafy, Autumn, Conifer, Palm, Bare };

// Every value is a palette index. body is passed to rampPick, so it must run from dark to light;
// rim is a single colour drawn undithered round the edge.
struct TreeLook {
    uint8_t rim;
    std::vector<uint8_t> body;
};

// A round crown lit from the upper left, with a dark rim.
void crown(Canvas& c, double cx, double cy, double r, const TreeLook& look, uint32_t seed) {
    // The box reaches one pixel past r because the noise below stretches the crown to as much as
    // 1.08 r.
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            // Half a pixel is added so that distances are measured from pixel centres.
            double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
            // The radius changes from pixel to pixel between 0.9 r and 1.08 r, which breaks up the
            // circle. q is then the distance as a share of that local radius, with 1 at the edge.
            double lumpy = r * (0.9 + 0.18 * plainNoise(x, y, seed, 2.5, 2));
            double q = std::sqrt(ex * ex + ey * ey) / lumpy;
            if (q > 1) continue;
            if (q > 0.84) {
                c.set(x, y, look.rim);
                continue;
            }
            // Light falls off toward the lower right and toward the edge, and the noise adds up to
            // 0.225 either way. With r 6 and q about 0.71, a pixel 3 left and 3 up of the centre
            // gets about 0.86 before the noise, and its mirror image at the lower right about
            // 0.02.
            double lit =
                0.62 - (ex + ey) / (2.4 * r) - q * 0.25 + (plainNoise(x, y, seed + 1, 1.6, 1) - 0.5) * 0.45;
            c.set(x, y, rampPick(look.body, lit, x, y));
        }
}

// Draws a conifer from above as a seven-pointed star, shaded from the upper left, with optional
// snow on the lit side.
void conifer(Canvas& c, double cx, double cy, double r, bool snow, uint32_t seed) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
            double a = std::atan2(ey, ex);
            // The cosine makes seven points round the circle, with the radius swinging between
            // 0.56 r and r. The seed turns the star so that neighbouring trees don't line up.
            double star = r * (0.78 + 0.22 * std::cos(a * 7 + seed % 7));
            double q = std::sqrt(ex * ex + ey * ey) / star;
            if (q > 1) continue;
            double lit = 0.6 - (ex + ey) / (2.2 * r) - q * 0.2;
            uint8_t col = q > 0.82 ? 48 : rampPick({49, 51, 53, 55}, lit, x, y);
            // Snow comes last and can replace the rim colour too. Above 0.7 it is solid; between
            // 0.45 and 0.7 it covers every other pixel in a checkerboard, so it fades out toward
            // the shaded side.
            if (snow && lit > 0.45 && ((x + y) & 1 || lit > 0.7)) col = lit > 0.7 ? 111 : 110;
            c.set(x, y, col);
        }
}

// Draws 7 to 9 evenly spaced fronds from the centre outward. Later fronds paint over earlier ones
// where they cross near the middle.
void palm(Canvas& c, double cx, double cy, double r, uint32_t seed) {
    int fronds = 7 + int(seed % 3);
    double a0 = rand01(seed, 3) * kPi;
    for (int f = 0; f < fronds; ++f) {
        double a = a0 + f * 2 * kPi / fronds;
        // Half-pixel steps keep the rib free of gaps. The t * t term bends every frond down the
        // screen, by 2 pixels at t 10.
        for (double t = 0; t <= r; t += 0.5) {
            double x = cx + std::cos(a) * t, y = cy + std::sin(a) * t + t * t * 0.02;
            // The inner half of a rib has one colour; the outer half is brighter on fronds that
            // point toward the upper left, where the light comes from.
            uint8_t col = t < r * 0.5 ? 58 : (std::cos(a) + std::sin(a) < 0 ? 62 : 55);
            c.set(int(x), int(y), col);
            // Leaflets either side of the rib.
            if (t > 1.5) {
                // The leaflets sit at right angles to the rib and close in toward the tip: with r
                // 10 they are about 2.3 pixels out at t 2 and 0.5 at the end.
                double w = (1 - t / r) * 2.2 + 0.5;
                c.set(int(x - std::sin(a) * w), int(y + std::cos(a) * w), 56);
                c.set(int(x + std::sin(a) * w), int(y - std::cos(a) * w), 53);
            }
        }
    }
    c.set(int(cx), int(cy), 82);
}

// Draws 5 to 7 limbs at random angles, each 0.6 to 1.0 of r long, with one twig per limb. The
// angles are not spaced out, so limbs may overlap.
void bareTree(Canvas& c, double cx, double cy, double r, uint32_t seed) {
    int limbs = 5 + int(seed % 3);
    for (int l = 0; l < limbs; ++l) {
        double a = rand01(seed, uint32_t(l)) * 2 * kPi;
        double len = r * (0.6 + 0.4 * rand01(seed, uint32_t(l), 2));
        double ex = cx + std::cos(a) * len, ey = cy + std::sin(a) * len;
        c.line(int(cx), int(cy), int(ex), int(ey), l % 2 ? 82 : 81);
        // The twig leaves the limb's middle, at most 0.7 radians off its direction and half its
        // length, so it stays within r of the trunk.
        double b = a + (rand01(seed, uint32_t(l), 3) - 0.5) * 1.4;
        c.line(int((cx + ex) / 2), int((cy + ey) / 2), int((cx + ex) / 2 + std::cos(b) * len * 0.5),
               int((cy + ey) / 2 + std::sin(b) * len * 0.5), 90);
    }
    // Set after the limbs, which all start here and would otherwise cover it.
    c.set(int(cx), int(cy), 80);
}

// Fills a hex with trees in three steps: choose spots on a jittered grid, sort them by depth, then
// draw and clip. All the randomness derives from seed and variant, so the same arguments give the
// same picture.
Canvas woods(Tree kind, int variant, uint32_t seed) {
    Canvas c(kHexW, kHexH);
    // buildCover passes the set number as the seed, so equal variants of two sets get different
    // keys.
    const uint32_t key = seed * 7919u + uint32_t(variant);
    // Density and crown size vary with the variant; crowns sit on a jittered grid.
    const double spacing = kind == Tree::Palm ? 12.0 : kind == Tree::Bare ? 10.0 : 8.5;
    // The share of grid spots that keep their tree, 0.72 to 0.98 depending on the variant.
    const double keep = 0.72 + 0.26 * rand01(key, 1);
    // k is the tree's own hash. It drives the position and size here and is passed on as the seed
    // of the drawing function.
    struct Spot {
        double x, y, r;
        uint32_t k;
    };
    std::vector<Spot> spots;
    // The loop header advances i, so skipped spots count too and a tree's hash depends only on its
    // place in the grid, not on which earlier spots were dropped.
    int i = 0;
    for (double gy = 3; gy < 56; gy += spacing * 0.87)
        for (double gx = 3 + (int(gy / spacing) % 2) * spacing / 2; gx < 52; gx += spacing, ++i) {
            uint32_t k = hash32(key, uint32_t(i));
            if (rand01(k, 1) > keep) continue;
            double x = gx + (rand01(k, 2) - 0.5) * spacing * 0.7,
                   y = gy + (rand01(k, 3) - 0.5) * spacing * 0.7;
            // The radius is 0.52 to 0.77 of the spacing, for example 4.4 to 6.5 pixels at spacing
            // 8.5. Diameters exceed the spacing, so unjittered neighbours touch or overlap and the
            // wood looks closed.
            double r = spacing * (0.52 + 0.25 * rand01(k, 4));
            // A tree may lean over the border but its centre must be well inside: with r 6 it
            // needs 2.7 pixels. The overhang is cut off at the end.
            if (borderDistance(x, y) < r * 0.45) continue;
            spots.push_back({x, y, r, k});
        }
    // Drawing from top to bottom lets trees lower on the screen overlap those behind them.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
    static const TreeLook kLeafy{49, {51, 53, 55, 57, 59, 61}};
    // Three colourings, chosen per tree by its hash, so a single autumn wood mixes them.
    static const TreeLook kAutumn[3] = {
        {80, {82, 103, 86, 101}}, {49, {98, 99, 97, 102}}, {81, {84, 85, 87, 70}}};
    for (const Spot& s : spots) {
        switch (kind) {
        case Tree::Leafy:
            crown(c, s.x, s.y, s.r, kLeafy, s.k);
            break;
        case Tree::Autumn:
            crown(c, s.x, s.y, s.r, kAutumn[s.k % 3], s.k);
            break;
        case Tree::Conifer:
            conifer(c, s.x, s.y, s.r, true, s.k);
            break;
        case Tree::Palm:
            palm(c, s.x, s.y, s.r * 1.1, s.k);
            break;
        case Tree::Bare:
            bareTree(c, s.x, s.y, s.r, s.k);
            break;
        }
    }
    // Needed because crowns near the border reach past it and would otherwise paint onto the
    // neighbouring hex.
    clipToHex(c);
    return c;
}

// Plants small trees in straight rows, without the jitter and gaps of woods. Bare gets its own
// drawing; any other kind becomes a round crown, in autumn colours for Autumn and green otherwise.
Canvas orchard(Tree kind, int variant) {
    Canvas c(kHexW, kHexH);
    static const TreeLook kLeafy{49, {52, 55, 58, 60}};
    static const TreeLook kAutumn{80, {103, 86, 101, 102}};
    const double dx = 9.5, dy = 8.5;
    // The variant shifts the whole grid by 0 to 2 pixels across and 0 or 1 down, which gives six
    // placements. Variants that share one still differ in the shape of their trees, through the
    // hash.
    const double ox = 4 + (variant % 3), oy = 4 + (variant % 2);
    int i = 0;
    for (double y = oy; y < 56; y += dy)
        for (double x = ox; x < 52; x += dx, ++i) {
            // The margin of 4 exceeds the largest crown radius, 3.4 * 1.08 or about 3.7, so the
            // trees fit inside the hex and no clipping follows.
            if (borderDistance(x, y) < 4) continue;
            uint32_t k = hash32(uint32_t(variant), uint32_t(i), 55);
            if (kind == Tree::Bare)
                bareTree(c, x, y, 3.5, k);
            else
                crown(c, x, y, 3.4, kind == Tree::Autumn ? kAutumn : kLeafy, k);
            // Fruit on a few of the trees in autumn (red, not a fire colour: those cycle).
            if (kind == Tree::Autumn && k % 3 == 0) c.set(int(x), int(y), pal::kRed);
        }
    return c;
}

// ---- Buildings ------------------------------------------------------------------------------

struct RoofLook {
    // Palette indices: dark, mid and light are for roof faces by how they meet the light, ridge
    // for the line along the top, eave for the rim that paintBlock draws.
    uint8_t dark, mid, light, ridge, eave;
};
const RoofLook kTile{81, 84, 86, 87, 80};
const RoofLook kSlate{105, 106, 108, 109, 104};
const RoofLook kThatch{65, 67, 69, 70, 64};
const RoofLook kConcrete{90, 92, 93, 94, 89};
const RoofLook kMetal{106, 108, 110, 111, 105};

// The axes of a block whose long axis lies at an angle: u along it, v across.
struct BlockAxes {
    double ux, uy, vx, vy;
};

// Walks the pixels of a block of length L and width W centred at (cx, cy), its long axis at angle
// a: the rim takes the eave colour, and roof(x, y, u, v, axes) paints each pixel inside it.
template <class Roof>
void paintBlock(Canvas& c, double cx, double cy, double L, double W, double a, uint8_t eave, Roof roof) {
    // v is u turned a quarter, so angle 0 gives u to the right and v down the screen.
    const double ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
    const BlockAxes axes{ux, uy, vx, vy};
    // Half the diagonal plus a margin, so the scanned box holds the block at any angle. L 30 and W
    // 16 have a diagonal of 34, giving 19.
    double ext = std::sqrt(L * L + W * W) / 2 + 2;
    for (int y = int(cy - ext); y <= int(cy + ext); ++y)
        for (int x = int(cx - ext); x <= int(cx + ext); ++x) {
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // Projecting onto the axes turns the rotated block into an upright rectangle, so the
            // tests below need only half lengths.
            double u = px * ux + py * uy, v = px * vx + py * vy;
            if (std::fabs(u) > L / 2 || std::fabs(v) > W / 2) continue;
            // The rim is 0.9 pixels thick. Such pixels are finished here, so the roof callback
            // sees only the inside.
            if (std::fabs(u) > L / 2 - 0.9 || std::fabs(v) > W / 2 - 0.9) {
                c.set(x, y, eave);
                continue;
            }
            roof(x, y, u, v, axes);
        }
}

// A house block of length L and width W centred at (cx, cy), its long axis at angle a, with a hip
// (or gable) roof shaded by the light from the upper left.
void house(Canvas& c, double cx, double cy, double L, double W, double a, const RoofLook& roof, bool hip,
           bool flat = false) {
    paintBlock(c, cx, cy, L, W, a, roof.eave, [&](int x, int y, double u, double v, const BlockAxes& ax) {
        if (flat) {
            // Vents repeat every 7 pixels in both directions from the middle, at 5 to 6.2, then 12
            // to 13.2 and so on, and keep to the central half of the width.
            bool vent = std::fmod(std::fabs(u) + 2, 7.0) < 1.2 && std::fabs(v) < W / 4;
            c.set(x, y,
                  vent ? roof.dark : rampPick({roof.mid, roof.light}, 0.4 + 0.2 * rand01(x, y, 5), x, y));
            return;
        }
        double nx, ny; // screen direction of the face's downhill normal
        // Positive within half a width of either short end. Comparing it with the distance from
        // the ridge gives 45 degree hip lines: with L 40 and W 20, at u 16 it is 6, so v 4 lies on
        // the end face and v 8 on the long one.
        double endness = std::fabs(u) - (L / 2 - W / 2);
        if (hip && endness > std::fabs(v)) {
            nx = ax.ux * (u > 0 ? 1 : -1);
            ny = ax.uy * (u > 0 ? 1 : -1);
        } else {
            nx = ax.vx * (v > 0 ? 1 : -1);
            ny = ax.vy * (v > 0 ? 1 : -1);
        }
        // The cosine between the face's downhill direction and the light. At angle 0 the upper
        // face gets 0.71 and is light, the lower one -0.71 and dark; at 45 degrees both long faces
        // get 0 and are mid.
        double lit = -(nx + ny) * 0.7071;
        uint8_t col = lit > 0.35 ? roof.light : lit > -0.35 ? roof.mid : roof.dark;
        // On a hip roof the ridge stops where the end faces begin; on a gable roof it runs the
        // full length.
        if (std::fabs(v) < 0.7 && (!hip || endness < 0.5)) col = roof.ridge;
        // Roof courses.
        if (!hip && std::fmod(std::fabs(v), 2.5) < 0.5) col = col == roof.light ? roof.mid : roof.dark;
        c.set(x, y, col);
    });
}

void hangar(Canvas& c, double cx, double cy, double L, double W, double a) {
    paintBlock(c, cx, cy, L, W, a, 104, [&](int x, int y, double u, double v, const BlockAxes& ax) {
        // A barrel roof: brightest where it faces the light.
        double s = v / (W / 2);
        // s runs from -1 to 1 across the roof and nz is the upward part of the curved surface's
        // normal, 1 along the top and 0 at the sides.
        double nz = std::sqrt(std::max(0.0, 1 - s * s));
        // The second term brightens the side turned to the upper left. At angle 0, s -0.5 gives
        // about 0.79 and s 0.5 about 0.16.
        double lit = 0.55 * nz - 0.45 * s * (ax.vx + ax.vy) * 0.7071 * 2;
        // Darker seams across the barrel every 4 pixels, counted from the middle toward both ends.
        if (std::fmod(std::fabs(u), 4.0) < 0.6) lit -= 0.25;
        c.set(x, y, rampPick({105, 106, 107, 108, 109, 110}, lit + 0.3, x, y));
    });
}

// The final footprints of the catalogue's multi-hex pictures: rows of four cells, the middle row
// drawn half a hex to the left of the others.
struct Footprint {
    // Chooses the building style in multiHexBuilding: 0 slate, 2 gabled thatch or tile, 4 flat
    // concrete with a chimney, 5 metal hangars, and the rest slate or tile.
    int cls;
    const char* rows[3];
};
// The order matters. buildCover puts entries 0 to 8 in set 26 and 9 to 55 in set 27, and the index
// also decides between roof materials, so moving an entry changes both its picture number and
// perhaps its look.
const Footprint kFootprints[56] = {
    {2, {"0000", "0110", "0000"}}, {2, {"0000", "0110", "0000"}}, {2, {"1100", "0110", "0000"}},
    {2, {"0000", "0110", "0110"}}, {2, {"0000", "0110", "0000"}}, {2, {"0100", "0110", "0100"}},
    {2, {"1100", "0111", "0000"}}, {2, {"1100", "0110", "0000"}}, {2, {"1100", "0100", "0000"}},
    {3, {"0100", "0110", "0100"}}, {3, {"1110", "0110", "0000"}}, {3, {"1100", "0000", "0000"}},
    {3, {"0000", "0110", "0000"}}, {3, {"0100", "0110", "0100"}}, {3, {"0000", "0110", "0000"}},
    {3, {"0100", "0110", "0100"}}, {3, {"1100", "0100", "0000"}}, {3, {"0000", "0110", "1110"}},
    {3, {"0100", "0100", "0000"}}, {3, {"1100", "1110", "0000"}}, {3, {"0100", "1110", "1110"}},
    {1, {"1100", "0111", "0000"}}, {1, {"0100", "1111", "1110"}}, {1, {"1100", "1110", "1100"}},
    {1, {"0000", "0110", "0000"}}, {1, {"0000", "0110", "1100"}}, {1, {"1000", "0110", "0000"}},
    {0, {"0100", "0110", "0100"}}, {0, {"0110", "0111", "0110"}}, {0, {"1110", "1111", "1110"}},
    {0, {"0100", "0110", "1110"}}, {0, {"1110", "1111", "1110"}}, {4, {"1110", "0110", "1110"}},
    {4, {"1110", "1111", "1110"}}, {4, {"1000", "1111", "1111"}}, {4, {"1100", "1111", "1000"}},
    {4, {"0100", "0110", "0100"}}, {4, {"1111", "1110", "1110"}}, {4, {"1110", "1111", "1110"}},
    {5, {"1110", "1111", "0000"}}, {5, {"1100", "0110", "0000"}}, {5, {"1100", "0110", "1100"}},
    {5, {"1110", "0110", "1110"}}, {5, {"1110", "1111", "1110"}}, {5, {"1110", "1111", "1110"}},
    {5, {"1110", "1110", "1110"}}, {5, {"1110", "1111", "1110"}}, {6, {"1100", "0110", "0000"}},
    {6, {"1110", "0110", "1110"}}, {6, {"0000", "1110", "1100"}}, {6, {"1100", "1100", "1100"}},
    {6, {"1110", "1110", "1110"}}, {6, {"1100", "0110", "1100"}}, {6, {"0110", "1111", "1110"}},
    {6, {"1110", "1111", "1110"}}, {6, {"1100", "1110", "1100"}},
};

constexpr int kMaxBuildingWidth = 196; // the widest frame the zoom-3 work area holds

// Coordinates count from the top-left of the hex at row 0, column 0, whose centre is (26, 28). Row
// 1, column 2 gives (104, 72).
void cellCentre(int r, int col, double* x, double* y) {
    *x = col * 52.0 - (r == 1 ? 26.0 : 0.0) + 26.0;
    *y = r * 44.0 + 28.0;
}

// Sizes a canvas round the covered cells, then draws wings, row blocks and any chimney, in that
// order. entry must be 0 to 55 and its footprint must cover at least one cell, since the bounds
// and the chimney depend on it.
Pic multiHexBuilding(int entry) {
    const Footprint& fp = kFootprints[entry];
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            if (fp.rows[r][k] == '1') {
                cells.push_back({r, k});
                double x, y;
                cellCentre(r, k, &x, &y);
                // 24 pixels each way leave a margin round the blocks, which reach 20 sideways and
                // at most 19 up or down from a cell centre.
                minX = std::min(minX, x - 24);
                maxX = std::max(maxX, x + 24);
                minY = std::min(minY, y - 24);
                maxY = std::max(maxY, y + 24);
            }
    // Trims both sides equally. Four cells in the middle row span -24 to 180, which is 204, and
    // become -20 to 175, exactly 196 pixels with both ends counted.
    if (maxX - minX > kMaxBuildingWidth) {
        double mid = (minX + maxX) / 2;
        minX = mid - kMaxBuildingWidth / 2.0;
        maxX = mid + kMaxBuildingWidth / 2.0 - 1;
    }
    Pic p;
    // floor is needed because the left edge can be negative, where a plain cast would round toward
    // zero and lose a column.
    const int x0 = int(std::floor(minX)), y0 = int(std::floor(minY));
    p.c = Canvas(int(maxX - x0) + 1, int(maxY - y0) + 1);
    // The origin is the top-left of the hex at row 0, column 0, even when that cell is not
    // covered. A footprint with only the two middle cells of row 1 starts at (28, 48), so its
    // origin is (-28, -48), outside the picture.
    p.u = -x0;
    p.v = -y0;
    const RoofLook& look = fp.cls == 2   ? (entry % 2 ? kThatch : kTile)
                           : fp.cls == 0 ? kSlate
                           : fp.cls == 4 ? kConcrete
                           : fp.cls == 5 ? kMetal
                                         : (entry % 3 == 0 ? kSlate : kTile);
    auto at = [&](double x, double y, double* ox, double* oy) {
        *ox = x - x0;
        *oy = y - y0;
    };
    // One long block per run of cells in a row, and square-set wings where the runs of two
    // neighbouring rows overlap, so complexes read as joined buildings.
    struct Run {
        double x0, x1, y;
    };
    std::vector<Run> runs[3];
    for (int r = 0; r < 3; ++r) {
        int k = 0;
        while (k < 4) {
            if (fp.rows[r][k] != '1') {
                ++k;
                continue;
            }
            // e ends on the last cell of the run. In row 0, \"0110\" gives k 1 and e 2, centres 78
            // and 130, and a block from 58 to 150.
            int e = k;
            while (e + 1 < 4 && fp.rows[r][e + 1] == '1')
                ++e;
            double ax, ay, bx, by;
            cellCentre(r, k, &ax, &ay);
            cellCentre(r, e, &bx, &by);
            runs[r].push_back({ax - 20, bx + 20, ay});
            k = e + 1;
        }
    }
    const double W = fp.cls == 5 ? 38 : 34;
    // Wings come first so that the row blocks drawn afterwards cover their ends and the roofs look
    // joined.
    for (int r = 0; r + 1 < 3; ++r)
        for (const Run& a : runs[r])
            for (const Run& b : runs[r + 1]) {
                double lo = std::max(a.x0, b.x0), hi = std::min(a.x1, b.x1);
                // Diagonal neighbours overlap by 14 pixels, for example 6 to 46 above -20 to 20,
                // and so are joined by a wing 12 wide. Runs further apart give a smaller or
                // negative overlap and stay separate.
                if (hi - lo < 12) continue;
                double w = std::min(hi - lo - 2, 30.0);
                double cx, cy;
                at((lo + hi) / 2, (a.y + b.y) / 2, &cx, &cy);
                // Rows are 44 apart, so the extra W / 2 carries the wing a quarter of W past each
                // row's centre line, ending beneath the row block.
                if (fp.cls == 5)
                    hangar(p.c, cx, cy, 44 + W / 2, w, kPi / 2);
                else
                    house(p.c, cx, cy, 44 + W / 2, w, kPi / 2, look, fp.cls != 2, fp.cls == 4);
            }
    for (int r = 0; r < 3; ++r)
        for (const Run& a : runs[r]) {
            double cx, cy;
            at((a.x0 + a.x1) / 2, a.y, &cx, &cy);
            if (fp.cls == 5)
                hangar(p.c, cx, cy, a.x1 - a.x0, W, 0);
            else
                house(p.c, cx, cy, a.x1 - a.x0, W, 0, look, fp.cls != 2, fp.cls == 4);
        }
    if (fp.cls == 4) {
        // A factory chimney.
        double x, y;
        // cells was filled row by row, so the chimney stands on the leftmost covered cell of the
        // topmost used row, drawn after the roofs to stay visible.
        cellCentre(cells[0].first, cells[0].second, &x, &y);
        double cx, cy;
        at(x + 8, y - 6, &cx, &cy);
        p.c.disc(int(cx), int(cy), 3, 88);
        p.c.disc(int(cx), int(cy), 1, 0);
    }
    return p;
}

// Draws one to three house blocks round the hex centre. The first 12 pictures are larger and
// alternate tile and slate; later ones are smaller and take their material from the hash.
Canvas singleHouse(int n) {
    Canvas c(kHexW, kHexH);
    const bool stone = n < 12;
    const uint32_t key = hash32(uint32_t(n), 404);
    const double angles[6] = {0, kPi / 6, kPi / 3, kPi / 2, 2 * kPi / 3, 5 * kPi / 6};
    // Tile is listed twice, so it is picked for two of the four hash values.
    const RoofLook* looks[4] = {&kTile, &kSlate, &kThatch, &kTile};
    int parts = 1 + int(key % 3);
    const RoofLook& look = stone ? (n % 2 ? kSlate : kTile) : *looks[key % 4];
    double a = angles[hash32(key, 1) % 6];
    for (int i = 0; i < parts; ++i) {
        double L = (stone ? 24 : 18) + rand01(key, uint32_t(i), 2) * 10;
        double W = (stone ? 15 : 11) + rand01(key, uint32_t(i), 3) * 5;
        double cx = kCentreX, cy = 28;
        double ai = a + (i == 1 ? kPi / 2 : 0);
        // Part 1 is a wing at right angles to the main block and part 2 lies parallel to it,
        // shifted toward the opposite end. Both move to the same side across the axis, and both
        // are smaller than the main block.
        if (i > 0) {
            double off = 9 + rand01(key, uint32_t(i), 4) * 4;
            double side = (i == 1 ? 1 : -1);
            cx += std::cos(a) * off * side * 0.8 + std::cos(a + kPi / 2) * off * 0.5;
            cy += std::sin(a) * off * side * 0.8 + std::sin(a + kPi / 2) * off * 0.5;
            L *= 0.65;
            W *= 0.85;
        }
        house(c, cx, cy, L, W, ai, look, (hash32(key, uint32_t(i), 5) & 1) != 0);
    }
    clipToHex(c);
    return c;
}

// ---- Smoke and fire -------------------------------------------------------------------------

constexpr int kSmokeW = 61, kSmokeH = 65, kSmokeU = 4, kSmokeV = 4;

void puff(Canvas& c, double cx, double cy, double r, double density, uint32_t seed) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
            double q = std::sqrt(ex * ex + ey * ey) / (r * (0.85 + 0.3 * plainNoise(x, y, seed, 3, 2)));
            if (q > 1) continue;
            // Density sets what share of pixels passes the dither, thinning toward the edge: 0.7
            // gives about 0.8 in the centre and 0.39 at the rim, while 0.95 makes the centre
            // solid. Skipped pixels keep what was there before.
            if (bayer(x, y) > density * (1.15 - q * 0.6)) continue;
            double lit = 0.75 - (ex + ey) / (2.6 * r) - q * 0.3;
            c.set(x, y, rampPick({250, 251, 252, 253, 254}, lit, x, y));
        }
}

// Frames 0 to 4 are thick smoke, 5 to 14 medium, 15 to 19 thin, and from 20 on fires.
Pic smokeFrame(int frame) {
    Pic p;
    p.c = Canvas(kSmokeW, kSmokeH);
    // The canvas is a hex frame with 4 more pixels on every side, so this origin keeps it aligned
    // with the hex while smoke spills over the border.
    p.u = kSmokeU;
    p.v = kSmokeV;
    const uint32_t key = hash32(uint32_t(frame), 3232);
    if (frame < 20) {
        int count = frame < 5 ? 14 : frame < 15 ? 9 : 6;
        double density = frame < 5 ? 0.95 : frame < 15 ? 0.7 : 0.38;
        double rmax = frame < 5 ? 13 : frame < 15 ? 11 : 9;
        for (int i = 0; i < count; ++i) {
            double x = 10 + rand01(key, uint32_t(i), 1) * 41, y = 10 + rand01(key, uint32_t(i), 2) * 45;
            double r = rmax * (0.6 + 0.4 * rand01(key, uint32_t(i), 3));
            puff(p.c, x, y, r, density, key + uint32_t(i));
        }
        return p;
    }
    // Fire: a smoke plume drifting up and right from flames at the base.
    const int v = frame - 20;
    // The fire's base lies at x 20 to 40 and y 36 to 46, low enough to leave room for the plume.
    // The plume is drawn first, so the flames cover it; its puffs grow from 6 to 12.4 and thin
    // from 0.75 to 0.43 as they rise.
    double bx = 20 + rand01(key, 1) * 20, by = 36 + rand01(key, 2) * 10;
    for (int i = 0; i < 5; ++i)
        puff(p.c, bx + 4 + i * 4.5, by - 10 - i * 7, 6 + i * 1.6, 0.75 - i * 0.08, key + uint32_t(i) * 3);
    // The frame number gives 4 to 7 tongues and, through v % 6, a spread of 10 to 20 pixels, so
    // fires differ in size.
    int tongues = 4 + v % 4;
    for (int t = 0; t < tongues; ++t) {
        double fx = bx + (rand01(key, uint32_t(t), 7) - 0.5) * (10 + v % 6 * 2);
        double fy = by + (rand01(key, uint32_t(t), 8) - 0.5) * 6;
        double h = 6 + rand01(key, uint32_t(t), 9) * 7, w = 2.5 + rand01(key, uint32_t(t), 10) * 2;
        for (int y = int(fy - h); y <= int(fy + 1); ++y)
            for (int x = int(fx - w - 1); x <= int(fx + w + 1); ++x) {
                double k = (fy + 1 - y) / (h + 1); // 0 at the base, 1 at the tip
                // The tongue narrows slowly at first and then quickly: full half width at the
                // base, three quarters of it halfway up, nothing at the tip.
                double half = w * (1 - k * k);
                if (std::fabs(x + 0.5 - fx) > half) continue;
                // The cycling fire entries make the flames flicker.
                uint8_t col = k < 0.3 ? 116 : k < 0.55 ? 115 : k < 0.8 ? 114 : 113;
                if (std::fabs(x + 0.5 - fx) > half - 0.8) col = k < 0.5 ? 242 : 112;
                p.c.set(x, y, col);
            }
    }
    // Embers.
    for (int e = 0; e < 6; ++e)
        p.c.set(int(bx + (rand01(key, uint32_t(e), 11) - 0.5) * 18),
                int(by - rand01(key, uint32_t(e), 12) * 20), 243);
    return p;
}

// ---- Hex cursor -----------------------------------------------------------------------------

Pic cursorFrame(int frame) {
    Pic p;
    p.c = Canvas(kHexW, kHexH);
    p.u = 26;
    p.v = 26; // drawn at the hex centre the view reports: top-left plus (26, 26)
    for (int y = 0; y < kHexH; ++y)
        for (int x = 0; x < kHexW; ++x) {
            if (!inHex(x, y)) continue;
            double b = borderDistance(x, y);
            if (frame == 2) {
                // A target cursor: corner marks and a centre cross.
                double cx = x - kCentreX, cy = y - kCentreY;
                // Each arm covers distances 5 to 11 from the centre and is one pixel wide, so the
                // middle of the hex stays open.
                bool cross = (std::fabs(cx) < 1 && std::fabs(cy) > 4 && std::fabs(cy) < 12) ||
                             (std::fabs(cy) < 1 && std::fabs(cx) > 4 && std::fabs(cx) < 12);
                if (cross)
                    p.c.set(x, y, pal::kRed);
                else if (b < 2.0 && (std::fabs(cx) > 14 || std::fabs(cy) > 16))
                    p.c.set(x, y, pal::kRed);
                continue;
            }
            if (b < 2.2) {
                uint8_t col = frame == 1 ? pal::kBlink : frame == 3 ? pal::kRed : pal::kYellow;
                p.c.set(x, y, col);
            } else if (b < 3.2) {
                // A thin black line inside the ring sets it off from light ground.
                p.c.set(x, y, pal::kBlack);
            }
        }
    return p;
}

// Builds all the sets in memory as pairs of set number and pictures, then hands them to
// writeTerrainSets together; its result is the builder's result.
bool buildCover(const Ctx& ctx) {
    std::vector<std::pair<int, PicSet>> built;
    struct TreeSet {
        int set;
        Tree kind;
        int variants;
    };
    for (TreeSet t :
         {TreeSet{9, Tree::Leafy, 18}, TreeSet{30, Tree::Conifer, 18}, TreeSet{31, Tree::Palm, 18},
          TreeSet{69, Tree::Bare, 18}, TreeSet{91, Tree::Autumn, 36}}) {
        PicSet s;
        // Only the canvas is assigned, so the origin stays (0, 0) and the picture lines up with
        // the top-left of the hex frame.
        for (int v = 0; v < t.variants; ++v)
            s[v].c = woods(t.kind, v, uint32_t(t.set));
        built.push_back({t.set, std::move(s)});
    }
    for (auto [set, kind] :
         {std::pair{46, Tree::Leafy}, std::pair{47, Tree::Bare}, std::pair{92, Tree::Autumn}}) {
        PicSet s;
        for (int v = 0; v < 18; ++v)
            s[v].c = orchard(kind, v);
        built.push_back({set, std::move(s)});
    }
    {
        PicSet a, b, c;
        for (int i = 0; i < 9; ++i)
            a[i] = multiHexBuilding(i);
        // Picture i of this set is table entry 9 + i, so 9 and 47 must add up to the table's 56
        // entries.
        for (int i = 0; i < 47; ++i)
            b[i] = multiHexBuilding(9 + i);
        for (int i = 0; i < 100; ++i)
            c[i].c = singleHouse(i);
        built.push_back({26, std::move(a)});
        built.push_back({27, std::move(b)});
        built.push_back({29, std::move(c)});
    }
    {
        PicSet s;
        // 20 smoke frames followed by 36 fires.
        for (int f = 0; f < 56; ++f)
            s[f] = smokeFrame(f);
        built.push_back({32, std::move(s)});
    }
    {
        PicSet s;
        for (int f = 0; f < 4; ++f)
            s[f] = cursorFrame(f);
        built.push_back({23, std::move(s)});
    }
    return writeTerrainSets(ctx, built, "terrain-cover-");
}

} // namespace

MAKEDATA_BUILDER("art-cover", buildCover);

} // namespace makedata::art
