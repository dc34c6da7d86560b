// The worldwide location generator: its frame, the helpers its rules share, and the rules for the
// Central European front, the Middle East, Russia's neighbours, Iberia, Denmark and Israel.
#include <cstdio>

#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "mapgen/painters.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace locrules {

// Each of these helpers uses up one random number, so a result needed twice must be stored. The
// test is strict: above(70) fails on a roll of 70.
bool above(int16_t t) {
    const int16_t roll = randomBelow(99);
    return roll > t;
}

// Not the opposite of above: a roll equal to the threshold fails both tests.
bool below(int16_t t) {
    const int16_t roll = randomBelow(99);
    return roll < t;
}

// This one is the exact opposite of above for the same threshold.
bool atMost(int16_t t) {
    const int16_t roll = randomBelow(99);
    return roll <= t;
}

// Draws from 100 instead of 99, so it is not interchangeable with below: the same threshold gives
// slightly different odds.
bool below100(int16_t t) {
    const int16_t roll = randomBelow(100);
    return roll < t;
}

bool oneTo100Below(int16_t t) {
    const int16_t roll = randomOneTo(100);
    return roll < t;
}

bool involved(const Ctx& c, int nation) {
    return c.a == nation || c.b == nation;
}

bool involvedAny(const Ctx& c, std::initializer_list<int> nations) {
    for (int n : nations)
        if (involved(c, n)) return true;
    // An empty list also ends here and answers false.
    return false;
}

int16_t partnerOf(const Ctx& c, int key) {
    // Call this only when the key is known to be involved. If neither side has the key, the result
    // is simply side 0.
    return c.a == key ? c.b : c.a;
}

bool within(int m1, int y1, int m2, int y2) {
    // The date tested is the one isAvailableOnBattleDate works with; the year and month held in
    // Ctx are not passed on.
    return isAvailableOnBattleDate(static_cast<int16_t>(m1), static_cast<int16_t>(y1),
                                   static_cast<int16_t>(m2), static_cast<int16_t>(y2));
}

// The chance comes first and the odds second; swapping them still compiles. A failed roll keeps
// the railway chance set earlier.
void railAt(int16_t p, int16_t q) {
    const int16_t roll = randomBelow(99);
    if (roll < q) setRailwayChance(p);
}

void winterMonths(const Ctx& c) {
    if (c.month == 12 || c.month == 1 || c.month == 2) {
        // The override is only ever set to 2 here. In the other months the function draws nothing
        // and leaves an earlier override as it is.
        gClimateOverride = 2;
    } else if (c.month == 11 || c.month == 3) {
        const int16_t roll = randomBelow(99);
        if (roll > 60) gClimateOverride = 2;
    }
}

void nordicWinter(const Ctx& c) {
    // This must run before the test below, which reads the override. November and March can
    // therefore turn wintry without raising gLocationWinter.
    winterMonths(c);
    if (gClimateOverride == 2 && (c.month == 1 || c.month == 2)) gLocationWinter = 1;
}

// Unlike ladder, a failed step does not end the sequence, so the last passing step wins. With
// steps {60, 2} and {60, 107}, rolls of 80 and 30 give row 2, while 80 and 90 give row 107.
void rowSequence(Ctx& c, int16_t first, std::initializer_list<RowStep> steps) {
    c.L = first;
    for (const RowStep& s : steps) {
        const int16_t roll = randomBelow(99);
        if (roll > s.threshold) c.L = s.row;
    }
}

int16_t urbanDraw(int16_t base, int16_t extra) {
    // With no extra there is no draw, so a fixed level leaves the random sequence untouched.
    if (extra <= 0) return base;
    const int16_t add = randomBelow(extra);
    return static_cast<int16_t>(base + add);
}

// Later steps overwrite the level and name of earlier ones. With {70, 5, 0, town} and {66, 7, 3,
// urban}, rolls of 80 and 50 leave level 5 and the town name, and the answer is 1. Callers use the
// count to adjust the row.
int ladder(std::initializer_list<LadderStep> steps) {
    int taken = 0;
    for (const LadderStep& s : steps) {
        const int16_t roll = randomBelow(99);
        // A roll equal to the threshold counts as failed. If the first step fails, the level and
        // name from before the call remain.
        if (roll <= s.threshold) break;
        gLocationUrban = urbanDraw(s.urbanBase, s.urbanExtra);
        if (s.name) setPlaceName(s.name);
        if (s.railChance > 0) railAt(s.railChance, s.railOdds);
        ++taken;
    }
    return taken;
}

namespace {

bool inWestOrEast(int p) {
    // These partners count at any date; the second list counts only inside the given period.
    if (inList(p, {7, 12, 13, 30, 36, 28, 27, 44, 11})) return true;
    return inList(p, {2, 38, 37, 39, 87}) && within(1, 45, 12, 91);
}

void nameWith(const char* country, const char* suffix) {
    char buf[64];
    // The text is limited to 63 characters and the terminator; anything longer is cut off.
    std::snprintf(buf, sizeof buf, "%s %s", country, suffix);
    setPlaceName(buf);
}

// The Middle Eastern rules 8 to 12 leave battles against Israel to rule 17.
bool middleEastStart(Ctx& c, int key) {
    // When a location exists or the key is not involved, nothing is changed. Past this line the
    // partner and urban level are written even if the answer is false.
    if (c.L >= 0 || !involved(c, key)) return false;
    c.P = partnerOf(c, key);
    gLocationUrban = 0;
    return c.P != 4;
}

void ruleRussia(Ctx& c) {
    // Runs only while no location is set. A partner that none of the branches below knows leaves
    // c.L at -1, so later rules can still place the battle.
    if (c.L >= 0 || !involved(c, 11)) return;
    c.P = partnerOf(c, 11);
    gLocationUrban = 0;
    const int16_t P = c.P;
    if (P == 79) {
        railAt(90, 20);
        if (c.month == 1 || c.month == 2) gLocationWinter = 1;
        borderRegion(c, "Ukraine", "Russia", "Ukraine/Russia Border", false);
    } else if (inList(P, {37, 38, 36, 39, 51, 87, 2})) {
        railAt(90, 20);
        const char* N = "";
        const int16_t first = randomBelow(99);
        // Countryside in about 95 of 100 cases, otherwise the city branch. The country's own row
        // set here is provisional, because the r0 bands further down can replace it.
        if (first < 95) {
            if (P == 37 || P == 51) {
                c.L = 51;
                N = within(1, 85, 12, 150) ? "Czech Republic" : "Czechoslovakia";
                if (P == 51) N = "Slovakia";
            } else if (P == 38) {
                c.L = 52;
                N = "Hungary";
                if (below(25))
                    c.L = 63;
                else if (below(40))
                    c.L = 19;
            } else if (P == 36) {
                c.L = 54;
                N = "DDR";
                if (below(25)) c.L = 63;
            } else if (P == 39) {
                c.L = 50;
                N = "Romania";
                if (below100(25)) c.L = 167;
            } else if (P == 87) {
                c.L = 113;
                N = "Bulgaria";
                if (below100(33)) c.L = 167;
            } else {
                // Of the partners in the list above, only 2 is left for this branch.
                if (c.month == 1 || c.month == 2) gLocationWinter = 1;
                c.L = 49;
                N = "Poland";
                if (below100(25)) c.L = 167;
                // Both rolls are made, and this one wins if both pass.
                if (below(25)) c.L = 19;
            }
            setPlaceName(N);
            // The shared roll r0 decides how much of the country's own row survives. For Hungary,
            // r0 = 50 gives 127, 20 or 60 gives 35, and 70 gives 16, while 80 keeps the row chosen
            // above.
            if ((c.r0 >= 46 && c.r0 <= 54)) {
                c.L = 127;
            } else if (c.r0 < 46 || (c.r0 >= 55 && c.r0 <= 64)) {
                c.L = 35;
            } else if (c.r0 <= 74) {
                if (inList(P, {37, 38, 39, 51})) c.L = 16;
                if (below(30)) gLocationUrban = 3;
            }
            // The roll is made even if the level is already 3. When it passes on open country, the
            // level climbs from 3 to 4 to 5, and the name changes from 4 on.
            if (below(30) && gLocationUrban == 0) {
                gLocationUrban = 3;
                if (below100(70)) {
                    gLocationUrban = 4;
                    nameWith(N, "(Villages)");
                    if (below(50)) {
                        gLocationUrban = 5;
                        nameWith(N, "(Town)");
                    }
                }
            }
        } else {
            if (P == 37 || P == 51)
                N = P == 51 ? "Slovakia" : (within(1, 85, 12, 150) ? "Czech Republic" : "Czechoslovakia");
            else
                N = P == 38   ? "Hungary"
                    : P == 36 ? "DDR"
                    : P == 39 ? "Romania"
                    : P == 87 ? "Bulgaria"
                              : "Poland";
            // The city drops any earlier name and uses row 19 for whichever country was chosen.
            gLocationUrban = urbanDraw(6, 4);
            clearPlaceName();
            c.L = 19;
            nameWith(N, "(City)");
        }
    } else if (P == 34) {
        setDryGroundInHighSummer();
        c.L = 221;
        if (above(80)) c.L = 224;
        railAt(90, 20);
        setPlaceName("Italy");
        if (above(80)) {
            c.L = 239;
            setPlaceName("Northern Italy");
        }
        // Each deeper roll raises the built-up level from 4 to 5 to 6 and more, and picks the row
        // anew. The row chosen for the countryside above is lost once the first roll passes.
        if (above(80)) {
            gLocationUrban = 4;
            c.L = above(50) ? 224 : 221;
            setPlaceName("Italy - Villages");
            if (above(60)) {
                gLocationUrban = 5;
                c.L = above(40) ? 221 : 19;
                setPlaceName("Italy - Town");
                if (above(60)) {
                    c.L = 19;
                    gLocationUrban = urbanDraw(6, 3);
                    setPlaceName("Italy - Urban");
                }
            }
        }
    } else if (P == 11) {
        // Both sides are the same nation here, since partnerOf answers the key itself. The Russian
        // generator then sets row, name and railway on its own.
        c.L = generateRussianLocation(c.year, c.month, c.a, c.b);
    }
}

// Portugal (rule 14) and Spain (rule 15).
void ruleIberia(Ctx& c, int key, const char* name, const char* town, const char* urban, bool portugal) {
    // There is no test of c.L, so this rule replaces a location set by an earlier one. When 73
    // meets 33 both calls run, and the second call, for Spain, decides the row and name.
    if (!involved(c, key)) return;
    c.P = partnerOf(c, key);
    if (portugal) {
        setDryGroundInHighSummer();
        // Set after the dry ground call, so 96 stands whatever that call may have left in the
        // override.
        gClimateOverride = 96;
    }
    gLocationUrban = 0;
    c.L = 16;
    if (above(60)) c.L = 2;
    // The two rolls are independent and the later one wins: 80 and 90 give 107, 80 and 30 give 2.
    if (above(60)) c.L = 107;
    if (!portugal) setDryGroundInHighSummer();
    setPlaceName(name);
    // Any built-up step puts the battle back on row 2, whatever the rolls above chose.
    if (ladder({{70, 5, 0, town}, {66, 7, 3, urban}}) > 0) c.L = 2;
}

// Farmland in the Levant: ordinary summer ground on the heath row.
void farmland(Ctx& c, const char* name) {
    // The urban level is left alone, so callers that want one set it themselves. Both terrain
    // flags are written, so that an aridTerrain set earlier does not stay on beside
    // savannahTerrain.
    c.L = 38;
    savannahTerrain = 1;
    aridTerrain = 0;
    gClimateOverride = 96;
    setPlaceName(name);
}

void ruleIsrael(Ctx& c) {
    // Like ruleIberia this ignores c.L. The Middle Eastern rules above return early for partner 4,
    // so those pairs normally arrive here without a location.
    if (!involved(c, 4)) return;
    gLocationUrban = 0;
    c.P = partnerOf(c, 4);
    const int16_t P = c.P;
    if (P == 1) {
        c.L = pickRandomMapType(1);
        setPlaceName("Sinai");
    }
    if (P == 3 || P == 17) {
        c.L = pickRandomMapType(1);
        setPlaceName("Golan");
        if (above(70)) {
            // A second roll splits the Heights between two rows; without the first roll passing,
            // the row from pickRandomMapType stays.
            c.L = above(50) ? 72 : 59;
            setPlaceName("Golan Heights");
        }
    }
    if (P == 9) {
        c.L = below(60) ? pickRandomMapType(1) : pickRandomMapType(0);
        setPlaceName("Jordan");
        const int16_t a = randomBelow(99);
        // High rolls take row 70 at once. Only the lower ones get the second roll, which may turn
        // the land into farmland.
        if (a >= 71) {
            c.L = 70;
        } else {
            const int16_t b = randomBelow(99);
            if (b > 70) farmland(c, "Jordan (Farmland)");
        }
    }
    if (P == 68) {
        c.L = pickRandomMapType(0);
        setPlaceName("Lebanon");
        const int16_t a = randomBelow(99);
        if (a < 61) {
            const int16_t b = randomBelow(99);
            if (b > 70) {
                gLocationUrban = 1;
                farmland(c, "Lebanon (Farmland)");
            }
        } else {
            c.L = 38;
            // The same row and climate as farmland, but with the arid flag on instead of the
            // savannah flag, so the helper cannot be used here.
            aridTerrain = 1;
            gClimateOverride = 96;
            gLocationUrban = 4;
            setPlaceName("Lebanon (Villages)");
            const int16_t cc = randomBelow(99);
            if (cc >= 61) {
                gLocationUrban = 5;
                setPlaceName("Lebanon (Town)");
            } else {
                const int16_t d = randomBelow(99);
                if (d > 60) {
                    gLocationUrban = urbanDraw(8, 2);
                    setPlaceName("Beirut");
                }
            }
        }
    }
    // A partner of 4 means that both sides are 4, because partnerOf then answers the key itself.
    if (P == 8 || P == 4) {
        c.L = pickRandomMapType(0);
        // Drawn once and stored, because the city names further down must match the area named
        // here.
        const bool westBank = above(50);
        setPlaceName(westBank ? "West Bank" : "Gaza Strip");
        const int16_t a = randomBelow(99);
        if (a <= 40) {
            // This roll has a smaller range than the usual 99, so a threshold of 66 passes less
            // often than it would with above.
            const int16_t f = randomBelow(90);
            if (f > 66) {
                gLocationUrban = 3;
                farmland(c, "Israel (Farmland)");
            }
        } else {
            gLocationUrban = 4;
            if (above(40)) {
                gLocationUrban = 5;
                if (above(40)) {
                    gLocationUrban = urbanDraw(6, 3);
                    if (westBank) {
                        setPlaceName("Nablus");
                        // The rolls are independent and the last one that passes gives the name.
                        // Rolls of 50, 20 and 10 give Ramallah; Nablus stays only if all three
                        // fail.
                        if (above(33)) setPlaceName("Ramallah");
                        if (above(33)) setPlaceName("Hebron");
                        if (above(33)) setPlaceName("Jenin");
                    } else {
                        setPlaceName("Gaza");
                        if (above(33)) setPlaceName("Rafah");
                        if (above(33)) setPlaceName("Khan Yunis");
                    }
                }
            }
        }
    }
    if (P == 90) {
        c.L = 131;
        gDryFields = 1;
        savannahTerrain = 1;
        aridTerrain = 0;
        gClimateOverride = 96;
        gLocationUrban = urbanDraw(6, 2);
        setPlaceName("Kampala");
    }
    // Fallback for partners without a branch above. A row set by an earlier rule is kept: Denmark
    // against 4 arrives with a row and a name, and both stay.
    if (c.L == -1) {
        c.L = pickRandomMapType(0);
        setPlaceName("Middle East");
    }
}

} // namespace

// The row comes from the shared roll r0, not from a new draw, so it is tied to other uses of r0 in
// the same call. The urban level is expected to be reset by the caller, since the village roll
// depends on it.
void borderRegion(Ctx& c, const char* land, const char* alt, const char* border, bool keepName) {
    const int16_t first = randomBelow(99);
    if (first < 95) {
        const int16_t r0 = c.r0;
        bool landName = false, altOnly = false;
        // This band is tested first, so the next test takes r0 up to 10 and from 20 to 29: 15
        // gives row 47, while 5 and 25 give 127.
        if (r0 >= 11 && r0 <= 19) {
            c.L = 47;
        } else if (r0 < 30) {
            c.L = 127;
            landName = true;
        } else if (r0 <= 39) {
            c.L = 35;
            landName = true;
        } else if (r0 <= 49) {
            c.L = 8;
            // Level 3 keeps the village roll below from firing, so the border name is not
            // overwritten.
            gLocationUrban = 3;
            setPlaceName(border);
        } else if (r0 <= 59) {
            c.L = 36;
            landName = true;
        } else if (r0 <= 69) {
            c.L = 223;
            landName = true;
        } else if (r0 <= 74) {
            c.L = 167;
            altOnly = true;
        } else if (r0 <= 79) {
            c.L = 220;
        } else {
            c.L = 19;
        }
        if (landName) {
            setPlaceName(land);
            if (below100(40)) setPlaceName(alt);
        } else if (c.L != 8) {
            if (!keepName) clearPlaceName();
            if (altOnly && below100(40)) setPlaceName(alt);
        }
        if (below(30) && gLocationUrban == 0) {
            gLocationUrban = 3;
            if (below100(70)) {
                gLocationUrban = 4;
                nameWith(land, "(Villages)");
                // The second country is rolled anew at each stage, so villages named after one
                // country can be followed by a town named after the other.
                if (below100(40)) nameWith(alt, "(Villages)");
                if (below(50)) {
                    gLocationUrban = 5;
                    nameWith(land, "(Town)");
                    if (below100(40)) nameWith(alt, "(Town)");
                }
            }
        }
    } else {
        gLocationUrban = urbanDraw(6, 4);
        clearPlaceName();
        c.L = 19;
        nameWith(land, "(City)");
        if (below100(40)) nameWith(alt, "(City)");
    }
}

// The order of the rules sets their priority. Rules that test c.L give way to an earlier result,
// while those without the test, such as Canada, Iberia, Denmark and Israel, can replace it.
void rules1to17(Ctx& c) {
    // 1. West Germany.
    if (involved(c, 44)) {
        c.P = partnerOf(c, 44);
        gLocationUrban = 0;
        // With any other partner c.L stays -1, and the battle is left for the later rules.
        if (inWestOrEast(c.P)) c.L = generateGermanLocation(c.year, c.month, c.a, c.b);
    }
    // 2. Belgium: as side 0 whatever came before, as side 1 only on a free choice.
    if (c.a == 27 || (c.b == 27 && c.L < 0)) {
        c.P = partnerOf(c, 27);
        gLocationUrban = 0;
        if (inList(c.P, {7, 12, 13, 30, 36, 44, 11}) ||
            (inList(c.P, {2, 38, 37, 39, 87}) && within(1, 45, 12, 91))) {
            setPlaceName("North Germany");
            c.L = 9;
            const int16_t roll = randomOneTo(99);
            // Row 0 is a real location, so an empty result must be tested with c.L < 0 and not by
            // comparing with zero.
            if (roll > 66) c.L = 0;
        } else if (inList(c.P, {27, 28, 6})) {
            setPlaceName("Belgium");
            c.L = 14;
        }
    }
    // 3-5. U.S.Army, GB, France.
    struct Front {
        int key;
        int16_t (*gen)(int16_t, int16_t, int16_t, int16_t);
    };
    // The order decides who wins when two of these nations meet: 12 against 7 goes to the southern
    // generator, and the other entries are then skipped.
    for (const Front& f : {Front{12, generateSouthGermanLocation}, Front{7, generateNorthGermanLocation},
                           Front{6, generateFrenchLocation}}) {
        if (c.L >= 0 || !involved(c, f.key)) continue;
        c.P = partnerOf(c, f.key);
        gLocationUrban = 0;
        if (inWestOrEast(c.P)) c.L = f.gen(c.year, c.month, c.a, c.b);
    }
    // 6. Canada.
    if (involved(c, 30)) {
        c.P = partnerOf(c, 30);
        gLocationUrban = 0;
        if (inWestOrEast(c.P)) {
            c.L = generateSouthGermanLocation(c.year, c.month, c.a, c.b);
            // The northern generator runs after the southern one has finished. Its frameStart
            // resets the level and road verges, but a railway chance already set stays unless a
            // new roll replaces it.
            if (below(33)) c.L = generateNorthGermanLocation(c.year, c.month, c.a, c.b);
            // The list is tested first, so no roll is used for other partners. Only the row and
            // name change; level and railway stay from the generator above.
            if (inList(c.P, {30, 7, 13, 44, 12}) && above(70)) {
                c.L = 84;
                setPlaceName("Suffield Ranges, Alberta");
            }
        }
    }
    // 7. Netherlands.
    if (c.L < 0 && involved(c, 28)) {
        c.P = partnerOf(c, 28);
        gLocationUrban = 0;
        if (inWestOrEast(c.P)) {
            c.L = 64;
            railAt(90, 20);
            // The listed partners stay on row 64 in about a third of battles and otherwise go to
            // the German generator. Partners outside the list get the next branch, and outside its
            // period they keep row 64 at level 0.
            if (inList(c.P, {7, 12, 13, 30, 27})) {
                if (below(34)) {
                    gLocationUrban = 3;
                    if (above(66)) gLocationUrban = urbanDraw(4, 4);
                } else {
                    c.L = generateGermanLocation(c.year, c.month, c.a, c.b);
                }
            } else if (within(1, 45, 12, 91)) {
                if (below(34)) {
                    if (below(67)) {
                        gLocationUrban = 3;
                        if (above(50)) gLocationUrban = urbanDraw(4, 4);
                    } else {
                        // This branch moves the battle to northern Germany without calling a
                        // generator, so the row, name and level are all set here.
                        c.L = above(50) ? 38 : 53;
                        setPlaceName("Northern Germany");
                        if (above(66)) gLocationUrban = urbanDraw(4, 4);
                    }
                } else {
                    c.L = generateNorthGermanLocation(c.year, c.month, c.a, c.b);
                }
            }
        }
    }
    // 8-12. The Middle East.
    if (middleEastStart(c, 3)) {
        c.L = pickRandomMapType(0);
        setPlaceName("Middle East");
    }
    if (middleEastStart(c, 9)) {
        // The roll chooses which kind of map type is asked for; only one of the two calls is made.
        c.L = below(40) ? pickRandomMapType(1) : pickRandomMapType(0);
        setPlaceName("Middle East");
        if (above(70)) {
            savannahTerrain = 1;
            c.L = 38;
            setPlaceName("Jordan (Farmland)");
        }
    }
    if (middleEastStart(c, 1)) {
        c.L = pickRandomMapType(1);
        setPlaceName("Middle East");
    }
    if (middleEastStart(c, 8)) {
        c.L = pickRandomMapType(0);
        setPlaceName("Middle East");
        // Rolls of 60, 45 and 50 end at the town: the last step needs more than 50. The row stays
        // as picked above, whatever the number of steps.
        ladder({{40, 4, 0, "Middle East (Villages)"},
                {40, 5, 0, "Middle East (Town)"},
                {50, 6, 2, "Middle East (City)"}});
    }
    if (middleEastStart(c, 68)) {
        c.L = pickRandomMapType(0);
        setPlaceName("Lebanon");
        const int steps = ladder(
            {{40, 4, 0, "Lebanon (Villages)"}, {40, 5, 0, "Lebanon (Town)"}, {50, 6, 2, "Beirut City"}});
        // Three steps mean that the city was reached, and only then are the row and climate
        // changed. Adding a ladder step would require a new count here.
        if (steps == 3) {
            c.L = 38;
            aridTerrain = 1;
            gClimateOverride = 96;
        }
    }
    // 13. Russia.
    ruleRussia(c);
    // 14-15. Portugal, Spain.
    ruleIberia(c, 73, "Portugal", "Portugal - Town", "Portugal - Urban", true);
    ruleIberia(c, 33, "Spain", "Spain - Town", "Spain - Urban", false);
    // 16. Denmark.
    if (involved(c, 35)) {
        gLocationUrban = 0;
        c.L = 14;
        setPlaceName("Denmark");
        if (above(66)) c.L = 49;
        // This is the plain winter rule, not nordicWinter, so gLocationWinter is not raised here.
        winterMonths(c);
        railAt(90, 20);
        const int steps = ladder(
            {{80, 4, 0, "Denmark - Villages"}, {60, 5, 0, "Denmark - Town"}, {80, 7, 3, "Aarhus, Denmark"}});
        // Villages and towns keep row 14 or 49; only the full ladder moves the battle to row 19.
        if (steps == 3) c.L = 19;
    }
    // 17. Israel.
    ruleIsrael(c);
}

} // namespace locrules

int16_t generateLocationForNations(int16_t year, int16_t month, int16_t side0, int16_t side1) {
    using namespace locrules;
    Ctx c{};
    c.year = year;
    c.month = month;
    c.a = side0;
    c.b = side1;
    // The zero from the initialiser would count as a real row, so -1 must be set before the first
    // rule runs.
    c.L = -1;
    c.P = -1;
    // These globals carry results out of the rules, so values from an earlier call must be cleared
    // first. The place name and gRoadVerges are not reset here.
    gRailwayChance = 0;
    gLocationUrban = 0;
    gDryFields = 0;
    gGrainFields = 0;
    aridTerrain = 0;
    gLocationWinter = 0;
    gClimateOverride = 0;
    // Both rolls are drawn once and kept in Ctx, so rules that read the same one are not
    // independent of each other.
    c.r0 = randomOneTo(100);
    c.r1 = randomOneTo(100);
    // The same Ctx passes through the four groups in turn, so each can see the location and
    // partner left by the one before. The result is still -1 if no rule set a row.
    rules1to17(c);
    rule18Afghanistan(c);
    rules19to28(c);
    rules29to49(c);
    return c.L;
}
