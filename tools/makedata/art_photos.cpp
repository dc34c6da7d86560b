// Unit photos: 180 x 100 side views of each unit kind on its ground under a sky, composed so
// that the 160 x 80 panes (which show the top-left of the picture) still hold the subject.
//
// A photo is a scene (ground, sky, distant hills or trees, light) and one or more subjects drawn
// on a transparent canvas and placed into it scaled, mirrored and with a ground shadow. The unit
// photos (1..65) are the plain portraits; the menu photos (11211..11485) reuse the same subjects
// in other scenes and compositions: pairs in column, escorts, on the move, in the distance.
#include "tools/makedata/art_units.h"
#include "tools/makedata/makedata.h"

#include "platform/gfx/gfx_files.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace makedata::art {

namespace {

constexpr int kW = 180, kH = 100;
constexpr int kFoot = 80; // where a subject touches the ground on its own canvas

// ---- Scenes ----------------------------------------------------------------------------------

enum class Ground { Grass, Farmland, Desert, Snow, Steppe, Autumn, Sea };
enum class Sky { Clear, Overcast, Dusk };

struct Scene {
    Ground ground = Ground::Grass;
    Sky sky = Sky::Clear;
    int horizon = 58;
    bool hills = false;
    bool air = false; // sky to the bottom (aircraft seen from below the horizon line)
    uint32_t seed = 1;
};

std::vector<uint8_t> groundRamp(Ground g) {
    switch (g) {
    case Ground::Farmland:
        return {98, 99, 96, 100, 102};
    case Ground::Desert:
        return {18, 68, 20, 21, 22};
    case Ground::Snow:
        return {108, 109, 110, 110, 111};
    case Ground::Steppe:
        return {66, 67, 30, 68, 101};
    case Ground::Autumn:
        return {82, 30, 84, 66, 85};
    case Ground::Sea:
        return {120, 121, 122, 123};
    case Ground::Grass:
    default:
        return {26, 24, 25, 31, 27};
    }
}

void drawSky(Canvas& c, const Scene& s, int bottom) {
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < kW; ++x) {
            double v = double(y) / std::max(1, bottom);
            uint8_t col;
            switch (s.sky) {
            case Sky::Overcast:
                col = rampPick({6, 7, 8, 9},
                               0.2 + v * 0.75 + (plainNoise(x, y, s.seed + 3, 14, 2) - 0.5) * 0.4, x, y);
                break;
            case Sky::Dusk:
                col = rampPick({106, 107, 108, 45, 46, 23}, 0.1 + v * 0.9, x, y);
                break;
            case Sky::Clear:
            default:
                col = rampPick({107, 108, 109, 110, 111}, 0.15 + v * 0.85, x, y);
                break;
            }
            c.set(x, y, col);
        }
    if (s.sky != Sky::Overcast) {
        // A few soft clouds.
        for (int y = 0; y < bottom - 6; ++y)
            for (int x = 0; x < kW; ++x) {
                double n = plainNoise(x * 0.5, y * 1.8, s.seed + 11, 22, 3) - y * 0.004;
                if (n > 0.7) c.set(x, y, n > 0.76 ? 11 : rampPick({9, 10, 11}, (n - 0.7) * 14, x, y));
            }
    }
}

void drawScene(Canvas& c, const Scene& s) {
    if (s.air) {
        drawSky(c, s, kH);
        return;
    }
    drawSky(c, s, s.horizon);
    const std::vector<uint8_t> ramp = groundRamp(s.ground);
    const bool sea = s.ground == Ground::Sea;
    // Distant hills, paler than the near ground.
    if (s.hills && !sea)
        for (int x = 0; x < kW; ++x) {
            int h = int(6 + 12 * plainNoise(x, 0, s.seed + 5, 40, 2));
            for (int y = s.horizon - h; y < s.horizon; ++y)
                c.set(x, y,
                      s.ground == Ground::Snow ? rampPick({107, 108, 109}, plainNoise(x, y, 7, 6, 1), x, y)
                      : s.ground == Ground::Desert
                          ? rampPick({44, 45, 46}, plainNoise(x, y, 7, 6, 1), x, y)
                          : rampPick({105, 106, 43}, plainNoise(x, y, 7, 6, 1), x, y));
        }
    for (int y = s.horizon; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double depth = double(y - s.horizon) / (kH - s.horizon);
            if (sea) {
                double w = std::sin(x * 0.35 + y * y * 0.02 + plainNoise(x, y, s.seed, 6, 2) * 4);
                c.set(x, y, w > 0.75 ? 126 : w > 0.2 ? 123 : w > -0.5 ? 121 : 120);
                continue;
            }
            double n = plainNoise(x, y * 2.5, s.seed, 10, 3);
            double v = n * 0.75 + depth * 0.35;
            uint8_t col = rampPick(ramp, v, x, y);
            if (s.ground == Ground::Farmland) {
                // Field strips that converge toward the horizon.
                double u = (x - 90) / (0.25 + depth) + 400;
                if (std::fmod(u, 70.0) < 35.0) col = rampPick({101, 102, 97, 103}, v, x, y);
                if (std::fmod(u + 2, 70.0) < 1.2 + depth) col = 59;
            }
            if (s.ground == Ground::Snow && plainNoise(x, y * 3, s.seed + 9, 6, 2) > 0.84) col = 107;
            c.set(x, y, col);
        }
    if (sea) return;
    // A tree line or hedges on the horizon; desert gets scattered scrub instead.
    for (int x = 0; x < kW; ++x) {
        if (s.ground == Ground::Desert) {
            if (plainNoise(x, 0, s.seed + 8, 4, 1) > 0.78) c.set(x, s.horizon - 1, 82);
            continue;
        }
        double t = plainNoise(x, 0, s.seed + 7, 12, 2);
        int h = int(2 + 7 * t * t + (s.hills ? 0 : 2));
        if (s.ground == Ground::Steppe) h /= 2;
        for (int y = s.horizon - h; y < s.horizon + 1; ++y) {
            uint8_t col = rampPick({49, 50, 52, 54}, plainNoise(x, y, 3, 3, 1), x, y);
            if (s.ground == Ground::Snow && y < s.horizon - h + 2) col = 109;
            if (s.ground == Ground::Autumn) col = rampPick({82, 84, 85, 50}, plainNoise(x, y, 3, 3, 1), x, y);
            c.set(x, y, col);
        }
    }
}

// ---- Subjects --------------------------------------------------------------------------------

struct Look {
    uint8_t dark, mid, light;
};

// The camouflage schemes: olive, sand, winter white, grey, green.
const Look kSchemes[5] = {{73, 75, 77}, {66, 68, 70}, {107, 109, 111}, {90, 92, 94}, {52, 55, 58}};
const Look kUniformLooks[5] = {{73, 75, 77}, {65, 67, 69}, {105, 107, 109}, {81, 84, 86}, {52, 55, 58}};

constexpr uint8_t kTrack = 2, kRubber = 3, kRim = 5, kGlass = 106, kMetal = 4;

void wheel(Canvas& c, int x, int y, int r) {
    c.disc(x, y, r, kTrack);
    c.disc(x, y, std::max(1, r - 2), kRim);
    c.disc(x, y, std::max(0, r / 3), kRubber);
}

struct Gun {
    double x, y, len, angle, thick; // from the mantlet, angle in degrees (up positive)
    bool brake = false;
    bool fume = false;
};

void gun(Canvas& c, const Gun& g, uint8_t col) {
    double a = g.angle * 3.14159265 / 180;
    double ex = g.x + std::cos(a) * g.len, ey = g.y - std::sin(a) * g.len;
    thickLine(c, g.x, g.y, ex, ey, g.thick, col);
    if (g.fume) {
        double fx = g.x + std::cos(a) * g.len * 0.55, fy = g.y - std::sin(a) * g.len * 0.55;
        thickLine(c, fx - 3, fy, fx + 3, fy - std::sin(a) * 3, g.thick + 1.6, col);
    }
    if (g.brake) thickLine(c, ex - std::cos(a) * 4, ey + std::sin(a) * 4, ex, ey, g.thick + 2, col);
}

void antenna(Canvas& c, int x, int y, int h) {
    c.vline(x, y - h, y, kRubber);
}

// Track run from x0 to x1 (front to the right), with `wheels` road wheels; the track top is
// at kFoot - 13.
void trackRun(Canvas& c, int x0, int x1, int wheels, bool rollers, bool skirts, const Look& lk) {
    const int top = kFoot - 13, cy = kFoot - 6;
    c.rect(x0 + 5, top, x1 - x0 - 10, 13, kTrack);
    c.disc(x0 + 5, cy - 1, 6, kTrack);
    c.disc(x1 - 5, cy - 1, 6, kTrack);
    c.hline(x0 + 4, x1 - 4, kFoot - 1, kRubber);
    for (int x = x0 + 6; x < x1 - 4; x += 3)
        c.set(x, kFoot, kTrack); // track links on the ground
    const int span = x1 - x0 - 20;
    for (int k = 0; k < wheels; ++k) {
        int x = x0 + 10 + (wheels > 1 ? k * span / (wheels - 1) : span / 2);
        wheel(c, x, cy, 5);
    }
    c.disc(x1 - 5, cy - 2, 4, kRim); // drive sprocket
    c.disc(x1 - 5, cy - 2, 2, kTrack);
    c.disc(x0 + 5, cy - 2, 4, kRim); // idler
    if (rollers)
        for (int k = 0; k < 3; ++k)
            c.disc(x0 + 20 + k * (x1 - x0 - 40) / 2, top + 2, 1, kRim);
    if (skirts) {
        c.rect(x0 + 4, top - 1, x1 - x0 - 8, 7, lk.mid);
        for (int x = x0 + 12; x < x1 - 6; x += 12)
            c.vline(x, top, top + 5, lk.dark);
        c.hline(x0 + 4, x1 - 5, top + 6, lk.dark);
    }
}

// A hull from x0 to x1 sitting on the track (or wheels) top at y `base`, `h` high, with a sloped
// glacis of `glacis` pixels at the front.
void hull(Canvas& c, int x0, int x1, int base, int h, int glacis, const Look& lk) {
    c.polygon(
        {{x0 - 1, base}, {x1 + 2, base}, {x1 + 2, base - h / 3}, {x1 - glacis, base - h}, {x0 + 2, base - h}},
        lk.mid);
    c.hline(x0 + 2, x1 - glacis, base - h, lk.light);
    c.hline(x0 - 1, x1 + 1, base, lk.dark);
}

void turret(Canvas& c, int x0, int x1, int base, int h, int shape, const Look& lk) {
    if (shape == 1) { // cast dome
        c.ellipse((x0 + x1) / 2, base, (x1 - x0) / 2, h, lk.mid, true);
        c.rect(x0 - 1, base, x1 - x0 + 2, 2, lk.dark);
        c.hline((x0 + x1) / 2 - (x1 - x0) / 4, (x0 + x1) / 2 + (x1 - x0) / 5, base - h, lk.light);
    } else if (shape == 2) { // tall box
        c.rect(x0, base - h, x1 - x0, h, lk.mid);
        c.hline(x0, x1 - 1, base - h, lk.light);
        c.vline(x1 - 1, base - h, base, lk.dark);
    } else { // low, angular, with a bustle at the rear
        c.polygon({{x0 - 5, base - 2},
                   {x1, base},
                   {x1 + 3, base - h / 2},
                   {x1 - 4, base - h},
                   {x0, base - h},
                   {x0 - 5, base - h + 2}},
                  lk.mid);
        c.hline(x0, x1 - 4, base - h, lk.light);
    }
}

void cupola(Canvas& c, int x, int top, const Look& lk, bool mg) {
    c.rect(x - 4, top - 4, 8, 4, lk.dark);
    c.hline(x - 4, x + 3, top - 4, lk.mid);
    if (mg) thickLine(c, x, top - 3, x + 12, top - 4, 1.2, kTrack);
}

void boxes(Canvas& c, int x0, int x1, int y, const Look& lk) {
    for (int x = x0; x + 7 <= x1; x += 9) {
        c.rect(x, y - 4, 7, 4, lk.dark);
        c.hline(x, x + 6, y - 4, lk.mid);
    }
}

// Soft-skin cab and bed of a truck, front to the right; `bedLen` the load area.
void truckBody(Canvas& c, int x0, int x1, int axles, const Look& lk, int kind) {
    const int wy = kFoot - 7;
    for (int a = 0; a < axles; ++a) {
        int x = a == axles - 1 ? x1 - 14 : x0 + 12 + a * 16;
        wheel(c, x, wy, 7);
    }
    c.rect(x0, wy - 8, x1 - x0, 4, kTrack); // chassis
    // Cab.
    c.polygon({{x1 - 30, wy - 6}, {x1 + 1, wy - 6}, {x1 + 1, wy - 16}, {x1 - 6, wy - 28}, {x1 - 30, wy - 28}},
              lk.mid);
    c.polygon({{x1 - 14, wy - 18}, {x1 - 3, wy - 18}, {x1 - 7, wy - 26}, {x1 - 14, wy - 26}}, kGlass);
    c.hline(x1 - 30, x1 - 6, wy - 28, lk.light);
    c.rect(x1 - 1, wy - 12, 3, 5, kTrack); // bumper
    const int bx1 = x1 - 32;
    switch (kind) {
    case 27: // fuel tank
        c.ellipse((x0 + bx1) / 2, wy - 17, (bx1 - x0) / 2, 9, lk.light, true);
        c.hline(x0 + 4, bx1 - 4, wy - 24, 11);
        c.rect((x0 + bx1) / 2 - 2, wy - 28, 5, 3, lk.dark);
        break;
    case 26: // ammunition crates under an open frame
        c.rect(x0, wy - 12, bx1 - x0, 4, lk.dark);
        for (int x = x0 + 2; x + 9 < bx1; x += 11)
            for (int r = 0; r < 2; ++r) {
                c.rect(x, wy - 20 - r * 7, 9, 6, 84);
                c.hline(x, x + 8, wy - 20 - r * 7, 86);
                c.set(x + 4, wy - 18 - r * 7, pal::kYellow);
            }
        break;
    case 12: // launch box on a turntable, raised
        c.rect(x0, wy - 12, bx1 - x0, 4, lk.dark);
        c.polygon({{x0 + 2, wy - 14}, {bx1 - 2, wy - 26}, {bx1 + 2, wy - 38}, {x0 + 6, wy - 26}}, lk.light);
        for (int k = 0; k < 4; ++k)
            c.line(x0 + 5, wy - 18 - k * 3, bx1, wy - 29 - k * 3, lk.dark);
        break;
    case 44: // radar cabin and dish on a mast
        c.rect(x0, wy - 28, bx1 - x0, 20, lk.mid);
        c.hline(x0, bx1 - 1, wy - 28, lk.light);
        c.vline((x0 + bx1) / 2, wy - 44, wy - 28, kMetal);
        c.ellipse((x0 + bx1) / 2, wy - 46, 13, 4, 9, true);
        c.ellipse((x0 + bx1) / 2, wy - 46, 13, 4, 6, false);
        break;
    default: { // canvas tilt over hoops
        uint8_t cloth = kind == 49 ? 67 : 66;
        c.polygon({{x0, wy - 10},
                   {bx1, wy - 10},
                   {bx1, wy - 28},
                   {bx1 - 4, wy - 32},
                   {x0 + 4, wy - 32},
                   {x0, wy - 28}},
                  cloth);
        for (int x = x0 + 8; x < bx1 - 4; x += 11)
            c.vline(x, wy - 31, wy - 11, 65);
        c.hline(x0 + 4, bx1 - 4, wy - 32, 69);
        break;
    }
    }
}

// Light wheeled: jeep or staff car.
void smallCar(Canvas& c, bool sedan, const Look& lk) {
    const int wy = kFoot - 6, x0 = 48, x1 = 112;
    wheel(c, x0 + 12, wy, 6);
    wheel(c, x1 - 12, wy, 6);
    if (sedan) {
        c.polygon({{x0, wy - 2},
                   {x1 + 2, wy - 2},
                   {x1 + 2, wy - 10},
                   {x1 - 12, wy - 12},
                   {x1 - 22, wy - 22},
                   {x0 + 18, wy - 22},
                   {x0 + 8, wy - 12},
                   {x0, wy - 11}},
                  lk.mid);
        c.polygon({{x1 - 24, wy - 13}, {x1 - 15, wy - 13}, {x1 - 23, wy - 20}}, kGlass);
        c.rect(x0 + 20, wy - 20, 30, 7, kGlass);
        c.vline(x0 + 36, wy - 20, wy - 13, lk.mid);
        c.hline(x0 + 18, x1 - 22, wy - 22, lk.light);
        c.rect(x1 - 8, wy - 20, 3, 5, pal::kRed); // pennant
        c.vline(x1 - 9, wy - 22, wy - 12, kMetal);
    } else {
        c.polygon({{x0, wy - 2}, {x1 + 2, wy - 2}, {x1 + 2, wy - 12}, {x0, wy - 14}}, lk.mid);
        c.hline(x0, x1 + 2, wy - 14, lk.light);
        c.line(x1 - 18, wy - 14, x1 - 14, wy - 24, kGlass); // windscreen
        c.line(x1 - 17, wy - 14, x1 - 13, wy - 24, kMetal);
        c.disc(x0 + 2, wy - 14, 5, kTrack); // spare wheel
        c.disc(x0 + 2, wy - 14, 3, kRim);
        // Crew heads.
        c.disc(x0 + 30, wy - 19, 3, kUniformLooks[0].dark);
        c.disc(x0 + 46, wy - 19, 3, kUniformLooks[0].dark);
        antenna(c, x0 + 6, wy - 14, 22);
    }
}

// The wheeled armoured hulls: axles, a boat-like hull, optional turret.
void wheeledHull(Canvas& c, int axles, int x0, int x1, int h, const Look& lk, bool amphibious) {
    const int wy = kFoot - 8;
    for (int a = 0; a < axles; ++a) {
        int x = x0 + 14 + a * (x1 - x0 - 28) / std::max(1, axles - 1);
        wheel(c, x, wy, 8);
    }
    const int base = wy - 2;
    if (amphibious)
        c.polygon(
            {{x0, base}, {x1 - 6, base}, {x1 + 10, base - h + 6}, {x1 + 4, base - h}, {x0 + 4, base - h}},
            lk.mid);
    else
        c.polygon({{x0 - 2, base},
                   {x1 + 2, base},
                   {x1 + 4, base - h / 2},
                   {x1 - 10, base - h},
                   {x0 + 2, base - h},
                   {x0 - 2, base - h / 2}},
                  lk.mid);
    c.hline(x0 + 2, x1 - 10, base - h, lk.light);
    c.hline(x0, x1, base - 4, lk.dark); // wheel-arch line
    for (int a = 0; a < axles; ++a) {
        int x = x0 + 14 + a * (x1 - x0 - 28) / std::max(1, axles - 1);
        c.ellipse(x, wy, 9, 9, lk.dark, false);
    }
    c.rect(x0 + 24, base - h + 4, 6, 3, kTrack); // vision block
    c.rect(x0 + 8, base - h + 4, 4, 8, lk.dark); // door
}

void figure(Canvas& c, int x, int y, const Look& lk, int pose) {
    c.disc(x, y - 26, 3, lk.dark);          // helmet
    c.hline(x - 4, x + 3, y - 26, lk.dark); // brim
    c.set(x + 2, y - 24, 83);               // face
    c.rect(x - 4, y - 23, 8, 12, lk.mid);   // body
    c.rect(x - 4, y - 22, 2, 8, lk.dark);   // pack
    c.hline(x - 4, x + 3, y - 15, lk.dark); // belt
    c.rect(x - 3, y - 11, 3, 11, lk.dark);  // legs
    c.rect(x + 1, y - 11, 3, 11 - (pose & 1) * 3, lk.dark);
    if (pose & 1) c.rect(x + 2, y - 3, 4, 3, lk.dark); // stride
    if (pose == 2)
        thickLine(c, x - 6, y - 25, x + 14, y - 28, 3, lk.light); // launcher on the shoulder
    else if (pose == 4)
        thickLine(c, x - 2, y - 20, x + 4, y - 32, 1.5, kTrack); // binoculars raised / radio whip
    else
        thickLine(c, x - 2, y - 16, x + 12, y - 22, 1.5, kTrack); // rifle
}

// Running gear, hull and superstructure of the tracked kinds.
void trackedKind(Canvas& c, int kind, const Look& lk) {
    struct Spec {
        int x0, x1, wheels, hullH;
        bool rollers, skirts;
    };
    Spec sp{26, 138, 6, 14, false, false};
    switch (kind) {
    case 0:
        sp = {18, 142, 7, 13, false, true};
        break; // main battle tank: long, low, skirted
    case 1:
        sp = {24, 134, 5, 14, true, false};
        break; // medium: return rollers, round turret
    case 2:
        sp = {36, 122, 4, 12, false, false};
        break; // light
    case 3:
        sp = {14, 148, 7, 15, false, true};
        break; // heavy
    case 9:
        sp = {16, 144, 7, 15, true, false};
        break;
    case 17:
        sp = {22, 140, 6, 16, false, true};
        break;
    case 41:
        sp = {38, 122, 5, 13, false, false};
        break;
    default:
        break;
    }
    trackRun(c, sp.x0, sp.x1, sp.wheels, sp.rollers, sp.skirts, lk);
    const int base = kFoot - 13 - (sp.skirts ? 1 : 0);
    const int top = base - sp.hullH;
    const int mid = (sp.x0 + sp.x1) / 2;
    auto plainHull = [&](int h, int glacis) { hull(c, sp.x0, sp.x1, base, h, glacis, lk); };
    switch (kind) {
    case 0: // main battle tank
        plainHull(sp.hullH, 22);
        turret(c, mid - 26, mid + 16, top, 12, 0, lk);
        gun(c, {double(mid + 18), double(top - 6), 64, 0, 3.2, false, true}, lk.dark);
        for (int k = 0; k < 3; ++k)
            c.rect(mid - 20 + k * 3, top - 10, 2, 3, kTrack); // smoke dischargers
        cupola(c, mid - 12, top - 12, lk, true);
        antenna(c, mid - 28, top - 10, 16);
        boxes(c, sp.x0 + 4, mid - 28, top, lk);
        break;
    case 1: // medium tank
        plainHull(sp.hullH, 18);
        turret(c, mid - 20, mid + 14, top, 13, 1, lk);
        gun(c, {double(mid + 14), double(top - 6), 46, 0, 3.0, true, false}, lk.dark);
        c.rect(mid - 6, top - 17, 7, 3, lk.dark);   // hatch
        c.rect(sp.x0 + 4, top + 2, 14, 4, kRubber); // fuel drums
        break;
    case 2: // light tank
        plainHull(sp.hullH, 14);
        turret(c, mid - 14, mid + 10, top, 11, 2, lk);
        gun(c, {double(mid + 10), double(top - 6), 26, 0, 2.2, false, false}, lk.dark);
        antenna(c, mid - 12, top - 11, 14);
        break;
    case 3: // heavy tank: big turret with armour blocks
        plainHull(sp.hullH, 24);
        turret(c, mid - 30, mid + 18, top, 15, 0, lk);
        for (int x = mid - 24; x < mid + 14; x += 7)
            c.rect(x, top - 10, 5, 4, lk.dark);
        gun(c, {double(mid + 20), double(top - 7), 68, 0, 4.0, true, true}, lk.dark);
        cupola(c, mid - 14, top - 15, lk, true);
        break;
    case 5: // infantry fighting vehicle: tall hull, small turret, cannon, missile box
        hull(c, sp.x0, sp.x1, base, 18, 26, lk);
        turret(c, mid - 8, mid + 16, base - 18, 9, 0, lk);
        gun(c, {double(mid + 16), double(base - 23), 30, 2, 1.6, false, false}, lk.dark);
        c.rect(mid - 14, base - 32, 14, 5, lk.light); // missile launcher
        c.rect(mid - 14, base - 32, 3, 5, kTrack);
        for (int x = sp.x0 + 10; x < mid - 16; x += 10)
            c.disc(x, base - 8, 1, kTrack);       // firing ports
        c.rect(sp.x0, base - 16, 3, 14, lk.dark); // rear door
        break;
    case 6: // tracked carrier: slab-sided box
        c.rect(sp.x0, base - 20, sp.x1 - sp.x0 - 6, 20, lk.mid);
        c.polygon({{sp.x1 - 8, base - 20}, {sp.x1 + 2, base}, {sp.x1 - 8, base}}, lk.mid);
        c.hline(sp.x0, sp.x1 - 8, base - 20, lk.light);
        c.line(sp.x1 - 6, base - 14, sp.x1 - 1, base - 4, lk.dark); // trim vane
        cupola(c, sp.x1 - 30, base - 20, lk, true);
        c.rect(sp.x0 + 10, base - 17, 2, 6, kTrack);
        antenna(c, sp.x0 + 6, base - 20, 18);
        break;
    case 9: // self-propelled howitzer: big turret at the rear, long gun with a muzzle brake
        plainHull(sp.hullH, 20);
        turret(c, sp.x0 + 4, mid + 20, top, 17, 2, lk);
        gun(c, {double(mid + 20), double(top - 10), 66, 8, 3.6, true, true}, lk.dark);
        c.polygon({{sp.x1 - 8, top + 2}, {sp.x1 - 2, top + 2}, {sp.x1 - 6, top - 6}}, kTrack); // travel lock
        antenna(c, sp.x0 + 8, top - 17, 14);
        break;
    case 10: // self-propelled anti-aircraft gun: twin cannons raised, radar dish
        plainHull(sp.hullH, 18);
        turret(c, mid - 18, mid + 12, top, 14, 2, lk);
        gun(c, {double(mid + 6), double(top - 4), 40, 50, 1.6, false, false}, lk.dark);
        gun(c, {double(mid + 10), double(top - 8), 40, 50, 1.6, false, false}, lk.dark);
        c.vline(mid - 12, top - 24, top - 14, kMetal);
        c.ellipse(mid - 12, top - 26, 8, 3, 9, true);
        break;
    case 11: // surface-to-air missiles on a launcher rail
        plainHull(sp.hullH, 18);
        c.rect(mid - 20, top - 4, 22, 4, lk.dark);
        for (int k = 0; k < 3; ++k) {
            thickLine(c, mid - 20, top - 8 - k * 6, mid + 20, top - 24 - k * 6, 3, 10);
            c.polygon(
                {{mid + 19, top - 26 - k * 6}, {mid + 24, top - 25 - k * 6}, {mid + 20, top - 22 - k * 6}},
                pal::kRed);
        }
        break;
    case 15: // engineer vehicle: dozer blade and a crane arm
        plainHull(sp.hullH, 16);
        c.rect(mid - 20, top - 12, 28, 12, lk.mid);
        c.polygon(
            {{sp.x1 + 2, base + 10}, {sp.x1 + 12, base + 10}, {sp.x1 + 8, base - 14}, {sp.x1 + 2, base - 12}},
            lk.dark);
        thickLine(c, mid - 10, top - 10, mid + 40, top - 34, 3, lk.dark);
        c.vline(mid + 40, top - 34, top - 22, kTrack);
        c.rect(mid + 37, top - 22, 6, 4, kMetal);
        break;
    case 16: // recovery vehicle: A-frame and spade at the rear
        plainHull(sp.hullH, 18);
        c.rect(mid - 16, top - 10, 30, 10, lk.mid);
        thickLine(c, mid + 10, top, mid - 20, top - 30, 2.5, lk.dark);
        thickLine(c, mid + 18, top, mid - 20, top - 30, 2.5, lk.dark);
        c.vline(mid - 20, top - 30, top - 16, kTrack);
        c.polygon({{sp.x0 - 10, base + 8}, {sp.x0, base + 8}, {sp.x0 + 2, base - 6}, {sp.x0 - 6, base - 6}},
                  lk.dark);
        boxes(c, mid + 16, sp.x1 - 22, top, lk);
        break;
    case 17: // tank destroyer: casemate, gun straight out of the front plate
        c.polygon({{sp.x0, base},
                   {sp.x1 + 2, base},
                   {sp.x1 - 10, top - 10},
                   {sp.x0 + 30, top - 12},
                   {sp.x0, top + 2}},
                  lk.mid);
        c.line(sp.x0 + 30, top - 12, sp.x1 - 10, top - 10, lk.light);
        gun(c, {double(sp.x1 - 10), double(top - 4), 54, 0, 3.2, true, false}, lk.dark);
        c.disc(sp.x1 - 10, top - 4, 4, lk.dark); // mantlet
        cupola(c, sp.x0 + 40, top - 12, lk, false);
        break;
    case 19: // mortar carrier: open roof, tube showing
        c.rect(sp.x0, base - 18, sp.x1 - sp.x0 - 6, 18, lk.mid);
        c.polygon({{sp.x1 - 8, base - 18}, {sp.x1 + 2, base}, {sp.x1 - 8, base}}, lk.mid);
        c.hline(sp.x0, sp.x1 - 8, base - 18, lk.light);
        thickLine(c, mid - 10, base - 16, mid + 8, base - 38, 4, kTrack);
        c.disc(mid + 18, base - 22, 3, kUniformLooks[0].dark); // crew head
        break;
    case 28: // command vehicle: tall body, antennas, awning frame
        c.rect(sp.x0, base - 24, sp.x1 - sp.x0 - 8, 24, lk.mid);
        c.polygon({{sp.x1 - 10, base - 24}, {sp.x1 + 2, base}, {sp.x1 - 10, base}}, lk.mid);
        c.hline(sp.x0, sp.x1 - 10, base - 24, lk.light);
        for (int k = 0; k < 4; ++k)
            antenna(c, sp.x0 + 6 + k * 18, base - 24, 16 + (k % 2) * 14);
        c.rect(sp.x0 + 40, base - 20, 20, 6, kGlass);
        c.rect(sp.x0 - 10, base - 26, 10, 2, lk.dark);
        break;
    case 41: // reconnaissance: small, fast, mast sight
        plainHull(sp.hullH, 16);
        turret(c, mid - 14, mid + 8, top, 9, 1, lk);
        gun(c, {double(mid + 8), double(top - 5), 24, 0, 1.8, false, false}, lk.dark);
        c.vline(mid - 6, top - 24, top - 9, kMetal);
        c.rect(mid - 9, top - 28, 7, 4, kTrack); // mast sight
        antenna(c, mid - 14, top - 9, 20);
        break;
    case 42: // bridge layer: folded bridge over the hull
        plainHull(sp.hullH, 16);
        c.polygon({{sp.x0 - 8, top - 2}, {sp.x1 + 8, top - 2}, {sp.x1 + 2, top - 12}, {sp.x0 - 2, top - 12}},
                  lk.light);
        c.hline(sp.x0 - 6, sp.x1 + 6, top - 7, lk.dark);
        for (int x = sp.x0; x < sp.x1; x += 12)
            c.line(x, top - 3, x + 6, top - 11, lk.dark);
        break;
    case 43: // flame tank: short thick projector, fuel tanks on the back
        plainHull(sp.hullH, 18);
        turret(c, mid - 18, mid + 14, top, 12, 1, lk);
        gun(c, {double(mid + 14), double(top - 5), 22, 2, 5, false, false}, lk.dark);
        c.disc(mid + 38, top - 6, 2, pal::kRed);
        c.ellipse(sp.x0 + 12, top - 5, 10, 5, lk.light, true);
        c.ellipse(sp.x0 + 12, top - 5, 10, 5, lk.dark, false);
        break;
    default:
        plainHull(sp.hullH, 18);
        break;
    }
}

void towedGun(Canvas& c, int kind, const Look& lk) {
    const int wy = kFoot - 8;
    const Look crew = kUniformLooks[0];
    if (kind == 24) { // heavy mortar: baseplate, bipod, tube steeply up
        c.rect(64, kFoot - 3, 20, 3, kTrack);
        thickLine(c, 72, kFoot - 3, 96, kFoot - 46, 5, lk.dark);
        c.line(88, kFoot - 30, 82, kFoot, kTrack);
        c.line(90, kFoot - 30, 98, kFoot, kTrack);
        figure(c, 50, kFoot, crew, 0);
        figure(c, 112, kFoot, crew, 1);
        c.rect(118, kFoot - 6, 10, 6, 84); // ammunition box
        return;
    }
    if (kind == 22) { // anti-aircraft gun on a cruciform platform
        c.rect(46, kFoot - 5, 70, 3, kTrack);
        c.rect(76, kFoot - 14, 10, 10, lk.mid);
        c.ellipse(81, kFoot - 16, 10, 4, lk.mid, true);
        gun(c, {83, double(kFoot - 18), 50, 58, 2.2, true, false}, lk.dark);
        gun(c, {78, double(kFoot - 18), 50, 58, 2.2, true, false}, lk.dark);
        wheel(c, 50, wy + 1, 6);
        figure(c, 64, kFoot, crew, 1);
        figure(c, 104, kFoot, crew, 0);
        return;
    }
    if (kind == 48) { // towed rocket launcher: a rack of tubes on a two-wheel carriage
        wheel(c, 76, wy, 8);
        thickLine(c, 40, kFoot - 2, 76, wy - 4, 3, lk.dark);
        // The tube pack, raised; the tube mouths show at its upper end.
        c.polygon({{66, wy - 10}, {102, wy - 38}, {112, wy - 28}, {74, wy - 2}}, lk.mid);
        for (int k = 0; k < 3; ++k)
            c.line(70 + k * 3, wy - 8 + k * 2, 104 + k * 3, wy - 35 + k * 3, lk.dark);
        for (int k = 0; k < 3; ++k)
            c.disc(103 + k * 3, wy - 36 + k * 3, 1, kTrack);
        figure(c, 124, kFoot, crew, 4);
        return;
    }
    // Towed howitzer (20): split trail, barrel raised; anti-tank gun (21): low shield, long flat barrel.
    const bool howitzer = kind == 20;
    wheel(c, 78, wy, howitzer ? 9 : 7);
    thickLine(c, 30, kFoot - 1, 76, wy - 6, 3, lk.dark);
    if (howitzer) thickLine(c, 36, kFoot + 1, 76, wy - 4, 3, lk.mid);
    c.polygon({{70, wy - 18}, {88, wy - 18}, {88, wy + 2}, {70, wy + 2}}, lk.mid); // cradle and shield
    if (!howitzer) c.polygon({{84, wy - 22}, {92, wy - 22}, {92, wy + 4}, {84, wy + 4}}, lk.light);
    gun(c,
        {84, double(wy - 12), howitzer ? 62.0 : 72.0, howitzer ? 28.0 : 1.0, howitzer ? 4.0 : 3.0, true,
         false},
        lk.dark);
    figure(c, 22, kFoot, crew, 0);
    figure(c, 106, kFoot, crew, 1);
    if (howitzer) c.rect(112, kFoot - 6, 10, 6, 84);
}

void aircraft(Canvas& c, int kind, const Look& lk) {
    switch (kind) {
    case 29: // attack helicopter: slim, tandem canopy, stub wings with pods
        c.ellipse(76, 52, 26, 7, lk.mid, true);
        thickLine(c, 50, 50, 146, 46, 3, lk.mid);
        c.polygon({{140, 38}, {148, 38}, {150, 48}, {142, 48}}, lk.mid); // fin
        c.ellipse(88, 46, 8, 4, kGlass, true);
        c.ellipse(74, 45, 7, 4, kGlass, true);
        c.rect(62, 58, 20, 3, lk.dark); // stub wing
        c.rect(62, 61, 10, 4, kTrack);  // rocket pod
        thickLine(c, 20, 36, 134, 36, 1.6, kTrack);
        c.rect(72, 36, 4, 6, kTrack);
        c.disc(146, 46, 6, 6);
        thickLine(c, 60, 62, 92, 62, 1.5, kTrack);
        gun(c, {100, 58, 10, -10, 1.5, false, false}, kTrack);
        break;
    case 30: // transport helicopter: bulky body, big rotor, side door
        c.ellipse(74, 50, 34, 14, lk.mid, true);
        thickLine(c, 90, 46, 150, 40, 6, lk.mid);
        c.polygon({{144, 26}, {154, 26}, {156, 42}, {146, 42}}, lk.mid);
        c.ellipse(102, 44, 8, 6, kGlass, true);
        c.rect(60, 44, 14, 12, lk.dark); // door
        for (int k = 0; k < 3; ++k)
            c.rect(46 + k * 8, 42, 5, 4, kGlass);
        thickLine(c, 8, 30, 140, 30, 1.8, kTrack);
        c.rect(72, 30, 6, 8, kTrack);
        c.disc(152, 40, 8, 6);
        wheel(c, 56, 66, 3);
        wheel(c, 96, 66, 3);
        break;
    case 31: // fighter-bomber: swept wing, single fin, pointed nose
        thickLine(c, 24, 50, 140, 50, 10, lk.mid);
        c.polygon({{136, 45}, {166, 51}, {136, 55}}, lk.mid);
        c.polygon({{70, 52}, {106, 52}, {74, 76}, {60, 76}}, lk.dark);
        c.polygon({{24, 46}, {44, 46}, {30, 20}, {20, 20}}, lk.mid);
        c.polygon({{22, 52}, {40, 52}, {26, 62}, {18, 62}}, lk.dark);
        c.ellipse(126, 45, 10, 4, kGlass, true);
        c.rect(16, 47, 6, 6, kTrack);  // nozzle
        c.rect(80, 60, 14, 3, kMetal); // bombs
        break;
    case 32: // ground-attack aircraft: straight wing, engine pods high at the tail, twin fins
        thickLine(c, 26, 52, 140, 52, 9, lk.mid);
        c.polygon({{136, 48}, {158, 52}, {136, 56}}, lk.mid);
        c.polygon({{76, 54}, {100, 54}, {96, 80}, {80, 80}}, lk.dark);
        c.ellipse(50, 42, 10, 4, lk.dark, true); // engine pod
        c.polygon({{18, 46}, {28, 46}, {26, 28}, {20, 28}}, lk.mid);
        c.rect(20, 44, 20, 3, lk.mid);
        c.ellipse(130, 47, 7, 4, kGlass, true);
        c.rect(158, 51, 6, 2, kTrack); // cannon
        for (int k = 0; k < 3; ++k)
            c.rect(80 + k * 6, 64 + k * 4, 5, 3, kMetal);
        break;
    case 33: // transport aircraft: fat fuselage, high wing, four propellers
        thickLine(c, 16, 50, 150, 50, 16, lk.mid);
        c.polygon({{146, 42}, {168, 50}, {146, 58}}, lk.mid);
        c.rect(40, 38, 90, 5, lk.dark); // high wing
        for (int k = 0; k < 2; ++k) {
            c.ellipse(64 + k * 36, 44, 8, 4, lk.dark, true);
            c.vline(72 + k * 36, 36, 52, kTrack);
        }
        c.polygon({{14, 44}, {34, 44}, {24, 16}, {12, 16}}, lk.mid);
        c.ellipse(148, 44, 6, 3, kGlass, true);
        for (int x = 50; x < 140; x += 10)
            c.set(x, 48, kGlass);
        break;
    case 34: // light aircraft: small high wing, one propeller, fixed wheels
        thickLine(c, 44, 52, 130, 50, 8, lk.light);
        c.rect(60, 42, 60, 3, lk.mid);
        c.polygon({{44, 48}, {54, 48}, {50, 30}, {42, 30}}, lk.light);
        c.ellipse(112, 47, 6, 3, kGlass, true);
        c.vline(136, 40, 60, kTrack);
        c.line(100, 54, 96, 64, kTrack);
        c.line(104, 54, 108, 64, kTrack);
        wheel(c, 96, 65, 2);
        wheel(c, 108, 65, 2);
        c.rect(40, 51, 100, 1, pal::kRed); // cheat line
        break;
    case 35: // bomber: long body, long wing, four engines under it
        thickLine(c, 10, 50, 156, 50, 11, lk.mid);
        c.polygon({{152, 45}, {172, 50}, {152, 55}}, lk.mid);
        c.polygon({{60, 52}, {110, 52}, {70, 84}, {48, 84}}, lk.dark);
        for (int k = 0; k < 2; ++k)
            c.ellipse(74 - k * 10, 62 + k * 12, 7, 3, kTrack, true);
        c.polygon({{10, 46}, {28, 46}, {18, 18}, {8, 18}}, lk.mid);
        c.ellipse(146, 46, 8, 3, kGlass, true);
        break;
    case 36: // glider: slender body, very long wing, no engine
        thickLine(c, 30, 52, 140, 50, 7, lk.light);
        c.polygon({{136, 47}, {156, 50}, {136, 54}}, lk.light);
        c.rect(40, 46, 110, 3, lk.mid);
        c.polygon({{30, 48}, {40, 48}, {36, 30}, {28, 30}}, lk.light);
        c.ellipse(128, 47, 10, 3, kGlass, true);
        thickLine(c, 156, 50, 179, 40, 0.8, kRubber); // tow rope
        break;
    default:
        break;
    }
}

void boat(Canvas& c, int kind, const Look& lk) {
    const int wl = kFoot - 8; // water line
    switch (kind) {
    case 37: // assault boat: small, low, crew heads
        c.polygon({{50, wl - 6}, {118, wl - 8}, {110, wl + 2}, {56, wl + 2}}, lk.mid);
        for (int k = 0; k < 4; ++k)
            c.disc(62 + k * 12, wl - 10, 3, kUniformLooks[0].dark);
        c.rect(46, wl - 6, 5, 8, kTrack); // outboard motor
        break;
    case 38: // patrol boat: raked bow, wheelhouse, gun forward
        c.polygon({{20, wl - 8}, {150, wl - 14}, {140, wl + 3}, {26, wl + 3}}, lk.mid);
        c.rect(60, wl - 24, 34, 12, lk.light);
        c.rect(84, wl - 22, 8, 4, kGlass);
        c.vline(72, wl - 40, wl - 24, kTrack);
        c.hline(66, 78, wl - 36, kTrack);
        c.rect(110, wl - 20, 8, 6, lk.dark);
        gun(c, {116, double(wl - 18), 18, 6, 1.6, false, false}, lk.dark);
        break;
    case 39: // landing craft: square box, bow ramp, wheelhouse at the stern
        c.polygon({{20, wl - 14}, {150, wl - 14}, {156, wl + 3}, {20, wl + 3}}, lk.mid);
        c.polygon({{150, wl - 14}, {158, wl - 16}, {162, wl + 2}, {156, wl + 3}}, lk.dark); // ramp
        c.rect(22, wl - 28, 24, 14, lk.light);
        c.rect(36, wl - 26, 8, 4, kGlass);
        c.vline(30, wl - 40, wl - 28, kTrack);
        break;
    default: // warship: long hull, superstructure, two turrets, mast
        c.polygon({{4, wl - 10}, {176, wl - 16}, {164, wl + 4}, {10, wl + 4}}, lk.mid);
        c.rect(60, wl - 30, 44, 20, lk.light);
        c.rect(74, wl - 44, 14, 14, lk.mid);
        c.vline(80, wl - 62, wl - 44, kTrack);
        c.hline(72, 88, wl - 56, kTrack);
        c.rect(96, wl - 28, 8, 4, kGlass);
        for (int gx : {24, 128}) {
            c.rect(gx, wl - 18, 16, 8, lk.dark);
            gun(c, {double(gx + 14), double(wl - 15), 18, 4, 2, false, false}, lk.dark);
        }
        c.rect(50, wl - 24, 8, 12, lk.dark); // funnel
        break;
    }
}

void bunker(Canvas& c) {
    c.polygon({{30, kFoot}, {150, kFoot}, {136, kFoot - 34}, {44, kFoot - 34}}, 92);
    c.polygon({{30, kFoot}, {44, kFoot - 34}, {50, kFoot - 34}, {40, kFoot}}, 94);
    c.rect(62, kFoot - 22, 56, 6, 0);
    c.rect(44, kFoot - 36, 92, 4, 94);
    // Earth banked against it and a camouflage net.
    for (int x = 20; x < 160; ++x) {
        int h = int(6 + 4 * std::sin(x * 0.2));
        for (int y = kFoot - h; y <= kFoot; ++y)
            if (x < 40 || x > 140 || y > kFoot - 3)
                c.set(x, y, rampPick({82, 84, 85}, rand01(x, y, 3), x, y));
    }
    for (int x = 44; x < 136; x += 4)
        c.line(x, kFoot - 36, x + 6, kFoot - 40, 54);
}

// The kinds that are drawn as aircraft, boats and infantry, by photo subject number.
bool isAir(int kind) {
    return kind >= 29 && kind <= 36;
}
bool isNaval(int kind) {
    return (kind >= 37 && kind <= 39) || kind == 54;
}

// A subject: a unit kind (0..54) or an infantry group (56..65 as their photo numbers, written as
// 100 + photo here) on a transparent canvas, ground contact at kFoot.
Canvas subject(int what, const Look& lk) {
    Canvas c(kW, kH);
    if (what >= 100) {
        const int n = what - 100;
        const Look& uni = kUniformLooks[n - kFirstInfantryPhoto < 5 ? n - kFirstInfantryPhoto : n % 5];
        int men = n < 61 ? 6 : n == 61 || n == 62 ? 2 : n == 63 ? 3 : 4;
        if (n == 63) { // cavalry: horses with riders
            for (int i = 0; i < 3; ++i) {
                int x = 30 + i * 42;
                c.ellipse(x, kFoot - 18, 14, 6, 84, true);
                c.polygon(
                    {{x + 10, kFoot - 20}, {x + 20, kFoot - 32}, {x + 24, kFoot - 28}, {x + 14, kFoot - 16}},
                    84);
                for (int l : {-10, -6, 8, 12})
                    c.vline(x + l, kFoot - 14, kFoot, 82);
                c.disc(x + 22, kFoot - 31, 2, 82);
                figure(c, x, kFoot - 16, uni, 0);
            }
            return c;
        }
        for (int i = 0; i < men; ++i) {
            int pose = n == 62 && i == 0 ? 2 : n == 65 && i == 1 ? 4 : i;
            figure(c, 26 + i * 22 + (men < 4 ? 20 : 0), kFoot - (i % 2) * 5, uni, pose);
        }
        if (n == 61) { // machine gun on its bipod
            thickLine(c, 62, kFoot - 6, 96, kFoot - 8, 3, kTrack);
            c.line(88, kFoot - 8, 86, kFoot, kTrack);
            c.line(90, kFoot - 8, 93, kFoot, kTrack);
        }
        if (n == 64) thickLine(c, 104, kFoot - 2, 116, kFoot - 24, 4, kTrack); // mortar tube
        if (n == 65) {                                                         // command: radio and map board
            c.rect(70, kFoot - 14, 10, 10, lk.dark);
            c.vline(76, kFoot - 40, kFoot - 14, kTrack);
            c.rect(110, kFoot - 20, 12, 8, 11);
        }
        return c;
    }
    const int kind = what;
    if (isAir(kind)) {
        aircraft(c, kind, kind == 34 || kind == 36 ? Look{104, 107, 110} : Look{104, 106, 108});
        return c;
    }
    if (isNaval(kind)) {
        boat(c, kind, Look{104, 106, 108});
        return c;
    }
    switch (kind) {
    case 4:
        truckBody(c, 24, 140, 3, lk, 4);
        break;
    case 12:
    case 26:
    case 27:
    case 44:
        truckBody(c, 22, 140, 3, lk, kind);
        break;
    case 49:
        truckBody(c, 40, 126, 2, lk, 49);
        break;
    case 47: { // tank transporter: tractor and a low trailer with a tank on it
        truckBody(c, 110, 176, 2, lk, 0);
        c.rect(112, kFoot - 36, 30, 22, lk.mid); // the tractor's ballast box hides the tilt
        c.rect(6, kFoot - 16, 112, 5, kTrack);
        for (int k = 0; k < 4; ++k)
            wheel(c, 12 + k * 12, kFoot - 5, 5);
        Canvas tank(kW, kH);
        trackedKind(tank, 1, Look{lk.dark, lk.mid, lk.light});
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint8_t p = tank.get(x, y);
                if (p != pal::kTransparent) c.set(8 + (x - 24) * 3 / 4, kFoot - 16 - (kFoot - y) * 3 / 4, p);
            }
        break;
    }
    case 14:
        smallCar(c, false, lk);
        break;
    case 45:
        smallCar(c, true, lk);
        break;
    case 7: // eight wheels, small turret
        wheeledHull(c, 4, 20, 144, 20, lk, false);
        turret(c, 70, 98, kFoot - 30, 9, 0, lk);
        gun(c, {98, double(kFoot - 35), 28, 2, 1.8, false, false}, lk.dark);
        break;
    case 8: // armoured car
        wheeledHull(c, 2, 44, 124, 16, lk, false);
        turret(c, 70, 96, kFoot - 26, 10, 1, lk);
        gun(c, {96, double(kFoot - 31), 30, 0, 2, false, false}, lk.dark);
        antenna(c, 50, kFoot - 26, 18);
        break;
    case 13: // anti-tank missile carrier: launcher raised on a post
        wheeledHull(c, 2, 40, 124, 18, lk, false);
        c.vline(80, kFoot - 42, kFoot - 28, kMetal);
        c.rect(70, kFoot - 48, 30, 6, lk.light);
        c.rect(98, kFoot - 47, 3, 4, kTrack);
        break;
    case 18: // six wheels, box hull, cupola
        wheeledHull(c, 3, 24, 140, 22, lk, false);
        cupola(c, 104, kFoot - 32, lk, true);
        break;
    case 40: // amphibious carrier: boat bow, propeller guard
        wheeledHull(c, 3, 24, 132, 22, lk, true);
        cupola(c, 96, kFoot - 32, lk, true);
        c.line(126, kFoot - 28, 136, kFoot - 18, lk.dark); // trim vane
        c.rect(18, kFoot - 18, 5, 6, kTrack);
        break;
    case 46: // wheeled assault gun: three axles, big turret, long gun
        wheeledHull(c, 3, 20, 144, 18, lk, false);
        turret(c, 56, 100, kFoot - 28, 12, 0, lk);
        gun(c, {102, double(kFoot - 34), 58, 0, 3, true, true}, lk.dark);
        break;
    case 50: // four-wheeled carrier
        wheeledHull(c, 2, 40, 128, 20, lk, false);
        cupola(c, 92, kFoot - 30, lk, true);
        antenna(c, 46, kFoot - 30, 20);
        break;
    case 20:
    case 21:
    case 22:
    case 24:
    case 48:
        towedGun(c, kind, lk);
        break;
    case 23:
        bunker(c);
        break;
    case 25: // motorcycle with a rider
        wheel(c, 64, kFoot - 9, 9);
        wheel(c, 112, kFoot - 9, 9);
        thickLine(c, 64, kFoot - 12, 112, kFoot - 14, 4, kTrack);
        c.rect(76, kFoot - 22, 24, 8, lk.mid);
        c.line(110, kFoot - 14, 104, kFoot - 30, kMetal);
        figure(c, 88, kFoot - 8, kUniformLooks[0], 1);
        break;
    default:
        trackedKind(c, kind, lk);
        break;
    }
    return c;
}

// Lit top edges and shaded lower edges, and a blotched camouflage over the vehicle colours.
void finishSubject(Canvas& c, const Look& lk, uint32_t seed, bool camo) {
    Canvas src = c;
    auto inRamp = [&](uint8_t p) { return p == lk.dark || p == lk.mid || p == lk.light; };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            uint8_t p = src.get(x, y);
            if (!inRamp(p)) continue;
            if (camo && p == lk.mid && plainNoise(x, y * 1.5, seed, 11, 2) > 0.68)
                c.set(x, y, lk.dark == 107 ? 105 : plainNoise(x, y, seed + 1, 7, 1) > 0.5 ? 82 : lk.dark);
            if (src.get(x, y - 1) == pal::kTransparent) c.set(x, y, lk.light);
            if (src.get(x, y + 1) == pal::kTransparent && p != lk.light) c.set(x, y, lk.dark);
        }
}

// Places a subject: `scale` around its ground contact at (ax, ay) of the photo, mirrored when
// `flip`, with a soft shadow on the ground under it.
void place(Canvas& dst, const Canvas& src, double scale, int ax, int ay, bool flip, bool shadow) {
    int minX = kW, maxX = -1;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (src.get(x, y) != pal::kTransparent) minX = std::min(minX, x), maxX = std::max(maxX, x);
    if (maxX < 0) return;
    const double cx = 90;
    if (shadow) {
        double half = (maxX - minX) * scale / 2 + 4, mid = ((minX + maxX) / 2.0 - cx) * scale;
        if (flip) mid = -mid;
        for (int y = ay - 3; y <= ay + 3; ++y)
            for (int x = int(ax + mid - half); x <= int(ax + mid + half); ++x) {
                double ex = (x - ax - mid) / half, ey = (y - ay) / 3.5;
                if (ex * ex + ey * ey <= 1 && dst.inside(x, y)) dst.set(x, y, pal::dark(dst.get(x, y)));
            }
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double sx = (x - ax) / scale, sy = (y - ay) / scale;
            if (flip) sx = -sx;
            int px = int(std::floor(cx + sx)), py = int(std::floor(kFoot + sy));
            uint8_t p = src.get(px, py);
            if (p != pal::kTransparent) dst.set(x, y, p);
        }
}

// Dust kicked up behind a moving vehicle, or the flash and smoke of a shot.
void dust(Canvas& c, int x, int y, int r, uint32_t seed, bool desert) {
    for (int yy = y - r; yy <= y + r / 3; ++yy)
        for (int xx = x - r * 2; xx <= x + r; ++xx) {
            double ex = (xx - x) / (2.0 * r), ey = (yy - y) / double(r);
            double q = ex * ex + ey * ey;
            double n = plainNoise(xx, yy, seed, 5, 3);
            if (q < 1 && n > 0.35 + q * 0.35)
                c.set(
                    xx, yy,
                    rampPick(desert ? std::vector<uint8_t>{20, 21, 22} : std::vector<uint8_t>{84, 85, 86, 43},
                             n, xx, yy));
        }
}

void muzzle(Canvas& c, int x, int y) {
    for (int k = 0; k < 5; ++k)
        c.disc(x + 4 + k * 3, y + (k % 2), 4 - k / 2, k < 2 ? 243 : 241);
    for (int yy = y - 10; yy < y + 4; ++yy)
        for (int xx = x; xx < x + 30; ++xx)
            if (plainNoise(xx, yy, 77, 4, 2) > 0.62) c.set(xx, yy, 253);
}

// ---- Photos ------------------------------------------------------------------------------------

int kindOfPhoto(int n) {
    return n - 1;
}

Scene portraitScene(int n, int kind) {
    Scene s;
    s.seed = uint32_t(n);
    s.air = kind >= 0 && isAir(kind);
    if (kind >= 0 && isNaval(kind)) s.ground = Ground::Sea;
    s.hills = n % 3 == 0;
    return s;
}

Look schemeFor(int n) {
    return kSchemes[n % 2 == 0 ? 0 : 4];
}

// The plain portrait of a unit photo number (1..65).
Canvas portrait(int n) {
    Canvas c(kW, kH);
    const bool infantry = n >= kFirstInfantryPhoto;
    const int kind = infantry ? -1 : kindOfPhoto(n);
    Scene s = portraitScene(n, kind);
    drawScene(c, s);
    const Look lk = schemeFor(n);
    Canvas sub = subject(infantry ? 100 + n : kind, lk);
    finishSubject(sub, lk, uint32_t(n) * 7u, !infantry && !isAir(kind) && !isNaval(kind));
    const bool naval = !infantry && isNaval(kind);
    place(c, sub, 1.0, 80, naval ? 84 : 84, false, !s.air && !naval);
    return c;
}

// Every subject a menu photo can show: the kinds with pictures, then the infantry groups.
std::vector<int> menuSubjects() {
    std::vector<int> list;
    for (const UnitKind& k : unitKinds())
        list.push_back(k.icon);
    for (int n = kFirstInfantryPhoto; n <= kLastPhoto; ++n)
        list.push_back(100 + n);
    return list;
}

Canvas menuPhoto(int index, const std::vector<int>& subjects) {
    Canvas c(kW, kH);
    const uint32_t h = hash32(uint32_t(index), 11211u);
    const int what = subjects[size_t((index * 37) % int(subjects.size()))];
    const bool infantry = what >= 100;
    const bool air = !infantry && isAir(what), naval = !infantry && isNaval(what);
    Scene s;
    s.seed = h;
    s.air = air;
    static const Ground kLand[6] = {Ground::Grass, Ground::Farmland, Ground::Desert,
                                    Ground::Snow,  Ground::Steppe,   Ground::Autumn};
    s.ground = naval ? Ground::Sea : kLand[(h >> 3) % 6];
    s.sky = Sky((h >> 7) % 3);
    s.hills = (h >> 9) & 1;
    s.horizon = 52 + int((h >> 11) % 10);
    drawScene(c, s);
    // Camouflage follows the ground: sand in the desert, white in winter.
    Look lk = s.ground == Ground::Desert ? kSchemes[1]
              : s.ground == Ground::Snow ? kSchemes[2]
                                         : kSchemes[(h >> 13) % 2 == 0 ? 0 : ((h >> 14) % 2 ? 3 : 4)];
    Canvas sub = subject(what, lk);
    finishSubject(sub, lk, h, !infantry && !air && !naval);
    const bool flip = (h >> 17) & 1;
    const int composition = index % 5;
    const bool desert = s.ground == Ground::Desert;
    const int foot = naval ? 84 : std::min(96, s.horizon + 28);
    switch (composition) {
    case 0: // close up, cropped
        place(c, sub, 1.2, flip ? 96 : 70, foot + 6, flip, !air && !naval);
        break;
    case 1: // a column of two
        place(c, sub, 0.55, flip ? 40 : 120, s.horizon + 12, flip, !air && !naval);
        place(c, sub, 0.85, flip ? 100 : 60, foot, flip, !air && !naval);
        break;
    case 2: { // with company: soldiers beside a vehicle, a vehicle behind soldiers
        if (air || naval) {
            place(c, sub, 0.5, flip ? 130 : 40, s.horizon - (air ? 20 : -10), flip, false);
            place(c, sub, 0.8, 80, foot - (air ? 6 : 0), flip, false);
            break;
        }
        if (infantry) {
            Canvas v = subject(int((h >> 20) % 3), lk);
            finishSubject(v, lk, h + 1, true);
            place(c, v, 0.6, flip ? 50 : 110, s.horizon + 14, flip, true);
            place(c, sub, 0.9, 80, foot, flip, true);
        } else {
            place(c, sub, 0.8, flip ? 100 : 70, foot - 4, flip, true);
            Canvas men = subject(100 + kFirstInfantryPhoto + int((h >> 21) % 5), lk);
            place(c, men, 0.7, flip ? 40 : 130, foot + 4, false, true);
        }
        break;
    }
    case 3: // on the move or in action
        if (!air && !naval && !infantry && what != 23) {
            const int ax = flip ? 96 : 76;
            place(c, sub, 0.9, ax, foot, flip, true);
            if ((h >> 22) & 1)
                dust(c, flip ? ax + 60 : ax - 50, foot - 6, 14, h, desert);
            else
                muzzle(c, flip ? ax - 70 : ax + 62, foot - 30);
        } else {
            place(c, sub, 0.9, 80, foot, flip, !air && !naval);
        }
        break;
    default: // far off in the landscape
        s.hills = true;
        place(c, sub, 0.5, flip ? 60 : 110, air ? 40 : s.horizon + 10, flip, !air && !naval);
        break;
    }
    return c;
}

bool writePhoto(const Ctx& ctx, int n, const Canvas& c) {
    std::vector<uint8_t> lbm = gfxWriteLbm(c.px.data(), c.width, c.height, c.width, pal::gamePalette());
    if (lbm.empty()) {
        ctx.error("photo " + std::to_string(n) + " could not be encoded");
        return false;
    }
    return ctx.writeFile(photoPath(n), lbm);
}

void sheet(const char* name, std::vector<Pic>& shown, const std::vector<int>& numbers) {
    std::vector<std::pair<std::string, const Pic*>> items;
    for (size_t i = 0; i < shown.size(); ++i)
        items.push_back({std::to_string(numbers[i]), &shown[i]});
    writeSheet(name, items, 1, 1500);
}

bool buildPhotos(const Ctx& ctx) {
    bool ok = true;
    const bool sheets = !sheetFolder().empty();
    std::vector<Pic> shown;
    std::vector<int> numbers;
    for (int n = 1; n <= kLastPhoto; ++n) {
        if (n <= kFirstInfantryPhoto - 1) {
            bool known = false;
            for (const UnitKind& k : unitKinds())
                known = known || k.icon == n - 1;
            if (!known) continue;
        }
        Canvas c = portrait(n);
        ok = writePhoto(ctx, n, c) && ok;
        if (sheets) {
            shown.push_back(Pic{std::move(c), 0, 0});
            numbers.push_back(n);
        }
    }
    if (sheets) {
        sheet("unit-photos", shown, numbers);
        // A closer look at a few.
        std::vector<std::pair<std::string, const Pic*>> close;
        for (size_t i = 0; i < shown.size() && i < 66; i += 6)
            close.push_back({std::to_string(numbers[i]), &shown[i]});
        writeSheet("unit-photos-3x", close, 3, 1700);
    }
    return ok;
}

bool buildMenuPhotos(const Ctx& ctx) {
    bool ok = true;
    const bool sheets = !sheetFolder().empty();
    const std::vector<int> subjects = menuSubjects();
    std::vector<Pic> shown;
    std::vector<int> numbers;
    for (int i = 0; i < kMenuPhotoCount; ++i) {
        Canvas c = menuPhoto(i, subjects);
        ok = writePhoto(ctx, kFirstMenuPhoto + i, c) && ok;
        if (sheets && i < 96) {
            shown.push_back(Pic{std::move(c), 0, 0});
            numbers.push_back(kFirstMenuPhoto + i);
        }
    }
    if (sheets) sheet("menu-photos", shown, numbers);
    return ok;
}

} // namespace

MAKEDATA_BUILDER("art-photos", buildPhotos);
MAKEDATA_BUILDER("art-menu-photos", buildMenuPhotos);

} // namespace makedata::art
