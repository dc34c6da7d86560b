// Battles of the Mujahadeen and Afghanistan: a generic Afghan landscape outside the Soviet war, and
// inside it the chronology of its operations and provinces, month by month.
#include <functional>

#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "mapgen/terrain.h"
#include "state/random.h"

namespace locrules {
namespace {

constexpr int kNoDraw = -1;  // no arid draw
constexpr int kAlways = 999; // arid := 1 without a draw

// B: open uplands, or the arid Golan-like row one time in three.
int16_t openRow() {
    return below(33) ? 72 : 59;
}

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
    const int16_t r = randomBelow(100);
    if (r < 33)
        villages(c, p);
    else if (r < 45)
        town(c, row, p);
}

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

Pattern herat() {
    Pattern p;
    p.A = "Herat Province";
    p.T = "Herat Province - Town";
    p.C = "Herat City";
    p.cityChance = 19;
    return p;
}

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

Pattern pandshir(const char* A, const char* T) {
    Pattern p;
    p.A = A;
    p.T = T;
    return p;
}

// 8/85-10/85, 4/86 and 5/87-6/87: Paktia with its three cities.
void paktiaCities(Ctx& c, int16_t row) {
    Pattern p = paktia();
    p.city = [](Ctx&) {
        if (below(33)) setPlaceName("Gardez City, Paktia Province");
        if (atMost(32)) setPlaceName("Zawahr City, Paktia Province");
    };
    prov(c, row, p);
}

void special(Ctx& c, const char* name, int16_t urban, int aridT, int16_t row) {
    setPlaceName(name);
    gLocationUrban = urban;
    aridDraw(aridT);
    c.L = row;
}

bool in(int m1, int y1, int m2, int y2) {
    return within(m1, y1, m2, y2);
}

void warChronology(Ctx& c, int16_t Q) {
    if (in(12, 79, 12, 79)) {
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
            const int16_t roll = randomBelow(100);
            if (roll < 60) c.L = 239;
        }
    } else if (in(1, 80, 1, 80)) {
        gLocationUrban = urbanDraw(6, 4);
        setPlaceName("Kandahar");
        c.L = below(60) ? 231 : 12;
    } else if (in(2, 80, 2, 80)) {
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
    } else if (in(3, 80, 3, 80)) {
        c.L = openRow();
        aridDraw(50);
        setPlaceName("Paktia Province");
        if (below(33)) {
            gLocationUrban = 4;
        } else if (below(15)) {
            gLocationUrban = 5;
            setPlaceName("Paktia Province (Town)");
            c.L = 148;
            if (atMost(32)) {
                gLocationUrban = urbanDraw(6, 5);
                setPlaceName("Khost City");
            }
        }
    } else if (in(4, 80, 5, 80)) {
        Pattern p = pandshir("Pandshir Valley", "Pandshir Valley (Town)");
        p.aridT = 60;
        op(c, openRow(), p);
    } else if (in(6, 80, 8, 80)) {
        Pattern p = pandshir("Ghazni Province", "Ghazni Province (Town)");
        p.aridT = 80;
        prov(c, openRow(), p);
    } else if (in(9, 80, 10, 80)) {
        op(c, openRow(), pandshir("Pandshir I Operation", "Pandshir I - Town"));
    } else if (in(11, 80, 12, 80)) {
        const int16_t row = mountRow(60, true);
        Pattern p = pandshir("Lowgar Valley Offensive", "Lowgar Valley (Town)");
        p.townRow = [](Ctx& cc) {
            if (below(50)) cc.L = 231;
        };
        prov(c, row, p);
    } else if (in(1, 81, 3, 81)) {
        Pattern p = kandahar();
        int16_t row;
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
    } else if (in(4, 81, 4, 81)) {
        op(c, openRow(), pandshir("Pandshir III Operation", "Pandshir III - Town"));
    } else if (in(5, 81, 5, 81)) {
        Pattern p = kandahar();
        p.city = [](Ctx&) { aridTerrain = 1; };
        prov(c, openRow(), p);
    } else if (in(6, 81, 7, 81)) {
        Pattern p = kandahar();
        p.A = "Nangarhar Province";
        p.T = "Nangarhar Province (Town)";
        p.C = "Jalalabad City";
        p.city = [](Ctx&) { aridTerrain = 1; };
        prov(c, openRow(), p);
    } else if (in(8, 81, 8, 81)) {
        op(c, openRow(), pandshir("Pandshir IV Operation", "Pandshir IV - Town"));
    } else if (in(9, 81, 9, 81)) {
        Pattern p = herat();
        p.A = "Farah Province";
        p.T = "Farah Province - Town";
        p.C = "Farah City";
        p.city = [](Ctx&) { aridTerrain = 0; };
        op(c, openRow(), p);
    } else if (in(10, 81, 11, 81)) {
        const int16_t row = mountRow(60, true);
        Pattern p = herat();
        p.townRow = [](Ctx& cc) {
            if (atMost(32)) {
                cc.L = 231;
                aridTerrain = 0;
            }
        };
        p.city = [](Ctx& cc) {
            if (atMost(32)) {
                cc.L = 231;
                aridTerrain = 0;
            }
            if (below(30)) setPlaceName("Islam Qata City, Herat Province");
        };
        op(c, row, p);
    } else if (in(12, 81, 12, 81)) {
        const int16_t row = mountRow(60, false);
        Pattern p = herat();
        p.A = "Nangarhar Province";
        p.T = "Nangarhar Province - Town";
        p.C = "Jalalabad City";
        p.townRow = [](Ctx& cc) {
            if (below(60)) {
                cc.L = 220;
                aridTerrain = 0;
            }
        };
        p.city = [](Ctx&) { aridTerrain = 1; };
        op(c, row, p);
    } else if (in(1, 82, 1, 82)) {
        const int16_t row = mountRow(60, true);
        Pattern p = herat();
        p.townRow = [](Ctx& cc) {
            if (below(60)) {
                cc.L = 220;
                aridTerrain = 1;
            }
        };
        p.city = islamQata(29, true);
        op(c, row, p);
    } else if (in(2, 82, 2, 82)) {
        setPlaceName("Kandahar City");
        gLocationUrban = urbanDraw(6, 5);
        aridTerrain = 1;
        c.L = 148;
    } else if (in(3, 82, 4, 82)) {
        Pattern p = kandahar();
        p.townArid = 1;
        p.city = [](Ctx&) { aridTerrain = 1; };
        prov(c, openRow(), p);
    } else if (in(5, 82, 6, 82)) {
        Pattern p = pandshir("Pandshir V Operation", "Pandshir V - Town");
        p.townArid = 1;
        op(c, openRow(), p);
    } else if (in(7, 82, 7, 82)) {
        Pattern p;
        p.A = "Paghman Hills";
        p.aridT = kAlways;
        valley(c, openRow(), p);
    } else if (in(8, 82, 10, 82)) {
        op(c, openRow(), pandshir("Pandshir VI Operation", "Pandshir VI - Town"));
    } else if (in(11, 82, 12, 82)) {
        Pattern p;
        p.A = "Laghman Valley";
        p.villages = [](Ctx&) { aridTerrain = 1; };
        valley(c, openRow(), p);
    } else if (in(1, 83, 3, 83)) {
        const int16_t row = mountRow(60, true);
        Pattern p;
        p.A = "Lowgar Valley";
        valley(c, row, p);
    } else if (in(4, 83, 5, 83)) {
        Pattern p = herat();
        p.townArid = 1;
        p.city = islamQata(29, true);
        op(c, openRow(), p);
    } else if (in(6, 83, 7, 83)) {
        Pattern p = pandshir("Ghazni Province", "Ghazni Province (Town)");
        p.aridT = kAlways;
        prov(c, openRow(), p);
    } else if (in(8, 83, 10, 83)) {
        Pattern p = paktia();
        p.townArid = 1;
        p.city = gardez(false);
        prov(c, openRow(), p);
    } else if (in(11, 83, 3, 84)) {
        setPlaceName("Shomali Valley");
        aridTerrain = 0;
        if (below(33)) gLocationUrban = 4;
        c.L = 239;
    } else if (in(4, 84, 5, 84)) {
        Pattern p = pandshir("Pandshir VII Operation", "Pandshir VII - Town");
        p.villages = [](Ctx&) {
            if (below(45)) setPlaceName("Alishang Valley");
            if (below(45)) setPlaceName("Andarab Valley");
        };
        p.townArid = 1;
        op(c, openRow(), p);
    } else if (in(6, 84, 6, 84)) {
        Pattern p = herat();
        p.aridT = kNoDraw;
        aridTerrain = 0;
        savannahTerrain = 1;
        p.city = islamQata(29, true);
        op(c, openRow(), p);
    } else if (in(7, 84, 7, 84)) {
        Pattern p;
        p.pickA = [] { return below(40) ? "Lowgar Valley" : "Shomali Valley"; };
        valley(c, openRow(), p);
    } else if (in(8, 84, 8, 84)) {
        Pattern p = paktia();
        p.city = [](Ctx&) {
            if (atMost(32)) {
                setPlaceName("Gardez City, Paktia Province");
                aridTerrain = 0;
                savannahTerrain = 1;
            }
        };
        prov(c, openRow(), p);
    } else if (in(9, 84, 9, 84)) {
        op(c, openRow(), pandshir("Pandshir VIII Operation", "Pandshir VIII - Town"));
    } else if (in(10, 84, 10, 84)) {
        Pattern p = herat();
        p.city = islamQata(29, true);
        op(c, openRow(), p);
    } else if (in(11, 84, 11, 84)) {
        const int16_t row = mountRow(60, true);
        Pattern p = paktia();
        p.city = gardez(false);
        prov(c, row, p);
    } else if (in(12, 84, 3, 85)) {
        Pattern p;
        p.A = "Kunar Valley";
        // Until January the mountain valleys come first; the open row is drawn only without them.
        int16_t row = -1;
        if (in(12, 84, 1, 85)) {
            const int16_t roll = randomBelow(100);
            if (roll < 60) {
                row = 239;
                p.aridT = kNoDraw;
            }
        }
        if (row < 0) row = openRow();
        valley(c, row, p);
    } else if (in(4, 85, 4, 85)) {
        Pattern p;
        p.A = "Maidan Valley";
        valley(c, openRow(), p);
    } else if (in(5, 85, 5, 85)) {
        Pattern p;
        p.A = "Kunar";
        valley(c, openRow(), p);
        if (below(20)) {
            gLocationUrban = urbanDraw(5, 5);
            setPlaceName("Asadabad City, Kunar Province");
            aridTerrain = 1;
        }
    } else if (in(6, 85, 6, 85)) {
        op(c, openRow(), pandshir("Pandshir IX Operation", "Pandshir IX - Town"));
    } else if (in(7, 85, 7, 85)) {
        prov(c, openRow(), kandahar());
    } else if (in(8, 85, 10, 85) || in(4, 86, 4, 86) || in(5, 87, 6, 87)) {
        paktiaCities(c, openRow());
    } else if (in(3, 86, 3, 86)) {
        special(c, "Andkhoy", 5, kAlways, Q);
    } else if (in(5, 86, 5, 86)) {
        special(c, "Arghandab Area", 4, 50, Q);
    } else if (in(6, 86, 6, 86)) {
        special(c, "Khejob Valley", 4, 50, Q);
    } else if (in(8, 86, 8, 86)) {
        special(c, "Lowgar Valley", 4, 50, Q);
    } else if (in(11, 86, 12, 86)) {
        setPlaceName("Naizan Valley");
        aridTerrain = 0;
        const int16_t roll = randomBelow(100);
        c.L = roll > 69 ? Q : 239;
    } else if (in(11, 87, 1, 88)) {
        const int16_t row = mountRow(70, true);
        Pattern p = paktia();
        p.A = "Operation Magistral (Paktia)";
        p.city = [](Ctx&) {
            if (below(33)) setPlaceName("Gardez City, Paktia Province");
            if (atMost(32)) setPlaceName("Zawahr City, Paktia Province");
        };
        p.townRowFirst = [](Ctx& cc) {
            const int16_t roll = randomBelow(100);
            if (roll >= 70) return false;
            cc.L = 231;
            aridTerrain = 0;
            return true;
        };
        prov(c, row, p);
    } else if (in(3, 88, 3, 88)) {
        special(c, "Urgun, Paktia Province", 5, kAlways, Q);
    }
}

} // namespace

void rule18Afghanistan(Ctx& c) {
    if (c.L >= 0 || !involvedAny(c, {22, 26})) return;
    gLocationUrban = 0;
    setPlaceName("Afghanistan");
    gDryFields = 1;
    setRailwayChance(0);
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
        aridTerrain = 1;
        savannahTerrain = 0;
    }
    c.L = Q;
    warChronology(c, Q);
}

} // namespace locrules
