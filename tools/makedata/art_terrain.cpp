// Ground shape sets: textures that repeat with the hex lattice, so neighbouring hexes of one
// terrain meet without seams, with variants that differ only inside the hex, and edge pieces that
// carry a neighbour's texture over the sides it shares (with a contour line where a higher level
// spills onto a lower one, and a shore line where water does).
#include "tools/makedata/art_terrain.h"
#include "tools/makedata/art_lines.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cmath>

namespace makedata::art {

namespace {

// Tells texel how to treat a pixel. Some patterns return a colour at once for lines, joints or
// water, some only shift the brightness, and whatever is left over falls through to the ramp.
enum class Pattern {
    None,
    Rows,
    Furrows,
    Ripples,
    Drifts,
    Cracks,
    Slabs,
    Bricks,
    Cobbles,
    Water,
    Pools,
    Paddy,
    Jagged
};

// What texel, drawFeatures and edgePiece need to paint one family. The counts switch features on,
// so a style with a tuftCount must fill tufts (its size is a divisor) and one with a stoneCount
// needs three stones colours. Patterns that read pat[0] need a non-empty pat; Pools also works
// without one.
struct Style {
    std::vector<uint8_t> ramp;     // level-0 colours, dark to light
    std::vector<uint8_t> hillRamp; // levels 1..15 (empty: the level-0 ramp)
    int cells = 4;                 // noise cells per lattice unit
    double contrast = 1.6;
    Pattern pattern = Pattern::None;
    std::vector<uint8_t> pat; // pattern colours
    // Features drawn over the texture.
    std::vector<uint8_t> tufts;
    int tuftCount = 0;
    std::vector<uint8_t> stones; // dark, mid, light
    int stoneCount = 0;
    int stoneSize = 2;
    uint8_t sparkle = 0;
    int sparkleCount = 0;
    uint8_t contour = 0; // the slope line colour (0: darkest ramp entry)
    bool shore = false;  // the edges end in a shore line
    uint32_t seed = 1;
};

// A level-ground set and its hill partner. set1 is -1 when there is no hill set, and variants1 is
// then 0. set0 is also the key that styleOf switches on, so both sets share one style.
struct Family {
    int set0, set1;
    int variants0, variants1;
};

// Set numbers must be unique, because familyOf stops at the first match. The order matters too:
// groundSets lists the sets in this order and buildGround deals them out to its three parts by
// position. The two levels may differ in variant count, as 74 has 40 and 75 has 30.
const Family kFamilies[] = {
    {0, 1, 35, 35},   {2, 3, 15, 15},   {4, 39, 5, 5},    {5, -1, 5, 0},    {7, 8, 20, 20},
    {10, 11, 20, 20}, {12, 13, 15, 15}, {14, 15, 15, 15}, {16, -1, 5, 0},   {17, 41, 5, 5},
    {18, 19, 15, 15}, {20, 21, 35, 35}, {22, -1, 5, 0},   {25, -1, 1, 0},   {28, -1, 5, 0},
    {33, 40, 5, 5},   {34, -1, 5, 0},   {35, 36, 15, 15}, {37, 38, 15, 15}, {42, 43, 5, 5},
    {44, 45, 15, 15}, {48, 49, 5, 5},   {55, 56, 5, 5},   {58, 59, 5, 5},   {60, 61, 5, 5},
    {62, -1, 5, 0},   {63, 64, 35, 35}, {65, 66, 35, 35}, {67, 68, 25, 25}, {70, 71, 35, 35},
    {72, 73, 20, 20}, {74, 75, 40, 30}, {76, -1, 10, 0},  {78, -1, 5, 0},   {79, 80, 25, 25},
    {81, 82, 35, 35}, {83, 84, 15, 15}, {85, -1, 5, 0},   {86, -1, 5, 0},   {87, 88, 35, 35},
    {89, 90, 35, 35}, {93, 94, 15, 15}, {95, 96, 35, 35},
};

// Finds the family that holds a set and reports through hill which half it is. On no match it
// returns null and leaves hill untouched, so callers set it beforehand. Don't pass -1: it marks an
// absent hill set and would match the first family without one.
const Family* familyOf(int set, bool* hill) {
    for (const Family& f : kFamilies) {
        if (f.set0 == set) {
            *hill = false;
            return &f;
        }
        if (f.set1 == set) {
            *hill = true;
            return &f;
        }
    }
    return nullptr;
}

const std::vector<uint8_t> kSnow = {108, 109, 110, 111, 111};
const std::vector<uint8_t> kSnowHill = {109, 110, 111, 111, 47};
const std::vector<uint8_t> kRocks = {89, 92, 94};
const std::vector<uint8_t> kSnowRocks = {89, 91, 93};

// Starts from the Style defaults and sets only what differs, then fills the gaps after the switch.
// A new family needs a case here under its set0, or it gets the plain two-colour default.
Style styleOf(int set0) {
    Style s;
    // The seed comes from the level set's number, so a hill set shares its partner's noise and
    // differs in colours. Set 2 gives 2 * 977 + 13 = 1967. Changing this redraws all the ground
    // textures.
    s.seed = uint32_t(set0) * 977u + 13u;
    switch (set0) {
    case 0: // summer clear
        s.ramp = {26, 24, 25, 31, 27};
        s.hillRamp = {25, 33, 27, 34, 29};
        s.tufts = {56, 58, 29};
        s.tuftCount = 22;
        break;
    case 2: // rough
        s.ramp = {26, 28, 30, 24, 30};
        s.hillRamp = {28, 30, 34, 35, 36};
        s.stones = kRocks;
        s.stoneCount = 9;
        s.tufts = {56, 66};
        s.tuftCount = 10;
        s.contrast = 2.0;
        break;
    case 4: // green crops
        s.ramp = {98, 99, 100, 96};
        s.pattern = Pattern::Rows;
        s.pat = {98, 99, 96};
        break;
    case 5: // swamp
        s.ramp = {52, 98, 26, 24};
        // With no pat given, the pools show open water with a dark rim. The winter swamp below
        // sets pat, and its pools are filled from those colours instead.
        s.pattern = Pattern::Pools;
        s.tufts = {50, 56, 66};
        s.tuftCount = 30;
        break;
    case 7: // high grass
        s.ramp = {26, 66, 31, 67, 27};
        s.hillRamp = {66, 27, 67, 34, 68};
        s.tufts = {64, 56, 68};
        s.tuftCount = 60;
        break;
    case 10: // winter clear
        s.ramp = kSnow;
        s.hillRamp = kSnowHill;
        s.contour = 107;
        s.sparkle = 47;
        s.sparkleCount = 12;
        s.contrast = 1.2;
        break;
    case 12: // winter rough
        s.ramp = kSnow;
        s.hillRamp = kSnowHill;
        s.stones = kSnowRocks;
        s.stoneCount = 9;
        s.contour = 107;
        break;
    case 14: // soft sand
        s.ramp = {19, 20, 21, 22};
        s.hillRamp = {20, 21, 22, 23};
        s.pattern = Pattern::Ripples;
        s.pat = {18};
        s.contour = 17;
        break;
    case 16: // winter swamp
        s.ramp = {108, 109, 110, 111};
        s.pattern = Pattern::Pools;
        s.pat = {106, 107, 108};
        s.tufts = {82, 84};
        s.tuftCount = 24;
        s.contour = 106;
        break;
    case 17: // light snow fields
        s.ramp = {109, 110, 111};
        s.pattern = Pattern::Furrows;
        s.pat = {85, 108};
        s.contour = 107;
        break;
    case 18: // desert rough
        s.ramp = {67, 19, 68, 20};
        s.hillRamp = {19, 68, 20, 69};
        s.stones = {90, 93, 95};
        s.stoneCount = 9;
        s.contour = 65;
        break;
    case 20: // desert clear
        s.ramp = {68, 20, 69, 21, 70};
        s.hillRamp = {20, 69, 21, 70, 22};
        s.sparkle = 67;
        s.sparkleCount = 20;
        s.contour = 66;
        break;
    case 22: // water
        // The Water pattern indexes this ramp directly from 0 to 7, so it must keep at least eight
        // entries.
        s.ramp = {120, 121, 122, 123, 124, 125, 126, 127};
        s.pattern = Pattern::Water;
        s.shore = true;
        // With shore set, the contour is the inner shore line, and the value 22 also makes
        // edgePiece choose 19 for the outer one.
        s.contour = 22;
        break;
    case 25: // placeholder ground
        s.ramp = {24, 25};
        break;
    case 28: // pavement
        s.ramp = {91, 92, 93};
        s.pattern = Pattern::Slabs;
        s.pat = {90};
        s.contrast = 0.8;
        s.contour = 89;
        break;
    case 33: // wheat
        s.ramp = {103, 97, 101, 102};
        s.pattern = Pattern::Rows;
        s.pat = {97, 101, 102};
        break;
    case 34: // wide river
        s.ramp = {120, 121, 122, 123, 124, 125, 126, 127};
        s.pattern = Pattern::Water;
        s.shore = true;
        s.contour = 22;
        break;
    case 35: // winter grass
        s.ramp = kSnow;
        s.hillRamp = kSnowHill;
        s.tufts = {30, 66, 27};
        s.tuftCount = 40;
        s.contour = 107;
        break;
    case 37: // snowdrifts
        s.ramp = {108, 109, 110, 111};
        s.hillRamp = {109, 110, 111, 47};
        s.pattern = Pattern::Drifts;
        s.pat = {107, 111};
        s.contour = 106;
        break;
    case 42: // paddy fields
        s.ramp = {31, 27, 29};
        s.pattern = Pattern::Paddy;
        s.pat = {26, 25, 27}; // the dykes: grassy banks, darker than the rice
        break;
    case 44: // mud
        s.ramp = {82, 28, 84, 30, 85};
        s.hillRamp = {28, 84, 30, 85, 36};
        s.pattern = Pattern::Pools;
        s.pat = {81, 82};
        s.contrast = 1.8;
        break;
    case 48: // impassable
        s.ramp = {88, 89, 90, 91, 92};
        s.pattern = Pattern::Jagged;
        s.pat = {88, 93};
        s.contrast = 2.2;
        break;
    case 55: // volcanic sand
        s.ramp = {88, 89, 105, 90};
        s.sparkle = 92;
        s.sparkleCount = 16;
        break;
    case 58: // tilled fields
        s.ramp = {82, 84, 85, 86};
        s.pattern = Pattern::Furrows;
        s.pat = {81, 86};
        break;
    case 60: // snow-covered fields
        s.ramp = {110, 111};
        s.pattern = Pattern::Furrows;
        s.pat = {108, 109};
        s.contour = 107;
        break;
    case 62: // tropical swamp
        s.ramp = {98, 31, 56, 24};
        s.pattern = Pattern::Pools;
        s.tufts = {58, 62, 31};
        s.tuftCount = 36;
        break;
    case 63: // red sand
        s.ramp = {103, 85, 86, 87, 20};
        s.hillRamp = {85, 86, 87, 20, 21};
        s.contour = 82;
        break;
    case 65: // grey sand
        s.ramp = {91, 92, 93, 20, 94};
        s.hillRamp = {92, 93, 94, 21, 95};
        s.sparkle = 90;
        s.sparkleCount = 18;
        s.contour = 89;
        break;
    case 67: // grey rough
        s.ramp = {90, 91, 92, 93};
        s.hillRamp = {91, 92, 93, 94};
        s.stones = {88, 92, 95};
        s.stoneCount = 11;
        s.contour = 88;
        s.contrast = 2.0;
        break;
    case 70: // brown clear
        s.ramp = {30, 28, 66, 24, 67};
        s.hillRamp = {28, 66, 34, 67, 36};
        s.tufts = {82, 68};
        s.tuftCount = 16;
        break;
    case 72: // dry grass
        s.ramp = {66, 67, 30, 68, 101};
        s.hillRamp = {67, 68, 36, 101, 69};
        s.tufts = {65, 69, 102};
        s.tuftCount = 55;
        s.contour = 64;
        break;
    case 74: // crop stubble
        s.ramp = {67, 68, 101, 102, 69};
        s.pattern = Pattern::Furrows;
        s.pat = {66, 102};
        break;
    case 76: // thick ice
        s.ramp = {107, 108, 109, 110};
        s.pattern = Pattern::Cracks;
        s.pat = {105, 111};
        s.contour = 105;
        break;
    case 78: // frozen wide river
        s.ramp = {107, 108, 109, 110};
        s.pattern = Pattern::Cracks;
        s.pat = {105, 111};
        s.shore = true;
        // Any shore contour other than 22 gets 108 as its outer line, which gives the frozen river
        // a pale bank.
        s.contour = 47;
        break;
    case 79: // red sand rough
        s.ramp = {103, 85, 86, 87};
        s.hillRamp = {85, 86, 87, 20};
        s.stones = {82, 93, 95};
        s.stoneCount = 9;
        s.contour = 82;
        break;
    case 81: // bare earth
        s.ramp = {82, 84, 85, 86};
        s.hillRamp = {84, 85, 86, 87};
        s.tufts = {81, 30};
        s.tuftCount = 14;
        s.contour = 81;
        break;
    case 83: // beach sand
        s.ramp = {20, 21, 22, 23};
        s.pattern = Pattern::Ripples;
        s.pat = {19};
        s.contour = 18;
        break;
    case 85: // brick cobblestones
        s.ramp = {84, 103, 85};
        s.pattern = Pattern::Bricks;
        s.pat = {92};
        s.contrast = 0.8;
        s.contour = 82;
        break;
    case 86: // stone cobblestones
        s.ramp = {91, 92, 93, 94};
        s.pattern = Pattern::Cobbles;
        s.pat = {89};
        s.contrast = 0.8;
        s.contour = 89;
        break;
    case 87: // short grass
        s.ramp = {24, 31, 25, 27, 29};
        s.hillRamp = {25, 27, 34, 29, 35};
        s.cells = 8;
        s.contrast = 1.3;
        break;
    case 89: // short grass (second)
        s.ramp = {26, 24, 31, 27};
        s.hillRamp = {24, 25, 27, 34};
        s.cells = 8;
        s.tufts = {58};
        s.tuftCount = 14;
        break;
    case 93: // forest ground cover
        s.ramp = {52, 53, 54, 82, 55, 56};
        s.hillRamp = {54, 55, 56, 84, 57, 58};
        s.tufts = {50, 60, 85};
        s.tuftCount = 40;
        s.contrast = 1.9;
        break;
    case 95: // red earth
        s.ramp = {84, 103, 85, 86, 87};
        s.hillRamp = {103, 85, 86, 87, 21};
        s.contour = 81;
        break;
    default:
        s.ramp = {24, 25};
        break;
    }
    // Families with a hill set but no hill ramp, such as 74 and 75, use the same colours on both
    // levels. Their hill edge pieces still stand out by the contour line.
    if (s.hillRamp.empty()) s.hillRamp = s.ramp;
    // Zero means "not set", so colour 0 itself can't be used as a contour.
    if (s.contour == 0) s.contour = 50;
    return s;
}

// Uses floor rather than a cast so that negative input also lands in 0..1: -0.25 gives 0.75. This
// matters because s is negative toward the lower left of the hex.
double frac(double v) {
    return v - std::floor(v);
}

// The lattice coordinates of a pixel.
void lattice(double x, double y, double* s, double* t) {
    *t = y / 44.0;
    *s = (x - 26.0 * *t) / 52.0;
}

// The texture colour of one pixel. Variant -1 is the plain texture; variants add a patch that
// fades out toward the sides so the borders stay seamless.
uint8_t texel(const Style& st, bool hill, int variant, int x, int y) {
    const std::vector<uint8_t>& ramp = hill ? st.hillRamp : st.ramp;
    double n = latticeNoise(x, y, st.seed, st.cells, 4);
    // Stretches the noise around its middle: 0.6 at contrast 1.6 becomes 0.66. The result may
    // leave 0..1, as 0.9 at contrast 2.2 gives 1.38.
    double v = 0.5 + (n - 0.5) * st.contrast;
    if (variant >= 0) {
        // The patch weight is 0 up to 4 pixels from the border, 0.5 at 9 and full from 14 on. As
        // it vanishes at the sides, the patch noise itself needn't repeat with the lattice.
        double w = std::clamp((borderDistance(x, y) - 4.0) / 10.0, 0.0, 1.0);
        // The + 1 keeps variant 0 from multiplying to zero, which would leave it with the bare
        // style seed. The product is meant to wrap in 32 bits.
        double p = plainNoise(x, y, st.seed ^ uint32_t(variant + 1) * 2654435761u, 14.0, 2);
        v += (p - 0.5) * 0.7 * w;
    }
    double s, t;
    // Moving 52 pixels right adds 1 to s, and moving 26 right and 44 down adds 1 to t.
    // Whole-number factors on s and t therefore bring a phase such as t * 6 + s * 2 back to the
    // same value in the next hex; a fractional factor would show a seam.
    lattice(x, y, &s, &t);
    switch (st.pattern) {
    case Pattern::None:
        break;
    case Pattern::Rows:
    case Pattern::Furrows: {
        // Rows run one of the three lattice directions, chosen by the variant, so neighbouring
        // fields read as separate plots.
        int o = variant < 0 ? 0 : variant % 3;
        // Counts rows per lattice unit along t, along s or along their sum; the fraction ph is
        // then the position within one row.
        double f = o == 0 ? t * 9 : o == 1 ? s * 10 : (s + t) * 10;
        double ph = frac(f);
        if (st.pattern == Pattern::Rows) {
            // The first 28% of each row is the crop, coloured from pat. The ground between is
            // squeezed toward the light end of the ramp: v of 0.5 becomes 0.7, and 0 becomes 0.4.
            if (ph < 0.28) return rampPick(st.pat, n * 0.6, x, y);
            v = v * 0.6 + 0.4;
        } else {
            // Furrows: a soft ridge-and-trough shading with a thin broken line in the trough, so
            // the rows read without striping the hex hard.
            const double ridge = 0.5 + 0.5 * std::sin(ph * 6.2831853);
            // Noise keeps 68% of the weight. With v at 0.5, the shading peaks at 0.66 where ph is
            // 0.25 and drops to 0.34 where ph is 0.75.
            v = v * 0.68 + ridge * 0.32;
            // The bayer threshold lets only some of the pixels in the band through, which is what
            // breaks up the line.
            if (ph < 0.07 && bayer(x, y) < 0.35) return st.pat[0];
            if (st.pat.size() > 1 && ph > 0.45 && ph < 0.5 && bayer(x, y) < 0.2) return st.pat[1];
        }
        break;
    }
    case Pattern::Ripples: {
        // The noise term shifts the phase by up to about one and a half ripples, bending lines
        // that would otherwise be straight.
        double r = frac((t * 6 + s * 2) + latticeNoise(x, y, st.seed + 5, 2, 2) * 1.6);
        if (r < 0.09) return st.pat[0];
        break;
    }
    case Pattern::Drifts: {
        // Taking the fraction of scaled noise draws contour lines of the noise field. A noise of
        // 0.61 gives 3.05 and so pat[0]; 0.63 gives 3.15 and pat[1], so the second line runs
        // beside the first with a gap of base texture.
        double r = frac(latticeNoise(x, y, st.seed + 9, 2, 3) * 5);
        if (r < 0.08) return st.pat[0];
        if (r > 0.12 && r < 0.2) return st.pat[1];
        break;
    }
    case Pattern::Cracks: {
        double c = latticeNoise(x, y, st.seed + 3, 4, 3);
        // A crack follows the curve where the noise crosses 0.5, so it wanders without ending
        // abruptly. The wider band around it is drawn on alternate pixels only, as a soft rim.
        if (std::fabs(c - 0.5) < 0.012) return st.pat[0];
        if (std::fabs(c - 0.5) < 0.03 && ((x + y) & 1)) return st.pat[1];
        break;
    }
    case Pattern::Slabs: {
        // Every second course is shifted by half a slab. With 8 courses per lattice unit, an even
        // number, the shift is the same again one unit further down.
        double a = frac(t * 8), b = frac(s * 8 + (int(std::floor(t * 8)) & 1) * 0.5);
        if (a < 0.12 || b < 0.1) return st.pat[0];
        v = 0.5 +
            (latticeNoise(std::floor(s * 8) * 7, std::floor(t * 8) * 7, st.seed + 1, 8, 1) - 0.5) * 1.6 +
            (n - 0.5) * 0.5;
        break;
    }
    case Pattern::Bricks: {
        double a = frac(t * 11), b = frac(s * 13 + (int(std::floor(t * 11)) & 1) * 0.5);
        if (a < 0.2 || b < 0.12) return st.pat[0];
        break;
    }
    case Pattern::Cobbles: {
        double c = latticeNoise(x, y, st.seed + 21, 16, 1);
        double d = latticeNoise(x, y, st.seed + 22, 16, 1);
        // Joints run where two separate noise fields nearly agree, which forms a mesh around
        // rounded patches. The two seeds must differ, or the fields would be equal and every pixel
        // a joint.
        if (std::fabs(c - d) < 0.04) return st.pat[0];
        break;
    }
    case Pattern::Water: {
        double w = frac(t * 5 + s * 3 + latticeNoise(x, y, st.seed + 7, 4, 3) * 1.4);
        // Each wave cycle runs once through the eight colours: a phase of 0.4 gives 3.2 and picks
        // ramp[3]. The colour is returned directly, bypassing v and rampPick.
        return ramp[size_t(std::min(7.0, w * 8))];
    }
    case Pattern::Pools: {
        // Small scattered pools with a dark rim, not lakes: fine noise, a high cut.
        double p = latticeNoise(x, y, st.seed + 11, 8, 2);
        // Variants cut at 0.64, 0.67 or 0.70 in turn, and a lower cut means more and larger pools.
        // The plain texture used for edge pieces stays at 0.7.
        double cut = variant < 0 ? 0.7 : 0.67 + 0.03 * ((variant % 3) - 1);
        if (p > cut) {
            if (!st.pat.empty()) return rampPick(st.pat, p, x, y);
            // The rim is the band of noise just above the cut, so it follows the pool's outline.
            // It applies only to styles without pat, as the line above has already returned
            // otherwise.
            if (p < cut + 0.025) return pal::dark(st.ramp[0]);
            return uint8_t(120 + (int(frac(t * 6 + s * 2 + p * 3) * 8) & 7));
        }
        break;
    }
    case Pattern::Paddy: {
        // Flooded plots between low dykes: rows of green rice over muddy green water, which only
        // here and there catches the sky.
        double a = frac(t * 4), b = frac(s * 4 + (variant > 0 ? 0.25 * (variant % 4) : 0));
        if (a < 0.1 || b < 0.08) return rampPick(st.pat, n, x, y);
        // Sixteen rows against four plots per unit puts four rows of rice in each plot, under
        // three pixels apart.
        if (frac(t * 16) < 0.45) return rampPick({98, 31, 99}, n, x, y);
        // The scaled fraction is 0, 1 or 2, so the glints use colours 123 to 125.
        if (latticeNoise(x, y, st.seed + 13, 8, 1) > 0.8)
            return uint8_t(123 + (int(frac(s * 5 + n) * 3) & 3));
        return rampPick({pal::dark(100), pal::dark(31), pal::dark(98)}, n, x, y);
    }
    case Pattern::Jagged: {
        // Contour lines of the noise as in Drifts, but seven levels and two touching bands, giving
        // denser, harder edges.
        double r = frac(latticeNoise(x, y, st.seed + 4, 4, 3) * 7);
        if (r < 0.1) return st.pat[0];
        if (r < 0.16) return st.pat[1];
        break;
    }
    }
    // Reached by plain ground and by pattern pixels that hit no line, joint or pool; v carries the
    // contrast, variant patch and row shading gathered above.
    return rampPick(ramp, v, x, y);
}

// Scatters tufts, then sparkles, then stones, so stones cover what lies beneath them. The
// positions come from a key of style seed, variant and level, with a different last number for
// each random value so that they don't move together.
void drawFeatures(Canvas& c, const Style& st, bool hill, int variant) {
    const uint32_t key = st.seed * 31u + uint32_t(variant + 7) * 1009u + (hill ? 5u : 0u);
    for (int i = 0; i < st.tuftCount; ++i) {
        double x = 2 + rand01(key, uint32_t(i), 1) * 49, y = 2 + rand01(key, uint32_t(i), 2) * 53;
        // A tuft too near the border is dropped, not moved, so tuftCount is an upper limit. The
        // margin also keeps its side pixel off the hex sides.
        if (borderDistance(x, y) < 2) continue;
        uint8_t col = st.tufts[hash32(key, uint32_t(i), 3) % st.tufts.size()];
        int xi = int(x), yi = int(y);
        c.set(xi, yi, col);
        c.set(xi, yi - 1, col);
        // One pixel beside the tip makes the tuft lean right or left.
        if (hash32(key, uint32_t(i), 4) & 1)
            c.set(xi + 1, yi - 1, col);
        else
            c.set(xi - 1, yi - 1, col);
    }
    for (int i = 0; i < st.sparkleCount; ++i) {
        double x = rand01(key, uint32_t(i), 11) * 53, y = rand01(key, uint32_t(i), 12) * 57;
        if (inHex(int(x), int(y))) c.set(int(x), int(y), st.sparkle);
    }
    for (int i = 0; i < st.stoneCount; ++i) {
        // With the default stoneSize of 2 the radius is 1, 2 or 3.
        int r = st.stoneSize - 1 + int(hash32(key, uint32_t(i), 21) % 3);
        double x = rand01(key, uint32_t(i), 22) * 53, y = rand01(key, uint32_t(i), 23) * 57;
        // The body reaches r + 1 sideways and its shadow one pixel further, so r + 2 leaves room
        // for both; a stone with r of 3 needs a distance of 5.
        if (borderDistance(x, y) < r + 2) continue;
        int xi = int(x), yi = int(y);
        // Shadow to the lower right, body, light on the upper left.
        c.ellipse(xi + 1, yi + 1, r + 1, r, st.stones[0], true);
        c.ellipse(xi, yi, r + 1, r, st.stones[1], true);
        c.set(xi - 1, yi - 1, st.stones[2]);
        if (r > 1) c.set(xi, yi - 1, st.stones[2]);
    }
}

// Paints one complete hex. The texture must come first, as the features are drawn over it, and the
// clip last, to cut anything that strays outside. Variant -1 gives the plain hex that edgePiece
// copies from.
Canvas fullHex(const Style& st, bool hill, int variant) {
    Canvas c(kHexW, kHexH);
    for (int y = 0; y < kHexH; ++y)
        for (int x = 0; x < kHexW; ++x)
            if (inHex(x, y)) c.set(x, y, texel(st, hill, variant, x, y));
    drawFeatures(c, st, hill, variant);
    clipToHex(c);
    return c;
}

// Frame k of the edge pieces: the texture over the sides in mask k, to a ragged depth.
Canvas edgePiece(const Style& st, bool hill, int frame, const Canvas& plain) {
    static const uint8_t kMask[31] = {4,  8, 16, 32, 1,  2,  6,  12, 24, 48, 33, 3,  14, 28, 56, 49,
                                      35, 7, 30, 60, 57, 51, 39, 15, 31, 62, 61, 59, 55, 47, 63};
    // Bit d of the mask stands for side d as sideDistance numbers it. The frame is used as an
    // index unchecked and must be 0 to 30.
    const uint8_t mask = kMask[frame];
    Canvas c(kHexW, kHexH);
    const double depth = st.shore ? 11.0 : 12.0;
    for (int y = 0; y < kHexH; ++y)
        for (int x = 0; x < kHexW; ++x) {
            if (!inHex(x, y)) continue;
            // Moves the edge in or out by up to about 6 pixels. As the noise follows the lattice,
            // the ragged line is the same for every frame of the style.
            double wob = (latticeNoise(x, y, st.seed + 101, 4, 3) - 0.5) * 12.0;
            // m is how far the pixel lies inside the covered strip, taking the best of all sides
            // in the mask so that strips merge at corners. With depth 12 and wob 3, a pixel 10
            // from a side gets 5 and is covered; at 16 it gets -1 and is not.
            double m = -1e9;
            for (int d = 0; d < 6; ++d)
                if (mask & (1 << d)) m = std::max(m, depth + wob - sideDistance(d, x, y));
            // Up to 0.8 either way, so the boundary is dithered instead of a hard step.
            double jitter = (bayer(x, y) - 0.5) * 1.6;
            if (m > jitter) {
                // Copied from the same position in the plain hex, without a variant patch, so the
                // strip continues the neighbour's repeating texture.
                uint8_t col = plain.get(x, y);
                // A level above spills onto this hex as a slope: mark its foot with a contour.
                if (hill && m < jitter + 1.5) col = st.contour;
                c.set(x, y, col);
            } else if (st.shore && m > jitter - 2.2) {
                // The shore lies just outside the water: the contour colour for the first 1.1 of
                // distance, then the outer colour up to 2.2. Pixels beyond that are left unset.
                c.set(x, y, m > jitter - 1.1 ? st.contour : uint8_t(st.contour == 22 ? 19 : 108));
            }
        }
    return c;
}

} // namespace

// Flattens the families into single sets, each hill set right after its level partner. buildGround
// relies on this order being the same on each call.
std::vector<GroundSetInfo> groundSets() {
    std::vector<GroundSetInfo> list;
    for (const Family& f : kFamilies) {
        list.push_back({f.set0, f.variants0});
        if (f.set1 >= 0) list.push_back({f.set1, f.variants1});
    }
    return list;
}

// Draws a single hex without building the whole set. An unknown set number falls back to set 0,
// unlike buildGroundSet, and variant -1 gives the plain texture.
Canvas groundHex(int set, int variant) {
    bool hill = false;
    const Family* f = familyOf(set, &hill);
    Style st = styleOf(f ? f->set0 : 0);
    return fullHex(st, hill, variant);
}

// Fills frames 0 to 30 with edge pieces and the variants from 31 on, so set 0 with 35 variants
// ends at frame 65. An unknown set gives an empty result.
PicSet buildGroundSet(int set) {
    PicSet pics;
    bool hill = false;
    const Family* f = familyOf(set, &hill);
    if (!f) return pics;
    const Style st = styleOf(f->set0);
    const int variants = hill ? f->variants1 : f->variants0;
    // Drawn once and shared by the 31 edge pieces, which all take their colours from it.
    const Canvas plain = fullHex(st, hill, -1);
    for (int k = 0; k < 31; ++k)
        pics[k].c = edgePiece(st, hill, k, plain);
    for (int v = 0; v < variants; ++v)
        pics[31 + v].c = fullHex(st, hill, v);
    // The wide rivers keep their river pieces in the first frames.
    if (set == 34 || set == 78) {
        PicSet pieces = wideRiverPieces(set == 78);
        // Runs after the edge loop so that a river piece replaces the edge piece of the same
        // frame; frames without a river piece keep theirs.
        for (auto& [k, p] : pieces)
            pics[k] = p;
    }
    return pics;
}

namespace {

// Builds and writes every third set, chosen by position in the list and not by set number: part 0
// takes sets 0, 3, 5 and so on. The preview sheets are extra, and their outcome doesn't affect the
// returned result.
bool buildGround(const Ctx& ctx, int part) {
    bool ok = true;
    std::vector<std::pair<std::string, const Pic*>> sheet;
    std::vector<PicSet> kept;
    const auto sets = groundSets();
    // The sheet entries below point into kept, so it must not grow or be cleared until the sheets
    // are written.
    kept.reserve(sets.size());
    int i = 0;
    for (const GroundSetInfo& g : sets) {
        if (i++ % 3 != part) continue;
        kept.push_back(buildGroundSet(g.set));
        // The write stands before ok so that it still runs after an earlier failure; one bad set
        // doesn't stop the rest.
        ok = writeTerrainSet(ctx, g.set, kept.back()) && ok;
    }
    if (!sheetFolder().empty()) {
        // One sheet per part: set number, then frames 4 (one edge), 30 (all edges) and variants.
        for (size_t k = 0, j = 0; k < sets.size(); ++k) {
            if (int(k) % 3 != part) continue;
            const PicSet& p = kept[j++];
            for (int f : {4, 11, 30, 31, 32, 33}) {
                // Looked up with find because small sets lack the later frames: set 25 has one
                // variant and ends at frame 31.
                auto it = p.find(f);
                if (it != p.end())
                    sheet.push_back({std::to_string(sets[k].set) + "-" + std::to_string(f), &it->second});
            }
            // The wide rivers' stream-mouth pieces get a sheet of their own.
            if (sets[k].set == 34 || sets[k].set == 78) {
                std::vector<std::pair<std::string, const Pic*>> mouths;
                for (int f = 0; f <= 22; ++f)
                    mouths.push_back({std::to_string(f), &p.at(f)});
                // at can be used here because the edge loop in buildGroundSet has already filled
                // frames 0 to 30.
                writeSheet("terrain-mouths-" + std::to_string(sets[k].set), mouths, 2, 1500);
            }
        }
        writeSheet("terrain-ground-" + std::to_string(part), sheet, 2, 1500);
    }
    return ok;
}

// These wrappers bind the part number, as a builder is registered as a function taking only the
// context.
bool buildGround0(const Ctx& ctx) {
    return buildGround(ctx, 0);
}
bool buildGround1(const Ctx& ctx) {
    return buildGround(ctx, 1);
}
bool buildGround2(const Ctx& ctx) {
    return buildGround(ctx, 2);
}

} // namespace

// The three builders together cover every set once. Changing the divisor 3 in buildGround means
// adding or removing a wrapper and its registration here, or sets would be skipped.
MAKEDATA_BUILDER("art-ground-a", buildGround0);
MAKEDATA_BUILDER("art-ground-b", buildGround1);
MAKEDATA_BUILDER("art-ground-c", buildGround2);

} // namespace makedata::art
