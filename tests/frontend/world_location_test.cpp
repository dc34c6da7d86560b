// The worldwide location generator: which rule places a pair, what overwrites what, and the shares
// the rules give; then every pair of the default nations at every date.
#include <functional>
#include <set>

#include "tests/frontend/location_fixture.h"

namespace {

using WorldLocation = LocationTest;

// Rows 35 and 239 stand in the German, Russian and Balkan sets alike, so a row check alone cannot
// tell these generators apart when one of the two comes up.
const std::set<int> kGermanRows = {38, 9, 227, 16, 63, 35, 57, 66, 235, 239};
const std::set<int> kRussianRows = {36,  39,  37,  40,  41,  44,  45,  170, 176,
                                    182, 183, 186, 187, 193, 205, 127, 239, 35};
const std::set<int> kDesertRows = {12, 33, 195, 32, 190, 192, 71};
const std::set<int> kBalkanRows = {18, 35, 225, 239};

// rfind with start position 0 can match only at the very beginning, so "Russia" accepts "Russia"
// with anything after it. A word in front defeats it: "North Korea" does not start with "Korea",
// and checks must list such names separately.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// One rule's outcome over many seeds: every result must pass the check.
struct Property {
    const char* what;
    // Nation numbers in side order, which matters: 27 v 44 and 44 v 27 are expected to give
    // different places. The month runs from 1 and the year counts from 1900, so 104 is 2004.
    int side0, side1, month, year;
    // Receives the generated row and place name. It runs straight after the generation, so it may
    // also read what that left in globals such as gRailwayChance or gLocationWinter.
    std::function<bool(int row, const std::string& name)> ok;
};

// The battle and generate steps come in as callables because this is a free function without the
// fixture's scope. ASSERT_TRUE needs a function returning void, and a failure leaves this function
// only: the remaining seeds and properties are skipped.
void checkProperties(LocationTest& t, std::initializer_list<Property> props,
                     const std::function<void(int, int, int, int)>& battle,
                     const std::function<int16_t()>& generate) {
    (void)t;
    // Two hundred seeds make a rare wrong outcome likely to show, but not certain: one that comes
    // once in 99 battles is missed by all 200 about 13 times in 100.
    for (const Property& p : props)
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            // Seeding anew for each battle ties its draws to the seed printed on failure, whatever
            // its place in the list.
            seedRandom(seed);
            // Without this, a name left by the previous seed could satisfy the check for a battle
            // that was given none.
            clearPlaceName();
            battle(p.side0, p.side1, p.month, p.year);
            const int row = generate();
            // The length is bounded by the buffer, so a name that fills it without a terminator is
            // still read within its limits.
            const std::string name(gPlaceName, strnlen(gPlaceName, sizeof gPlaceName));
            ASSERT_TRUE(p.ok(row, name)) << p.what << ": row " << row << " \"" << name << "\" seed " << seed;
        }
}

// Variadic because the preprocessor splits at commas inside braces; __VA_ARGS__ joins the property
// list together again. The lambdas capture this, so the macro works only inside a fixture test.
#define PROPERTIES(...)                                                                                      \
    checkProperties(                                                                                         \
        *this, {__VA_ARGS__}, [this](int a, int b, int m, int y) { battle(a, b, m, y); },                    \
        [this] { return generate(); })

TEST_F(WorldLocation, RulesOneToSeventeen) {
    PROPERTIES(
        {"West Germany v Russia: rule 1, a German place", 44, 11, 5, 80,
         [](int r, const std::string&) { return kGermanRows.count(r) > 0; }},
        {"Russia v West Germany 1995: the Russian generator through the redirect", 11, 44, 5, 95,
         [](int r, const std::string& n) {
             // The row must be a Russian one in every case, while the name may be missing. "Ural
             // Mountains" is listed by itself because it lacks the country's prefix.
             return kRussianRows.count(r) && (n.empty() || startsWith(n, "Russia") || n == "Ural Mountains");
         }},
        {"Belgium side 0 v West Germany: rule 2 after rule 1", 27, 44, 5, 80,
         [](int r, const std::string& n) { return (r == 9 || r == 0) && n == "North Germany"; }},
        {"West Germany v Belgium: rule 2 stays out", 44, 27, 5, 80,
         [](int r, const std::string& n) { return kGermanRows.count(r) && n != "North Germany"; }},
        {"Netherlands v Iraq: rule 7 does nothing, rule 22 decides", 28, 17, 5, 90,
         [](int r, const std::string& n) { return kDesertRows.count(r) && n == "Middle East"; }},
        {"Russia v Poland: Poland's names", 11, 2, 7, 80,
         [](int, const std::string& n) { return startsWith(n, "Poland"); }},
        {"Syria v Israel: rule 17's Golan", 3, 4, 7, 73,
         [](int r, const std::string& n) {
             // Exact comparison is needed, since "Golan Heights" also begins with "Golan" and the
             // two names belong to different rows: "Golan" on row 59 fails.
             return (n == "Golan" && kDesertRows.count(r)) || (n == "Golan Heights" && (r == 59 || r == 72));
         }},
        {"Egypt v Israel: Sinai", 1, 4, 10, 73,
         [](int r, const std::string& n) { return n == "Sinai" && kDesertRows.count(r); }},
        {"Denmark: Danish names", 35, 11, 5, 80, [](int r, const std::string& n) {
             return (r == 14 || r == 49 || r == 19) && (startsWith(n, "Denmark") || n == "Aarhus, Denmark");
         }});
}

// Both battles run on the same empty script, so the different results come from the order of the
// sides: 27 v 44 is moved to row 9, while 44 v 27 keeps row 38.
TEST_F(WorldLocation, BelgiumScriptedOnZeros) {
    // Rule 1: the German generator, south half (a = 1), e = 1 "Alsfeld", villages; rule 2 then
    // moves the battle to "North Germany" on row 9 (R1(99) = 1).
    battle(27, 44, 5, 80);
    script({});
    EXPECT_EQ(generate(), 9);
    EXPECT_EQ(place(), "North Germany");
    clearPlaceName();
    battle(44, 27, 5, 80);
    script({});
    EXPECT_EQ(generate(), 38);
    EXPECT_EQ(place(), "Germany (Urban)");
    EXPECT_EQ(gLocationUrban, 4);
}

TEST_F(WorldLocation, RussiaAgainstPolandInWinter) {
    int frozen = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        battle(11, 2, 1, 80);
        generate();
        // The sum is a count of frozen battles as long as the flag is 0 or 1.
        frozen += gLocationWinter;
    }
    // With one city in twenty, about 15 of the 300 battles stay unfrozen and 285 are expected, so
    // the bound leaves room for 35 fewer.
    EXPECT_GT(frozen, 250); // all but the cities (one battle in twenty)
}

double share(LocationTest& t, int a, int b, int m, int y,
             const std::function<bool(int, const std::string&)>& pred,
             const std::function<void(int, int, int, int)>& battle,
             const std::function<int16_t()>& generate) {
    (void)t;
    const int n = 5000;
    int hits = 0;
    // Seeded once, before the loop: the 5000 battles continue a single random sequence, and the
    // fixed seed makes the measured share the same on every run.
    seedRandom(4242);
    for (int i = 0; i < n; ++i) {
        // Predicates that look at the name would otherwise count a battle for the name of the one
        // before.
        clearPlaceName();
        battle(a, b, m, y);
        const int row = generate();
        hits += pred(row, std::string(gPlaceName, strnlen(gPlaceName, sizeof gPlaceName))) ? 1 : 0;
    }
    // The cast forces a floating-point division; two integers would give 0 for any share below
    // one.
    return hits / double(n);
}

// The lambda's parameters are called p, q, mm and yy because a, b, m and y would be replaced by
// the macro's arguments. A predicate passed here may have commas only inside parentheses, or the
// preprocessor takes it for several arguments.
#define SHARE(a, b, m, y, pred)                                                                              \
    share(                                                                                                   \
        *this, a, b, m, y, pred, [this](int p, int q, int mm, int yy) { battle(p, q, mm, yy); },             \
        [this] { return generate(); })

// The tolerance of 0.02 is nearly three standard deviations at the largest shares: for 38 in 99
// over 5000 battles one deviation is about 0.007. Fewer battles would need a wider band.
TEST_F(WorldLocation, StatedShares) {
    // Canada v GB: rule 6 ends at the Suffield ranges 28 times in 99.
    EXPECT_NEAR(SHARE(30, 7, 6, 80, [](int r, const std::string&) { return r == 84; }), 28 / 99.0, 0.02);
    // Argentina v GB: the Falklands hills 18 times in 99.
    EXPECT_NEAR(SHARE(45, 7, 6, 82, [](int r, const std::string&) { return r == 241; }), 18 / 99.0, 0.02);
    // Ecuador v Peru: Peru's part gives the Cenepa on row 4 38 times in 99.
    EXPECT_NEAR(
        SHARE(82, 85, 1, 95, [](int r, const std::string& n) { return r == 4 && n == "Cenepa Region"; }),
        38 / 99.0, 0.02);
    // Angola v South Africa: the Namib 8 in 99, and otherwise 28 in 99; against Zimbabwe 8 in 99.
    auto namib = [](int, const std::string& n) { return n == "Namib Desert" || n == "Namibia (Hills)"; };
    // The second chance applies only to the 91 in 99 battles the first one passes over: 0.081 +
    // 0.919 x 0.283 = 0.341.
    EXPECT_NEAR(SHARE(56, 52, 6, 80, namib), 8 / 99.0 + 91 / 99.0 * 28 / 99.0, 0.02);
    EXPECT_NEAR(SHARE(56, 75, 6, 80, namib), 8 / 99.0, 0.02);
    // Australia v Indonesia in 1980: Timor 18 times in 99.
    EXPECT_NEAR(SHARE(15, 71, 6, 80, [](int r, const std::string& n) { return r == 219 && n == "Timor"; }),
                18 / 99.0, 0.02);
    // Sweden v Finland: two battles in three (65 in 99) take the eastern part, where rows 231, 15
    // and 141 (never seen in the western part) come 80 times in 99.
    EXPECT_NEAR(
        SHARE(66, 65, 7, 80, [](int r, const std::string&) { return r == 231 || r == 15 || r == 141; }),
        65 / 99.0 * 80 / 99.0, 0.02);
}

TEST_F(WorldLocation, RulesNineteenToTwentyEight) {
    // Names are compared whole, so a new variant of a place name fails until it is added here. The
    // predicates capture these sets by value and carry their own copy.
    const std::set<std::string> iraqIran = {"Iraq",        "Iran",         "Iraq - Town",
                                            "Iran - Town", "Iraq - Urban", "Iran - Urban"};
    const std::set<std::string> iraq2003 = {"Iraq",
                                            "Iraq - Urban",
                                            "Iraq - Town",
                                            "Iraq - City",
                                            "Sunni Triangle, Iraq",
                                            "Baghdad City",
                                            "Baghdad City - Airport Area",
                                            "Ramadi City",
                                            "Fallujah City",
                                            "Samarra City",
                                            "Tikrit City",
                                            "Balad City",
                                            "Karbala City"};
    PROPERTIES(
        {"Iraq v U.S.Army 2/91: Kuwait", 17, 12, 2, 91,
         [](int, const std::string& n) { return n == "Kuwait" && gRailwayChance == 0; }},
        {"Iraq v U.S.Army 3/91: southern Iraq or Basra", 17, 12, 3, 91,
         [](int r, const std::string& n) {
             // Each name is tied to its rows. Row 71 is also one of the desert rows, so it passes
             // with either name, but Basra passes on no other row.
             return (n == "Southern Iraq" && kDesertRows.count(r)) || (n == "Basra City, Iraq" && r == 71);
         }},
        {"Iraq v U.S.Army 2004", 12, 17, 6, 104,
         [iraq2003](int r, const std::string& n) {
             return iraq2003.count(n) && (kDesertRows.count(r) || r == 71);
         }},
        {"Iraq v Iran: rule 22 decides", 17, 10, 6, 82,
         [iraqIran](int r, const std::string& n) {
             return iraqIran.count(n) && (kDesertRows.count(r) || r == 192 || r == 71);
         }},
        {"Argentina v GB: the Falklands", 45, 7, 6, 82,
         [](int r, const std::string&) { return r >= 240 && r <= 242 && gGrainFields == 1; }},
        {"Cuba v Rhodesia: southern Africa or the Namib stays", 49, 86, 6, 78,
         [](int r, const std::string& n) {
             return std::set<int>{77, 78, 34, 72, 174}.count(r) &&
                    (startsWith(n, "Southern Africa") || n == "Namib Desert" || n == "Namibia (Hills)");
         }},
        {"N.Vietnam v France 1952: Indo-China names", 23, 6, 6, 52,
         [](int, const std::string& n) { return startsWith(n, "Indo-China") || n == "Mekong Delta Area"; }},
        {"Red v Poland 1990: the Polish-Byelorussian border", 43, 2, 6, 90,
         [](int, const std::string& n) { return startsWith(n, "Poland") || startsWith(n, "Byelorussia"); }},
        {"Red before 1988: the Balkan generator", 43, 2, 6, 80,
         [](int r, const std::string&) { return kBalkanRows.count(r) > 0; }},
        {"Norway: row 7", 29, 31, 6, 80, [](int r, const std::string&) { return r == 7; }},
        {"Sweden v Finland in January: frozen rivers", 66, 65, 1, 80,
         [](int, const std::string&) { return gLocationWinter == 1 && gClimateOverride == 2; }});
}

TEST_F(WorldLocation, RulesTwentyNineToFortyNine) {
    PROPERTIES({"Cuba v South Africa: the Americas rule's result stays", 52, 49, 6, 78,
                [](int r, const std::string& n) {
                    // The same rows and names as for Cuba v Rhodesia above, though Cuba is side 1
                    // here and side 0 there.
                    return std::set<int>{77, 78, 34, 72, 174}.count(r) &&
                           (startsWith(n, "Southern Africa") || n == "Namib Desert" ||
                            n == "Namibia (Hills)");
                }},
               {"China v U.S.Army 1951: Korea", 14, 12, 6, 51,
                [](int, const std::string& n) {
                    return startsWith(n, "Korea") || startsWith(n, "North Korea") || startsWith(n, "Seoul") ||
                           startsWith(n, "Pyongyang");
                }},
               {"China v U.S.Army 1970: China", 14, 12, 6, 70,
                [](int r, const std::string& n) {
                    // A missing name is accepted only on rows 13 and 106; a named place may lie on
                    // any row.
                    return (n.empty() && (r == 13 || r == 106)) || startsWith(n, "China") ||
                           startsWith(n, "South China");
                }},
               {"Australia v Indonesia 1950: Malaya or Borneo", 15, 71, 6, 50,
                [](int r, const std::string& n) {
                    // Each name has a single row, so Malaya on Borneo's row 73 fails.
                    return (n == "Malaya" && r == 74) || (n == "Borneo" && r == 73);
                }},
               {"Italy v Russia: rule 13 placed it", 34, 11, 6, 80,
                [](int r, const std::string& n) {
                    return startsWith(n, "Italy") || (n == "Northern Italy" && r == 239);
                }},
               {"Japan v Russia", 5, 11, 6, 80,
                [](int r, const std::string&) { return r == 10 || r == 14 || r == 8; }},
               {"Libya: Saharan rows", 40, 62, 6, 80,
                [](int r, const std::string&) {
                    return std::set<int>{3, 142, 143, 145, 162}.count(r) > 0;
                }},
               {"Switzerland", 53, 44, 6, 80,
                [](int r, const std::string& n) {
                    // Rows 63, 66 and 239 are German rows too, and the opponent is West Germany,
                    // so it is the name that proves the battle was placed in Switzerland.
                    return std::set<int>{66, 231, 63, 239, 201}.count(r) && startsWith(n, "Switzerland");
                }},
               {"Finland v Russia", 65, 11, 7, 80, [](int r, const std::string&) {
                    return std::set<int>{15, 23, 24, 25, 22, 123, 124, 125, 19, 141}.count(r) > 0;
                }});
}

// Every pair of the default data's nations gets a defined place with a name at every date.
TEST_F(WorldLocation, EveryDefaultPairAtEveryDate) {
    // Each nation also meets itself: 16 ordered pairs over 75 years and 12 months make 14,400
    // battles.
    const int nations[] = {7, 11, 12, 44};
    for (int a : nations)
        for (int b : nations)
            for (int y = 46; y <= 120; ++y)
                for (int m = 1; m <= 12; ++m) {
                    battle(a, b, m, y);
                    chooseBattleLocation();
                    const LocationRec& row = locationRecord(gScenario.location);
                    ASSERT_TRUE(isDefinedLocation(gScenario.location))
                        << a << " " << b << " " << m << "/" << y;
                    // The generator may leave the place name empty, as the China case allows, so
                    // the requirement is on the name shown to the player.
                    ASSERT_FALSE(shownName().empty());
                    ASSERT_LT(shownName().size(), 30u);
                    // Season 2 is winter in the turn limit's tests. Rows of climates 1 and 2 must
                    // not get it in any month, January included.
                    if (row.climate == 1 || row.climate == 2) {
                        ASSERT_NE(gScenario.season, 2);
                    }
                    ASSERT_TRUE(gScenario.visibility >= 16 && gScenario.visibility <= 96);
                }
}

// Any two of the hundred nations, at a few dates: always a defined place and a shown name.
TEST_F(WorldLocation, EveryNationPairIsPlaced) {
    for (int a = 0; a < 100; ++a)
        for (int b = 0; b < 100; ++b)
            for (int y : {46, 51, 68, 79, 82, 91, 104}) {
                // The month is derived from the pair and the year to vary it without a fourth
                // loop: 7 v 11 in 46 gives 1 + 64 % 12 = 5. It stays within 1 to 12, and the seven
                // years give a pair four different months.
                battle(a, b, 1 + (a + b + y) % 12, y);
                chooseBattleLocation();
                ASSERT_TRUE(isDefinedLocation(gScenario.location)) << a << " " << b << " " << y;
                ASSERT_FALSE(shownName().empty()) << a << " " << b << " " << y;
            }
}

} // namespace
