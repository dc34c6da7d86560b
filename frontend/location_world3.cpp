// The worldwide rules for southern and central Africa, Korea, the Alps, China and Taiwan, Australia,
// the Sahara and East Africa, Pakistan, Indonesia and Malaysia, Finland, Cyprus, the U.S. Marines
// against Russia, Italy, Turkey and Japan.
#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "mapgen/painters.h"
#include "state/random.h"
#include "terrain/terrain.h"

namespace locrules {
namespace {

// The Namib alternative of Angolan battles and of Cuba's southern African war.
void namib(Ctx& c, int16_t hillsBelow) {
    setPlaceName("Namib Desert");
    setRailwayChance(0);
    aridTerrain = 0;
    savannahTerrain = 0;
    gLocationUrban = 0;
    if (below(61)) {
        c.L = 34;
    } else if (below(hillsBelow)) {
        setPlaceName("Namibia (Hills)");
        c.L = 72;
    } else {
        c.L = 174;
    }
}

// The African settlement ladder; its village step may bring a railway and its city the town row.
void africanLadder(Ctx& c, const char* villages, const char* town, const char* urban) {
    // ladder reports how many steps were taken, so 3 means the urban step was reached. Row 77 then
    // replaces the row the caller drew, while villages and towns keep it.
    const int steps = ladder({{60, 4, 0, villages, 60, 10}, {70, 5, 0, town}, {70, 7, 2, urban}});
    if (steps == 3) c.L = 77;
}

// The name and level are cleared first because an earlier rule or block may have set them, and the
// row is drawn before the settlements because africanLadder may replace it for a city.
void southernAfricaPart(Ctx& c, std::initializer_list<RowStep> rows) {
    clearPlaceName();
    gLocationUrban = 0;
    setPlaceName("Southern Africa");
    setSummerGroundByMonth();
    gClimateOverride = 96;
    rowSequence(c, 77, rows);
    africanLadder(c, "Southern Africa - Villages", "Southern Africa - Town", "Southern Africa - Urban");
}

void eastAfricaPart(Ctx& c, const char* name, const char* v, const char* t, const char* u) {
    clearPlaceName();
    gLocationUrban = 0;
    setPlaceName(name);
    setSummerGroundByMonth();
    gClimateOverride = 96;
    rowSequence(c, 77, {{50, 78}, {70, 93}, {90, 238}, {55, 116}, {80, 200}});
    africanLadder(c, v, t, u);
}

void ruleAfrica(Ctx& c) {
    if (!involvedAny(c, {52, 56, 61, 75, 81, 89, 86, 90})) return;
    gDryFields = 1;
    gRoadVerges = 255;
    setRailwayChance(0);
    // The first key found in this order decides c.P. In a battle of 52 against 56 the loop stops
    // at 52 and stores 56, so c.P is the partner of 52 and not of 56.
    for (int key : {52, 56, 61, 75, 81, 89, 90, 86})
        if (involved(c, key)) {
            c.P = partnerOf(c, key);
            break;
        }
    // Cuba's war in southern Africa is placed by the Americas rule.
    if (involved(c, 86)) {
        if (c.P == 49) return;
        southernAfricaPart(c, {{50, 78}, {70, 93}, {90, 238}});
    }
    // The blocks are not exclusive. With 52 against 56 this one runs in full, then the Angola
    // block clears its name and level and draws a new row, so the order of the blocks decides the
    // final place.
    if (involved(c, 52)) {
        if (c.P == 49) return;
        southernAfricaPart(c, {{50, 78}, {70, 93}, {90, 238}});
    }
    if (involved(c, 75)) {
        if (c.P == 49) return;
        southernAfricaPart(c, {{50, 78}, {70, 93}, {80, 200}, {90, 238}});
    }
    if (involvedAny(c, {61, 89, 90})) {
        clearPlaceName();
        gLocationUrban = 0;
        setPlaceName("Central Africa");
        if (below(40)) setSummerGroundByMonth();
        rowSequence(c, 77, {{50, 78}, {70, 93}, {90, 238}, {80, 200}, {50, 116}});
        if (below(91)) {
            africanLadder(c, "Central Africa - Villages", "Central Africa - Town", "Central Africa - Urban");
        } else {
            setPlaceName("Central Africa - Highlands");
            c.L = 219;
        }
    }
    if (involved(c, 56)) {
        eastAfricaPart(c, "Angola", "Angola - Villages", "Angola - Town", "Angola - Urban");
        // The desert gets a second chance against 52. The partner is asked for again because c.P
        // belongs to 52 in that battle. If chosen, namib replaces the name, row and level that
        // eastAfricaPart has just set.
        bool desert = above(90);
        if (!desert && partnerOf(c, 56) == 52) desert = above(70);
        if (desert) namib(c, 51);
    }
    if (involved(c, 81))
        eastAfricaPart(c, "Mozambique", "Mozambique - Villages", "Mozambique - Town", "Mozambique - Urban");
}

// Handles battles of 19 or 20 at any date, but those of 14 alone only from January 1950 to
// December 1953. Within those dates ruleChina steps back for a list of partners, so the row and
// name chosen here survive it.
void ruleKorea(Ctx& c) {
    const bool china = involved(c, 14);
    if (!involvedAny(c, {19, 20}) && !(china && within(1, 50, 12, 53))) return;
    gDryFields = 0;
    gClimateOverride = 99;
    c.P = involved(c, 19) ? partnerOf(c, 19) : involved(c, 20) ? partnerOf(c, 20) : partnerOf(c, 14);
    clearPlaceName();
    gLocationUrban = 0;
    railAt(60, 10);
    const bool north = within(10, 50, 12, 50);
    setPlaceName(north && china ? "Korea, North of the Yalu" : "Korea");
    rowSequence(c, 209, {{50, 208}, {70, 207}, {90, 205}, {70, 239}, {80, 200}});
    if (c.month == 11 || c.month == 12 || c.month == 1 || c.month == 2) {
        gDryFields = 1;
        gClimateOverride = 2;
    }
    if (above(60)) {
        gLocationUrban = 4;
        setPlaceName(north ? "North Korea - Villages" : "Korea - Villages");
        // October and November 1950 stop at villages. Since the northern names run from October to
        // December, the North Korea town and urban names can appear only in December 1950.
        if (above(70) && !within(10, 50, 11, 50)) {
            gLocationUrban = 5;
            setPlaceName(north ? "North Korea - Town" : "Korea - Town");
            if (above(70)) {
                c.L = 209;
                gLocationUrban = urbanDraw(7, 2);
                setPlaceName(north ? "North Korea - Urban" : "Korea - Urban");
                if (within(9, 50, 9, 50) && above(33)) setPlaceName("Pyongyang City, N. Korea");
            }
        }
    }
    // This test stands outside the settlement steps, so in September 1950 or March 1951 it can
    // replace open country, villages or a city name from above, Pyongyang included, together with
    // the row and level.
    if ((within(9, 50, 9, 50) || within(3, 51, 3, 51)) && above(25)) {
        c.L = 209;
        gLocationUrban = urbanDraw(7, 3);
        setPlaceName("Seoul City, Korea");
    }
}

void ruleAustria(Ctx& c) {
    if (!involved(c, 46)) return;
    gDryFields = 1;
    clearPlaceName();
    winterMonths(c);
    c.P = partnerOf(c, 46);
    railAt(60, 10);
    // One draw selects the kind of country by bands: under 40, 40 to 59, 60 to 69, 70 to 89, and
    // the rest. A draw of 59 gives row 66, a draw of 60 gives row 63.
    const int16_t a = randomBelow(99);
    if (a < 40) {
        ladder(
            {{50, 4, 0, "Austria - Villages"}, {50, 5, 0, "Austria - Town"}, {50, 7, 2, "Austria - Urban"}});
        c.L = 231;
    } else if (a <= 59) {
        setPlaceName("Austria");
        gRoadVerges = 255;
        if (below(70)) gLocationUrban = 3;
        c.L = 66;
    } else if (a <= 69) {
        setPlaceName("Austria");
        c.L = 63;
    } else if (a <= 89) {
        setPlaceName("Austria");
        if (above(39)) {
            setPlaceName("Austria - Tyrol");
            c.L = 239;
        } else {
            gLocationUrban = 3;
            c.L = 235;
        }
    } else {
        setPlaceName("Austria - Danube Basin");
        c.L = 38;
    }
}

void ruleSwitzerland(Ctx& c) {
    if (!involved(c, 53)) return;
    gDryFields = 1;
    clearPlaceName();
    setRailwayChance(0);
    winterMonths(c);
    c.P = partnerOf(c, 53);
    gRoadVerges = 255;
    const int16_t a = randomBelow(99);
    // The bands are those of ruleAustria, with rows 66 and 231 exchanged between the first two.
    // The plain name comes before them, so a band that sets no name keeps it.
    setPlaceName("Switzerland");
    if (a < 40) {
        ladder({{50, 4, 0, "Switzerland - Villages"},
                {60, 5, 0, "Switzerland - Town"},
                {80, 7, 2, "Switzerland - Urban"}});
        c.L = 66;
    } else if (a <= 59) {
        if (below(70)) gLocationUrban = 3;
        c.L = 231;
    } else if (a <= 69) {
        setPlaceName("Switzerland - Farmland");
        if (above(70)) {
            gLocationUrban = 5;
            setPlaceName("Switzerland (Town)");
        }
        c.L = 63;
    } else if (a <= 89) {
        setPlaceName("Switzerland - Alpine");
        c.L = 239;
    } else {
        c.L = 201;
    }
}

// South China and Taiwan: the lowland rows with an urban level on some, then the settlements.
struct UrbanRowStep {
    int16_t threshold;
    int16_t row;
    int16_t urban; // -1 keeps the level
};

// Tests all steps in order without stopping, so the last one that passes supplies the row. The
// level can come from an earlier step: if {90, 101, 2} and then {80, 94, -1} pass, the result is
// row 94 with level 2.
void urbanRows(Ctx& c, int16_t first, std::initializer_list<UrbanRowStep> steps) {
    c.L = first;
    for (const UrbanRowStep& s : steps)
        if (above(s.threshold)) {
            c.L = s.row;
            if (s.urban >= 0) gLocationUrban = s.urban;
        }
}

// Adds a settlement to the row chosen by urbanRows, each stage being reached only through the one
// before. Row 163 stops at villages and row 200 at a town. If the first test fails, the name and
// level stay as they were.
void southernSettlements(Ctx& c, const char* v, const char* t, int16_t townT, const char* u, int16_t urbanT) {
    if (!above(50)) return;
    gLocationUrban = 4;
    setPlaceName(v);
    if (above(townT) && c.L != 163) {
        gLocationUrban = 5;
        setPlaceName(t);
        if (above(urbanT) && c.L != 200) {
            gLocationUrban = urbanDraw(7, 2);
            setPlaceName(u);
        }
    }
}

void ruleChina(Ctx& c) {
    if (!involved(c, 14)) return;
    c.P = partnerOf(c, 14);
    railAt(60, 10);
    // Leaving here or at the next test keeps the name, row and level of the rules that ran before;
    // the partner and railway calls have already been made.
    if (inList(c.P, {20, 24, 23, 72, 58, 43})) return;
    if (within(1, 50, 12, 53) && inList(c.P, {32, 7, 20, 13, 12, 6, 30, 27, 15})) return;
    gLocationUrban = 0;
    gRoadVerges = -1;
    gClimateOverride = 0;
    clearPlaceName();
    // Drawn before the branch, so the number is used up even for South China, which ignores it.
    // Moving the draw would shift the random numbers that follow.
    const int16_t a = randomBelow(99);
    if (below(71)) {
        gDryFields = 1;
        if (a < 40) {
            c.L = 13;
        } else if (a <= 79) {
            c.L = 106;
        } else if (a <= 94) {
            setPlaceName("China - Farmland");
            if (above(70)) {
                gLocationUrban = 5;
                setPlaceName("China (Town)");
            }
            c.L = 63;
        } else {
            winterMonths(c);
            setPlaceName("China - Mountains");
            c.L = 239;
        }
        if (c.L == 13 || c.L == 106)
            ladder({{50, 4, 0, "China - Villages"}, {60, 5, 0, "China - Town"}, {70, 7, 3, "China - Urban"}});
    } else {
        gDryFields = 0;
        setPlaceName("South China");
        urbanRows(c, 116, {{90, 101, 2}, {80, 94, -1}, {80, 200, -1}, {80, 86, 2}, {80, 163, -1}});
        southernSettlements(c, "South China - Villages", "South China - Town", 60, "South China - Urban", 70);
    }
}

void ruleTaiwan(Ctx& c) {
    if (!involved(c, 21)) return;
    c.P = partnerOf(c, 21);
    railAt(60, 10);
    if (inList(c.P, {20, 24, 23, 72, 58})) return;
    gLocationUrban = 0;
    gRoadVerges = -1;
    gClimateOverride = 0;
    clearPlaceName();
    gDryFields = 0;
    setPlaceName("Taiwan");
    urbanRows(c, 116, {{90, 101, 3}, {80, 94, -1}, {80, 86, 3}, {80, 163, 1}, {80, 200, -1}});
    southernSettlements(c, "Taiwan - Villages", "Taiwan - Town", 60, "Taiwan - Urban", 60);
}

void ruleAustralia(Ctx& c) {
    if (!involved(c, 15)) return;
    c.P = partnerOf(c, 15);
    if (inList(c.P, {23, 24, 72, 14, 19, 88, 25, 43, 26, 22, 54, 4, 17, 62, 40, 8, 86, 75, 52, 69, 90, 70}))
        return;
    // Row 0 does not last: ruleIndonesia runs later and sets a row on each of its paths.
    if (c.P == 71) {
        c.L = 0;
        setRailwayChance(0);
        return;
    }
    gDryFields = 0;
    gLocationUrban = 0;
    gClimateOverride = 0;
    clearPlaceName();
    setRailwayChance(0);
    gRoadVerges = 255;
    if (inList(c.P, {60, 41, 57, 51, 55})) {
        gDryFields = 1;
        gLocationUrban = 2;
        c.L = 18;
        railAt(60, 10);
    } else {
        railAt(60, 15);
        gDryFields = 1;
        aridTerrain = 1;
        c.L = 88;
        gLocationUrban = 2;
        if (above(60)) c.L = 18;
        setPlaceName("Northern Australia");
        ladder({{70, 5, 0, "Northern Australia (Town)"}, {70, 7, 0, "Darwin, Australia"}});
        setSummerGroundByMonth();
        // The outback is tested after the ladder and overrides it, so a town or Darwin name, its
        // level and the arid setting above can all be replaced.
        if (above(70)) {
            c.L = above(60) ? 34 : 153;
            aridTerrain = 0;
            savannahTerrain = 0;
            gLocationUrban = 1;
            gClimateOverride = 0;
            gDryFields = 1;
            setPlaceName("Australian Outback");
        }
    }
    // Applies to both branches and raises the level without touching the name. Row 88 is excluded;
    // an outback row goes from level 1 to 3, and row 18 goes to 5.
    if (c.L != 88 && above(90)) gLocationUrban = (c.L == 153 || c.L == 34) ? 3 : 5;
}

// The common start of the Saharan rules: Libya, Chad, Algeria and Sudan.
void saharaStart(Ctx& c, int key, const char* name) {
    c.P = partnerOf(c, key);
    gLocationUrban = 0;
    gRoadVerges = -1;
    gClimateOverride = 0;
    clearPlaceName();
    railAt(60, 10);
    c.L = 3;
    gDryFields = 1;
    setPlaceName(name);
}

void saharaSettlements(Ctx& c, const char* v, const char* t, const char* u) {
    if (c.P == 6) {
        const int16_t roll = randomBelow(99); // drawn, but France's battles stay in the open
        (void)roll;
        return;
    }
    ladder({{50, 4, 0, v}, {60, 5, 0, t}, {60, 6, 2, u}});
}

void ruleSahara(Ctx& c) {
    if (involved(c, 40)) {
        saharaStart(c, 40, "Libya");
        if (c.P == 6 && above(20)) {
            setPlaceName("Chad");
            if (above(50)) c.L = 72;
        }
        if (c.P == 1 && above(60)) {
            setPlaceName("Egyptian Border");
            c.L = 157;
        }
        // The current row is passed as the start, so 72 from Chad or 157 from the Egyptian border
        // survives when none of the steps passes. Passing 3 would lose it.
        urbanRows(c, c.L, {{90, 33, -1}, {80, 34, -1}, {80, 72, -1}, {80, 143, 1}});
        const bool france = c.P == 6;
        const int16_t first = randomBelow(99);
        if (first > 50 && !france) {
            gLocationUrban = 4;
            if (c.L == 72) c.L = 143;
            setPlaceName("Libya - Villages");
            // Two steps mean the city was reached, under the name Benghazi, and a further draw
            // above 4 renames it Sirte.
            if (ladder({{60, 5, 0, "Libya - Town"}, {60, 7, 2, "Libya - Benghazi City"}}) == 2) {
                const int16_t r = randomBelow(9);
                if (r > 4) setPlaceName("Libya - Sirte City");
            }
        }
    }
    struct Sahel {
        int key;
        const char* name;
        int border; // the neighbour across the border
        const char* borderName;
        const char* v;
        const char* t;
        const char* u;
    };
    // Runs after the Libyan block, so 62 against 40 ends as Chad: saharaStart clears the Libyan
    // name and level and stores partner 40, which makes the Libyan Border name possible.
    for (const Sahel& s :
         {Sahel{62, "Chad", 40, "Libyan Border", "Chad - Villages", "Chad - Town", "Chad - Urban"},
          Sahel{50, "Algeria", 6, "Aller Plateau, Algeria", "Algeria - Villages", "Algeria - Town",
                "Algeria - Urban"}}) {
        if (!involved(c, s.key)) continue;
        saharaStart(c, s.key, s.name);
        if (c.P == s.border && above(20)) setPlaceName(s.borderName);
        c.L = 3;
        urbanRows(c, 3, {{90, 142, -1}, {80, 143, -1}, {80, 145, -1}, {80, 162, 1}});
        saharaSettlements(c, s.v, s.t, s.u);
    }
    if (involved(c, 67)) {
        saharaStart(c, 67, "Sudan");
        if (c.P == 40 && above(20)) setPlaceName("Libyan Border");
        rowSequence(c, 3, {{90, 142}, {80, 143}, {80, 145}});
        // One step, even villages, is enough to move the battle to row 162, unlike the rules that
        // change the row only for a city.
        if (ladder(
                {{80, 1, 0, "Sudan - Villages"}, {60, 5, 0, "Sudan - Town"}, {60, 6, 2, "Sudan - Urban"}}) >
            0)
            c.L = 162;
    }
}

void ruleKenya(Ctx& c) {
    if (!involved(c, 69)) return;
    c.P = partnerOf(c, 69);
    gLocationUrban = 0;
    gRoadVerges = -1;
    clearPlaceName();
    savannahTerrain = 1;
    gClimateOverride = 96;
    gDryFields = 1;
    setPlaceName("Kenya");
    c.L = 39;
    if (c.P == 90 && above(20)) {
        setPlaceName("Ugandan Border");
        if (above(50)) c.L = 46;
    }
    railAt(60, 10);
    urbanRows(c, c.L, {{90, 19, -1}, {80, 176, -1}, {80, 183, -1}});
    if (above(80)) {
        c.L = 240;
        gLocationUrban = 1;
        setPlaceName("Kenya - Villages");
    }
}

void rulePakistan(Ctx& c) {
    if (!involved(c, 25)) return;
    c.P = partnerOf(c, 25);
    railAt(60, 10);
    // Partner 18 may leave with the fields and summer ground set but no name or row from this
    // rule. If the test fails, the battle goes through the full rule.
    if (c.P == 18 && above(60)) {
        gDryFields = 1;
        setSummerGroundByMonth();
        return;
    }
    if (inList(c.P, {88, 22, 26, 41, 43})) return;
    gDryFields = 1;
    clearPlaceName();
    setSummerGroundByMonth();
    c.L = 177;
    setPlaceName("Pakistan");
    if (above(80)) c.L = 238;
    // The northern branch replaces the row even when 238 was drawn. In the other branch row 238
    // stays without settlements, and a city moves to row 15.
    if (below(91)) {
        if (above(50) && c.L != 238) {
            gLocationUrban = 4;
            setPlaceName("Pakistan - Villages");
            if (above(70)) {
                gLocationUrban = 5;
                setPlaceName("Pakistan - Town");
                if (above(90)) {
                    c.L = 15;
                    gLocationUrban = urbanDraw(7, 2);
                    setPlaceName("Pakistan - Urban");
                }
            }
        }
    } else {
        setPlaceName("Northern Pakistan");
        c.L = 72;
        aridTerrain = 1;
        savannahTerrain = 0;
    }
}

void borneo(Ctx& c) {
    gLocationUrban = 1;
    setPlaceName("Borneo");
    c.L = 73;
}

void ruleIndonesia(Ctx& c) {
    if (!involved(c, 71)) return;
    gDryFields = 0;
    clearPlaceName();
    c.P = partnerOf(c, 71);
    // From 1946 to 1966 these four partners are sent to Malaya or Borneo and never reach the
    // Indonesian ladder. Partner 15 can therefore come to the Timor test only outside those years.
    if (inList(c.P, {7, 15, 18, 74}) && within(1, 46, 12, 66)) {
        gDryFields = 1;
        setRailwayChance(0);
        if (below(34)) {
            setPlaceName("Malaya");
            c.L = 74;
            gLocationUrban = 2;
            if (above(60)) gLocationUrban = 4;
        } else {
            borneo(c);
        }
        return;
    }
    if (c.P == 15 && above(80)) {
        gDryFields = 1;
        setPlaceName("Timor");
        c.L = 219;
        gLocationUrban = 1;
        return;
    }
    if (below(91)) {
        gLocationUrban = 2;
        setPlaceName("Indonesia");
        railAt(60, 10);
        rowSequence(c, 116, {{80, 101}, {80, 83}, {80, 81}, {80, 238}, {80, 200}});
        const int steps = ladder({{50, 4, 0, "Indonesia - Villages"},
                                  {70, 5, 0, "Indonesia - Town"},
                                  {90, 7, 2, "Indonesia - Urban"}});
        if (steps == 3) c.L = 81;
    } else {
        setPlaceName("Indonesia (Highlands)");
        c.L = 219;
        gLocationUrban = 1;
    }
}

void ruleMalaysia(Ctx& c) {
    if (!involved(c, 74)) return;
    clearPlaceName();
    gLocationUrban = 2;
    gDryFields = 1;
    setPlaceName("Malaysia");
    railAt(60, 10);
    rowSequence(c, 80, {{50, 78}, {70, 93}, {90, 238}, {55, 116}, {80, 200}});
    // This rule does not set c.P but reads what earlier rules left. With 71 against 74,
    // ruleIndonesia has just stored 74, so it must run first. In 1946 to 1966 such a battle has
    // two chances of Borneo: if above(33) fails, the next test still offers above(50).
    if (inList(c.P, {7, 15, 18, 74}) && within(1, 46, 12, 66) && above(33)) {
        borneo(c);
    } else if (c.P == 74 && above(50)) {
        borneo(c);
    } else {
        const int steps = ladder({{60, 4, 0, "Malaysia - Villages"},
                                  {70, 5, 0, "Malaysia - Town"},
                                  {70, 7, 2, "Malaysia - Urban"}});
        if (steps == 3) c.L = 81;
    }
}

void ruleFinland(Ctx& c) {
    if (!involved(c, 65)) return;
    c.P = partnerOf(c, 65);
    railAt(60, 10);
    nordicWinter(c);
    if (c.P == 66) return;
    if (c.P == 29 && above(75)) {
        c.L = 7;
        return;
    }
    gDryFields = 1;
    clearPlaceName();
    rowSequence(c, 15, {{80, 23}, {80, 24}, {80, 25}, {80, 22}, {80, 123}, {80, 124}, {80, 125}, {80, 19}});
    if (c.L == 19) setPlaceName("Finland");
    if (above(50) && c.L != 19) {
        gLocationUrban = 4;
        setPlaceName("Finland - Villages");
        if (above(70)) {
            gLocationUrban = 5;
            setPlaceName("Finland - Town");
            if (above(90)) {
                // The top step does not always give a city: when this test fails, row 141 is taken
                // and the town's name and level 5 remain.
                if (below(56)) {
                    c.L = 15;
                    gLocationUrban = urbanDraw(7, 2);
                    setPlaceName("Finland - Urban");
                } else {
                    c.L = 141;
                }
            }
        }
    }
}

// Sets a row on every path, which rules29to49 relies on when it tests c.L after the Turkish
// branch. The dry summer ground is left to the callers.
void cyprus(Ctx& c) {
    setPlaceName("Cyprus");
    gLocationUrban = 3;
    gDryFields = 1;
    if (below(67)) {
        c.L = 104;
        const int16_t r = randomBelow(99);
        if (r >= 76) c.L = 225;
    } else {
        gLocationUrban = 4;
        if (below(67)) {
            c.L = 104;
        } else {
            setPlaceName("Cyprus - Town");
            gLocationUrban = 5;
            c.L = below(51) ? 104 : 217;
        }
    }
}

// The railway is set for all battles of 13, but the place only against 11. Later tests override
// earlier ones: the Baltic replaces Kamchatka, and October to December 1962 replaces both with
// Cuba and skips the winter setting.
void ruleMarines(Ctx& c) {
    if (!involved(c, 13)) return;
    railAt(60, 15);
    if (partnerOf(c, 13) != 11) return;
    gLocationUrban = 0;
    if (below(51)) {
        c.L = 7;
    } else {
        setPlaceName("Kamchatka");
        c.L = 8;
    }
    if (above(85)) {
        setPlaceName("The Baltic");
        c.L = 53;
    }
    if (within(10, 62, 12, 62)) {
        gDryFields = 1;
        setPlaceName("Cuba");
        c.L = 65;
    } else {
        winterMonths(c);
    }
}

// Italy, Greece and Turkey: the plain or northern row, then villages, a town or a city.
struct PeninsulaNames {
    const char* plain;
    const char* north;
    const char* villages;
    const char* town;
    const char* urban;
    int16_t row;
    int16_t rowHigh; // when the first draw is 81 or more
};

// Goes through open country, villages, town and city and ends at the first stage whose test
// passes, so a row is set on every path. Any settlement discards the row and the northern name
// picked first.
void peninsula(Ctx& c, const PeninsulaNames& n) {
    setDryGroundInHighSummer();
    const int16_t a = randomBelow(99);
    setPlaceName(n.plain);
    int16_t row;
    if (below(81)) {
        // With Italy's names a first draw of 40 gives row 221 and one of 85 gives 224; the
        // northern branch takes 239 whatever was drawn.
        row = a >= 81 ? n.rowHigh : n.row;
    } else {
        setPlaceName(n.north);
        row = 239;
    }
    if (below(81)) {
        c.L = row;
        return;
    }
    gLocationUrban = 4;
    const int16_t b = randomBelow(99);
    setPlaceName(n.villages);
    if (below(61)) {
        c.L = b >= 51 ? 224 : 221;
        return;
    }
    gLocationUrban = 5;
    const int16_t cc = randomBelow(99);
    setPlaceName(n.town);
    if (below(61)) {
        c.L = cc >= 41 ? 221 : 19;
        return;
    }
    gLocationUrban = urbanDraw(6, 3);
    setPlaceName(n.urban);
    c.L = 19;
}

constexpr PeninsulaNames kItaly{
    "Italy", "Northern Italy", "Italy - Villages", "Italy - Town", "Italy - Urban", 221, 224};
constexpr PeninsulaNames kGreece{
    "Greece", "Northern Greece", "Greece - Villages", "Greece - Town", "Greece - Urban", 107, 224};
constexpr PeninsulaNames kTurkey{
    "Turkey", "Turkey (Hills)", "Turkey - Villages", "Turkey - Town", "Turkey - Urban", 67, 38};

void ruleJapan(Ctx& c) {
    if (!involved(c, 5)) return;
    railAt(60, 10);
    if (partnerOf(c, 5) != 11) return;
    gDryFields = 1;
    gLocationUrban = 0;
    if (below(71)) {
        if (below(51)) {
            c.L = 10;
        } else {
            setPlaceName("Northern Japan");
            c.L = 14;
        }
        gLocationUrban = 3;
        if (above(60)) {
            gLocationUrban = 4;
            if (above(60)) {
                gLocationUrban = 5;
                setPlaceName("Japan - Town");
            }
        }
    } else {
        setPlaceName("Kuriles");
        winterMonths(c);
        c.L = 8;
    }
}

} // namespace

// Offers the battle to the rules in a fixed order. More than one may act on the same battle, and a
// later one can overwrite what an earlier one set, so changing the order changes the result. A
// negative c.L means that no row has been chosen yet.
void rules29to49(Ctx& c) {
    ruleAfrica(c);
    ruleKorea(c);
    ruleAustria(c);
    ruleSwitzerland(c);
    ruleChina(c);
    ruleTaiwan(c);
    ruleAustralia(c);
    ruleSahara(c);
    ruleKenya(c);
    rulePakistan(c);
    ruleIndonesia(c);
    ruleMalaysia(c);
    ruleFinland(c);
    // 45. Cyprus.
    if (involved(c, 47)) {
        setRailwayChance(0);
        cyprus(c);
        setDryGroundInHighSummer();
    }
    ruleMarines(c);
    // 47. Italy.
    if (involved(c, 34)) {
        railAt(60, 10);
        // Italy gives way to any rule before it that has picked a row, while the railway call
        // still happens.
        if (c.L < 0) peninsula(c, kItaly);
    }
    // 48. Turkey.
    if (involved(c, 32)) {
        railAt(60, 10);
        // Against 31 the battle may go to Greece or Cyprus even if a row was already chosen.
        // cyprus, unlike peninsula, does not set the dry summer ground itself, so that is done
        // before it.
        if (partnerOf(c, 32) == 31) {
            if (above(50)) {
                peninsula(c, kGreece);
            } else if (above(40)) {
                setDryGroundInHighSummer();
                cyprus(c);
            }
        }
        // Both placements above set a row on every path, so Turkey proper is used only when
        // neither was taken and no earlier rule chose a row.
        if (c.L < 0) peninsula(c, kTurkey);
    }
    ruleJapan(c);
}

} // namespace locrules
