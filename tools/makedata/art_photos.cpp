// Unit photos: 180 x 100 side views of each unit kind on its ground under a sky, composed so
// that the 160 x 80 panes (which show the top-left of the picture) still hold the subject.
#include "tools/makedata/art_units.h"
#include "tools/makedata/makedata.h"

#include "platform/gfx/gfx_files.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace makedata::art {

namespace {

constexpr int kW = 180, kH = 100;
constexpr int kGround = 62; // horizon row

struct Look {
    uint8_t dark, mid, light;
};

void backdrop(Canvas& c, int photo, bool air) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (y < kGround || air) {
                double v = 1.0 - double(y) / (air ? kH : kGround);
                c.set(x, y, rampPick({108, 109, 110, 111}, 0.25 + v * 0.7, x, y));
            } else {
                double n = plainNoise(x, y, uint32_t(photo), 9, 3);
                c.set(x, y, rampPick({26, 24, 25, 31, 27}, n * 0.8 + (y - kGround) / 80.0, x, y));
            }
        }
    if (!air)
        for (int x = 0; x < kW; ++x) {
            // Distant tree line.
            int h = int(4 + 5 * plainNoise(x, 0, uint32_t(photo) + 7, 11, 2));
            for (int y = kGround - h; y < kGround; ++y)
                c.set(x, y, rampPick({50, 52, 54}, plainNoise(x, y, 3, 3, 1), x, y));
        }
}

void wheel(Canvas& c, int x, int y, int r) {
    c.disc(x, y, r, 2);
    c.disc(x, y, std::max(1, r - 2), 5);
    c.set(x, y, 2);
}

// A side view of a ground vehicle: running gear, hull, turret and gun.
void vehicle(Canvas& c, int kind, const std::string& name, const Look& lk) {
    const uint32_t h = hash32(uint32_t(kind), 116);
    const bool tracked =
        name.find("tank") != std::string::npos || name.find("racked") != std::string::npos ||
        name.find("howitzer") != std::string::npos || name.find("fighting") != std::string::npos ||
        name.find("ngineer") != std::string::npos || name.find("ecovery") != std::string::npos ||
        name.find("destroyer") != std::string::npos || name.find("ortar carrier") != std::string::npos ||
        name.find("ommand") != std::string::npos || name.find("econnaissance") != std::string::npos ||
        name.find("layer") != std::string::npos || name.find("missile vehicle") != std::string::npos ||
        name.find("aircraft gun") != std::string::npos;
    const bool truck =
        name.find("truck") != std::string::npos || name.find("Rocket") != std::string::npos ||
        (name.find("carrier") != std::string::npos && name.find("Ammunition") != std::string::npos) ||
        name.find("transporter") != std::string::npos || name.find("Radar") != std::string::npos;
    const int x0 = 22, x1 = 142 - int(h % 12), base = 72;
    if (tracked) {
        // Track run with road wheels.
        c.rect(x0, base - 6, x1 - x0, 12, 3);
        for (int x = x0 + 8; x < x1 - 4; x += 14)
            wheel(c, x, base, 5);
        c.disc(x0 + 3, base - 2, 4, 2);
        c.disc(x1 - 3, base - 2, 4, 2);
        c.polygon({{x0 - 2, base - 8}, {x1 + 4, base - 8}, {x1 - 8, base - 24}, {x0 + 4, base - 24}}, lk.mid);
        c.rect(x0 + 4, base - 25, x1 - x0 - 14, 3, lk.light);
        bool turret = name.find("tank") != std::string::npos || name.find("fighting") != std::string::npos ||
                      name.find("howitzer") != std::string::npos ||
                      name.find("anti-aircraft") != std::string::npos ||
                      name.find("econnaissance") != std::string::npos;
        if (turret) {
            int tx0 = x0 + 28, tx1 = x0 + 70 + int(h % 10);
            if (name.find("howitzer") != std::string::npos) tx0 -= 8, tx1 += 6;
            c.polygon({{tx0, base - 24}, {tx1, base - 24}, {tx1 - 8, base - 38}, {tx0 + 6, base - 38}},
                      lk.light);
            int gy = base - 31;
            int glen = name.find("Light") != std::string::npos ? 28 : 52;
            c.rect(tx1 - 4, gy - 2, glen, 4, lk.dark);
            c.rect(tx1 - 4 + glen - 6, gy - 3, 7, 6, lk.dark);
            c.rect(tx0 + 12, base - 42, 10, 4, lk.dark); // cupola
        } else if (name.find("missile") != std::string::npos) {
            for (int k = 0; k < 3; ++k)
                c.rect(x0 + 30, base - 32 - k * 5, 50, 3, 9);
        } else if (name.find("ecovery") != std::string::npos || name.find("ngineer") != std::string::npos) {
            thickLine(c, x0 + 40, base - 24, x1 + 10, base - 50, 3, lk.dark);
            c.rect(x1 - 10, base - 8, 26, 6, lk.dark); // blade
        } else if (name.find("layer") != std::string::npos) {
            c.rect(x0 - 6, base - 32, x1 - x0 + 14, 6, lk.light);
        } else {
            c.rect(x0 + 40, base - 30, 16, 6, lk.dark);
        }
    } else {
        // Wheeled: body and wheels, with a cab for soft vehicles.
        int axles = name.find("eight") != std::string::npos ? 4
                    : name.find("six") != std::string::npos ? 3
                                                            : 2;
        for (int a = 0; a < axles; ++a)
            wheel(c, x0 + 14 + a * (x1 - x0 - 28) / std::max(1, axles - 1), base + 2, 8);
        if (truck) {
            c.rect(x1 - 30, base - 28, 30, 24, lk.mid);
            c.rect(x1 - 14, base - 25, 10, 10, 106);
            uint8_t bed = name.find("Fuel") != std::string::npos ? lk.light : 67;
            c.rect(x0, base - 32, x1 - x0 - 32, 26, bed);
            for (int x = x0 + 6; x < x1 - 34; x += 12)
                c.vline(x, base - 32, base - 7, 65);
            if (name.find("Rocket") != std::string::npos)
                for (int k = 0; k < 4; ++k)
                    c.rect(x0 + 2, base - 44 + k * 3, 70, 2, 3);
        } else {
            c.polygon({{x0 - 2, base - 6},
                       {x1 + 4, base - 6},
                       {x1 + 2, base - 18},
                       {x1 - 12, base - 28},
                       {x0 + 2, base - 28}},
                      lk.mid);
            c.rect(x0 + 2, base - 29, x1 - x0 - 16, 3, lk.light);
            if (name.find("car") != std::string::npos || name.find("gun") != std::string::npos) {
                c.polygon(
                    {{x0 + 30, base - 28}, {x0 + 74, base - 28}, {x0 + 68, base - 40}, {x0 + 36, base - 40}},
                    lk.light);
                c.rect(x0 + 70, base - 36, name.find("gun") != std::string::npos ? 50 : 30, 4, lk.dark);
            }
        }
    }
}

void aircraft(Canvas& c, const std::string& name, const Look& lk) {
    const bool heli = name.find("elicopter") != std::string::npos;
    if (heli) {
        c.ellipse(70, 50, 28, 12, lk.mid, true);
        thickLine(c, 40, 48, 140, 46, 4, lk.mid);
        c.ellipse(84, 46, 10, 6, 106, true);
        thickLine(c, 20, 30, 140, 30, 2, 3);
        c.rect(68, 30, 4, 10, 3);
        c.disc(140, 44, 7, 6);
        thickLine(c, 50, 64, 96, 64, 2, 3); // skids
    } else {
        thickLine(c, 20, 50, 150, 50, 12, lk.mid);
        c.polygon({{130, 44}, {160, 50}, {130, 56}}, lk.mid);
        c.polygon({{60, 50}, {100, 50}, {70, 80}, {56, 80}}, lk.dark);
        c.polygon({{20, 46}, {36, 46}, {24, 22}, {16, 22}}, lk.mid);
        c.ellipse(132, 46, 10, 4, 106, true);
        if (name.find("Transport") != std::string::npos || name.find("Light") != std::string::npos)
            c.rect(158, 36, 2, 28, 4);
    }
}

void boatSide(Canvas& c, const std::string& name, const Look& lk) {
    for (int y = 70; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            c.set(x, y, uint8_t(120 + ((x / 6 + y) & 7)));
    bool ship = name.find("Warship") != std::string::npos;
    int len = ship ? 160 : name.find("Assault") != std::string::npos ? 70 : 120;
    int x0 = (kW - len) / 2 - 6;
    c.polygon({{x0, 58}, {x0 + len, 52}, {x0 + len - 16, 72}, {x0 + 6, 72}}, lk.mid);
    if (ship) {
        c.rect(x0 + 50, 36, 40, 18, lk.light);
        c.rect(x0 + 62, 20, 12, 16, lk.dark);
        for (int gx : {x0 + 20, x0 + 110}) {
            c.rect(gx, 48, 14, 6, lk.dark);
            c.rect(gx + 12, 49, 16, 2, lk.dark);
        }
    } else if (len > 70) {
        c.rect(x0 + 40, 42, 30, 12, lk.light);
    } else {
        c.disc(x0 + 30, 54, 4, 74);
        c.disc(x0 + 44, 54, 4, 74);
    }
}

void bunkerSide(Canvas& c) {
    c.polygon({{30, 72}, {150, 72}, {136, 40}, {44, 40}}, 92);
    c.rect(60, 52, 60, 6, 0);
    c.rect(44, 38, 92, 4, 94);
}

void figure(Canvas& c, int x, int y, const Look& lk, int pose) {
    c.disc(x, y - 26, 3, lk.dark);         // helmet
    c.rect(x - 4, y - 23, 8, 12, lk.mid);  // body
    c.rect(x - 3, y - 11, 3, 11, lk.dark); // legs
    c.rect(x + 1, y - 11, 3, 11 - (pose & 1) * 3, lk.dark);
    if (pose == 2)
        thickLine(c, x - 6, y - 26, x + 14, y - 28, 3, lk.light); // launcher
    else
        thickLine(c, x - 2, y - 16, x + 12, y - 22, 1.5, 3); // rifle
}

const Look kUniformLooks[5] = {{73, 75, 77}, {65, 67, 69}, {105, 107, 109}, {81, 84, 86}, {52, 55, 58}};

Canvas photo(int n) {
    Canvas c(kW, kH);
    if (n >= kFirstInfantryPhoto) {
        backdrop(c, n, false);
        int set = n - kFirstInfantryPhoto < 5 ? n - kFirstInfantryPhoto : (n % 5);
        const Look& lk = kUniformLooks[set];
        int men = n < 61 ? 6 : n == 61 || n == 62 ? 2 : n == 63 ? 3 : n == 64 ? 3 : 4;
        for (int i = 0; i < men; ++i)
            figure(c, 26 + i * 22, 86 - (i % 2) * 6, lk, n == 62 && i == 0 ? 2 : i);
        if (n == 61) thickLine(c, 60, 80, 90, 78, 3, 2); // machine gun
        if (n == 63)
            for (int i = 0; i < 3; ++i)
                c.ellipse(36 + i * 40, 72, 16, 7, 84, true); // horses
        if (n == 64) thickLine(c, 100, 84, 112, 60, 4, 2);   // mortar tube
        return c;
    }
    const int kind = n - 1;
    std::string name;
    for (const UnitKind& k : unitKinds())
        if (k.icon == kind) name = k.name;
    const bool air = (name.find("aircraft") != std::string::npos && name.find("gun") == std::string::npos &&
                      name.find("missile") == std::string::npos) ||
                     name.find("elicopter") != std::string::npos ||
                     name.find("Bomber") != std::string::npos || name.find("Glider") != std::string::npos ||
                     name.find("bomber") != std::string::npos;
    const bool naval =
        name.find("boat") != std::string::npos ||
        (name.find("craft") != std::string::npos && name.find("Landing") != std::string::npos) ||
        name.find("Warship") != std::string::npos;
    backdrop(c, n, air);
    const Look lk = air ? Look{105, 107, 109} : naval ? Look{104, 106, 108} : Look{73, 75, 77};
    if (name.empty()) return c;
    if (air)
        aircraft(c, name, lk);
    else if (naval)
        boatSide(c, name, lk);
    else if (name == "Bunker")
        bunkerSide(c);
    else if (name.find("Towed") != std::string::npos || name.find("mortar") != std::string::npos) {
        wheel(c, 70, 74, 9);
        thickLine(c, 40, 78, 72, 64, 3, lk.dark);
        thickLine(c, 66, 60, name.find("mortar") != std::string::npos ? 90 : 150,
                  name.find("mortar") != std::string::npos ? 30 : 52, 4, lk.dark);
        c.rect(62, 52, 10, 16, lk.mid);
        figure(c, 30, 86, kUniformLooks[0], 0);
        figure(c, 110, 88, kUniformLooks[0], 1);
    } else if (name == "Motorcycle") {
        wheel(c, 60, 78, 10);
        wheel(c, 110, 78, 10);
        thickLine(c, 60, 70, 110, 68, 4, lk.dark);
        figure(c, 84, 70, kUniformLooks[0], 1);
    } else {
        vehicle(c, kind, name, lk);
    }
    return c;
}

bool buildPhotos(const Ctx& ctx) {
    bool ok = true;
    std::vector<Pic> shown;
    std::vector<int> numbers;
    for (int n = 1; n <= kLastPhoto; ++n) {
        if (n <= kFirstInfantryPhoto - 1) {
            bool known = false;
            for (const UnitKind& k : unitKinds())
                known = known || k.icon == n - 1;
            if (!known) continue;
        }
        Canvas c = photo(n);
        std::vector<uint8_t> lbm = gfxWriteLbm(c.px.data(), c.width, c.height, c.width, pal::gamePalette());
        if (lbm.empty()) {
            ctx.error("photo " + std::to_string(n) + " could not be encoded");
            ok = false;
            continue;
        }
        ok = ctx.writeFile(photoPath(n), lbm) && ok;
        if (!sheetFolder().empty()) {
            shown.push_back(Pic{std::move(c), 0, 0});
            numbers.push_back(n);
        }
    }
    if (!shown.empty()) {
        std::vector<std::pair<std::string, const Pic*>> sheet;
        for (size_t i = 0; i < shown.size(); ++i)
            sheet.push_back({std::to_string(numbers[i]), &shown[i]});
        writeSheet("unit-photos", sheet, 1, 1500);
    }
    return ok;
}

} // namespace

MAKEDATA_BUILDER("art-photos", buildPhotos);

} // namespace makedata::art
