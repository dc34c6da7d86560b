// Battles of the Mujahadeen and Afghanistan: the generic landscape and the war chronology.
#include <set>

#include "tests/frontend/location_fixture.h"

namespace {

using AfghanLocation = LocationTest;

struct Case {
    const char* what;
    int side0, side1, month, year;
    std::vector<int32_t> draws;
    int row;
    const char* name;
    int urban;
};

TEST_F(AfghanLocation, ScriptedPaths) {
    const Case cases[] = {
        // Herat's city in October 1981 named after its Islam Qala quarter: the 31-character name is
        // cut to fit, and its urban level 6 + R(5) stays.
        {"Herat city", 11, 26, 10, 81, {0, 0, 50, 0, 0, 50, 0, 0, 3, 50, 0}, 148, "Islam Qata City", 9},
        // Paktia 8/85: the town grows into a city, renamed twice.
        {"Paktia cities",
         26,
         11,
         9,
         85,
         {0, 0, 50, 50, 0, 40, 0, 0, 0, 0},
         148,
         "Zawahr City, Paktia Province",
         6},
        // Outside the war: villages that grow into a town.
        {"peace town", 26, 25, 5, 95, {0, 0, 0, 50, 0, 0, 0, 50, 0}, 59, "Afghanistan (town)", 5},
        // A war month in no window.
        {"February 1986", 11, 22, 2, 86, {0, 0, 10}, 72, "Afghanistan", 0},
        {"Kandahar 1/80", 22, 11, 1, 80, {0, 0, 50, 2, 70}, 12, "Kandahar", 8},
        // 7/84: the row, the arid draw, then the name (70: not Lowgar), then no villages.
        {"Shomali 7/84", 22, 11, 7, 84, {0, 0, 50, 50, 10, 70, 50}, 59, "Shomali Valley", 0},
        // 12/84: the mountain valleys first (10 < 60), no open row and no arid draw; no villages.
        {"Kunar 12/84", 22, 11, 12, 84, {0, 0, 50, 10, 50}, 239, "Kunar Valley", 0},
        // 12/87: no mountain row (80), the open row, the arid draw, a town (40), no city (50);
        // then the 231 test (80: no) before the town's own choice (0: the built-up hills).
        {"Magistral 12/87",
         22,
         11,
         12,
         87,
         {0, 0, 50, 80, 50, 50, 40, 50, 80, 0},
         148,
         "Paktia Province (Town)",
         5},
    };
    for (const Case& c : cases) {
        resetLocationInputs();
        clearPlaceName();
        battle(c.side0, c.side1, c.month, c.year);
        script(c.draws);
        EXPECT_EQ(generate(), c.row) << c.what;
        EXPECT_EQ(place(), c.name) << c.what;
        EXPECT_EQ(gLocationUrban, c.urban) << c.what;
    }
    // Through the location choice the fitted name shows and the city keeps its level.
    battle(11, 26, 10, 81);
    script({0, 0, 50, 0, 0, 50, 0, 0, 3, 50, 0});
    chooseBattleLocation();
    EXPECT_EQ(shownName(), "Islam Qata City");
    EXPECT_EQ(gLocationUrban, 9);
    EXPECT_EQ(gScenario.location, 148);
}

TEST_F(AfghanLocation, OverManyBattles) {
    for (int i = 0; i < 100; ++i) {
        seedRandom(static_cast<uint32_t>(100 + i));
        // June 1986: the Khejob valley, villages, the war row.
        battle(11, 26, 6, 86);
        int16_t row = generate();
        EXPECT_TRUE(row == 59 || row == 72) << row;
        EXPECT_EQ(place(), "Khejob Valley");
        EXPECT_EQ(gLocationUrban, 4);
        EXPECT_EQ(gDryFields, 1);
        // After the war: the generic landscape.
        clearPlaceName();
        battle(26, 25, 5, 95);
        row = generate();
        EXPECT_TRUE(row == 59 || row == 72) << row;
        const std::set<std::string> peace = {"Afghanistan", "Afghanistan (villages)", "Afghanistan (town)"};
        EXPECT_TRUE(peace.count(place())) << place();
        // Israel's rule has placed the battle before: this rule does not fire.
        clearPlaceName();
        battle(4, 22, 5, 85);
        generate();
        EXPECT_EQ(place(), "Middle East");
        // Every war month gives a defined row and a name.
        for (int y = 79; y <= 88; ++y)
            for (int m = 1; m <= 12; ++m) {
                clearPlaceName();
                battle(22, 11, m, y);
                row = generate();
                EXPECT_TRUE(isDefinedLocation(row)) << m << "/" << y;
                EXPECT_NE(place(), "") << m << "/" << y;
            }
    }
}

} // namespace
