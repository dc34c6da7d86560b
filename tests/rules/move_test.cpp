// Move execution: refusals and detours, stuck rolls, collapsing buildings, wire flattened by
// vehicles, objectives, boats, swimming tanks, drowning, undo; and a small battle moved along paths.
#include "tests/rules/move_fixture.h"
#include "rules/engineers.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/transport.h"

namespace {

class MoveStep : public MoveRulesTest {};

TEST_F(MoveStep, TankMayAlwaysTakeItsFirstStepUnderEighty) {
    gPref[PREF_BREAK] = 0;
    int16_t t = unit(0, 59, 5, 5, 5);
    setFlags(6, 5, kTerStream); // 18 points
    EXPECT_EQ(moveUnitTowardHex(6, 5, t, 1, 0, 0, 0), 1);
    EXPECT_EQ(+gLoc[t].x, 6);
    EXPECT_EQ(+gUnit[t].moveUsed, 18);
    EXPECT_EQ(+gUnit[t].hexesMoved, 1);
    EXPECT_EQ(+gUnit[t].lastStepDirection, 0);
    // Having moved, the allowance holds, and no detour is affordable either.
    setFlags(7, 5, kTerStream);
    gUnit[t].moveUsed = 4;
    EXPECT_EQ(moveUnitTowardHex(7, 5, t, 1, 0, 0, 0), 0);
    EXPECT_EQ(+gLoc[t].x, 6);
}

TEST_F(MoveStep, PinnedFootUnitStaysAndSuppressedOneTriesTheSidesFirst) {
    int16_t s = unit(0, 67, 5, 5, 20);
    gUnit[s].status = kStatusPinned;
    EXPECT_EQ(moveUnitTowardHex(9, 5, s, 1, 0, 0, 0), 0);
    EXPECT_EQ(+gLoc[s].x, 5);

    gUnit[s].status = kStatusReady;
    gUnit[s].suppression = 5;
    statefix::ScopedScript rnd;
    rnd.script.raw({0}); // the first detour: d + 1, then d - 1, then straight on at a cost of 2
    EXPECT_EQ(moveUnitTowardHex(9, 5, s, 1, 0, 0, 0), 1);
    EXPECT_EQ(+gLoc[s].x, 6);
    EXPECT_EQ(+gLoc[s].y, 5);
    EXPECT_EQ(rnd.script.drawsTaken(), 1u);
}

TEST_F(MoveStep, OrdersAreDroppedByMoving) {
    int16_t t = unit(0, 59, 5, 5);
    gUnit[t].order = 1001;
    gUnit[t].spotterUnit = t;
    gUnit[t].targetX = 9;
    moveUnitTowardHex(6, 5, t, 1, 0, 0, 0);
    EXPECT_EQ(+gUnit[t].order, -1);
    EXPECT_EQ(+gUnit[t].spotterUnit, -1);
    EXPECT_EQ(+gUnit[t].targetX, 0);
    gUnit[t].order = 3; // a fire order stays only with a stabiliser
    gUnit[t].stabiliser = 0;
    moveUnitTowardHex(7, 5, t, 1, 0, 0, 0);
    EXPECT_EQ(+gUnit[t].order, -1);
    // A unit that reacted this turn moves only when told to insist (while the computer plays a
    // side 0; otherwise every move insists).
    gSideControl = 0;
    gUnit[t].holdPosition = 1;
    EXPECT_EQ(moveUnitTowardHex(8, 5, t, 1, 0, 0, 0), 0);
    EXPECT_EQ(moveUnitTowardHex(8, 5, t, 1, 0, 1, 0), 1);
}

TEST_F(MoveStep, BuildingsCollapseUnderVehicles) {
    gPref[PREF_BREAK] = 0;
    int16_t t = unit(0, 59, 5, 5);
    setFlags(6, 5, kTerStoneBuilding);
    gPaved[hexIndex(6, 5)] = 777;
    EXPECT_EQ(moveUnitTowardHex(6, 5, t, 1, 0, 0, 0), 1);
    const uint32_t f = statefix::block(6, 5).terrainFlags;
    EXPECT_EQ(f & (kTerStoneBuilding | kTerWoodBuilding), 0u);
    EXPECT_NE(f & kTerRough, 0u);
    EXPECT_EQ(gRoad[hexIndex(6, 5)], 777);
    ASSERT_EQ(gFakes.damagedTerrain.size(), 1u);
    EXPECT_EQ(gFakes.damagedTerrain[0], 99);
    EXPECT_GT(+gUnit[t].moveAllowance, 0); // never caught with the preference off
    EXPECT_TRUE(messageLogged("**** Structure Collapses ****"));

    // With it on, a roll below the step's price catches the vehicle in the rubble.
    gPref[PREF_BREAK] = 1;
    setFlags(7, 5, kTerWoodBuilding);
    statefix::ScopedScript rnd;
    rnd.script.raw({3}); // randomBelow(20) = 3 < 10
    gUnit[t].moveUsed = 0;
    EXPECT_EQ(moveUnitTowardHex(7, 5, t, 1, 0, 0, 0), 1);
    EXPECT_EQ(+gUnit[t].moveAllowance, 0);
    EXPECT_EQ(+gLoc[tqz::kLocEffectBase + t].frame, kMarkerImmobilised);
    EXPECT_EQ(gUndoUnit, -1);
}

struct StuckCase {
    const char* what;
    int cls;
    uint32_t flags;
    int season, month, computer;
    std::initializer_list<int32_t> draws;
    bool stuck;
};

TEST_F(MoveStep, StuckRollsWithScriptedDraws) {
    const StuckCase cases[] = {
        // truck in mud: skill 99 raises the risk; P is 90 and the roll 51 sticks
        {"truck in mud", 27, kTerMud, 1, 6, 0, {99, 50}, true},
        {"truck in mud, high roll", 27, kTerMud, 1, 6, 0, {99, 95}, false},
        // January of a winter battle: streams are frozen
        {"tank on a frozen stream", 59, kTerStream, 2, 1, 0, {99, 0}, false},
        {"tank on a stream in June", 59, kTerStream, 1, 6, 0, {99, 0}, true},
        // the computer's vehicles: P becomes 2, a roll of 1 sticks one time in five
        {"computer, roll 1, no reprieve", 27, kTerMud, 1, 6, 1, {99, 0, 85}, true},
        {"computer, roll 1, reprieve", 27, kTerMud, 1, 6, 1, {99, 0, 10}, false},
        {"computer, roll 2", 27, kTerMud, 1, 6, 1, {99, 1, 85}, false},
        {"firm ground", 27, 0, 1, 6, 0, {}, false},
    };
    for (const StuckCase& c : cases) {
        useMap(20, 20);
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.month = static_cast<uint8_t>(c.month);
        gSideControl = c.computer ? 0 : 2;
        gPref[PREF_BREAK] = 1;
        int16_t v = unit(0, c.cls, 5, 5, 60);
        gUnit[v].size = 2;
        setFlags(6, 5, c.flags);
        statefix::ScopedScript rnd;
        rnd.script.raw(c.draws);
        EXPECT_EQ(moveUnitTowardHex(6, 5, v, 1, 0, 1, 0), 1) << c.what;
        EXPECT_EQ(+gUnit[v].moveAllowance == 0, c.stuck) << c.what;
        EXPECT_EQ(rnd.script.left(), 0u) << c.what;
        deleteUnit(v);
    }
    EXPECT_TRUE(messageLogged(">>> Stuck in the mud <<<"));
    EXPECT_TRUE(messageLogged(">>> Stuck in river <<<"));
}

TEST_F(MoveStep, VehiclesFlattenWire) {
    gPref[PREF_BREAK] = 0;
    int16_t t = unit(0, 59, 5, 5, 60);
    gUnit[t].loadCost = 40; // chance 60
    gWire[hexIndex(6, 5)] = 1;
    obstacle(tqz::kLocObstacleBase, 6, 5, 1003);
    statefix::ScopedScript rnd;
    rnd.script.raw({10, 5, 7}); // flattened, two more strands
    EXPECT_EQ(moveUnitTowardHex(6, 5, t, 1, 0, 0, 0), 1);
    EXPECT_EQ(gWire[hexIndex(6, 5)], 0);
    EXPECT_EQ(+gLoc[tqz::kLocObstacleBase].x, -1);
    EXPECT_TRUE(messageLogged("FLATTENS THE WIRE"));
    ASSERT_EQ(gFakes.bombards.size(), 1u);
    EXPECT_EQ(gFakes.bombards[0][2], 17);
}

TEST_F(MoveStep, ObjectivesChangeHands) {
    int16_t s = unit(0, 67, 5, 5);
    gScenario.objectiveX[3] = 6;
    gScenario.objectiveY[3] = 5;
    gScenario.objectiveOwner[3] = 1;
    keepUndoState(s);
    EXPECT_EQ(moveUnitTowardHex(6, 5, s, 1, 0, 0, 0), 1);
    EXPECT_EQ(gScenario.objectiveOwner[3], 0);
    EXPECT_EQ(+gLoc[tqz::kLocFlagBase + 3].x, 6);
    EXPECT_EQ(+gLoc[tqz::kLocFlagBase + 3].owner, 2);
    EXPECT_EQ(gUndoUnit, -1); // taking an objective cannot be undone
    ASSERT_EQ(gFakes.bombards.size(), 1u);
    EXPECT_EQ(gFakes.bombards[0][0], 5); // on the hex left
    EXPECT_EQ(gFakes.bombards[0][2], 66);
}

TEST_F(MoveStep, UndoPutsTheUnitBack) {
    int16_t t = unit(0, 59, 5, 5);
    keepUndoState(t);
    EXPECT_EQ(moveUnitTowardHex(6, 5, t, 1, 0, 0, 0), 1);
    EXPECT_EQ(gUndoUnit, t);
    undoLastMove();
    EXPECT_EQ(+gLoc[t].x, 5);
    EXPECT_EQ(+gUnit[t].moveUsed, 0);
    EXPECT_EQ(+gUnit[t].hexesMoved, 0);
    gUndoUnit = 5000; // a stale index does nothing
    undoLastMove();
}

TEST_F(MoveStep, DuplexDriveTankSwims) {
    gPref[PREF_BREAK] = 0;
    int16_t dd = unit(0, 134, 5, 5);
    gUnit[dd].swimSpeed = 6;
    gLoc[dd].frame = 321;
    setFlags(6, 5, kTerWater);
    statefix::block(6, 5).height = -3;
    EXPECT_EQ(moveUnitTowardHex(6, 5, dd, 1, 0, 0, 0), 1);
    EXPECT_EQ(+gLoc[dd].frame, 3900);
    EXPECT_EQ(+gUnit[dd].ddState, 4);
    EXPECT_EQ(moveUnitTowardHex(7, 5, dd, 1, 0, 0, 0), 1);
    EXPECT_EQ(+gLoc[dd].frame, 321);
    EXPECT_EQ(+gUnit[dd].ddState, 0);
}

TEST_F(MoveStep, DeepWaterDrownsNonSwimmers) {
    setFlags(6, 5, kTerWater);
    statefix::block(6, 5).height = -3;
    setFlags(7, 5, kTerWater | kTerWoodBridge);
    statefix::block(7, 5).height = -3;
    int16_t a = unit(0, 67, 6, 5);
    int16_t b = unit(0, 67, 7, 5);
    int16_t c = unit(0, 33, 6, 5);
    gUnit[c].swimSpeed = 4;
    sinkUnitsInDeepWater();
    EXPECT_EQ(gFakes.destroyed, std::vector<int>{a});
    EXPECT_EQ(+gLoc[a].x, -1);
    EXPECT_EQ(+gLoc[b].x, 7);
}

TEST_F(MoveStep, FootUnitCrossesTheRiverInABoat) {
    gPref[PREF_BREAK] = 0;
    // The crossing boat's unit type: an assault boat that swims.
    gMoveHooks.createUnitFromOob = [](int16_t u, int16_t index, int16_t side, int16_t) {
        UnitRec& r = gUnit[u];
        r.unitClass = 42;
        r.movementClass = kMoveAssaultBoat;
        r.isVehicle = 1;
        r.swimSpeed = 12;
        r.moveAllowance = 12;
        r.liftCapacity = 15;
        r.oobIndex = static_cast<uint16_t>(index);
        r.side = static_cast<uint8_t>(side);
        r.inUse = 1;
        r.lastStepDirection = 9;
        return true;
    };
    for (int y = 1; y < 19; ++y) {
        setFlags(8, y, kTerWater);
        statefix::block(8, y).height = -3;
    }
    int16_t rifle = statefix::addWeapon(3, 0, 3, 1, 4);
    int16_t s = unit(0, 67, 7, 5);
    gUnit[s].weaponSlot[1] = rifle;
    gUnit[s].riverBoats = 1;
    gUnit[s].moveAllowance = 10;
    EXPECT_EQ(moveUnitTowardHex(8, 5, s, 1, 0, 0, 0), 0);
    const int16_t boat = gUnit[s].carriedBy;
    ASSERT_GE(boat, 0);
    EXPECT_EQ(+gUnit[boat].nextPassenger, s);
    EXPECT_EQ(+gLoc[boat].x, 8);
    EXPECT_EQ(+gUnit[boat].men, 3);
    EXPECT_EQ(+gUnit[boat].weaponSlot[0], rifle);
    EXPECT_EQ(+gUnit[boat].rounds[0][0], 40);
    EXPECT_EQ(+gUnit[s].riverBoats, 0);
    EXPECT_EQ(+gLoc[s].x, -1);
    // On the far bank the boat puts the squad ashore and is taken along again.
    EXPECT_EQ(moveUnitTowardHex(9, 5, boat, 1, 0, 0, 0), 0);
    EXPECT_EQ(+gLoc[s].x, 9);
    EXPECT_EQ(+gUnit[s].carriedBy, -1);
    EXPECT_EQ(+gUnit[s].riverBoats, 1);
    EXPECT_EQ(+gUnit[s].moveUsed, +gUnit[s].moveAllowance);
    EXPECT_FALSE(+gUnit[boat].inUse);
}

// ---- A small battle moved along paths ----
//
// Woods from column 4 to 6, a river in columns 8 and 9 with a ford on (8,5), and a minefield on
// the only landing (9,5) of the far bank.
class FixtureBattle : public MoveRulesTest {
  protected:
    void SetUp() override {
        MoveRulesTest::SetUp();
        useMap(20, 12);
        for (int x = 4; x <= 6; ++x)
            for (int y = 1; y < 11; ++y)
                setFlags(x, y, kTerTrees);
        for (int x = 8; x <= 9; ++x)
            for (int y = 1; y < 11; ++y) {
                setFlags(x, y, kTerWater);
                statefix::block(x, y).height = -3;
            }
        setFlags(8, 5, kTerStream);
        statefix::block(8, 5).height = -1;
        setFlags(9, 5, 0);
        gMine[hexIndex(9, 5)] = 1;
        obstacle(tqz::kLocObstacleBase, 9, 5, 20);
    }
    // Moves along the path found for the unit, one step at a time, as the orders phase does.
    int walk(int16_t u, int16_t gx, int16_t gy) {
        int n = findPath(u, 9999, gLoc[u].x, gLoc[u].y, gx, gy);
        int steps = 0;
        while (n > 0) {
            const PathStep s = gPathSteps[n - 1];
            if (!moveUnitTowardHex(s.x, s.y, u, 1, 1, 0, 0)) break;
            ++steps;
            --n;
            if (gLoc[u].x != s.x || gLoc[u].y != s.y) break;
        }
        return steps;
    }
};

TEST_F(FixtureBattle, SquadThroughWoodsOverTheFordIntoTheMinefield) {
    int16_t squad = unit(0, 67, 2, 5, 60, 10);
    const int16_t n = findPath(squad, 9999, 2, 5, 11, 5);
    ASSERT_GT(n, 0);
    bool viaFord = false, viaMines = false;
    int expectedCost = 0;
    for (int i = n - 1; i >= 0; --i) {
        viaFord |= gPathSteps[i].x == 8 && gPathSteps[i].y == 5;
        viaMines |= gPathSteps[i].x == 9 && gPathSteps[i].y == 5;
        if (gPathSteps[i].x == 9) break;
        countUnitsPerHex(0);
        expectedCost += hexMoveCost(gPathSteps[i].x, gPathSteps[i].y, squad, 1);
    }
    EXPECT_TRUE(viaFord);
    EXPECT_TRUE(viaMines); // the minefield is not known, so the search does not avoid it

    // Scripted draws of the mine: it goes off (10 <= risk), 19 mines are left (0 < 19), two men fall;
    // then the suppression of six is taken in full (200 is not below the morale) and keeps the
    // shaken squad pinned.
    gUnit[squad].morale = 50;
    statefix::ScopedScript rnd;
    rnd.script.raw({10, 0, 1, 200});
    const int steps = walk(squad, 11, 5);
    EXPECT_EQ(+gLoc[squad].x, 9);
    EXPECT_EQ(+gLoc[squad].y, 5);
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(+gUnit[squad].men, 8);
    EXPECT_EQ(+gUnit[squad].lossPoints, 2);
    EXPECT_EQ(+gUnit[squad].status, kStatusPinned);
    EXPECT_EQ(+gUnit[squad].suppression, 6);
    EXPECT_EQ(+gUnit[squad].moveUsed, 99 + 2); // the mine's 99, then the step onto open ground
    EXPECT_EQ(gMineDetect[hexIndex(9, 5)], 1);
    EXPECT_EQ(+gLoc[tqz::kLocObstacleBase].turretDirection, 19);
    EXPECT_EQ(+gLoc[tqz::kLocObstacleBase].hidden, 0);
    EXPECT_TRUE(messageLogged(" 2 CASUALTIES in MINEFIELD"));
    EXPECT_EQ(rnd.script.left(), 0u);
    ASSERT_FALSE(gFakes.suppressed.empty());
    EXPECT_EQ(gFakes.suppressed.back(), std::make_pair(static_cast<int>(squad), 6));
    EXPECT_GE(expectedCost, 3 * 3 + 3); // woods at 3, the ford at 3
    // Pinned in the minefield, the squad goes no further this turn.
    EXPECT_EQ(moveUnitTowardHex(10, 5, squad, 1, 0, 0, 0), 0);
    // Now the minefield is known: every route prices it.
    countUnitsPerHex(0);
    EXPECT_EQ(hexMoveCost(9, 5, squad, 0), 11); // 10 and the squad itself
}

TEST_F(FixtureBattle, TankThroughTheWoodsPaysTheTrees) {
    gPref[PREF_BREAK] = 0;
    int16_t tank = unit(0, 59, 2, 5, 30);
    EXPECT_EQ(walk(tank, 7, 5), 5);
    EXPECT_EQ(+gLoc[tank].x, 7);
    EXPECT_EQ(+gUnit[tank].moveUsed, 2 + 4 + 4 + 4 + 2); // open, three woods, open
    // The river stops it: deep water on both sides of the ford, and no path beyond.
    EXPECT_EQ(findPath(tank, 9999, 7, 5, 11, 5), 4); // across the ford and the far landing
    EXPECT_EQ(hexMoveCost(8, 5, tank, 1), 9);
    EXPECT_EQ(hexMoveCost(8, 4, tank, 1), kImpassable);
}

} // namespace
