// The battle location choice: the table, the default and campaign rows, season, visibility, the
// shown name and the water flags.
#include <set>
#include <tuple>

#include "tests/frontend/location_fixture.h"

namespace {

// Rows 0 to 249 are defined. Codes outside them must still be harmless to ask for: locationName
// gives an empty string, even for -1, while the record of an empty row has a null name and zero
// fields.
TEST(LocationTable, NamedRowsAndEmptyTail) {
    EXPECT_STREQ(locationName(0), "Northern Europe");
    EXPECT_STREQ(locationName(126), "Plains");
    EXPECT_STREQ(locationName(184), "Alam Halfa Ridge, North Africa");
    EXPECT_STREQ(locationName(249), "Ardennes");
    EXPECT_STREQ(locationName(250), "");
    EXPECT_STREQ(locationName(999), "");
    EXPECT_STREQ(locationName(-1), "");
    EXPECT_TRUE(isDefinedLocation(249));
    EXPECT_FALSE(isDefinedLocation(250));
    EXPECT_EQ(locationRecord(999).preset.urbanisation, 0);
    EXPECT_EQ(locationRecord(300).name, nullptr);
}

TEST(LocationTable, FieldsOfTheListedRows) {
    // row, water, climate, extra turns, month, year
    const std::tuple<int, int, int, int, int, int> rows[] = {
        {74, 1, 12, 8, 0, 0},    {136, 1, 40, 0, 0, 0},  {248, 3, 190, 2, 0, 0}, {42, 0, 80, 0, 11, 42},
        {218, 0, 10, 6, 12, 43}, {161, 0, 0, 14, 5, 41}, {243, 0, 80, 18, 0, 0}, {2, 0, 21, 0, 0, 0},
        {84, 0, 65, 3, 0, 0},    {129, 0, 1, 0, 0, 0},
    };
    for (auto [code, water, climate, turns, month, year] : rows) {
        const LocationRec& r = locationRecord(code);
        EXPECT_EQ(r.waterCode, water) << code;
        EXPECT_EQ(r.climate, climate) << code;
        EXPECT_EQ(r.extraTurns, turns) << code;
        EXPECT_EQ(r.month, month) << code;
        EXPECT_EQ(r.year, year) << code;
    }
    const LocationRec& normandy = locationRecord(62);
    EXPECT_EQ(normandy.roadCode, 1);
    EXPECT_EQ(normandy.terrainModCode, 1);
    EXPECT_EQ(normandy.riverMud, 30);
    EXPECT_EQ(normandy.orchardLevel, 10);
    EXPECT_EQ(normandy.preset.fieldLevel, 900);
    const LocationRec& canada = locationRecord(84);
    EXPECT_EQ(canada.lakeLevel, 8);
    EXPECT_EQ(canada.marshLevel, 12);
    EXPECT_EQ(canada.preset.hillDensity, 25);
    EXPECT_EQ(locationRecord(140).mudLevel, 250);
}

// Checks the table as a whole: each defined row has a name, keeps its fields within the stated
// ranges and differs from the others in its terrain.
TEST(LocationTable, EveryRowItsOwnWithinTheRanges) {
    std::set<std::vector<int>> seen;
    for (int code = 0; code < kDefinedLocations; ++code) {
        const LocationRec& r = locationRecord(code);
        ASSERT_NE(r.name, nullptr) << code;
        EXPECT_EQ(r.nationA, 99);
        EXPECT_EQ(r.nationB, 99);
        // Date-bound rows lie in the Second World War, which no battle year (46 and later) meets.
        if (r.month != 0) {
            EXPECT_TRUE(r.year >= 39 && r.year <= 45) << code;
        }
        const MapGeneratorPreset& p = r.preset;
        EXPECT_TRUE(p.urbanisation >= 0 && p.urbanisation <= 18) << code;
        EXPECT_TRUE(p.hillDensity >= 0 && p.hillDensity <= 110) << code;
        EXPECT_TRUE(p.treeLevel >= 0 && p.treeLevel <= 24) << code;
        EXPECT_TRUE(p.streamLevel >= 0 && p.streamLevel <= 50) << code;
        EXPECT_TRUE(p.maxHillHeight >= 0 && p.maxHillHeight <= 15) << code;
        EXPECT_TRUE(p.hillBaseSize >= 0 && p.hillBaseSize <= 130) << code;
        EXPECT_TRUE(p.grassLevel >= 0 && p.grassLevel <= 900) << code;
        EXPECT_TRUE(p.roughLevel >= -100 && p.roughLevel <= 300) << code;
        EXPECT_TRUE(p.fieldLevel >= -50 && p.fieldLevel <= 900) << code;
        EXPECT_TRUE(p.column9 == 0 || p.column9 == 1 || p.column9 == 3) << code;
        EXPECT_EQ(p.column10, 0);
        // Reads as an implication: a row with road code 1 has to be row 62 or row 119.
        EXPECT_TRUE(r.roadCode != 1 || code == 62 || code == 119) << code;
        // The key holds only the values that shape the ground. Name, climate, water code, extra
        // turns and date are left out, so two rows that differ in those alone still count as a
        // repeat.
        std::vector<int> key = {r.roadCode,   r.terrainModCode, r.riverTrees,    r.riverMarsh,
                                r.riverMud,   r.riverRough,     r.mudLevel,      r.orchardLevel,
                                r.lakeLevel,  r.marshLevel,     p.urbanisation,  p.hillDensity,
                                p.treeLevel,  p.streamLevel,    p.maxHillHeight, p.hillBaseSize,
                                p.grassLevel, p.roughLevel,     p.fieldLevel};
        EXPECT_TRUE(seen.insert(key).second) << "row " << code << " repeats another";
    }
}

TEST(LocationTable, DefaultsOfSomeNations) {
    EXPECT_EQ(gDefaultLocation[12], 0);   // U.S.Army: Northern Europe
    EXPECT_EQ(gDefaultLocation[11], 39);  // Russia
    EXPECT_EQ(gDefaultLocation[31], 107); // Greece
    EXPECT_EQ(gDefaultLocation[99], 1);
    EXPECT_EQ(gDefaultLocation[18], 177); // India: Kashmir
}

// A buffer of 30 holds 29 characters and the closing zero. The Alam Halfa name has exactly 30
// characters and loses the part from its comma on, the Khost name has 27 and stays whole, and a
// name with nowhere to cut is chopped at 29.
TEST(PlaceName, LongNamesAreCutAtAFittingComma) {
    char out[30];
    fitLocationName(out, sizeof out, "Islam Qata City, Herat Province");
    EXPECT_STREQ(out, "Islam Qata City");
    fitLocationName(out, sizeof out, "Alam Halfa Ridge, North Africa");
    EXPECT_STREQ(out, "Alam Halfa Ridge");
    fitLocationName(out, sizeof out, "Khost City, Paktia Province");
    EXPECT_STREQ(out, "Khost City, Paktia Province");
    fitLocationName(out, sizeof out, "Abcdefghijabcdefghijabcdefghijabcdefghij");
    EXPECT_STREQ(out, "Abcdefghijabcdefghijabcdefghi"); // no blank to cut at
}

using BattleLocation = LocationTest;

// When the generator has no rule for a pair, the higher of the two nations' default rows is used.
// The two battles place it once on side 0 (107 over 75) and once on side 1 (55 over 19).
TEST_F(BattleLocation, NoRuleKeepsTheHigherDefault) {
    // Greece (107) against Yemen (75): no rule knows the pair.
    battle(31, 77, 6, 80);
    EXPECT_EQ(generate(), -1);
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 107);
    EXPECT_EQ(shownName(), "Greece");
    // Ukraine (19) against Hungary (55).
    battle(79, 38, 6, 80);
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 55);
    EXPECT_EQ(shownName(), "Hungary");
}

// Season and visibility from the climate, the month and scripted draws.
TEST_F(BattleLocation, SeasonAndVisibilityByClimate) {
    struct Case {
        int climate, month, arid;
        // A value of -1 means that no such draw takes place. It must then be missing from the
        // script as well, or the spread and haze draws would each receive the wrong number.
        int seasonRoll; // R(100), drawn unless arid or desert
        int season;
        int spread, haze; // R(65), R(200)
        int visibility;
    };
    // Visibility in these cases is 32 plus the spread, halved when the haze draw falls under its
    // limit. For climate 50 in March, spread 64 gives 96: a haze draw of 99 halves it to 48 and
    // one of 100 leaves it.
    const Case cases[] = {
        {90, 1, 0, 99, 2, 0, 199, 16},  // w 270: always winter and halved
        {50, 3, 0, 49, 2, 64, 99, 48},  // w 50: winter below 50, halved below 100
        {50, 3, 0, 50, 1, 64, 100, 96}, // ... and not at 50 and 100
        {40, 7, 0, 0, 1, 64, 0, 96},    // summer months: w 0
        {2, 1, 0, 0, 1, 0, 0, 32},      // climates below 3 are never winter nor hazy
        {1, 12, 0, 0, 1, 0, 0, 32},     {90, 1, 1, -1, 1, 0, 0, 32}, // arid ground: summer, w 0
    };
    for (const Case& c : cases) {
        aridTerrain = static_cast<uint8_t>(c.arid);
        std::vector<int32_t> draws;
        if (c.seasonRoll >= 0) draws.push_back(c.seasonRoll);
        draws.push_back(c.spread);
        draws.push_back(c.haze);
        script(draws);
        // The returned w, not the raw winter chance, goes on to the visibility. On arid ground
        // climate 90 in January starts at 270 but comes back as 0; otherwise the haze draw of 0
        // would halve the expected 32.
        const int16_t w = chooseSeason(static_cast<int16_t>(c.climate), winterChance(c.climate, c.month));
        EXPECT_EQ(gScenario.season, c.season) << c.climate << "/" << c.month;
        EXPECT_EQ(drawVisibility(5, w), c.visibility) << c.climate << "/" << c.month;
    }
    aridTerrain = 0;
    // An empty script hands out zeros only, so class 0 comes to its lowest value, 1.
    script({});
    EXPECT_EQ(chooseSeason(0, 0), 0);
    EXPECT_EQ(gScenario.season, 0);
    EXPECT_EQ(drawVisibility(0, 0), 1); // class 0: 1 + R(3)
    // The month decides how much of the climate value counts: January gives three times 90,
    // November gives 50 once and October gives nothing.
    EXPECT_EQ(winterChance(90, 1), 270);
    EXPECT_EQ(winterChance(50, 11), 50);
    EXPECT_EQ(winterChance(40, 10), 0);
}

// The shares follow from two rolls of 60 in 100. The first gives the plain row at 0.60, the second
// gives the city at 0.4 * 0.6 = 0.24, and 0.16 is left for the river. When side 0 attacks there is
// no river row and its share goes to the plain: 0.60 + 0.16 = 0.76.
TEST_F(BattleLocation, CampaignTerrainShares) {
    gCamp = 1;
    gCampNum = 1;
    gCampTerrain = 4; // Desert
    // With 6000 battles the standard deviation of a share is below 0.007, so a tolerance of 0.02
    // is about three times that. The fixture's fixed seed makes the outcome repeatable.
    const int n = 6000;
    for (int defend = 0; defend < 2; ++defend) {
        int plain = 0, city = 0, river = 0;
        for (int i = 0; i < n; ++i) {
            battle(12, 11, 6, 80, defend ? 3 : 0, 1);
            // The previous pass left its row here; clearing it makes each pass a fresh choice.
            gScenario.location = kNoLocation;
            chooseBattleLocation();
            plain += gScenario.location == 130;
            city += gScenario.location == 135;
            river += gScenario.location == 140;
        }
        // Shows that no row other than 130, 135 and 140 was ever chosen.
        EXPECT_EQ(plain + city + river, n);
        EXPECT_NEAR(city / double(n), 0.24, 0.02);
        if (defend) {
            EXPECT_NEAR(plain / double(n), 0.60, 0.02);
            EXPECT_NEAR(river / double(n), 0.16, 0.02);
        } else {
            EXPECT_NEAR(plain / double(n), 0.76, 0.02);
            EXPECT_EQ(river, 0);
        }
    }
}

// Terrain 999 leads past the terrain rows to the ordinary choice, so Greece against Yemen ends at
// row 107 as it does outside a campaign.
TEST_F(BattleLocation, CampaignOnTheDefaultMapUsesTheGenerators) {
    gCamp = 1;
    gCampNum = 1;
    gCampTerrain = 999;
    gSetupUrban = 5;
    gWaterSetting = 2;
    battle(31, 77, 6, 80);
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 107);
    // The urban density from the set-up screen is dropped in a campaign: the 5 stored above must
    // be gone.
    EXPECT_EQ(gSetupUrban, -1);
    EXPECT_EQ(gBeach, 1); // the set-up water choice still applies
}

// Two ways to end up without a usable row: a stored code beyond the defined ones, and a terrain
// number that has no rows. Both must fall back to the nations' default instead of keeping the bad
// value.
TEST_F(BattleLocation, StoredCodesAreCheckedAgainstTheTable) {
    gCamp = 1;
    gCampNum = 3; // not generated: no terrain draw
    gCampTerrain = 2;
    battle(31, 77, 6, 80);
    gScenario.location = 400;
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 107);
    EXPECT_EQ(shownName(), "Greece");
    gCampNum = 1;
    gCampTerrain = 9; // no such terrain: nothing stored from the terrain rows
    gScenario.location = kNoLocation;
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 107);
}

TEST_F(BattleLocation, WaterFromTheRowAndTheSetUpScreen) {
    gCamp = 1;
    gCampNum = 1;
    gCampTerrain = 0;
    // Not plain (60), not city (60), side 0 defends: "Plains River", water code 1.
    battle(12, 11, 6, 80, 3, 0);
    // Each 60 just misses a roll that needs a value below 60, so both the plain and the city are
    // passed over and the river row remains.
    script({60, 60});
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 136);
    EXPECT_EQ(gWideRiver, 1);
    gWideRiver = 0;
    // The same row 136 is chosen again, but its water code makes a wide river only when a side
    // attacks.
    battle(12, 11, 6, 80, 3, 1); // nobody attacks
    script({60, 60});
    chooseBattleLocation();
    EXPECT_EQ(gScenario.location, 136);
    EXPECT_EQ(gWideRiver, 0);

    // From here on the battle is outside a campaign, and both missions are Advance, so the flags
    // come from the set-up choice and not from the row.
    gCamp = 0;
    gCampNum = 0;
    // Setting 1 asks for a river, 2 for a beach and 3 for a river that also carries the random
    // flag.
    const std::tuple<int, int, int, int> settings[] = {{1, 1, 0, 0}, {2, 0, 0, 1}, {3, 1, 1, 0}};
    for (auto [setting, river, random, beach] : settings) {
        // The flags are cleared for each setting, or the river of the first would still be seen in
        // the second.
        gWideRiver = gBeach = gWideRiverRandom = 0;
        gWaterSetting = static_cast<int16_t>(setting);
        battle(31, 77, 6, 80);
        chooseBattleLocation();
        EXPECT_EQ(gWideRiver, river) << setting;
        EXPECT_EQ(gWideRiverRandom, random) << setting;
        EXPECT_EQ(gBeach, beach) << setting;
    }
}

TEST_F(BattleLocation, EditorModeKeepsSeasonVisibilityAndName) {
    // A lambda without captures can reach a static local. The assignment after it is needed
    // because a static is initialised only once, so a repeated run of the test would go on
    // counting.
    static int briefings = 0;
    briefings = 0;
    gLocationHooks.showBattleBriefing = [](int16_t) { ++briefings; };
    gEditorMode = 1;
    // Recognisable values that a normal choice would overwrite; finding them unchanged shows that
    // editor mode left them alone.
    gScenario.season = 2;
    gScenario.visibility = 7;
    std::strcpy(gScenario.locationName, "Kept");
    gWaterSetting = 1;
    battle(35, 31, 7, 80); // Denmark: the rule names the place
    chooseBattleLocation();
    EXPECT_EQ(gScenario.season, 2);
    EXPECT_EQ(gScenario.visibility, 7);
    EXPECT_EQ(shownName(), "Kept");
    EXPECT_EQ(briefings, 0);
    // Editor mode holds back the season, the visibility, the name and the briefing, but the water
    // choice still takes effect.
    EXPECT_EQ(gWideRiver, 1);
    // The place name of the editor's choice does not linger into the next battle.
    EXPECT_EQ(place(), "");
    gEditorMode = 0;
    battle(31, 77, 6, 80);
    chooseBattleLocation();
    EXPECT_EQ(shownName(), "Greece");
    // The same hook now fires once, which proves that the zero above came from editor mode and not
    // from a hook that was never connected.
    EXPECT_EQ(briefings, 1);
}

// The rule for Denmark may pick among several rows and names, so the check accepts a name starting
// with Denmark or the one for Aarhus. The place name must be used up by the choice; otherwise the
// next battle would show it in place of Greece.
TEST_F(BattleLocation, PlaceNameReplacesTheTableNameOnce) {
    battle(35, 31, 7, 80); // Denmark: row 14 or 49 (or 19) with a Danish name
    chooseBattleLocation();
    EXPECT_EQ(shownName().rfind("Denmark", 0) == 0 || shownName() == "Aarhus, Denmark", true) << shownName();
    EXPECT_EQ(place(), "");
    battle(31, 77, 6, 80);
    chooseBattleLocation();
    EXPECT_EQ(shownName(), "Greece");
}

TEST_F(BattleLocation, SetUpUrbanDensityOverridesOutsideCampaigns) {
    // Zero is a real choice here and must override the row's own density, just as 7 does.
    gSetupUrban = 0;
    battle(35, 31, 7, 80);
    chooseBattleLocation();
    EXPECT_EQ(gLocationUrban, 0);
    gSetupUrban = 7;
    chooseBattleLocation();
    EXPECT_EQ(gLocationUrban, 7);
}

} // namespace
