// Map markers and effects: terrain damage, obstacles, foxholes and effect markers (sprite set 14),
// shot impacts (15) and large blasts and flames (64), mission and priority-target markers (18),
// and unit flags by badge number (97, and 98 for badges numbered 100 and up as map sprites),
// and the flight pictures of shots ("anim0000.shp": shell, tracer, missile).
#include "tools/makedata/art_common.h"
#include "tools/makedata/flags.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cmath>

namespace makedata::art {

namespace {

// Draws small palette-indexed pictures in code and writes them out as numbered sprite sets. Each
// drawing function fills its own Canvas and hands it to centred(), which turns it into a Pic with
// an anchor. The ...Set() functions place those pictures under the frame numbers the game asks
// for, and buildEffects() writes the sets, the flight pictures and an optional preview sheet.
// Scatter comes from rand01 and plainNoise with seeds passed down as arguments, not from a running
// generator, so drawing order affects only what covers what. Changing a seed or a frame number
// changes the artwork or the picture a number stands for.
constexpr double kPi = 3.14159265358979;

// Anchors the picture at its middle pixel. The canvas sizes used here are odd, so a 41-wide canvas
// gives u = 20 with 20 pixels on either side. The size must be read before the canvas is moved
// into the Pic.
Pic centred(Canvas c) {
    Pic p;
    p.u = c.width / 2;
    p.v = c.height / 2;
    p.c = std::move(c);
    return p;
}

// Paints a ragged, dithered disc, the building block for earth, smoke, dust and flame. Drawing is
// additive: skipped pixels keep what was there before, so a low density lets earlier layers show
// through.
void blob(Canvas& c, double cx, double cy, double r, const std::vector<uint8_t>& ramp, uint32_t seed,
          double density = 1.0) {
    // The box is one pixel wider than r on each side because the noise in q can push the edge a
    // little beyond r.
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double ex = x + 0.5 - cx, ey = y + 0.5 - cy;
            // q is the distance from the centre as a share of the local radius, and noise varies
            // that radius from pixel to pixel to break up the outline.
            double q = std::sqrt(ex * ex + ey * ey) / (r * (0.8 + 0.35 * plainNoise(x, y, seed, 2.5, 2)));
            // The dither threshold falls from 1.2 * density at the centre to 0.7 * density at the
            // rim, so the blob thins outwards. With density 0.75 that is 0.9 down to 0.525.
            if (q > 1 || bayer(x, y) > density * (1.2 - 0.5 * q)) continue;
            // Light falls from the upper left: ex + ey is negative there, which raises lit, while
            // the 0.3 * q term lowers it towards the rim.
            double lit = 0.7 - (ex + ey) / (2.5 * r) - 0.3 * q;
            c.set(x, y, rampPick(ramp, lit, x, y));
        }
}

// ---- Set 14 ----------------------------------------------------------------------------------

Pic crater(int size, uint32_t seed, bool rubble) {
    // The largest size in use, 5, gives r = 12 and clods up to 12 + 2 + 5 = 19 pixels from the
    // centre, which just fits a 41-pixel canvas. A bigger size needs a bigger canvas.
    Canvas c(41, 41);
    double r = 4 + size * 1.6;
    // Thrown-up earth, the dark pit, then a few clods.
    blob(c, 20, 20, r + 3, {82, 84, 85}, seed, 0.75);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            double ex = x + 0.5 - 20, ey = y + 0.5 - 20, q = std::sqrt(ex * ex + ey * ey) / r;
            // The pit overwrites the middle of the earth blob, leaving only a ring of it outside
            // r. Between 0.55 and 1 the lower-right wall gets a different colour from the
            // upper-left one, as if lit from the upper left.
            if (q < 1) c.set(x, y, q < 0.55 ? 80 : (ex + ey > 0 ? 84 : 81));
        }
    // The third argument of rand01 separates the draws made for one index, so a clod's angle and
    // distance do not follow each other.
    for (int i = 0; i < 5 + size; ++i) {
        double a = rand01(seed, uint32_t(i)) * 2 * kPi, d = r + 2 + rand01(seed, uint32_t(i), 2) * 5;
        c.set(int(20 + std::cos(a) * d), int(20 + std::sin(a) * d), rubble ? 91 : 81);
        if (rubble) c.set(int(20 + std::cos(a) * d) + 1, int(20 + std::sin(a) * d), 89);
    }
    return centred(std::move(c));
}

Pic dragonsTeeth(int rows) {
    Canvas c(45, 45);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < 5; ++i) {
            // Odd rows shift by 4, half the 8-pixel spacing, so their teeth stand in the gaps of
            // the rows above and below.
            int x = 6 + i * 8 + (r % 2) * 4, y = 14 + r * 8;
            c.polygon({{x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}}, 92);
            c.set(x - 1, y - 1, 94);
            c.set(x + 1, y + 1, 89);
        }
    outline(c, pal::kBlack);
    return centred(std::move(c));
}

Pic minefield(int level) {
    Canvas c(45, 45);
    // The level is part of the seed, so each level has a scatter of its own and does not add mines
    // to the previous one. Counts run from 6 at level 0 to 21 at level 3.
    const uint32_t seed = 1426u + uint32_t(level);
    for (int i = 0; i < 6 + level * 5; ++i) {
        int x = 6 + int(rand01(seed, uint32_t(i), 1) * 33), y = 6 + int(rand01(seed, uint32_t(i), 2) * 33);
        c.disc(x, y, 1, 3);
        c.set(x, y, 6);
    }
    // A warning sign on a post.
    c.vline(8, 6, 14, 2);
    c.polygon({{4, 6}, {12, 6}, {8, 0}}, pal::kYellow);
    c.set(8, 3, pal::kRed);
    return centred(std::move(c));
}

Pic vehiclePosition(int v) {
    Canvas c(41, 41);
    // A U-shaped berm open to the rear.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            double ex = x + 0.5 - 20, ey = y + 0.5 - 20;
            double rx = 16, ry = 12 + v;
            // q is a squared ratio, so the inner limit of 0.55 lies at about 0.74 of the outer
            // radius: the berm runs from roughly 12 to 16 pixels along x. Cutting everything left
            // of ex = -8 opens the U to the left. v only deepens the ellipse, from 12 to 15.
            double q = (ex * ex) / (rx * rx) + (ey * ey) / (ry * ry);
            if (q > 1 || q < 0.55 || ex < -8) continue;
            c.set(x, y,
                  rampPick({82, 84, 85, 86}, 0.7 - (ex + ey) / 40 + rand01(x, y, uint32_t(v)) * 0.2, x, y));
        }
    return centred(std::move(c));
}

Pic foxhole(int v) {
    Canvas c(25, 25);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            double ex = x + 0.5 - 12, ey = y + 0.5 - 12, d = std::sqrt(ex * ex + ey * ey);
            if (d < 4.5 + v * 0.5)
                c.set(x, y, 80);
            else if (d < 7.5 + v * 0.5)
                c.set(x, y, (int(std::atan2(ey, ex) * 4) & 1) ? 67 : 68);
        }
    outline(c, 81);
    return centred(std::move(c));
}

// Higher levels mean more debris and less wall: 10 to 25 pieces, and wall stubs 12, 9 and 6 pixels
// long for levels 0 to 2, with none at level 3. burnt takes precedence over stone wherever a
// colour is chosen.
Pic rubble(int level, bool stone, bool burnt, uint32_t seed) {
    Canvas c(49, 49);
    std::vector<uint8_t> ramp = burnt   ? std::vector<uint8_t>{0, 2, 81, 3}
                                : stone ? std::vector<uint8_t>{89, 91, 93, 94}
                                        : std::vector<uint8_t>{81, 82, 84, 85};
    int pieces = 10 + level * 5;
    for (int i = 0; i < pieces; ++i) {
        double x = 8 + rand01(seed, uint32_t(i), 1) * 32, y = 8 + rand01(seed, uint32_t(i), 2) * 32;
        blob(c, x, y, 2 + rand01(seed, uint32_t(i), 3) * 3, ramp, seed + uint32_t(i));
    }
    // What still stands of the walls.
    if (level < 3)
        for (int k = 0; k < 2; ++k) {
            int x0 = 10 + k * 20, y0 = 10 + int(rand01(seed, uint32_t(k), 9) * 20);
            c.rect(x0, y0, 12 - level * 3, 2, burnt ? 2 : stone ? 92 : 84);
        }
    if (burnt)
        for (int i = 0; i < 6; ++i)
            c.set(12 + int(rand01(seed, uint32_t(i), 7) * 25), 12 + int(rand01(seed, uint32_t(i), 8) * 25),
                  113);
    return centred(std::move(c));
}

// Draws tongues of fire rooted near (bx, by) over whatever is already on the canvas, so callers
// paint wreck and smoke first.
void flames(Canvas& c, double bx, double by, double spread, int tongues, uint32_t seed) {
    for (int t = 0; t < tongues; ++t) {
        double fx = bx + (rand01(seed, uint32_t(t), 1) - 0.5) * spread,
               fy = by + (rand01(seed, uint32_t(t), 2) - 0.5) * 4;
        double h = 5 + rand01(seed, uint32_t(t), 3) * 6, w = 2 + rand01(seed, uint32_t(t), 4) * 1.5;
        for (int y = int(fy - h); y <= int(fy + 1); ++y)
            for (int x = int(fx - w - 1); x <= int(fx + w + 1); ++x) {
                // k runs from 0 at the base to 1 at the tip. The half width w * (1 - k * k) stays
                // broad low down and closes quickly: three quarters of w remain at k = 0.5,
                // nothing at k = 1. The colour steps from 116 at the base to 113 at the tip.
                double k = (fy + 1 - y) / (h + 1), half = w * (1 - k * k);
                if (std::fabs(x + 0.5 - fx) > half) continue;
                c.set(x, y, k < 0.3 ? 116 : k < 0.55 ? 115 : k < 0.8 ? 114 : 113);
            }
    }
}

Pic burningWreck(int v) {
    Canvas c(41, 41);
    blob(c, 20, 24, 8, {0, 2, 3, 81}, 1467u + uint32_t(v));
    // The puffs widen from 5 to 7 pixels as they drift up and right. The last one, centred on row
    // 4, reaches above row 0, so this counts on Canvas::set ignoring pixels outside the canvas.
    for (int i = 0; i < 3; ++i)
        blob(c, 23 + i * 3, 14 - i * 5, 5 + i, {250, 251, 252, 253}, 99u + uint32_t(v * 3 + i), 0.7);
    flames(c, 20, 24, 10, 4 + v, 1468u + uint32_t(v));
    return centred(std::move(c));
}

Pic goingDown() {
    Canvas c(41, 41);
    // The smoke trail climbs from (12, 28) to (28, 12) while its puffs grow from 3 to 6.2 pixels;
    // the flames go on last, at its upper end.
    for (int i = 0; i < 5; ++i)
        blob(c, 12 + i * 4, 28 - i * 4, 3 + i * 0.8, {250, 251, 252, 253, 254}, 1480u + uint32_t(i), 0.7);
    flames(c, 28, 14, 6, 3, 1481);
    return centred(std::move(c));
}

Pic immobilised() {
    Canvas c(25, 25);
    // Two outlines of radius 8 and 7 together make one thicker ring.
    c.ellipse(12, 12, 8, 8, pal::kYellow, false);
    c.ellipse(12, 12, 7, 7, pal::kYellow, false);
    thickLine(c, 7, 7, 17, 17, 2, pal::kRed);
    thickLine(c, 17, 7, 7, 17, 2, pal::kRed);
    return centred(std::move(c));
}

Pic knockedOut() {
    Canvas c(41, 41);
    blob(c, 20, 24, 9, {0, 2, 81, 3}, 1490);
    for (int i = 0; i < 4; ++i)
        blob(c, 22 + i * 2, 16 - i * 5, 4 + i, {250, 251, 252}, 1491u + uint32_t(i), 0.8);
    return centred(std::move(c));
}

Pic wire(int v) {
    Canvas c(45, 45);
    // Coils: overlapping loops along a line across the hex.
    for (int i = 0; i < 14; ++i) {
        // Only v == 1 staggers the coils up and down; the other variants lie on one straight line.
        int x = 4 + i * 3, y = 22 + (v == 1 ? (i % 2) * 2 : 0);
        c.ellipse(x, y, 2, 3, i % 2 ? 5 : 7, false);
    }
    for (int i = 0; i < 8; ++i)
        c.set(4 + i * 5, 18 + (i % 3), 3); // pickets
    return centred(std::move(c));
}

// Only the frames assigned here exist in the set; gaps such as 34 to 47 and 70 to 79 stay without
// a picture.
PicSet markerSet() {
    PicSet s;
    // Craters by picture (kinds 1/3 in rough or built-up ground use the rubbly ones).
    for (int f = 0; f <= 20; ++f) {
        bool rough = f <= 7 || f >= 17;
        // Sizes per frame block: 0..7 run 2 to 5 twice, 8..13 run 0 to 5, 14..16 run 1 to 3, and
        // 17..20 alternate 4 and 5. Frame 6, for example, gives 6 % 4 + 2 = 4.
        int size = f <= 7 ? f % 4 + 2 : f <= 13 ? f - 8 : f <= 16 ? f - 13 : 4 + (f - 17) % 2;
        s[f] = crater(size, 1400u + uint32_t(f), rough);
    }
    s[21] = dragonsTeeth(1);
    s[22] = dragonsTeeth(2);
    s[23] = dragonsTeeth(3);
    s[24] = dragonsTeeth(4);
    s[25] = dragonsTeeth(2);
    for (int f = 26; f <= 29; ++f)
        s[f] = minefield(f - 26);
    for (int f = 30; f <= 33; ++f)
        s[f] = vehiclePosition(f - 30);
    // Damaged buildings and what is left of them: 48..55 wooden (52..55 burnt out), 56..63 stone
    // (60..63 burnt out); 48 and 49 also serve for wrecked fortifications.
    for (int f = 48; f <= 63; ++f) {
        bool stone = f >= 56 || f <= 49;
        bool burnt = (f >= 52 && f <= 55) || f >= 60;
        // The damage level restarts every four frames, so 48, 52, 56 and 60 are the lightest
        // damage and 51, 55, 59 and 63 have no wall left.
        s[f] = rubble((f - 48) % 4, stone, burnt, 1448u + uint32_t(f));
    }
    for (int f = 64; f <= 66; ++f)
        s[f] = foxhole(f - 64);
    for (int f = 67; f <= 69; ++f)
        s[f] = burningWreck(f - 67);
    for (int f = 80; f <= 82; ++f)
        s[f] = goingDown();
    for (int f = 83; f <= 85; ++f)
        s[f] = immobilised();
    s[90] = knockedOut();
    for (int f = 91; f <= 93; ++f)
        s[f] = wire(f - 91);
    return s;
}

// ---- Impacts ---------------------------------------------------------------------------------

// Frame i of n of an explosion of the given size: a fireball that flares and fades into smoke,
// with debris thrown out.
Pic explosion(int i, int n, double size, uint32_t seed, bool dusty) {
    // The canvas grows with the explosion: size 16 gives half = 25 + 3 = 28, a 57-pixel square.
    const int half = int(size * 1.6) + 3;
    Canvas c(2 * half + 1, 2 * half + 1);
    // p is the progress from 0 at the first frame to 1 at the last; the max avoids dividing by
    // zero for a single frame.
    const double p = double(i) / std::max(1, n - 1);
    // Smoke grows steadily from 0.4 to 1.3 times size. The fireball jumps from 0.3 to its full
    // size at p = 0.25 (frame 3 of 13), then shrinks to nothing at about p = 0.96, so the last
    // frame holds smoke alone.
    const double smokeR = size * (0.4 + 0.9 * p),
                 fireR = size * (p < 0.25 ? 0.3 + p * 2.8 : std::max(0.0, 1.0 - (p - 0.25) * 1.4));
    for (int k = 0; k < 6; ++k) {
        // Puff angles and offsets depend on seed and k but not on the frame, so each puff keeps
        // its direction as it spreads and rises. Only the ragged edge, seeded with i as well,
        // changes between frames.
        double a = rand01(seed, uint32_t(k)) * 2 * kPi, d = smokeR * 0.5 * rand01(seed, uint32_t(k), 2);
        blob(c, half + std::cos(a) * d, half + std::sin(a) * d - p * size * 0.4, smokeR * 0.6,
             dusty ? std::vector<uint8_t>{82, 84, 85, 86} : std::vector<uint8_t>{250, 251, 252, 253, 254},
             seed + uint32_t(k * 13 + i), std::max(0.15, 0.95 - p * 0.8));
    }
    if (fireR > 0.5)
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                double ex = x + 0.5 - half, ey = y + 0.5 - half;
                double q = std::sqrt(ex * ex + ey * ey) /
                           (fireR * (0.8 + 0.4 * plainNoise(x, y, seed + uint32_t(i), 2.0, 2)));
                if (q > 1) continue;
                c.set(x, y, q < 0.35 ? 243 : q < 0.6 ? 116 : q < 0.8 ? 241 : 114);
            }
    if (p < 0.6)
        for (int k = 0; k < 10; ++k) {
            double a = rand01(seed, uint32_t(k), 5) * 2 * kPi,
                   d = size * (0.3 + p * 1.6) * (0.6 + 0.4 * rand01(seed, uint32_t(k), 6));
            c.set(int(half + std::cos(a) * d), int(half + std::sin(a) * d), k % 3 ? 2 : 242);
        }
    return centred(std::move(c));
}

// Six hits at fixed places run through a six-frame cycle: a flash at phase 0, a growing and rising
// dust puff at 1 to 3, nothing at 4 and 5. The offset k * 2 puts hits k and k + 3 in step, so at
// frame 0 two flash, two show dust and two are blank.
Pic bulletHits(int i, uint32_t seed) {
    Canvas c(31, 31);
    for (int k = 0; k < 6; ++k) {
        double x = 15 + (rand01(seed, uint32_t(k), 1) - 0.5) * 22,
               y = 15 + (rand01(seed, uint32_t(k), 2) - 0.5) * 22;
        int phase = (i + k * 2) % 6;
        if (phase == 0) {
            c.set(int(x), int(y), 243);
            c.set(int(x) + 1, int(y), 14);
        } else if (phase < 4) {
            blob(c, x, y - phase * 0.5, 1 + phase * 0.6, {84, 85, 86}, seed + uint32_t(k + i), 0.7);
        }
    }
    return centred(std::move(c));
}

Pic flameBurst(int i, int n) {
    Canvas c(41, 41);
    // n must be at least 2 here, as there is no guard on the division; both uses pass 13.
    const double p = double(i) / (n - 1);
    // The jet stretches from 8 to 20 pixels and reaches full length at p = 0.4. With 13 frames
    // that is from frame 5 on, which is also when the smoke below first appears.
    double len = 8 + 12 * std::min(1.0, p * 2.5);
    for (int k = 0; k < 8; ++k) {
        double x = 20 - len / 2 + k * len / 8, r = 2 + k * 0.5 * (1 - p * 0.5);
        blob(c, x, 20 + std::sin(k + i) * 1.5, r, {113, 114, 115, 116}, 6400u + uint32_t(k + i * 8));
    }
    if (p > 0.4) blob(c, 26, 14, 5 + p * 4, {250, 251, 252}, 6401u + uint32_t(i), 0.6);
    return centred(std::move(c));
}

PicSet impactSet() {
    PicSet s;
    // Each block of 13 frames passes one seed throughout, which is what makes its frames read as a
    // single explosion in motion.
    for (int i = 0; i < 13; ++i) {
        s[i] = explosion(i, 13, 12, 1500, true);       // collapse and dust
        s[13 + i] = explosion(i, 13, 8, 1513, false);  // small
        s[26 + i] = explosion(i, 13, 16, 1526, false); // large
        s[48 + i] = explosion(i, 13, 12, 1548, false); // medium
        s[61 + i] = bulletHits(i, 1561);               // machine-gun fire
    }
    // The frames between the large and medium explosions repeat the large one's last picture,
    // frame 38.
    for (int i = 39; i < 48; ++i)
        s[i] = explosion(12, 13, 16, 1526, false);
    return s;
}

PicSet blastSet() {
    PicSet s;
    for (int i = 0; i < 13; ++i)
        s[i] = flameBurst(i, 13);
    s[13] = flameBurst(12, 13);
    s[14] = flameBurst(12, 13);
    for (int i = 0; i < 30; ++i)
        s[15 + i] = explosion(i, 30, 24, 6415, false);
    return s;
}

// ---- Mission and target markers (set 18) ------------------------------------------------------

const char* digitGlyph(int d) {
    static const char* g[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                "111101111101111", "111101111001111"};
    return g[d % 10];
}

// A negative digit means no number and puts a dot in the middle. Otherwise each glyph cell becomes
// a 2 by 2 block, a digit 6 wide and 10 high inside the ring.
Pic targetMarker(int digit, uint8_t colour) {
    Canvas c(31, 31);
    c.ellipse(15, 15, 11, 11, colour, false);
    c.ellipse(15, 15, 10, 10, pal::kBlack, false);
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        thickLine(c, 15 + std::cos(a) * 8, 15 + std::sin(a) * 8, 15 + std::cos(a) * 14, 15 + std::sin(a) * 14,
                  1.6, colour);
    }
    if (digit >= 0) {
        const char* g = digitGlyph(digit);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                if (g[r * 3 + k] == '1') c.rect(12 + k * 2, 10 + r * 2, 2, 2, colour);
    } else {
        c.disc(15, 15, 2, colour);
    }
    return centred(std::move(c));
}

Pic smokeMarker() {
    Canvas c(31, 31);
    c.ellipse(15, 15, 11, 11, pal::kWhite, false);
    for (int i = 0; i < 3; ++i)
        blob(c, 11 + i * 4, 15 - i, 4, {251, 252, 253, 254}, 1803u + uint32_t(i), 0.9);
    return centred(std::move(c));
}

Pic dropZoneMarker(bool plane) {
    Canvas c(31, 31);
    c.ellipse(15, 15, 12, 12, pal::kGreen, false);
    if (plane) {
        thickLine(c, 8, 15, 22, 15, 2, pal::kGreen);
        thickLine(c, 14, 8, 14, 22, 2, pal::kGreen);
        thickLine(c, 9, 12, 9, 18, 1.5, pal::kGreen);
    } else {
        for (int x = 8; x <= 22; ++x)
            c.set(x, 10 - int(std::sqrt(std::max(0.0, 49.0 - (x - 15) * (x - 15))) / 2), pal::kGreen);
        c.line(8, 10, 15, 20, pal::kGreen);
        c.line(22, 10, 15, 20, pal::kGreen);
        c.disc(15, 21, 1, pal::kGreen);
    }
    return centred(std::move(c));
}

PicSet missionMarkerSet() {
    PicSet s;
    for (int f = 0; f <= 2; ++f)
        s[f] = targetMarker(-1, pal::kRed);
    s[3] = smokeMarker();
    s[4] = smokeMarker();
    // Priority targets are drawn as picture 1805 + number with direction 0, which shows the frame
    // after it: frame 6 + number carries the number.
    s[5] = targetMarker(0, pal::kYellow);
    for (int k = 0; k < 10; ++k)
        s[6 + k] = targetMarker(k, pal::kYellow);
    s[16] = dropZoneMarker(false);
    s[17] = dropZoneMarker(true);
    return s;
}

// ---- Nations: badges and flags -----------------------------------------------------------------

// The unit flag stands above and to the right of the unit it marks: the nation's flag (the
// same design as its button and badge) on a short staff.
Pic unitFlag(const Canvas& cloth) {
    Canvas c(41, 41);
    c.vline(27, 2, 16, 2);
    c.set(27, 1, 6);
    // The cloth starts in the column beside the staff. At the 11 by 8 size passed in it covers
    // columns 28 to 38 and rows 2 to 9, well clear of the anchor at (20, 20).
    c.blit(cloth, 28, 2);
    return centred(std::move(c));
}

// ---- Shot flight ---------------------------------------------------------------------------

PicSet flightSet() {
    PicSet s;
    {
        Canvas c(15, 7);
        thickLine(c, 2, 3.5, 10, 3.5, 1.4, 114);
        thickLine(c, 9, 3.5, 13, 3.5, 2.4, 243);
        s[0] = centred(std::move(c));
    }
    {
        Canvas c(15, 5);
        thickLine(c, 1, 2.5, 13, 2.5, 1.0, pal::kYellow);
        c.set(12, 2, 243);
        s[1] = centred(std::move(c));
    }
    {
        Canvas c(19, 9);
        c.set(1, 4, 252);
        c.set(3, 3, 251);
        c.set(3, 5, 252);
        thickLine(c, 4, 4.5, 7, 4.5, 2.0, 115);
        thickLine(c, 7, 4.5, 16, 4.5, 2.0, 9);
        c.set(16, 4, 5);
        c.set(9, 2, 6);
        c.set(9, 6, 6);
        s[2] = centred(std::move(c));
    }
    return s;
}

bool buildEffects(const Ctx& ctx) {
    std::vector<std::pair<int, PicSet>> files;
    files.push_back({14, markerSet()});
    files.push_back({15, impactSet()});
    files.push_back({18, missionMarkerSet()});
    files.push_back({64, blastSet()});
    // Unit flags 0..127 by badge number; as map sprites 9700 + n, so flags from 100 on are also
    // set 98's frames. (The badges themselves, set 95, are the interface builder's.)
    std::vector<NationPicture> nations;
    // A failure here ends the build before any file has been written.
    if (!readNationPictures(ctx, &nations)) return false;
    PicSet flags, flagsHigh;
    for (const auto& [n, shown] : flagsByBadge(nations, 127)) {
        const Canvas cloth =
            n == kNeutralBadge ? neutralFlag(11, 8) : nationFlag(shown.first, shown.second, 11, 8);
        flags[n] = unitFlag(cloth);
        // Badges from 100 on are stored twice: badge 113 becomes frame 113 of set 97 and frame 13
        // of set 98.
        if (n >= 100) flagsHigh[n - 100] = unitFlag(cloth);
    }
    files.push_back({97, std::move(flags)});
    files.push_back({98, std::move(flagsHigh)});
    bool ok = true;
    for (auto& [file, pics] : files)
        ok = writeIconSet(ctx, file, pics) && ok;
    PicSet flight = flightSet();
    std::vector<uint8_t> anim = encodeSet(flight);
    ok = !anim.empty() && ctx.writeFile(animPath(0), anim) && ok;
    if (!sheetFolder().empty()) {
        // The sheet holds pointers into files and flight, so neither may change until writeSheet
        // has returned. Set 98 is skipped because it repeats pictures of set 97, and only frames
        // below 24 of that set are shown.
        std::vector<std::pair<std::string, const Pic*>> sheet;
        for (auto& [file, pics] : files) {
            if (file == 98) continue;
            for (auto& [k, p] : pics)
                if (file != 97 || k < 24)
                    sheet.push_back({std::to_string(file) + "." + std::to_string(k), &p});
        }
        for (auto& [k, p] : flight)
            sheet.push_back({"a" + std::to_string(k), &p});
        writeSheet("effects", sheet, 2, 1500);
    }
    return ok;
}

} // namespace

MAKEDATA_BUILDER("art-effects", buildEffects);

} // namespace makedata::art
