// The orders-phase helpers on the state block alone: the terrain words of the status line and the
// formation move (the rules' single step is steered, so the test sees where each unit is sent).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/orders_helpers.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "rules/hooks_turn.h"
#include "state/helpers.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Tests two helpers directly on the global game state, with no screen or input script. The terrain
// tests build a small map, set one hex's flags, height and terrain id plus the scenario's season,
// and compare the exact text hexTerrainWords writes into a caller's buffer. The formation tests
// line up three units of one formation in column 3 and swap the rules' step for a function that
// logs the unit and puts it on the hex it was given. Final positions then show the goal picked for
// each unit, and the log shows who was asked to move and in what order.
struct TerrainCase {
    const char* what;
    uint32_t flags;
    int id;
    int height;
    uint8_t season, month;
    const char* words;
};

TEST(TerrainWords, EachHexKindReadsItsWords) {
    // The words are compared exactly, trailing blanks included. Several rows differ from a
    // neighbour in one input: with season 2 and height -2, month 1 reads "Frozen Stream" while
    // month 3 reads "Stream  ".
    const TerrainCase cases[] = {
        {"trees on a road", kTerTrees | kTerSecondaryRoad, 1, 0, 1, 6, "Trees  Secondary Road  "},
        {"tram bridge of wood", kTerTramlines | kTerWoodBridge, 1, 0, 1, 6, "W. Rail Bridge "},
        {"rail bridge of stone", kTerRailway | kTerStoneBridge, 1, 0, 1, 6, "S. Rail Bridge "},
        {"railway", kTerRailway, 1, 0, 1, 6, "Railway "},
        {"paddies", kTerField, 235, 0, 1, 6, "Rice Paddies "},
        {"wheat 55", kTerField, 55, 0, 1, 6, "Wheat Field "},
        {"light snow 31", kTerField, 31, 0, 1, 6, "Light snow "},
        {"tilled", kTerField, 305, 0, 1, 6, "Tilled Field "},
        {"snow-covered", kTerField, 320, 0, 1, 6, "Snow-covered  "},
        {"stubble", kTerField, 420, 0, 1, 6, "Crop Stubble  "},
        {"other field", kTerField, 100, 0, 1, 6, "Field  "},
        {"ford in a winter January", kTerStream, 1, -1, 2, 1, "Ford "},
        {"stream in a winter January", kTerStream, 1, -2, 2, 1, "Frozen Stream"},
        {"stream in a winter March", kTerStream, 1, -2, 2, 3, "Stream  "},
        {"stream in summer", kTerStream, 1, -2, 1, 1, "Stream  "},
        {"water", kTerWater, 40, -3, 1, 6, "Water  "},
        {"ice", kTerWater, 431, -3, 2, 1, "Thick Ice  "},
        {"water with a slope", kTerWater | kTerSlope, 40, -3, 1, 6, "Clear  Slope  "},
        {"brick", 0, 482, 0, 1, 6, "Brick  "},
        {"city paving", kTerCityPaving, 1, 0, 1, 6, "Paved Clear "},
        {"plain", 0, 1, 0, 1, 6, "Clear  "},
        {"trench and hole", kTerTrench | kTerHole, 1, 0, 1, 6, "Clear  Trench Hole  "},
    };
    for (const TerrainCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a fresh state, so flags, ids or heights set by the row before
        // cannot leak into its words.
        resetGameState();
        statefix::MapBuilder(10, 10);
        const int i = hexIndex(4, 5);
        gBlock[i].terrainFlags = c.flags;
        gBlock[i].height = static_cast<int16_t>(c.height);
        gTerId[i] = static_cast<uint16_t>(c.id);
        gScenario.season = c.season;
        gScenario.month = c.month;
        gScenario.climateClass = 2;
        // Column 222 lies outside this 10-column map, so no objective stands on the hex and no
        // "Value" text joins the words.
        for (auto& x : gScenario.objectiveX)
            x = 222;
        char words[256];
        hexTerrainWords(4, 5, words, sizeof words);
        EXPECT_STREQ(words, c.words);
    }
}

TEST(TerrainWords, ObstaclesAndTheObjectivesOnTheHex) {
    resetGameState();
    statefix::MapBuilder(10, 10);
    const int i = hexIndex(4, 5);
    gWire[i] = gDragon[i] = gMineDetect[i] = 1;
    gMine[hexIndex(4, 6)] = 1; // a minefield nobody knows of says nothing
    for (auto& x : gScenario.objectiveX)
        x = 222;
    // Two objectives share the hex, and their values are added into one figure: 3 + 4 gives "Value
    // 7".
    gScenario.objectiveX[2] = gScenario.objectiveX[7] = 4;
    gScenario.objectiveY[2] = gScenario.objectiveY[7] = 5;
    gScenario.objectiveValue[2] = 3;
    gScenario.objectiveValue[7] = 4;
    char words[256];
    hexTerrainWords(4, 5, words, sizeof words);
    EXPECT_STREQ(words, "Clear  Barbed Wire Dragons Teeth Mines Value 7");
    hexTerrainWords(4, 6, words, sizeof words);
    EXPECT_STREQ(words, "Clear  ");
    // An off-map column must still write the buffer: it holds "Clear  " from the call before, so
    // an untouched buffer would fail here.
    hexTerrainWords(-1, 3, words, sizeof words);
    EXPECT_STREQ(words, "");
}

// ---- The formation move ----

class FormationMove : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetTurnHooks();
        linkTurnRules();
        // Both statics outlive a test, so they are cleared here; otherwise an earlier test's log
        // or stopped unit would carry over.
        sSteps.clear();
        sStopAt = -1;
        // Installed after the hooks are reset and linked, so that neither call can replace the
        // steered step.
        gTurnRules.moveUnitTowardHex = step;
        statefix::MapBuilder(16, 14);
        for (int k = 0; k < tqz::kHexCount; ++k)
            gTerrain[k] = 1;
        gScenario.mapEdge[0] = 0;
        gActiveSide = 0;
        for (int place = 0; place < 3; ++place) {
            // Places 0, 1 and 2 start at rows 5, 6 and 7 of column 3; a unit still in column 3
            // afterwards has not moved.
            const int16_t u = statefix::makeUnit(0, 1, 3, static_cast<int16_t>(5 + place));
            gUnit[u].formation = 0;
            gUnit[u].formPlace = static_cast<uint8_t>(place);
            gUnit[u].moveAllowance = 10;
            gUnit[u].movementClass = 0;
            gLoc[u].owner = 0;
            units.push_back(u);
        }
    }
    void TearDown() override {
        resetTurnHooks();
        StateTest::TearDown();
    }
    // The rules' step, steered: the unit stands on the step's hex; sStopAt is fired on at once.
    static int16_t step(int16_t x, int16_t y, int16_t u, int16_t, int16_t, int16_t, int16_t) {
        // Logged before the stop check, so an attempt that is fired on counts as a step too.
        sSteps.push_back(u);
        if (u == sStopAt) {
            gMoveInterrupted = 1;
            return 0;
        }
        placeMapObject(u, x, y);
        return 1;
    }
    static void expectAt(int16_t u, int x, int y) {
        EXPECT_EQ(gLoc[u].x, x) << "unit " << u;
        EXPECT_EQ(gLoc[u].y, y) << "unit " << u;
    }

    std::vector<int16_t> units;
    static inline std::vector<int16_t> sSteps;
    static inline int16_t sStopAt = -1;
};

TEST_F(FormationMove, CheapGoalTakesEveryUnitToTheGoalItself) {
    // The road flag is what makes this goal cheap; the next test uses the same hex without it and
    // gets a spread instead.
    gBlock[hexIndex(9, 7)].terrainFlags = kTerSecondaryRoad;
    moveFormationToHex(0, 9, 7);
    for (int16_t u : units)
        expectAt(u, 9, 7);
    // The highest unit index moves first.
    ASSERT_FALSE(sSteps.empty());
    EXPECT_EQ(sSteps.front(), units.back());
}

TEST_F(FormationMove, DearGoalSpreadsTheUnitsByPlace) {
    moveFormationToHex(0, 9, 7);
    expectAt(units[0], 9, 7); // place 0 on the goal
    expectAt(units[1], 9, 6); // place 1 a row up
    expectAt(units[2], 9, 8); // place 2 a row down
}

TEST_F(FormationMove, HighEdgeAndLargePlacesUseTheSameShape) {
    gScenario.mapEdge[0] = 1;
    gUnit[units[2]].formPlace = 54; // 50 added by the rules: place 4, one column toward the high edge
    moveFormationToHex(0, 9, 7);
    expectAt(units[2], 10, 7);
}

TEST_F(FormationMove, AUnitStoppedByFireEndsTheWholeMove) {
    // The unit that moves first is the one stopped, so a single logged step proves the other two
    // were never tried.
    sStopAt = units.back();
    moveFormationToHex(0, 9, 7);
    for (int16_t u : units)
        EXPECT_EQ(gLoc[u].x, 3) << "unit " << u;
    EXPECT_EQ(sSteps.size(), 1u);
}

TEST_F(FormationMove, UnfitUnitsStayBehind) {
    gUnit[units[0]].status = kStatusPinned;     // pinned on foot
    // Equal to the allowance of 10 set in SetUp, so this checks the boundary: nothing left means
    // no move.
    gUnit[units[1]].moveUsed = 10;              // allowance used up
    gUnit[units[2]].status = kStatusRetreating; // fleeing
    moveFormationToHex(0, 9, 7);
    for (int16_t u : units)
        EXPECT_EQ(gLoc[u].x, 3) << "unit " << u;
    EXPECT_TRUE(sSteps.empty());
    for (int16_t u : units)
        EXPECT_EQ(gUnit[u].lastStepDirection, 9);
}

} // namespace
