// The regional location generators, path by path with scripted draws.
#include "tests/frontend/location_fixture.h"

namespace {

using RegionalLocation = LocationTest;

// Gives the generator the four-argument shape that Case::gen points to, so one loop can drive
// every region; the wrappers below do the same.
int16_t north(int16_t y, int16_t m, int16_t a, int16_t b) {
    return generateNorthGermanLocation(y, m, a, b);
}
int16_t south(int16_t y, int16_t m, int16_t a, int16_t b) {
    return generateSouthGermanLocation(y, m, a, b);
}
int16_t german(int16_t y, int16_t m, int16_t a, int16_t b) {
    return generateGermanLocation(y, m, a, b);
}
int16_t french(int16_t y, int16_t m, int16_t a, int16_t b) {
    return generateFrenchLocation(y, m, a, b);
}
int16_t russian(int16_t y, int16_t m, int16_t a, int16_t b) {
    return generateRussianLocation(y, m, a, b);
}
// generateBalkanLocation takes no arguments, so all four are dropped; a row's sides, month and
// year can reach it only through the battle() call made before it.
int16_t balkan(int16_t, int16_t, int16_t, int16_t) {
    return generateBalkanLocation();
}

// One scripted path: the inputs, the draws in the order they are used, and the results to expect.
// Since R1(n) draws are written one lower, the 48 that opens "north e 49" gives e = 49, and the 49
// in "north e 50" gives e = 50.
struct Case {
    const char* what;
    int16_t (*gen)(int16_t, int16_t, int16_t, int16_t);
    // Years count from 1900, so 91 is the last one before the 1992 redirect.
    int year, month, side0, side1;
    std::vector<int32_t> draws; // R(n) values as drawn; R1(n) values minus one
    int row;
    // An empty string means that place() must come back empty.
    const char* name;
    int urban;
    int rail;
    int winter;
};

TEST_F(RegionalLocation, Paths) {
    const Case cases[] = {
        // Russia in 1992 or later: the Russian generator's row 39 and none of France's names.
        {"France redirected", french, 95, 5, 6, 11, {0, 0, 0, 0, 0, 20, 50, 50}, 39, "", 0, 0, 0},
        {"Germany redirected", german, 95, 5, 11, 44, {0, 0, 0, 20, 50, 50}, 39, "", 0, 0, 0},
        {"before 1992 no redirect", french, 91, 5, 6, 11, {0, 0, 50, 40}, 38, "Mulhouse", 0, 0, 0},
        // e = 49: the heath, named only when the Soltau draw passes.
        {"north e 49", north, 80, 5, 44, 12, {48, 0, 50, 50, 40}, 38, "", 0, 0, 0},
        {"north e 49 Soltau", north, 80, 5, 44, 12, {48, 0, 50, 10, 40}, 38, "Soltau", 0, 40, 0},
        {"north e 50", north, 80, 5, 44, 12, {49, 0, 50, 50, 40}, 9, "Koenigslutter", 0, 0, 0},
        {"north Vogelsang", north, 80, 5, 44, 12, {76, 0, 10, 0, 0, 80}, 16, "Detmold", 3, 90, 0},
        {"north Ruhr town", north, 80, 5, 44, 12, {99, 0, 50, 0, 0, 0, 70, 10}, 57, "Ruhr (Town)", 5, 40, 0},
        {"north city Hannover",
         north,
         80,
         5,
         44,
         12,
         {99, 0, 50, 0, 80, 90, 1, 4, 10},
         9,
         "Hannover",
         13,
         40,
         0},
        // The south German city with r of 95 or more keeps no name although "German City" came first.
        {"south city unnamed", south, 80, 5, 12, 11, {0, 0, 50, 0, 80, 2, 94}, 38, "", 8, 0, 0},
        {"south town by f", south, 80, 5, 12, 11, {0, 35, 10, 0, 0, 60}, 38, "Pforzheim", 5, 80, 0},
        {"south Ramstein", south, 80, 5, 12, 11, {0, 74, 50, 0, 0, 60}, 38, "Ramstein", 5, 40, 0},
        {"French city Reims",
         french,
         80,
         5,
         6,
         44,
         {99, 0, 50, 50, 0, 0, 80, 91, 2, 60},
         38,
         "Reims",
         11,
         0,
         0},
        // The Russian generator: winter in February, none in March.
        {"Russia February", russian, 80, 2, 11, 11, {}, 36, "Russia (Town)", 5, 90, 1},
        {"Russia March", russian, 80, 3, 11, 11, {}, 36, "Russia (Town)", 5, 90, 0},
        {"Russia Urals", russian, 80, 3, 11, 11, {0, 0, 0, 101, 50, 50}, 239, "Ural Mountains", 3, 0, 0},
        {"Russia city", russian, 80, 3, 11, 11, {0, 0, 95, 3, 10, 50}, 40, "Russia (City)", 9, 0, 0},
        // The Balkans with e = 10 or 30: row 18, no name, no settlement.
        {"Balkans e 10", balkan, 80, 5, 41, 57, {9, 0, 50}, 18, "", 0, 0, 0},
        {"Balkans e 30", balkan, 80, 5, 41, 57, {29, 0, 50}, 18, "", 0, 0, 0},
        {"Balkan city", balkan, 80, 5, 41, 57, {0, 0, 71, 3, 0}, 35, "The Balkans (City)", 9, 90, 0},
        {"Balkan hills", balkan, 80, 5, 41, 57, {40, 0, 71, 50}, 239, "The Balkans", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each row starts from cleared state, because a generator that sets no name would
        // otherwise show the last one: "north e 49" expects none right after the Mulhouse row.
        // Likewise "Russia March" expects winter 0 right after "Russia February" ended with 1.
        resetLocationInputs();
        clearPlaceName();
        gLocationWinter = 0;
        battle(c.side0, c.side1, c.month, c.year);
        script(c.draws);
        const int16_t row = c.gen(static_cast<int16_t>(c.year), static_cast<int16_t>(c.month),
                                  static_cast<int16_t>(c.side0), static_cast<int16_t>(c.side1));
        EXPECT_EQ(row, c.row) << c.what;
        EXPECT_EQ(place(), c.name) << c.what;
        EXPECT_EQ(gLocationUrban, c.urban) << c.what;
        EXPECT_EQ(gRailwayChance, c.rail) << c.what;
        EXPECT_EQ(gLocationWinter, c.winter) << c.what;
    }
}

TEST_F(RegionalLocation, CityNamesSetTheRoadVerges) {
    battle(12, 11, 5, 80);
    // The same draws as the "south city unnamed" row above, here checked for the verges.
    script({0, 0, 50, 0, 80, 2, 94});
    south(80, 5, 12, 11);
    EXPECT_EQ(gRoadVerges, 0);
    // battle() is not repeated, so north gets its sides as arguments only. The verges were 0 just
    // before, so the 255 has to come from this call.
    script({76, 0, 50, 50, 40});
    north(80, 5, 44, 12);
    EXPECT_EQ(gRoadVerges, 255); // Vogelsang: no roadside ground
}

// A value outside 0 to 100 becomes 0 and is not clamped to the nearer end: 101 gives 0, not 100.
TEST(RailwayChance, OnlyZeroToHundredIsKept) {
    setRailwayChance(100);
    EXPECT_EQ(gRailwayChance, 100);
    setRailwayChance(101);
    EXPECT_EQ(gRailwayChance, 0);
    // Starts from a non-zero value, so the 0 after -1 is a real reset and not what 101 left
    // behind.
    setRailwayChance(40);
    setRailwayChance(-1);
    EXPECT_EQ(gRailwayChance, 0);
}

} // namespace
