// The regional location generators: northern and southern Germany, eastern France, Russia and the
// Balkans. Each walks short cascades of rolls; a threshold passes when the value is below it.
#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace {

// Common start of the German and French generators: resets, the region rolls, the redirect of
// post-Soviet Russian battles and the railway roll. Answers true when the Russian generator took
// the battle (its result in *out).
bool frameStart(int16_t year, int16_t month, int16_t s0, int16_t s1, int16_t railChance, int16_t* e,
                int16_t* f, int16_t* out) {
    // The Russian generator repeats these two resets, so a redirected battle starts from the same
    // state.
    gLocationUrban = 0;
    gRoadVerges = -1;
    // The two region rolls belong together: a null e skips both, while a null f still draws the
    // second roll and drops it, so the random sequence stays the same for callers that pass e.
    if (e) {
        const int16_t re = randomOneTo(100);
        const int16_t rf = randomOneTo(100);
        *e = re;
        if (f) *f = rf;
    }
    // The redirect comes before the railway roll. A redirected battle therefore gets just the
    // railway roll of the Russian generator, and the caller must return *out without using its own
    // region rolls.
    if (year >= 92 && (s0 == 11 || s1 == 11)) {
        *out = generateRussianLocation(year, month, s0, s1);
        return true;
    }
    // A failed roll does not clear anything: the railway chance stays as it was before the call.
    const int16_t rail = randomBelow(99);
    if (rail < 20) setRailwayChance(railChance);
    return false;
}

} // namespace

// The region roll e picks a countryside row and usually a name. Two further rolls then decide
// whether villages, a town or a city replace that name. The row from e survives the village and
// town branches unless one of them sets its own.
int16_t generateNorthGermanLocation(int16_t year, int16_t month, int16_t s0, int16_t s1) {
    int16_t e = 0, f = 0, redirected = -1;
    if (frameStart(year, month, s0, s1, 90, &e, &f, &redirected)) return redirected;
    int16_t L;
    if (e <= 49) {
        L = 38;
        // When this roll fails no name is set, so the name from before the call remains.
        if (locrules::below(20)) {
            setPlaceName("Soltau");
            setRailwayChance(40);
        }
    } else if (e <= 59) {
        L = 9;
        setPlaceName("Koenigslutter");
        // The second name replaces the first and the row stays 9, so both places share one kind of
        // terrain.
        if (locrules::below(20)) setPlaceName("Bad Pyrmont");
    } else if (e <= 69) {
        L = 227;
        setPlaceName("Teutoburger Wald");
        if (locrules::below(30)) setPlaceName("Seesen");
    } else if (e <= 74) {
        L = 227;
        setPlaceName("Osnabrueck");
    } else if (e <= 79) {
        L = 16;
        setPlaceName("Vogelsang");
        // Replaces the -1 that frameStart put there; the other countryside branches of this
        // generator leave the -1 in place.
        gRoadVerges = 255;
        if (locrules::below(80)) gLocationUrban = 3;
        if (locrules::below(50)) setPlaceName("Detmold");
    } else if (e <= 84) {
        L = 63;
        setPlaceName("Hildesheim");
    } else if (e <= 89) {
        L = 35;
        setPlaceName("Weserbergland");
    } else {
        L = 9;
    }

    // The test is strict, so a roll of 33 already fails. About two battles in three end here with
    // the countryside result.
    if (!locrules::oneTo100Below(33)) return L;
    // Passing leads to villages or a town, failing to a city. With the gate above, a city comes up
    // in roughly one battle in sixteen.
    if (locrules::oneTo100Below(81)) {
        if (locrules::oneTo100Below(60)) {
            gLocationUrban = 4;
            // The first test is strict and the later ones include their bound, so 20 belongs to
            // the second band: 19 gives Vechta, 20 gives Padereborn.
            const int16_t r = randomOneTo(100);
            if (r < 20) {
                setPlaceName("Vechta");
            } else if (r <= 29) {
                setPlaceName("Padereborn");
            } else if (r <= 39) {
                setPlaceName("Diepholz");
            } else if (r <= 49) {
                setPlaceName("Recklinghausen");
            } else if (r <= 59) {
                setPlaceName("Rheine");
                setRailwayChance(40);
            } else if (r <= 69) {
                setPlaceName("Stadthagen");
            } else if (r <= 79) {
                L = 57;
                setRailwayChance(40);
                setPlaceName("Ruhr");
                // The Ruhr can rise from village level 4 to town level 5; the row 57 and the
                // railway chance set above apply to both.
                if (locrules::below(40)) {
                    gLocationUrban = 5;
                    setPlaceName("Ruhr (Town)");
                }
            } else if (r <= 90) {
                L = 227;
                setPlaceName("Osnabrueck");
            } else {
                setPlaceName("Germany (Villages)");
            }
        } else {
            gLocationUrban = 5;
            const int16_t r = randomOneTo(100);
            if (r < 20) {
                setPlaceName("Solthau");
            } else if (r <= 39) {
                setPlaceName("Braunschweig");
            } else if (r <= 59) {
                setPlaceName("Lueneburg");
            } else if (r <= 79) {
                setPlaceName("Diepholz");
            } else {
                // Unlike the other towns of this branch, this one drops the row chosen by e.
                L = 227;
                setPlaceName("Osnabrueck");
            }
        }
        return L;
    }
    // A city.
    const int16_t r = randomOneTo(100);
    // The city level is 6 plus a draw below 3. It is made before the city is known, and some of
    // the branches below replace it.
    gLocationUrban = locrules::urbanDraw(6, 3);
    clearPlaceName();
    L = 38;
    if (r < 20) {
        setPlaceName("Muenster");
        if (locrules::below(55)) setPlaceName("Bad Nenndorf");
    } else if (r <= 39) {
        setPlaceName("Hameln");
    } else if (r <= 59) {
        setPlaceName("Paderborn");
        if (locrules::below(55)) setPlaceName("Bielefeld");
    } else if (r <= 79) {
        setPlaceName("Braunschweig");
        if (locrules::below(55)) {
            setPlaceName("Hamm");
            const int16_t t = randomBelow(99);
            // A high extra roll takes Hamm back down from city level to town level 5; the row
            // stays 38.
            if (t > 75) gLocationUrban = 5;
        }
    } else if (r <= 89) {
        L = 9;
        setPlaceName("Unna");
        // Draws the level again from a higher base, 9 instead of 6, so the first draw no longer
        // counts for this city.
        gLocationUrban = locrules::urbanDraw(9, 5);
    } else if (r <= 94) {
        L = 9;
        setRailwayChance(40);
        setPlaceName("Dortmund");
        gLocationUrban = locrules::urbanDraw(9, 5);
        if (locrules::below(50)) setPlaceName("Hannover");
    } else {
        setPlaceName("Germany (City)");
    }
    return L;
}

// Works like the northern generator, with its own rows and names and a railway chance of 80. It
// also uses the second region roll f, which picks the town name further down.
int16_t generateSouthGermanLocation(int16_t year, int16_t month, int16_t s0, int16_t s1) {
    int16_t e = 0, f = 0, redirected = -1;
    if (frameStart(year, month, s0, s1, 80, &e, &f, &redirected)) return redirected;
    int16_t L;
    if (e <= 19) {
        L = 38;
        setPlaceName("Alsfeld");
    } else if (e <= 29) {
        L = 63;
        setPlaceName("Steinau");
    } else if (e <= 39) {
        L = 35;
        setPlaceName("Huenfeld");
    } else if (e <= 49) {
        L = 227;
        setPlaceName("Gelnhausen");
    } else if (e <= 59) {
        L = 66;
        setPlaceName("Bad Homburg");
        if (locrules::below(70)) gLocationUrban = 3;
    } else if (e <= 79) {
        L = 63;
        setPlaceName("Fulda Gap");
    } else if (e <= 89) {
        L = 235;
        setPlaceName("Bavaria");
        // The roll chooses between two forms of the region: row 235 with level 3, or row 239 with
        // the level left at 0.
        if (locrules::below(40))
            gLocationUrban = 3;
        else
            L = 239;
    } else if (e <= 94) {
        L = 38;
        setPlaceName("Southern Germany");
    } else {
        L = 9;
        setPlaceName("Hof Gap");
        if (locrules::below(70)) gLocationUrban = 3;
    }

    // The same two gates as in the north: countryside unless the roll is below 33, then villages
    // or town below 81, otherwise a city.
    if (!locrules::oneTo100Below(33)) return L;
    if (locrules::oneTo100Below(81)) {
        if (locrules::oneTo100Below(60)) {
            gLocationUrban = 4;
            setPlaceName("Germany (Urban)");
        } else {
            gLocationUrban = 5;
            setPlaceName("Germany (Town)");
            static const char* const kTowns[] = {"Hilders",      "Bayreuth",      "Steinau",  "Pforzheim",
                                                 "Bischofsheim", "Bad Kreuznach", "Heilbronn"};
            // Ten values of f share one town, so f = 45 gives index 4, Bischofsheim. The bound of
            // 70 keeps the index within the seven entries. From 70 to 80 it is Ramstein, and above
            // 80 the general town name stays.
            if (f < 70) {
                setPlaceName(kTowns[f / 10]);
            } else if (f <= 80) {
                setPlaceName("Ramstein");
                setRailwayChance(40);
            }
        }
        return L;
    }
    // A city.
    setPlaceName("German City");
    gRoadVerges = 0;
    gLocationUrban = locrules::urbanDraw(6, 3);
    const int16_t r = randomOneTo(100);
    clearPlaceName();
    if (r < 10) {
        setPlaceName("Fulda");
        // Fulda draws its level again from a narrower range, 6 plus a draw below 2.
        gLocationUrban = locrules::urbanDraw(6, 2);
        setRailwayChance(40);
    } else if (r <= 19) {
        setPlaceName("Hanau");
    } else if (r <= 29) {
        setPlaceName("Giessen");
    } else if (r <= 59) {
        setPlaceName("Wetzlar");
    } else if (r <= 69) {
        setPlaceName("Offenbach");
        setRailwayChance(45);
    } else if (r <= 79) {
        setPlaceName("Darmstadt");
    } else if (r <= 89) {
        setPlaceName("Wiesbaden");
    } else if (r <= 94) {
        // This is the one city branch that sets its own row; the others keep the countryside row
        // chosen by e.
        L = 38;
        setPlaceName("Munich");
        gLocationUrban = locrules::urbanDraw(9, 5);
        if (locrules::below(12)) {
            setPlaceName("Frankfurt am Main");
            // This roll is nested: Karlsruhe can come up only after Frankfurt am Main has replaced
            // Munich.
            if (locrules::below(50)) setPlaceName("Karlsruhe");
        }
    }
    return L;
}

int16_t generateGermanLocation(int16_t year, int16_t month, int16_t s0, int16_t s1) {
    int16_t redirected = -1;
    // Null pointers skip the region rolls, because the generator chosen below makes its own. That
    // generator also runs frameStart again, so the railway gets a second roll. Its redirect test
    // cannot fire any more, since the same arguments were already tested here.
    if (frameStart(year, month, s0, s1, 90, nullptr, nullptr, &redirected)) return redirected;
    const int16_t a = randomOneTo(100);
    const int16_t unused = randomOneTo(100);
    (void)unused;
    // An even split, with 50 itself going north.
    if (a < 50) return generateSouthGermanLocation(year, month, s0, s1);
    return generateNorthGermanLocation(year, month, s0, s1);
}

// Follows the German pattern, but the gate to built-up areas is 25 instead of 33, so more battles
// stay in the countryside.
int16_t generateFrenchLocation(int16_t year, int16_t month, int16_t s0, int16_t s1) {
    int16_t e = 0, f = 0, redirected = -1;
    if (frameStart(year, month, s0, s1, 90, &e, &f, &redirected)) return redirected;
    int16_t L;
    if (e <= 14) {
        L = 38;
        setPlaceName("Mulhouse");
    } else if (e <= 24) {
        L = 63;
        setPlaceName("Starsbourg");
    } else if (e <= 39) {
        L = 35;
        setPlaceName("Colmar");
    } else if (e <= 49) {
        L = 227;
        setPlaceName("Rethel");
    } else if (e <= 59) {
        L = 66;
        setPlaceName("Selestat");
        // Overrides the -1 from frameStart for this region, as the Vogelsang branch does in the
        // north.
        gRoadVerges = 255;
        if (locrules::below(70)) gLocationUrban = 3;
    } else if (e <= 69) {
        L = 63;
        setPlaceName("Montcornet");
    } else if (e <= 74) {
        L = 63;
        setPlaceName("Franco-German Border");
    } else if (e <= 94) {
        L = 235;
        setPlaceName("Alsace-Lorraine");
        if (locrules::below(70)) gLocationUrban = 3;
    } else {
        L = 9;
        setPlaceName("Sissone");
        if (locrules::below(70)) gLocationUrban = 3;
    }

    if (!locrules::oneTo100Below(25)) return L;
    // This level is drawn before the kind of place is known. The village and town branches
    // overwrite it with 4 or 5, and the city branch keeps it unless it draws again.
    gLocationUrban = locrules::urbanDraw(6, 3);
    if (locrules::oneTo100Below(81)) {
        if (locrules::oneTo100Below(60)) {
            gLocationUrban = 4;
            setPlaceName("France (Urban)");
        } else {
            gLocationUrban = 5;
            setPlaceName("France (Town)");
        }
        return L;
    }
    setPlaceName("France - Urban");
    gRoadVerges = 0;
    const int16_t r = randomOneTo(100);
    clearPlaceName();
    if (r < 30) {
        setPlaceName("Freiburg");
    } else if (r <= 89) {
        setPlaceName("France - Urban");
    } else if (r <= 94) {
        L = 38;
        setPlaceName("Reims");
        // Reims takes a new level, 9 plus a draw below 5, in place of the one drawn above; the
        // rename that follows keeps it.
        gLocationUrban = locrules::urbanDraw(9, 5);
        if (locrules::below(50)) setPlaceName("France City");
    }
    return L;
}

// Reached through frameStart and also directly from ruleRussia, so it does its own resets. None of
// the four arguments affects the result.
int16_t generateRussianLocation(int16_t year, int16_t month, int16_t s0, int16_t s1) {
    (void)year;
    (void)month;
    (void)s0;
    (void)s1;
    gLocationUrban = 0;
    gRoadVerges = -1;
    // The month comes from gScenario and not from the argument, so the scenario date must be set
    // before the call. The flag is only raised here; generateLocationForNations clears it.
    if (gScenario.month == 1 || gScenario.month == 2) gLocationWinter = 1;
    const int16_t unused0 = randomOneTo(100);
    const int16_t unused1 = randomOneTo(100);
    (void)unused0;
    (void)unused1;
    int16_t L;
    if (locrules::below(90)) {
        const int16_t r = randomBelow(115);
        static const int16_t kRows[] = {40, 41, 44, 45, 170, 176, 182, 183, 186, 187, 193};
        // Row 36 gets both ends of the range. Because values from 103 up are caught here, the last
        // branch below is left with 100 to 102.
        if (r < 15 || r >= 103) {
            L = 36;
        } else if (r <= 24) {
            L = 39;
        } else if (r <= 29) {
            L = 37;
            gLocationUrban = 3;
            if (locrules::below(60)) gLocationUrban = 4;
        } else if (r <= 84) {
            // The values 30 to 84 cover the eleven rows in steps of five: r = 52 gives index 4,
            // row 170. A change to the table length needs matching bounds here.
            L = kRows[(r - 30) / 5];
        } else if (r <= 94) {
            L = 205;
        } else if (r <= 99) {
            L = 127;
            setPlaceName("Russian Forest");
        } else {
            L = 239;
            setPlaceName("Ural Mountains");
            gLocationUrban = 3;
        }
        // The roll stands first, so it is drawn even when the level is already set. Swapping the
        // two tests would shift the random sequence for the branches that set a level.
        if (locrules::below(35) && gLocationUrban == 0) {
            gLocationUrban = 3;
            const int16_t v = randomBelow(100);
            if (v < 70) {
                gLocationUrban = 4;
                setPlaceName("Russia (Villages)");
                if (locrules::below(50)) {
                    gLocationUrban = 5;
                    setPlaceName("Russia (Town)");
                }
            }
        }
    } else {
        // The remaining tenth or so is a city: level 6 plus a draw below 4, on row 35 or sometimes
        // 40.
        gLocationUrban = locrules::urbanDraw(6, 4);
        clearPlaceName();
        L = 35;
        if (locrules::below(35)) L = 40;
        setPlaceName("Russia (City)");
    }
    // A passing roll replaces a railway chance set earlier, for example by
    // generateGermanLocation's callers.
    if (locrules::below(20)) setRailwayChance(90);
    return L;
}

int16_t generateBalkanLocation() {
    // Row 18 is the default: the town and village branches keep it, and so do region rolls from 50
    // up, which set neither name nor level.
    int16_t L = 18;
    gLocationUrban = 0;
    const int16_t e = randomOneTo(100);
    const int16_t unused = randomOneTo(100);
    (void)unused;
    if (e <= 9) {
        gLocationUrban = 5;
        setPlaceName("The Balkans (Town)");
        const int16_t r = randomBelow(99);
        // A high roll turns the town into a city, replacing the row, level and name set for the
        // town.
        if (r > 70) {
            L = 35;
            gLocationUrban = locrules::urbanDraw(6, 4);
            setPlaceName("The Balkans (City)");
        }
    } else if (e >= 11 && e <= 29) {
        gLocationUrban = 4;
        setPlaceName("The Balkans (Villages)");
    } else if (e >= 31 && e <= 49) {
        L = 225;
        setPlaceName("The Balkans");
        const int16_t r = randomBelow(99);
        // Only the row changes here; the name stays The Balkans.
        if (r > 70) L = 239;
    }
    if (locrules::below(15)) setRailwayChance(90);
    return L;
}
