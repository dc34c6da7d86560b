// Battles of the Mujahadeen and Afghanistan: a generic Afghan landscape outside the Soviet war, and
// inside it the chronology of its operations and provinces, month by month.
#include <functional>

#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "state/random.h"
#include "terrain/terrain.h"

namespace locrules {
namespace {

constexpr int kNoDraw = -1;  // no arid draw
constexpr int kAlways = 999; // arid := 1 without a draw

// B: open uplands, or the arid Golan-like row one time in three.
int16_t openRow() {
    return below(33) ? 72 : 59;
}

// A numeric threshold writes 0 or 1 over whatever aridTerrain held. A value set before op, prov or
// valley therefore survives only with kNoDraw, while the town and city hooks run after this draw
// and keep theirs.
void aridDraw(int t) {
    if (t == kNoDraw) return;
    if (t == kAlways) {
        aridTerrain = 1;
        return;
    }
    aridTerrain = below(static_cast<int16_t>(t)) ? 1 : 0;
}

// The mountain valleys instead of the open row, p times in 100.
int16_t mountRow(int16_t p, bool arid0) {
    const int16_t roll = randomBelow(100);
    if (roll < p) {
        if (arid0) aridTerrain = 0;
        return 239;
    }
    return openRow();
}

// Describes one battle area for op, prov and valley. Empty hooks are skipped, and without C or
// with a negative cityChance a town cannot become a city. The fields are read while the battle is
// being placed, so they must be filled in before the call.
struct Pattern {
    const char* A = nullptr;
    const char* T = nullptr;
    const char* C = nullptr;
    int cityChance = -1; // the town becomes a city when R(99) <= this
    int16_t cityExtra = 5;
    int aridT = 50;
    int townArid = -1; // the town sets arid to this
    std::function<void(Ctx&)> villages;
    std::function<void(Ctx&)> townRow; // after the town's own choice of row
    // Drawn before the town's own choice of row; true when it chose the row, so that no choice
    // follows.
    std::function<bool(Ctx&)> townRowFirst;
    std::function<void(Ctx&)> city;
    const char* (*pickA)() = nullptr; // A drawn when the pattern names the place, in place of A
};

// Settles the name and arid value of the town, then tries the city, which returns early on row 148
// after its own hook. Only a town that stays a town reaches the row choice: draws 60 to 98 of 99
// keep the given row, the rest take 148, and townRow may still replace either.
void town(Ctx& c, int16_t row, const Pattern& p) {
    gLocationUrban = 5;
    setPlaceName(p.T);
    if (p.townArid >= 0) aridTerrain = static_cast<uint8_t>(p.townArid);
    if (p.C && p.cityChance >= 0 && atMost(static_cast<int16_t>(p.cityChance))) {
        gLocationUrban = urbanDraw(6, p.cityExtra);
        setPlaceName(p.C);
        c.L = 148;
        if (p.city) p.city(c);
        return;
    }
    if (p.townRowFirst && p.townRowFirst(c)) return;
    const int16_t roll = randomBelow(99);
    c.L = roll > 59 ? row : 148;
    if (p.townRow) p.townRow(c);
}

void villages(Ctx& c, const Pattern& p) {
    gLocationUrban = 4;
    if (p.villages) p.villages(c);
}

// The town is drawn separately after the villages fail, so villages come up 33 times in 100 and a
// town about 17 (67 in 100 times 25 in 100). Otherwise the open landscape and the name A stay.
void op(Ctx& c, int16_t row, const Pattern& p) {
    c.L = row;
    aridDraw(p.aridT);
    setPlaceName(p.A);
    if (below(33))
        villages(c, p);
    else if (below(25))
        town(c, row, p);
}

void prov(Ctx& c, int16_t row, const Pattern& p) {
    c.L = row;
    aridDraw(p.aridT);
    setPlaceName(p.A);
    // One roll decides both cases, unlike in op: 0 to 32 gives villages, 33 to 44 a town (12 in
    // 100), and 45 or more the open landscape.
    const int16_t r = randomBelow(100);
    if (r < 33)
        villages(c, p);
    else if (r < 45)
        town(c, row, p);
}

// Has no town branch, so the town and city fields of the pattern are not used. pickA, when set,
// takes the place of A.
void valley(Ctx& c, int16_t row, const Pattern& p) {
    c.L = row;
    aridDraw(p.aridT);
    setPlaceName(p.pickA ? p.pickA() : p.A);
    if (below(33)) villages(c, p);
}

// The city of Herat province is now and then the Islam Qala quarter.
std::function<void(Ctx&)> islamQata(int16_t t, bool inclusive) {
    return [t, inclusive](Ctx&) {
        if (inclusive ? atMost(t) : below(t)) setPlaceName("Islam Qata City, Herat Province");
    };
}

std::function<void(Ctx&)> gardez(bool strict) {
    return [strict](Ctx&) {
        if (strict ? below(33) : atMost(32)) setPlaceName("Gardez City, Paktia Province");
    };
}

// Base pattern whose names may be replaced while its odds are kept, as the Farah and one of the
// Nangarhar battles do. A cityChance of 19 lets draws 0 to 19 of 99 turn the town into a city.
Pattern herat() {
    Pattern p;
    p.A = "Herat Province";
    p.T = "Herat Province - Town";
    p.C = "Herat City";
    p.cityChance = 19;
    return p;
}

// A town becomes a city here on draws 0 to 14 of 99, less often than in the Herat and Paktia
// patterns.
Pattern kandahar() {
    Pattern p;
    p.A = "Kandahar Province";
    p.T = "Kandahar Province (Town)";
    p.C = "Kandahar City";
    p.cityChance = 14;
    p.cityExtra = 4;
    return p;
}

Pattern paktia() {
    Pattern p;
    p.A = "Paktia Province";
    p.T = "Paktia Province (Town)";
    p.C = "Khost City, Paktia Province";
    p.cityChance = 19;
    p.cityExtra = 5;
    return p;
}

// Sets no city name, so its towns stay towns. The Ghazni and Lowgar battles use it too, with names
// of their own.
Pattern pandshir(const char* A, const char* T) {
    Pattern p;
    p.A = A;
    p.T = T;
    return p;
}

// Paktia's city is now and then Gardez, and then, on a draw of its own, Zawahr.
std::function<void(Ctx&)> gardezOrZawahr() {
    return [](Ctx&) {
        // Both draws are made and the second has the last word. Zawahr therefore gets a third of
        // the cities, Gardez about 22 in 100, and the rest keep the name Khost that town has set.
        if (below(33)) setPlaceName("Gardez City, Paktia Province");
        if (atMost(32)) setPlaceName("Zawahr City, Paktia Province");
    };
}

// Places a fixed spot: the urban value is given outright and no villages or town are drawn.
void special(Ctx& c, const char* name, int16_t urban, int aridT, int16_t row) {
    setPlaceName(name);
    gLocationUrban = urban;
    aridDraw(aridT);
    c.L = row;
}

// The windows of the war, in the order of its chronology. Each places one battle dated inside it;
// Q is the war row already chosen, which a few windows keep.

void kabulOrSalangTunnel(Ctx& c, int16_t) {
    const int16_t coin = randomBelow(2);
    if (coin == 1) {
        gLocationUrban = urbanDraw(6, 4);
        setPlaceName("Kabul");
        savannahTerrain = 1;
        c.L = below(60) ? 231 : 19;
    } else {
        gLocationUrban = 3;
        setPlaceName("Salang Tunnel Area");
        c.L = openRow();
        // The open row has already been drawn and is replaced by 239 in 60 of 100 cases.
        const int16_t roll = randomBelow(100);
        if (roll < 60) c.L = 239;
    }
}

// Leaves aridTerrain as the war row set it, since there is no arid draw here.
void kandaharUrban(Ctx& c, int16_t) {
    gLocationUrban = urbanDraw(6, 4);
    setPlaceName("Kandahar");
    c.L = below(60) ? 231 : 12;
}

// Draws by hand instead of through a pattern: a third are villages and 15 in 100 of the rest,
// about 10 in 100 overall, a town. The arid value from the war row is kept.
void kunarValleyOrShindand(Ctx& c, int16_t) {
    c.L = mountRow(60, false);
    setPlaceName("Kunar Valley");
    if (below(33)) {
        gLocationUrban = 4;
    } else if (below(15)) {
        gLocationUrban = 5;
        setPlaceName("Kunar Valley (Town)");
        c.L = 148;
        if (atMost(14)) setPlaceName("Shindand");
    }
}

void paktiaOrKhost(Ctx& c, int16_t) {
    c.L = openRow();
    aridDraw(50);
    setPlaceName("Paktia Province");
    if (below(33)) {
        gLocationUrban = 4;
    } else if (below(15)) {
        gLocationUrban = 5;
        setPlaceName("Paktia Province (Town)");
        c.L = 148;
        // A third of these towns become Khost City, which replaces the urban value and the name
        // but keeps row 148.
        if (atMost(32)) {
            gLocationUrban = urbanDraw(6, 5);
            setPlaceName("Khost City");
        }
    }
}

void pandshirValley(Ctx& c, int16_t) {
    Pattern p = pandshir("Pandshir Valley", "Pandshir Valley (Town)");
    p.aridT = 60;
    op(c, openRow(), p);
}

void ghazniProvince(Ctx& c, int16_t) {
    Pattern p = pandshir("Ghazni Province", "Ghazni Province (Town)");
    p.aridT = 80;
    prov(c, openRow(), p);
}

void pandshirI(Ctx& c, int16_t) {
    op(c, openRow(), pandshir("Pandshir I Operation", "Pandshir I - Town"));
}

void lowgarValleyOffensive(Ctx& c, int16_t) {
    const int16_t row = mountRow(60, true);
    Pattern p = pandshir("Lowgar Valley Offensive", "Lowgar Valley (Town)");
    // Runs after the town's own row choice, so half of the towns end on row 231 whichever row came
    // out before.
    p.townRow = [](Ctx& cc) {
        if (below(50)) cc.L = 231;
    };
    prov(c, row, p);
}

// In January 1981 alone the province is fought over in the mountains.
void kandaharProvinceWinter(Ctx& c, int16_t) {
    Pattern p = kandahar();
    int16_t row;
    // The window lasts until March, so the month is tested again. In January a town that does not
    // become a city ends on row 231 without arid ground.
    if (c.month == 1) {
        row = mountRow(60, true);
        p.townRow = [](Ctx& cc) {
            cc.L = 231;
            aridTerrain = 0;
        };
    } else {
        row = openRow();
    }
    prov(c, row, p);
}

void pandshirIII(Ctx& c, int16_t) {
    op(c, openRow(), pandshir("Pandshir III Operation", "Pandshir III - Town"));
}

void kandaharProvinceAridCity(Ctx& c, int16_t) {
    Pattern p = kandahar();
    // Runs after the pattern's arid draw, so the city is arid whatever that draw gave.
    p.city = [](Ctx&) { aridTerrain = 1; };
    prov(c, openRow(), p);
}

void nangarharProvince(Ctx& c, int16_t) {
    // Taken over for its city odds and urban extra; the three names are replaced.
    Pattern p = kandahar();
    p.A = "Nangarhar Province";
    p.T = "Nangarhar Province (Town)";
    p.C = "Jalalabad City";
    p.city = [](Ctx&) { aridTerrain = 1; };
    prov(c, openRow(), p);
}

void pandshirIV(Ctx& c, int16_t) {
    op(c, openRow(), pandshir("Pandshir IV Operation", "Pandshir IV - Town"));
}

void farahProvince(Ctx& c, int16_t) {
    Pattern p = herat();
    p.A = "Farah Province";
    p.T = "Farah Province - Town";
    p.C = "Farah City";
    // Clears the result of the earlier arid draw for the city alone.
    p.city = [](Ctx&) { aridTerrain = 0; };
    op(c, openRow(), p);
}

void heratProvinceMountains(Ctx& c, int16_t) {
    const int16_t row = mountRow(60, true);
    Pattern p = herat();
    p.townRow = [](Ctx& cc) {
        if (atMost(32)) {
            cc.L = 231;
            aridTerrain = 0;
        }
    };
    // The city starts on row 148; a third of the draws move it to 231 without arid ground. The
    // name is drawn separately, so either row can carry it.
    p.city = [](Ctx& cc) {
        if (atMost(32)) {
            cc.L = 231;
            aridTerrain = 0;
        }
        if (below(30)) setPlaceName("Islam Qata City, Herat Province");
    };
    op(c, row, p);
}

void nangarharMountains(Ctx& c, int16_t) {
    const int16_t row = mountRow(60, false);
    Pattern p = herat();
    p.A = "Nangarhar Province";
    p.T = "Nangarhar Province - Town";
    p.C = "Jalalabad City";
    // Towns go to row 220 without arid ground in 60 of 100 cases, while a city skips this hook and
    // is made arid by its own.
    p.townRow = [](Ctx& cc) {
        if (below(60)) {
            cc.L = 220;
            aridTerrain = 0;
        }
    };
    p.city = [](Ctx&) { aridTerrain = 1; };
    op(c, row, p);
}

void heratProvinceWinter(Ctx& c, int16_t) {
    const int16_t row = mountRow(60, true);
    Pattern p = herat();
    // Unlike the Nangarhar battle before it, row 220 goes with arid ground here.
    p.townRow = [](Ctx& cc) {
        if (below(60)) {
            cc.L = 220;
            aridTerrain = 1;
        }
    };
    p.city = islamQata(29, true);
    op(c, row, p);
}

void kandaharCity(Ctx& c, int16_t) {
    setPlaceName("Kandahar City");
    gLocationUrban = urbanDraw(6, 5);
    aridTerrain = 1;
    c.L = 148;
}

void kandaharProvinceArid(Ctx& c, int16_t) {
    Pattern p = kandahar();
    // Applied before the city test, so it holds for towns and cities alike, while villages and
    // open landscape keep the arid draw.
    p.townArid = 1;
    p.city = [](Ctx&) { aridTerrain = 1; };
    prov(c, openRow(), p);
}

void pandshirV(Ctx& c, int16_t) {
    Pattern p = pandshir("Pandshir V Operation", "Pandshir V - Town");
    p.townArid = 1;
    op(c, openRow(), p);
}

void paghmanHills(Ctx& c, int16_t) {
    Pattern p;
    p.A = "Paghman Hills";
    p.aridT = kAlways;
    valley(c, openRow(), p);
}

void pandshirVI(Ctx& c, int16_t) {
    op(c, openRow(), pandshir("Pandshir VI Operation", "Pandshir VI - Town"));
}

void laghmanValley(Ctx& c, int16_t) {
    Pattern p;
    p.A = "Laghman Valley";
    // Makes the villages arid regardless of the draw; the open valley keeps what the draw gave.
    p.villages = [](Ctx&) { aridTerrain = 1; };
    valley(c, openRow(), p);
}

void lowgarValley(Ctx& c, int16_t) {
    const int16_t row = mountRow(60, true);
    Pattern p;
    p.A = "Lowgar Valley";
    valley(c, row, p);
}

void heratProvinceAridTown(Ctx& c, int16_t) {
    Pattern p = herat();
    p.townArid = 1;
    p.city = islamQata(29, true);
    op(c, openRow(), p);
}

void ghazniProvinceArid(Ctx& c, int16_t) {
    Pattern p = pandshir("Ghazni Province", "Ghazni Province (Town)");
    // Arid ground in every case, since this pattern has no hook that changes it afterwards.
    p.aridT = kAlways;
    prov(c, openRow(), p);
}

void paktiaProvinceAridTown(Ctx& c, int16_t) {
    Pattern p = paktia();
    p.townArid = 1;
    p.city = gardez(false);
    prov(c, openRow(), p);
}

// Always the mountain row without arid ground. When the villages are not drawn, the urban value
// stays at the 0 set by rule18Afghanistan.
void shomaliValley(Ctx& c, int16_t) {
    setPlaceName("Shomali Valley");
    aridTerrain = 0;
    if (below(33)) gLocationUrban = 4;
    c.L = 239;
}

void pandshirVII(Ctx& c, int16_t) {
    Pattern p = pandshir("Pandshir VII Operation", "Pandshir VII - Town");
    // Both names are drawn and the second wins: Andarab 45 times in 100, Alishang about 25, and
    // otherwise the operation's name stays.
    p.villages = [](Ctx&) {
        if (below(45)) setPlaceName("Alishang Valley");
        if (below(45)) setPlaceName("Andarab Valley");
    };
    p.townArid = 1;
    op(c, openRow(), p);
}

void heratProvinceGreen(Ctx& c, int16_t) {
    Pattern p = herat();
    // Without this, op would draw over the arid value cleared on the next line.
    p.aridT = kNoDraw;
    aridTerrain = 0;
    savannahTerrain = 1;
    p.city = islamQata(29, true);
    op(c, openRow(), p);
}

void lowgarOrShomaliValley(Ctx& c, int16_t) {
    Pattern p;
    p.pickA = [] { return below(40) ? "Lowgar Valley" : "Shomali Valley"; };
    valley(c, openRow(), p);
}

void paktiaProvinceGreenGardez(Ctx& c, int16_t) {
    Pattern p = paktia();
    // A third of the cities become Gardez and change to green ground along with the name; the
    // others keep Khost and the arid draw.
    p.city = [](Ctx&) {
        if (atMost(32)) {
            setPlaceName("Gardez City, Paktia Province");
            aridTerrain = 0;
            savannahTerrain = 1;
        }
    };
    prov(c, openRow(), p);
}

void pandshirVIII(Ctx& c, int16_t) {
    op(c, openRow(), pandshir("Pandshir VIII Operation", "Pandshir VIII - Town"));
}

void heratProvince(Ctx& c, int16_t) {
    Pattern p = herat();
    p.city = islamQata(29, true);
    op(c, openRow(), p);
}

void paktiaProvinceMountains(Ctx& c, int16_t) {
    const int16_t row = mountRow(60, true);
    Pattern p = paktia();
    p.city = gardez(false);
    prov(c, row, p);
}

void kunarValley(Ctx& c, int16_t) {
    Pattern p;
    p.A = "Kunar Valley";
    // Until January the mountain valleys come first; the open row is drawn only without them.
    int16_t row = -1;
    if (within(12, 84, 1, 85)) {
        const int16_t roll = randomBelow(100);
        if (roll < 60) {
            row = 239;
            // The mountain row makes no arid draw, so the value left by the war row stays. The
            // other cases keep the default threshold of 50.
            p.aridT = kNoDraw;
        }
    }
    if (row < 0) row = openRow();
    valley(c, row, p);
}

void maidanValley(Ctx& c, int16_t) {
    Pattern p;
    p.A = "Maidan Valley";
    valley(c, openRow(), p);
}

void kunarOrAsadabad(Ctx& c, int16_t) {
    Pattern p;
    p.A = "Kunar";
    valley(c, openRow(), p);
    // Comes after valley so that the city can replace its name, urban value and arid draw. The row
    // stays the one valley was given.
    if (below(20)) {
        gLocationUrban = urbanDraw(5, 5);
        setPlaceName("Asadabad City, Kunar Province");
        aridTerrain = 1;
    }
}

void pandshirIX(Ctx& c, int16_t) {
    op(c, openRow(), pandshir("Pandshir IX Operation", "Pandshir IX - Town"));
}

void kandaharProvince(Ctx& c, int16_t) {
    prov(c, openRow(), kandahar());
}

// 8/85-10/85, 4/86 and 5/87-6/87: Paktia with its three cities.
void paktiaCities(Ctx& c, int16_t) {
    const int16_t row = openRow();
    Pattern p = paktia();
    // Khost is the name town sets first; the hook may then change it to Gardez or Zawahr.
    p.city = gardezOrZawahr();
    prov(c, row, p);
}

void andkhoy(Ctx& c, int16_t Q) {
    special(c, "Andkhoy", 5, kAlways, Q);
}

void arghandabArea(Ctx& c, int16_t Q) {
    special(c, "Arghandab Area", 4, 50, Q);
}

void khejobValley(Ctx& c, int16_t Q) {
    special(c, "Khejob Valley", 4, 50, Q);
}

void lowgarValleyOnWarRow(Ctx& c, int16_t Q) {
    special(c, "Lowgar Valley", 4, 50, Q);
}

void naizanValley(Ctx& c, int16_t Q) {
    setPlaceName("Naizan Valley");
    aridTerrain = 0;
    const int16_t roll = randomBelow(100);
    // Rolls 70 to 99 keep the war row, 30 in 100; the others take the mountain row.
    c.L = roll > 69 ? Q : 239;
}

void operationMagistral(Ctx& c, int16_t) {
    const int16_t row = mountRow(70, true);
    Pattern p = paktia();
    p.A = "Operation Magistral (Paktia)";
    p.city = gardezOrZawahr();
    // Returning true makes town stop before its own row draw. That happens 70 times in 100, with
    // row 231 and no arid ground; after false the usual choice follows. A city has already
    // returned by then.
    p.townRowFirst = [](Ctx& cc) {
        const int16_t roll = randomBelow(100);
        if (roll >= 70) return false;
        cc.L = 231;
        aridTerrain = 0;
        return true;
    };
    prov(c, row, p);
}

void urgun(Ctx& c, int16_t Q) {
    special(c, "Urgun, Paktia Province", 5, kAlways, Q);
}

// A window of the chronology: its months, both ends included, and the battle it places.
struct WarWindow {
    int m1, y1, m2, y2;
    void (*place)(Ctx& c, int16_t Q);
};

// The first match is used, so a new window that overlaps an older one must stand before it to take
// effect. The months run without a gap from 12/79 to 10/85; after that some are left out, such as
// 11/85 to 2/86 and 7/86.
constexpr WarWindow kWarWindows[] = {
    {12, 79, 12, 79, kabulOrSalangTunnel},
    {1, 80, 1, 80, kandaharUrban},
    {2, 80, 2, 80, kunarValleyOrShindand},
    {3, 80, 3, 80, paktiaOrKhost},
    {4, 80, 5, 80, pandshirValley},
    {6, 80, 8, 80, ghazniProvince},
    {9, 80, 10, 80, pandshirI},
    {11, 80, 12, 80, lowgarValleyOffensive},
    {1, 81, 3, 81, kandaharProvinceWinter},
    {4, 81, 4, 81, pandshirIII},
    {5, 81, 5, 81, kandaharProvinceAridCity},
    {6, 81, 7, 81, nangarharProvince},
    {8, 81, 8, 81, pandshirIV},
    {9, 81, 9, 81, farahProvince},
    {10, 81, 11, 81, heratProvinceMountains},
    {12, 81, 12, 81, nangarharMountains},
    {1, 82, 1, 82, heratProvinceWinter},
    {2, 82, 2, 82, kandaharCity},
    {3, 82, 4, 82, kandaharProvinceArid},
    {5, 82, 6, 82, pandshirV},
    {7, 82, 7, 82, paghmanHills},
    {8, 82, 10, 82, pandshirVI},
    {11, 82, 12, 82, laghmanValley},
    {1, 83, 3, 83, lowgarValley},
    {4, 83, 5, 83, heratProvinceAridTown},
    {6, 83, 7, 83, ghazniProvinceArid},
    {8, 83, 10, 83, paktiaProvinceAridTown},
    {11, 83, 3, 84, shomaliValley},
    {4, 84, 5, 84, pandshirVII},
    {6, 84, 6, 84, heratProvinceGreen},
    {7, 84, 7, 84, lowgarOrShomaliValley},
    {8, 84, 8, 84, paktiaProvinceGreenGardez},
    {9, 84, 9, 84, pandshirVIII},
    {10, 84, 10, 84, heratProvince},
    {11, 84, 11, 84, paktiaProvinceMountains},
    {12, 84, 3, 85, kunarValley},
    {4, 85, 4, 85, maidanValley},
    {5, 85, 5, 85, kunarOrAsadabad},
    {6, 85, 6, 85, pandshirIX},
    {7, 85, 7, 85, kandaharProvince},
    {8, 85, 10, 85, paktiaCities},
    {3, 86, 3, 86, andkhoy},
    {4, 86, 4, 86, paktiaCities},
    {5, 86, 5, 86, arghandabArea},
    {6, 86, 6, 86, khejobValley},
    {8, 86, 8, 86, lowgarValleyOnWarRow},
    {11, 86, 12, 86, naizanValley},
    {5, 87, 6, 87, paktiaCities},
    {11, 87, 1, 88, operationMagistral},
    {3, 88, 3, 88, urgun},
};

// The first window that holds the battle date places the battle, and nothing after it; a war date
// in no window keeps the war row and the name "Afghanistan".
void warChronology(Ctx& c, int16_t Q) {
    for (const WarWindow& w : kWarWindows)
        if (within(w.m1, w.y1, w.m2, w.y2)) {
            w.place(c, Q);
            return;
        }
}

} // namespace

// Acts only while no row has been chosen and nation 22 or 26 takes part. It sets the urban value,
// name, dry fields and railway chance first, so that the branches below need only change what
// differs.
void rule18Afghanistan(Ctx& c) {
    if (c.L >= 0 || !involvedAny(c, {22, 26})) return;
    gLocationUrban = 0;
    setPlaceName("Afghanistan");
    gDryFields = 1;
    setRailwayChance(0);
    // Outside the war one battle in ten stays on plain row 59 without further draws. Of the
    // others, 30 in 100 get urban value 3, and 70 in 100 of those become villages, half of which
    // are raised to a town.
    if (!within(12, 79, 3, 88)) {
        c.L = 59;
        if (below(90)) {
            if (below(33)) c.L = 72;
            aridDraw(50);
            if (below(30) && gLocationUrban == 0) {
                gLocationUrban = 3;
                const int16_t roll = randomBelow(100);
                if (roll < 70) {
                    gLocationUrban = 4;
                    setPlaceName("Afghanistan (villages)");
                    if (below(45)) aridTerrain = 1;
                    if (below(50)) {
                        gLocationUrban = 5;
                        setPlaceName("Afghanistan (town)");
                        aridTerrain = 1;
                    }
                }
            }
        }
        return;
    }
    int16_t Q = 59;
    if (below(33)) {
        Q = 72;
        setPlaceName("Afghanistan");
        // A window that makes no arid draw, such as kandaharUrban, inherits these two values.
        aridTerrain = 1;
        savannahTerrain = 0;
    }
    // Set before the chronology so that a date in no window still has a row.
    c.L = Q;
    warChronology(c, Q);
}

} // namespace locrules
