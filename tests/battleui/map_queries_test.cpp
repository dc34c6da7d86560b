// Stepping through a side's units, centring on a unit, the victory-hex flags, pruning a seen list
// and the placement test.
#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "mapview/mapview.h"
#include "mapview/nation.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// The queries read the global unit, location and map tables, so each test starts from a fresh 20
// by 16 map with a running shell and map library. The turn is 2, which makes a unit with
// reinforcement turn 4 one that has yet to arrive.
class MapQueries : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        // If the shell does not start, the assertion leaves SetUp at once and the test body is
        // skipped, but TearDown still runs.
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("mapqueries")), 0);
        resetMapLibrary();
        initMapLibrary();
        resetBattleScreenState();
        statefix::MapBuilder(20, 16);
        gScenario.visibility = 20;
        gScenario.currentTurn = 2;
    }
    // The parts are taken down in the reverse order of SetUp, so that the screen state and the map
    // library go while the shell is still there.
    void TearDown() override {
        resetBattleScreenState();
        resetMapLibrary();
        shellfix::stopShell();
        StateTest::TearDown();
    }
    // Makes a unit of type 1 without a hex, gives it its formation and place, cuts it off from any
    // carrier or passenger and only then puts it on the map. A negative x skips the last step and
    // leaves it off the map. Units made with the default hex all stack on (5, 5).
    int16_t unit(int16_t side, int16_t formation, uint8_t place, int16_t x = 5, int16_t y = 5) {
        const int16_t u = statefix::makeUnit(side, 1, -1, -1);
        gUnit[u].formation = formation;
        gUnit[u].formPlace = place;
        gUnit[u].carriedBy = gUnit[u].nextPassenger = -1;
        gLoc[u].owner = side;
        gLoc[u].hidden = 0;
        if (x >= 0) placeMapObject(u, x, y);
        return u;
    }
    SysScreenDriver driver;
};

// The order is by formation and then by place, not by index: b3 is made before b0 and still comes
// after it. Sorted, side 0 reads c4 in formation 1, a0 to a3 in formation 2, four units to be
// skipped in formation 3, and b0 and b3 in formation 5.
TEST_F(MapQueries, SteppingFollowsFormationAndPlaceAndWrapsToLowerFormations) {
    const int16_t a0 = unit(0, 2, 0), a1 = unit(0, 2, 1), a2 = unit(0, 2, 2);
    const int16_t a3 = unit(0, 2, 3, -1); // carried
    gUnit[a3].carriedBy = a2;
    const int16_t b3 = unit(0, 5, 3), b0 = unit(0, 5, 0), b0twin = unit(0, 5, 0);
    const int16_t c4 = unit(0, 1, 4);
    gUnit[c4].status = kStatusRouted; // still takes orders
    // Units the keys skip in a battle.
    const int16_t gone = unit(0, 3, 0), offMap = unit(0, 3, 1), waiting = unit(0, 3, 2),
                  support = unit(0, 3, 3);
    gUnit[gone].status = kStatusAbandoned;
    gUnit[offMap].offMap = 1;
    gUnit[waiting].reinforceTurn = 4;
    gUnit[support].offMapUnit = 1;
    const int16_t enemy = unit(1, 1, 0);

    struct Case {
        int16_t from, next, previous;
    } cases[] = {
        {c4, a0, b3},                             // previous wraps to the highest formation
        {a0, a1, c4}, {a1, a2, a0}, {a2, b0, a1}, // the passenger is skipped
        {b0, b3, a2}, {b3, c4, b0},               // from the last formation back to the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextUnitOfSide(c.from, 0, 0), c.next) << "next of " << c.from;
        EXPECT_EQ(previousUnitOfSide(c.from), c.previous) << "previous of " << c.from;
    }
    // The twin shares formation 5 and place 0 with b0. The step from a2 lands on b0 and the next
    // one on b3, so the keys pass the twin by.
    EXPECT_NE(b0, b0twin);
    EXPECT_EQ(nextUnitOfSide(-1, 0, 0), c4) << "no unit: the side's first in formation order";
    EXPECT_EQ(nextUnitOfSide(-1, 1, 0), enemy);
    EXPECT_EQ(nextUnitOfSide(a2, 0, 1), a3) << "all units: the passenger counts";
    // With the last argument 1 the status filter is off as well: after the passenger comes the
    // abandoned unit, the first of formation 3.
    EXPECT_EQ(nextUnitOfSide(a3, 0, 1), gone);
    gEditorMode = 1; // the editor steps onto everything not carried
    EXPECT_EQ(nextUnitOfSide(a2, 0, 0), gone);
    EXPECT_EQ(nextUnitOfSide(gone, 0, 0), offMap);
    EXPECT_EQ(nextUnitOfSide(offMap, 0, 0), waiting);
}

// With a single formation there is nothing to wrap to, so the first and the last unit answer with
// themselves. The answer -1 is kept for a call that starts from no unit on a side that has none.
TEST_F(MapQueries, OneFormationDoesNotWrapAndNoUnitGivesTheUnitBack) {
    const int16_t x0 = unit(1, 4, 0), x1 = unit(1, 4, 1);
    EXPECT_EQ(nextUnitOfSide(x0, 1, 0), x1);
    EXPECT_EQ(nextUnitOfSide(x1, 1, 0), x1);
    EXPECT_EQ(previousUnitOfSide(x0), x0);
    EXPECT_EQ(previousUnitOfSide(x1), x0);
    EXPECT_EQ(nextUnitOfSide(-1, 0, 0), -1) << "a side without units";
}

// The head is chosen by index, not by place: wreck has place 4 and later has place 0, yet wreck
// was made first and wins. Formation 7 has no unit on the map, so stepping on from formation 3
// wraps to formation 1, where a comes before b.
TEST_F(MapQueries, NextFormationHeadTakesAnyUnitOnTheMap) {
    const int16_t a = unit(0, 1, 2), b = unit(0, 1, 0);
    const int16_t wreck = unit(0, 3, 4);
    gUnit[wreck].status = kStatusDestroyed;
    const int16_t later = unit(0, 3, 0);
    const int16_t away = unit(0, 7, 0, -1); // not on the map
    EXPECT_EQ(nextFormationHeadUnit(a), wreck) << "the lowest index of the next formation, any status";
    EXPECT_EQ(nextFormationHeadUnit(later), a) << "wraps to the lowest formation";
    EXPECT_EQ(nextFormationHeadUnit(away), a);
    EXPECT_NE(b, later);
}

TEST_F(MapQueries, CentringNeedsAHexInsideTheBorder) {
    const int16_t u = unit(0, 1, 0, 7, 9);
    gCursorX = gCursorY = 2;
    centreMapOnUnit(u);
    EXPECT_EQ(gCursorX, 7);
    EXPECT_EQ(gCursorY, 9);
    const int16_t edge = unit(0, 1, 1, 0, 4);
    centreMapOnUnit(edge);
    // The cursor still holds 7 from the first unit, which shows that the refused call left it as
    // it was.
    EXPECT_EQ(gCursorX, 7) << "column 0 is the border";
    placeMapObject(edge, 19, 4); // gMaxX - 1 is inside
    centreMapOnUnit(edge);
    EXPECT_EQ(gCursorX, 19);
    EXPECT_EQ(gCursorY, 4);
    // A carrier off the map stands for the passenger it carries, unit 0 included.
    const int16_t carrier = unit(0, 1, 2, -1);
    // Index 0 is a valid passenger and -1 means none, so a test for a value above 0 would miss
    // this one. Unit 0 is u, made first in this test.
    gUnit[carrier].nextPassenger = 0;
    placeMapObject(0, 3, 3);
    centreMapOnUnit(carrier);
    EXPECT_EQ(gCursorX, 3);
    EXPECT_EQ(gCursorY, 3);
}

// The call works as a switch: it flips the preference and then either sets up the flag objects or
// takes them away, so the same arguments give opposite results the second time.
TEST_F(MapQueries, VictoryFlagsFollowThePreference) {
    gScenario.nation[0] = gScenario.nation[1] = 7;
    // The value 222 marks all 21 objectives as unused before three are filled in: one held by side
    // 0, one by side 1 and one with owner 2, which gets the plain frame 9524 and another
    // direction.
    for (int i = 0; i < 21; ++i) {
        gScenario.objectiveOwner[i] = 222;
        gScenario.objectiveX[i] = 222;
        gScenario.objectiveY[i] = 0;
    }
    gScenario.objectiveOwner[0] = 0;
    gScenario.objectiveX[0] = 3;
    gScenario.objectiveY[0] = 4;
    gScenario.objectiveOwner[1] = 1;
    gScenario.objectiveX[1] = 6;
    gScenario.objectiveY[1] = 7;
    gScenario.objectiveOwner[2] = 2;
    gScenario.objectiveX[2] = 9;
    gScenario.objectiveY[2] = 9;
    gPref[PREF_OBJ_FLAGS] = 0;
    showVictoryHexFlags(0, 1);
    EXPECT_EQ(gPref[PREF_OBJ_FLAGS], 1);
    const LocRec& own = gLoc[tqz::kLocFlagBase + 0];
    EXPECT_EQ(own.frame, 9500 + getNationPictureFrame(7, 3));
    EXPECT_EQ(own.hullDirection, 5);
    EXPECT_EQ(own.x, 3);
    EXPECT_EQ(own.owner, 2);
    // The unary plus makes the field an int, so a failure prints a number and not a character.
    EXPECT_EQ(+own.hidden, 0);
    EXPECT_EQ(gLoc[tqz::kLocFlagBase + 1].frame, 9500 + getNationPictureFrame(100, 3))
        << "side 1 of the same nation shows nation 100";
    EXPECT_EQ(gLoc[tqz::kLocFlagBase + 2].frame, 9524);
    EXPECT_EQ(gLoc[tqz::kLocFlagBase + 2].hullDirection, 1);
    EXPECT_GE(gLoc[tqz::kLocFlagBase + 5].x, gMaxX) << "an unused objective stays off the map";
    // The marked hex holds no objective. Its overlay must go too when the flags are switched off.
    gBlock[hexIndex(4, 4)].overlay = 1;
    showVictoryHexFlags(0, 1);
    EXPECT_EQ(gPref[PREF_OBJ_FLAGS], 0);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(gLoc[tqz::kLocFlagBase + i].x, -1) << i;
        EXPECT_EQ(+gLoc[tqz::kLocFlagBase + i].hidden, 1) << i;
    }
    EXPECT_EQ(+gBlock[hexIndex(4, 4)].overlay, 0);
}

// The seen list is one flat array with kMaxUnits entries per observer, so a target's entry is at
// observer * kMaxUnits + target. All five targets are entered as seen, and the call has to clear
// four of them.
TEST_F(MapQueries, PruningDropsTheGoneTheHiddenAndTheUnseen) {
    const int16_t observer = unit(0, 1, 0, 3, 5);
    const int16_t seen = unit(1, 1, 0, 6, 5), dead = unit(1, 1, 1, 6, 6), hidden = unit(1, 1, 2, 7, 5);
    const int16_t unused = unit(1, 1, 3, 7, 6), far = unit(1, 1, 4, 3, 5);
    gUnit[dead].status = kStatusDestroyed;
    gLoc[hidden].hidden = 1;
    gUnit[unused].inUse = 0;
    placeMapObject(far, 18, 14);
    // The limit is inclusive: the unit that stays listed is exactly 3 hexes away, from (3, 5) to
    // (6, 5).
    gScenario.visibility = 3; // the far unit is out of sight
    for (int16_t t : {seen, dead, hidden, unused, far})
        gLosList[observer * tqz::kMaxUnits + t] = 1;
    EXPECT_EQ(pruneSeenList(observer), gUnitCount);
    EXPECT_EQ(gLosList[observer * tqz::kMaxUnits + seen], 1);
    for (int16_t t : {dead, hidden, unused, far})
        EXPECT_EQ(gLosList[observer * tqz::kMaxUnits + t], 0) << t;
}

TEST_F(MapQueries, PlacementNeedsAFreeDryHexInsideTheBorder) {
    // The lambda replaces all terrain flags of a hex, so each hex has just the terrain named here.
    // The cases show that water is refused unless a bridge or a road crosses it, that buildings
    // are refused, and that trees are no obstacle.
    auto flags = [](int x, int y, uint32_t f) { gBlock[hexIndex(x, y)].terrainFlags = f; };
    flags(5, 5, kTerWater);
    flags(6, 5, kTerWater | kTerWoodBridge);
    flags(7, 5, kTerWater | kTerSecondaryRoad);
    flags(8, 5, kTerStoneBuilding);
    flags(9, 5, kTerWoodBuilding);
    flags(10, 5, kTerTrees);
    gWire[hexIndex(4, 6)] = 1;
    gMine[hexIndex(5, 6)] = 1;
    gUnitCountMap[hexIndex(6, 6)] = 1;
    struct Case {
        int16_t x, y;
        bool free;
    } cases[] = {{1, 1, true},   {0, 5, false},  {19, 5, false}, {18, 5, true}, {5, 0, false},
                 {5, 15, false}, {5, 14, true},  {5, 5, false},  {6, 5, true},  {7, 5, true},
                 {8, 5, false},  {9, 5, false},  {10, 5, true},  {4, 6, false}, {5, 6, false},
                 {6, 6, false},  {-1, 5, false}, {300, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isHexFreeForPlacement(c.x, c.y), c.free) << c.x << "," << c.y;
}

} // namespace
