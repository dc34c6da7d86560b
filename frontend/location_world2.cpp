// The worldwide rules for the Balkans, Norway, Iran, Iraq, Somalia, Chechnya, the Americas, Red,
// Sweden and Indochina. Each overwrites what earlier rules chose when its nation is involved.
#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "mapgen/painters.h"
#include "state/random.h"
#include "terrain/terrain.h"

namespace locrules {
namespace {

// Handles nation 10 unless its partner is 17: that pairing returns with c.P as the only change,
// and ruleIraq, which runs next, has a branch for it. Otherwise nested draws move from open
// country to a town with c.L 192, then to an urban level where c.L is 192 or 71.
void ruleIran(Ctx& c) {
    if (!involved(c, 10)) return;
    c.P = partnerOf(c, 10);
    if (c.P == 17) return;
    railAt(60, 10);
    gLocationUrban = 0;
    // This call runs whichever branch follows, though a single path uses D. Moving it into that
    // path would change the order of calls, and with it any random draws that come later.
    const int16_t D = pickRandomMapType(0);
    setPlaceName("Iran");
    if (below(71)) {
        if (below(81)) {
            c.L = D;
        } else {
            setPlaceName("Northern Iran");
            c.L = 59;
        }
    } else {
        gLocationUrban = 5;
        setPlaceName("Iran - Town");
        if (below(67)) {
            c.L = 192;
        } else {
            gLocationUrban = urbanDraw(7, 3);
            setPlaceName("Iran - Urban");
            c.L = below(51) ? 192 : 71;
        }
    }
}

// The Iraqi city: now and then the outskirts become the city itself.
void iraqUrbanStep(Ctx& c, const char* name) {
    // iraqTownStep has just set c.L to 192. A failed draw here keeps that value, while the urban
    // level and the name change either way.
    if (above(50)) c.L = 71;
    gLocationUrban = urbanDraw(7, 3);
    setPlaceName(name);
}

// When the first draw fails, c.L, the urban level and the name stay as the caller left them, so
// callers must set their defaults first.
void iraqTownStep(Ctx& c) {
    if (above(80)) {
        c.L = 192;
        gLocationUrban = 5;
        setPlaceName("Iraq - Town");
        if (above(75)) iraqUrbanStep(c, "Iraq - Urban");
    }
}

// Works in two passes: a choice by partner and date, then a last block that redraws for its own
// window. The "Middle East" default survives when neither applies, for instance with partner 7
// outside both windows.
void ruleIraq(Ctx& c) {
    if (!involved(c, 17)) return;
    gLocationUrban = 0;
    c.L = pickRandomMapType(0);
    setPlaceName("Middle East");
    c.P = partnerOf(c, 17);
    const int16_t P = c.P;
    if (inList(P, {17, 32, 11})) {
        railAt(60, 10);
        setPlaceName("Iraq");
        if (above(80)) {
            c.L = 59;
            setPlaceName("Northern Iraq");
        }
        // Comes after the northern draw, so a town replaces "Northern Iraq" and its 59.
        iraqTownStep(c);
    } else if (P == 10) {
        railAt(60, 10);
        if (below(51)) {
            setPlaceName("Iraq");
            railAt(60, 10);
            iraqTownStep(c);
        } else {
            // The country is drawn afresh at each stage, so a place named "Iraq" here can still
            // become "Iran - Town" further down.
            setPlaceName("Iran");
            if (above(80)) setPlaceName("Iraq");
            if (above(70)) {
                c.L = 192;
                gLocationUrban = 5;
                setPlaceName(above(80) ? "Iraq - Town" : "Iran - Town");
                if (above(66)) {
                    if (above(50)) c.L = 71;
                    gLocationUrban = urbanDraw(7, 3);
                    setPlaceName(above(80) ? "Iraq - Urban" : "Iran - Urban");
                }
            }
        }
    } else if (inList(P, {7, 12, 13, 16, 6, 64}) && within(8, 90, 1, 120)) {
        if (within(8, 90, 2, 91)) {
            setRailwayChance(0);
            aridTerrain = 0;
            savannahTerrain = 0;
            setPlaceName("Kuwait");
            // Start and end are the same pair, so within has to count both ends. This window and
            // the 1, 91 one below do not overlap, so Kuwait City and Al Khafji cannot both be
            // chosen in one call.
            if (inList(P, {13, 16}) && within(2, 91, 2, 91) && above(50)) {
                c.L = 71;
                gLocationUrban = urbanDraw(7, 3);
                setPlaceName("Kuwait City");
            }
            // The flag lets two partner groups share one outcome with different thresholds: 50 for
            // partners 12 and 13, 20 for partner 64.
            bool khafji = false;
            if (inList(P, {12, 13}) && within(1, 91, 1, 91))
                khafji = above(50);
            else if (P == 64 && within(1, 91, 1, 91))
                khafji = above(20);
            if (khafji) {
                c.L = 71;
                gLocationUrban = 5;
                setPlaceName("Al Khafji, Saudi Arabia");
            }
        } else {
            setPlaceName("Iraq");
            setRailwayChance(0);
            if (within(3, 91, 3, 91)) {
                if (below(51)) {
                    setPlaceName("Southern Iraq");
                } else {
                    c.L = 71;
                    gLocationUrban = urbanDraw(7, 3);
                    setPlaceName("Basra City, Iraq");
                }
            } else {
                iraqTownStep(c);
                // Here the northern draw comes last and wins, so it must also clear the urban
                // level that iraqTownStep may have raised.
                if (above(80)) {
                    c.L = 59;
                    setPlaceName("Northern Iraq");
                    gLocationUrban = 0;
                }
            }
        }
    }
    // This is not an else: the window overlaps the earlier one, so for every partner it overwrites
    // the c.L, name and urban level chosen above.
    if (within(3, 103, 12, 120)) {
        c.L = pickRandomMapType(0);
        setPlaceName("Iraq");
        railAt(60, 10);
        gLocationUrban = 2;
        if (below(70)) gLocationUrban = 3;
        ladder({{30, 4, 0, "Iraq - Urban"}, {50, 5, 0, "Iraq - Town"}, {66, 7, 3, "Iraq - City"}});
        // A level under 4 means the ladder left the base of 2 or 3 alone, since its first step
        // already gives 4. The Sunni Triangle is therefore tried only for places that have not
        // become a settlement.
        if (inList(P, {12, 13}) && within(7, 103, 12, 120) && gLocationUrban < 4 && below(88)) {
            gLocationUrban = 4;
            setPlaceName("Sunni Triangle, Iraq");
            const int steps = ladder({{40, 5, 0, "Iraq - Town"}, {50, 6, 3, "Iraq - City"}});
            // Two steps means both entries of the list above were taken, so the place is already a
            // city before it may get a real city's name.
            if (steps == 2 && above(50)) {
                static const char* const kCities[] = {"Baghdad City", "Baghdad City - Airport Area",
                                                      "Ramadi City",  "Fallujah City",
                                                      "Samarra City", "Tikrit City",
                                                      "Balad City",   "Karbala City",
                                                      "Fallujah City"};
                // The pick runs from 1 to 9 and the index is pick - 1, so the 9 must match the
                // array length. Fallujah City stands at picks 4 and 9. The two Baghdad entries
                // must stay first, because picks 1 and 2 get the larger urban base of 9.
                const int16_t pick = randomOneTo(9);
                setPlaceName(kCities[pick - 1]);
                if (pick <= 2) gLocationUrban = urbanDraw(9, 3);
            }
        }
    }
}

// The partner decides the second half. With 78 the name is drawn between Somalia and Eritrea and
// c.L is left as rowSequence set it; with another partner one draw may switch to Mogadishu, which
// replaces c.L with 192.
void ruleSomalia(Ctx& c) {
    if (!involved(c, 88)) return;
    gLocationUrban = 0;
    setRailwayChance(0);
    setPlaceName("Somalia");
    rowSequence(c, 196, {{70, 159}, {50, 161}, {70, 145}});
    c.P = partnerOf(c, 88);
    if (c.P == 78) {
        if (above(50)) setPlaceName("Eritrea");
        if (above(90)) {
            gLocationUrban = 4;
            setPlaceName(below(51) ? "Somalia - Villages" : "Eritrea - Villages");
        }
    } else if (above(50)) {
        gLocationUrban = urbanDraw(7, 3);
        setPlaceName("Mogadishu");
        c.L = 192;
    }
}

void ruleChechnya(Ctx& c) {
    if (!involved(c, 70)) return;
    gLocationUrban = 0;
    setRailwayChance(0);
    if (below(51)) {
        c.L = 156;
    } else {
        c.L = below(51) ? 44 : generateBalkanLocation();
        setPlaceName("Chechenya");
    }
    winterMonths(c);
    // Forces winter in months 1 and 2 whatever winterMonths decided, so it has to follow that
    // call.
    if (c.month == 1 || c.month == 2) gLocationWinter = 1;
    // Repeated after generateBalkanLocation and winterMonths, so the chance is 0 at this point
    // whatever those calls did to it.
    setRailwayChance(0);
    if (above(50)) {
        if (below(61)) {
            gLocationUrban = 4;
            setPlaceName("Chechenya - Villages");
            if (above(60)) {
                gLocationUrban = 5;
                setPlaceName("Chechenya - Town");
            }
            c.L = 156;
        } else {
            setPlaceName("Grozny");
            railAt(60, 70);
            c.L = 43;
        }
    }
}

// The South and Central American settlement ladders, whole or from their second step.
void americanLadder(bool south, bool fromSecond) {
    const char* v = south ? "South America - Villages" : "Central America - Villages";
    const char* t = south ? "South America - Town" : "Central America - Town";
    const char* u = south ? "South America - Urban" : "Central America - Urban";
    // The caller has already made the first draw, so the village state is set outright and two
    // draws remain. If both fail, the place stays at level 4 with the villages name. Callers use
    // this form to tie railAt to that same first draw.
    if (fromSecond) {
        gLocationUrban = 4;
        setPlaceName(v);
        ladder({{50, 5, 0, t}, {50, 7, 2, u}});
    } else {
        ladder({{50, 4, 0, v}, {50, 5, 0, t}, {50, 7, 2, u}});
    }
}

// Resets the urban level and the name, so callers run it after their settlement ladder; a town
// drawn earlier is dropped once the mountains are chosen.
void andes(Ctx& c) {
    gLocationUrban = 0;
    setPlaceName("Andes Mountains");
    if ((c.month == 5 || c.month == 6) && above(33)) gClimateOverride = 2;
    c.L = 239;
}

int16_t southAmericanRow() {
    if (below(51)) return 77;
    // A fresh draw, not a repeat of the first result: 78 is reached when the first fails and this
    // one passes, and 65 when both fail.
    if (below(51)) return 78;
    return 65;
}

// The nation blocks are separate ifs, not a chain, so two can run when both sides are on the list,
// and the later one decides c.L. With 45 against 59, the 59 block has the last word. Reordering
// the blocks would change such results.
void ruleAmericas(Ctx& c) {
    if (!involvedAny(c, {42, 45, 48, 82, 83, 84, 85, 91, 92, 49, 59})) return;
    gDryFields = 1;
    gLocationUrban = 0;
    setRailwayChance(0);
    if (involvedAny(c, {42, 91, 92})) {
        clearPlaceName();
        rowSequence(c, 65, {{50, 78}, {50, 77}});
        setPlaceName("South America");
        c.P = c.a == 42 ? c.b : c.a;
        americanLadder(true, false);
    }
    if (involved(c, 45)) {
        clearPlaceName();
        c.P = partnerOf(c, 45);
        if (c.P == 7) {
            gLocationUrban = 0;
            gGrainFields = 1;
            setRailwayChance(0);
            // c.L ends as 240, as 242 when the inner draw fails, or as 241 with a named height.
            // The name cleared above stays empty unless Darwin/Goose Green or a height is chosen.
            if (below(81)) {
                if (below(96)) {
                    c.L = 240;
                    if (above(90)) {
                        gLocationUrban = 1;
                        setPlaceName("Darwin/Goose Green");
                    }
                } else {
                    c.L = 242;
                }
            } else {
                const int16_t v = randomBelow(99);
                // The bands are uneven: three heights get 20 values each and everything from 60 up
                // goes to the last. So 45 gives Mount Longdon and 75 gives Mount Harriet.
                setPlaceName(v < 20   ? "Mount Tumbledown"
                             : v < 40 ? "Two Sisters"
                             : v < 60 ? "Mount Longdon"
                                      : "Mount Harriet");
                c.L = 241;
            }
        } else {
            const int16_t Z = southAmericanRow();
            setPlaceName("South America");
            if (above(50)) {
                railAt(60, 10);
                americanLadder(true, true);
            }
            if (below(96))
                c.L = Z;
            else
                andes(c);
        }
    }
    if (involved(c, 48)) {
        clearPlaceName();
        c.P = partnerOf(c, 48);
        if (above(50)) {
            railAt(60, 10);
            americanLadder(true, true);
        }
        c.L = 65;
    }
    if (involved(c, 82)) {
        clearPlaceName();
        c.P = partnerOf(c, 82);
        railAt(60, 10);
        setPlaceName("Central America");
        c.L = 65;
        if (c.P == 85 && above(60)) {
            setPlaceName("Cenepa Region");
            gLocationUrban = 2;
            c.L = 87;
        } else {
            americanLadder(false, false);
        }
    }
    if (involved(c, 83)) {
        clearPlaceName();
        railAt(60, 10);
        setPlaceName("Central America - Villages");
        c.P = partnerOf(c, 83);
        americanLadder(false, false);
        c.L = 65;
    }
    if (involved(c, 84)) {
        clearPlaceName();
        setPlaceName("Central America");
        c.P = partnerOf(c, 84);
        if (above(50)) {
            railAt(60, 10);
            americanLadder(false, true);
        }
        c.L = 65;
    }
    if (involved(c, 59)) {
        clearPlaceName();
        c.P = partnerOf(c, 59);
        setPlaceName("South America");
        if (above(50)) {
            railAt(60, 10);
            americanLadder(true, true);
        }
        bool mountains = above(85);
        // Partner 45 gets a second chance at the mountains, drawn only after the first has failed.
        if (!mountains && c.P == 45) mountains = above(40);
        if (mountains)
            andes(c);
        else
            c.L = 65;
    }
    if (involved(c, 85)) {
        c.P = partnerOf(c, 85);
        const int16_t Z = southAmericanRow();
        setPlaceName("South America");
        if (c.P == 82 && above(60)) {
            gLocationUrban = 3;
            setPlaceName("Cenepa Region");
            c.L = 4;
        } else {
            if (above(50)) {
                railAt(60, 10);
                clearPlaceName();
                americanLadder(true, true);
            }
            if (below(91))
                c.L = Z;
            else
                andes(c);
        }
    }
    if (involved(c, 49)) {
        clearPlaceName();
        c.P = partnerOf(c, 49);
        if (inList(c.P, {52, 75, 86})) {
            setPlaceName("Southern Africa");
            setSummerGroundByMonth();
            railAt(60, 10);
            gClimateOverride = 96;
            // Drawn before the ladder although it is used after it, so moving it would change the
            // order of the draws. Values up to 50 later give 77, and 51 or more give 78.
            const int16_t b = randomBelow(99);
            ladder({{80, 4, 0, "Southern Africa - Villages"},
                    {70, 5, 0, "Southern Africa - Town"},
                    {75, 7, 2, "Southern Africa - Urban"}});
            if (below(56)) {
                c.L = b < 51 ? 77 : 78;
            } else {
                // Undoes the Southern Africa setup: the climate override of 96 and any level the
                // ladder set are cleared, so this must come after both.
                setPlaceName("Namib Desert");
                gClimateOverride = 0;
                aridTerrain = 0;
                savannahTerrain = 0;
                gLocationUrban = 0;
                // Two separate draws in a row: 34 if the first passes, the hills if the second
                // does, and 174 with the desert name kept if both fail.
                if (below(61)) {
                    c.L = 34;
                } else if (below(61)) {
                    setPlaceName("Namibia (Hills)");
                    c.L = 72;
                } else {
                    c.L = 174;
                }
            }
        } else {
            setPlaceName("Central America");
            americanLadder(false, false);
            c.L = 65;
        }
    }
}

void ruleRed(Ctx& c) {
    if (!involved(c, 43)) return;
    clearPlaceName();
    gLocationUrban = 0;
    c.P = partnerOf(c, 43);
    winterMonths(c);
    railAt(60, 10);
    // Inside this window the partner plays no part, and the return skips all the naming below.
    if (within(1, 46, 12, 87)) {
        c.L = generateBalkanLocation();
        return;
    }
    const int16_t P = c.P;
    if (P == 2 || P == 79) {
        setPlaceName("Byelorussia");
        if (P == 2) {
            railAt(80, 15);
            borderRegion(c, "Poland", "Byelorussia", "Poland/Byelorussia Border", true);
        } else {
            borderRegion(c, "Ukraine", "Byelorussia", "Ukraine/Byelorussia Border", true);
        }
    } else if (P == 11 || P == 32) {
        c.L = generateBalkanLocation();
        // The name is read from the urban level as it stands after generateBalkanLocation, so that
        // call must come first. Level 4 gives villages, 5 the town, 6 or more the city, and
        // anything lower the plain name.
        setPlaceName(gLocationUrban == 4   ? "Former USSR (Villages)"
                     : gLocationUrban == 5 ? "Former USSR (town)"
                     : gLocationUrban > 5  ? "Former USSR (city)"
                                           : "Former USSR");
    } else if (P == 14) {
        const int16_t v = randomBelow(99);
        railAt(60, 10);
        setPlaceName("Former USSR");
        c.L = v < 61 ? 8 : 36;
        ladder({{80, 4, 0, "FUSSR (Villages)"}, {70, 5, 0, "FUSSR (town)"}, {70, 7, 2, "FUSSR (city)"}});
    } else {
        c.L = generateBalkanLocation();
    }
}

// When both name draws pass, the later one wins. The 239 also acts as a marker: ruleSweden tests
// for it to keep villages out of the mountains, so the two must change together.
void swedishMountains(Ctx& c) {
    setPlaceName("Sweden (Mountains)");
    if (above(60)) setPlaceName("Hothagen");
    if (above(75)) setPlaceName("Riksgransen");
    c.L = 239;
}

// Both towns share level 5 and c.L 17. The level also protects the name, because ruleSweden's
// village step needs a level of 0.
void kiruna(Ctx& c, bool arvika) {
    gLocationUrban = 5;
    setPlaceName(arvika ? "Arvika, Sweden " : "Kiruna, Sweden");
    c.L = 17;
}

void ruleSweden(Ctx& c) {
    if (!involved(c, 66)) return;
    gLocationUrban = 0;
    railAt(70, 15);
    nordicWinter(c);
    if (involved(c, 29)) {
        const int16_t roll = randomBelow(99);
        // With nation 29 involved, a roll of 34 or more settles on the mountains and skips the
        // rest; a lower one falls through to the general choice.
        if (roll >= 34) {
            swedishMountains(c);
            return;
        }
    }
    // Without 11 and 65 the inland set is certain. With either of them below(34) can still pick
    // it, so the other set is reached only when 11 or 65 is involved.
    bool inland = !involved(c, 11) && !involved(c, 65);
    if (!inland) inland = below(34);
    if (inland) {
        const int16_t a = randomBelow(99);
        // The bands are tested in rising order, so each needs just its upper limit: 50 gives the
        // forests, 80 the hills, and 97 falls to the last case, Kiruna or Arvika.
        if (a < 34) {
            c.L = 17;
        } else if (a <= 44) {
            swedishMountains(c);
        } else if (a <= 69) {
            setPlaceName("Sweden (Forests)");
            if (above(60)) setPlaceName("Dalsland");
            c.L = 227;
        } else if (a <= 84) {
            setPlaceName("Sweden (Hills)");
            c.L = 44;
        } else if (a <= 94) {
            setPlaceName("Northern Sweden");
            c.L = 19;
        } else {
            kiruna(c, above(40));
        }
        // The tests run left to right: mountains stop before the draw is made, while a town from
        // kiruna takes the draw and then fails on its level.
        if (c.L != 239 && above(70) && gLocationUrban == 0) {
            setPlaceName("Sweden (Villages)");
            gLocationUrban = 4;
            if (above(60)) {
                gLocationUrban = 5;
                setPlaceName("Sweden (Town)");
            }
        }
    } else {
        const int16_t a = randomBelow(99);
        // Here the bands are tested from the top down. A value under 40 leads to a second draw
        // between 15 and a town with 141.
        if (a >= 95) {
            kiruna(c, above(40));
        } else if (a >= 80) {
            setPlaceName("North Eastern Sweden");
            c.L = 19;
        } else if (a >= 40) {
            setPlaceName("Sweden (Hills)");
            c.L = 231;
        } else if (below(81)) {
            c.L = 15;
        } else {
            gLocationUrban = 5;
            if (above(40)) setPlaceName("Haparanda");
            c.L = 141;
        }
    }
}

// The lowland rows of Indochina, drawn as one sequence.
int16_t lowlandRow(int16_t t, bool mekong) {
    int16_t row = 96;
    // Each of the eleven candidates gets its own draw and the loop does not stop at a pass, so the
    // last one to pass wins and 96 stays only if all fail. Passes at 94 and 80 alone give 80.
    // Reordering the list changes the odds.
    for (int16_t next : {101, 94, 86, 83, 76, 73, 91, 80, 85, 87, 89})
        if (above(t)) row = next;
    if (above(70)) row = 200;
    // Overrides even the 200 above and sets a name too, so a caller must set its plain name before
    // this call. With mekong false no draw is made.
    if (mekong && above(70)) {
        row = 168;
        setPlaceName("Mekong Delta Area");
    }
    return row;
}

// The five names are used as a set: vietnamPart starts from plain, hands villages, town and urban
// to the ladder in that order, or uses highlands when the lowlands are not drawn.
struct VietNames {
    const char* plain;
    const char* villages;
    const char* town;
    const char* urban;
    const char* highlands;
};

constexpr VietNames kSouthVietnam{"South Vietnam", "South Vietnam - Villages", "South Vietnam - Town",
                                  "South Vietnam - Urban", "South Vietnam (Highlands)"};
constexpr VietNames kVietnam{"Vietnam", "Vietnam - Villages", "Vietnam - Town", "Vietnam - Urban",
                             "Vietnam (Highlands)"};
constexpr VietNames kIndoChina{"Indo-China", "Indo-China (Villages)", "Indo-China (Town)",
                               "Indo-China (City)", "Indo-China (Highlands)"};

// One Vietnamese part: the lowlands with their settlements, or the highlands.
void vietnamPart(Ctx& c, const VietNames& n, bool urban2, int16_t t, int16_t t1, int16_t t2,
                 int16_t cityRow) {
    setPlaceName(n.plain);
    if (below(71)) {
        if (urban2) gLocationUrban = 2;
        c.L = lowlandRow(t, true);
        // t1 and t2 set the village and town thresholds, while the urban one is fixed at 70. A
        // step taken here replaces the Mekong name that lowlandRow may have set.
        const int steps = ladder({{t1, 4, 0, n.villages}, {t2, 5, 0, n.town}, {70, 7, 2, n.urban}});
        // Only a place that took all three steps gets cityRow, in place of the lowland result.
        if (steps == 3) c.L = cityRow;
    } else {
        setPlaceName(n.highlands);
        c.L = 219;
    }
}

// Overwrites what vietnamPart chose, so it is called after it. Nation 23 passes 8 and 200; nations
// 24 and 72 pass 7 and 88.
void hue(Ctx& c, int16_t base, int16_t row) {
    gLocationUrban = urbanDraw(base, 2);
    setPlaceName("Tet 68 - Hue City");
    c.L = row;
}

// As in ruleAmericas, the blocks are separate ifs, so with 24 against 72 the 72 block clears the
// name and chooses c.L again.
void ruleIndochina(Ctx& c) {
    if (!involvedAny(c, {23, 24, 58, 72})) return;
    gDryFields = 0;
    setRailwayChance(0);
    c.L = 73;
    if (involved(c, 23)) {
        clearPlaceName();
        c.P = partnerOf(c, 23);
        // The partner is tested before the date: 6 and 14 fix the set of names, and the window
        // matters only for the others. The reference binds to one of the constants above, so
        // nothing is copied.
        const VietNames& n = c.P == 6               ? kIndoChina
                             : c.P == 14            ? kVietnam
                             : within(1, 48, 4, 75) ? kSouthVietnam
                                                    : kVietnam;
        vietnamPart(c, n, true, 80, 50, 70, 81);
        if (inList(c.P, {12, 13, 24}) && within(2, 68, 2, 68)) hue(c, 8, 200);
    }
    if (involved(c, 24)) {
        clearPlaceName();
        c.P = partnerOf(c, 24);
        vietnamPart(c, c.P == 6 ? kIndoChina : kSouthVietnam, true, 70, 70, 60, 88);
        if (inList(c.P, {72, 24}) && within(2, 68, 2, 68)) hue(c, 7, 88);
    }
    if (involved(c, 72)) {
        clearPlaceName();
        c.P = partnerOf(c, 72);
        vietnamPart(c, c.P == 6 ? kIndoChina : kSouthVietnam, false, 70, 80, 70, 88);
        if (inList(c.P, {12, 13, 24}) && within(2, 68, 2, 68)) hue(c, 7, 88);
    }
    if (involved(c, 58)) {
        clearPlaceName();
        setPlaceName("Cambodia");
        setRailwayChance(0);
        c.P = partnerOf(c, 58);
        if (below(51)) {
            c.L = lowlandRow(80, false);
            const int steps = ladder({{70, 4, 0, "Cambodia - Villages"},
                                      {70, 5, 0, "Cambodia - Town"},
                                      {70, 7, 2, "Cambodia - Urban"}});
            if (steps == 3) c.L = 88;
        } else {
            setPlaceName("Cambodia (Highlands)");
            c.L = 219;
        }
    }
}

} // namespace

// Runs the rules in a fixed order in which a later match wins. With 29 and 66 both involved, the 7
// set for Norway is replaced, since each path through ruleSweden sets c.L.
void rules19to28(Ctx& c) {
    // 19. The Balkans.
    if (involvedAny(c, {41, 57, 60, 55})) {
        // Zeroed before generateBalkanLocation, not after, so that a level set by that call is
        // kept.
        gLocationUrban = 0;
        c.L = generateBalkanLocation();
        winterMonths(c);
    }
    // 20. Norway.
    if (involved(c, 29)) {
        gLocationUrban = 0;
        nordicWinter(c);
        c.L = 7;
    }
    ruleIran(c);
    ruleIraq(c);
    ruleSomalia(c);
    ruleChechnya(c);
    ruleAmericas(c);
    ruleRed(c);
    ruleSweden(c);
    ruleIndochina(c);
}

} // namespace locrules
