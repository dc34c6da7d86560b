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
    int reversing = 0;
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
        // a tank on a stream: P 25 going forward, 37 backing in (x 1.5); the roll is 30
        {"tank on a stream, roll 30", 59, kTerStream, 1, 6, 0, {99, 29}, false},
        {"tank backing onto a stream, roll 30", 59, kTerStream, 1, 6, 0, {99, 29}, true, 1},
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
        EXPECT_EQ(moveUnitTowardHex(6, 5, v, 1, 0, 1, static_cast<int16_t>(c.reversing)), 1) << c.what;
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

// Every swimming tank below the unit count takes to the water, the first and the last included;
// one past the count, or out of use, or destroyed, keeps its picture.
TEST_F(MoveStep, EverySwimmingTankBelowTheUnitCountAndNoOtherChangesPicture) {
    setFlags(6, 5, kTerWater);
    std::vector<int16_t> tanks;
    for (int k = 0; k < 12; ++k) {
        const int16_t t = unit(0, k == 2 || k == 5 ? 59 : 134, 6, 5);
        gLoc[t].frame = static_cast<int16_t>(300 + k);
        tanks.push_back(t);
    }
    gUnit[tanks[4]].inUse = 0;
    gUnit[tanks[9]].status = kStatusDestroyed;
    ASSERT_EQ(tanks.front(), 0); // eight to a block: units 0-7, then 8-10 one by one
    ASSERT_EQ(gUnitCount, tanks.back() + 1);
    --gUnitCount; // the last is past the count
    updateSwimmingTanks();
    for (size_t k = 0; k < tanks.size(); ++k) {
        const int16_t t = tanks[k];
        const bool swims = k != 2 && k != 5 && k != 4 && k != 9 && k + 1 != tanks.size();
        EXPECT_EQ(+gLoc[t].frame, swims ? 3900 : 300 + static_cast<int>(k)) << k;
        EXPECT_EQ(+gUnit[t].ddState, swims ? 4 : 0) << k;
    }
    // Ashore again, each gets its own picture back.
    setFlags(6, 5, 0);
    updateSwimmingTanks();
    for (size_t k = 0; k < tanks.size(); ++k) {
        EXPECT_EQ(+gLoc[tanks[k]].frame, 300 + static_cast<int>(k)) << k;
        EXPECT_EQ(+gUnit[tanks[k]].ddState, 0) << k;
    }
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

// ---- Reversing ----

class Reverse : public MoveRulesTest {
  protected:
    static inline int pauses = 0;
    static inline int16_t centred[2] = {-1, -1};
    void SetUp() override {
        MoveRulesTest::SetUp();
        gPref[PREF_BREAK] = 0;
        pauses = 0;
        centred[0] = centred[1] = -1;
        gMoveHooks.pause = [] { ++pauses; };
        gMoveHooks.centreMapView = [](int16_t x, int16_t y) {
            centred[0] = x;
            centred[1] = y;
        };
    }
    // The hex straight behind a unit on (x, y) facing direction d.
    static std::pair<int16_t, int16_t> behind(int x, int y, int d) {
        int16_t bx, by;
        stepHex(static_cast<int16_t>((d + 3) % 6), 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &bx, &by);
        return {bx, by};
    }
};

TEST_F(Reverse, BacksOneHexWithoutTurningAtThreeTimesThePrice) {
    int16_t t = unit(0, 59, 5, 5, 20);
    gLoc[t].hullDirection = 1;
    gUnit[t].hullBearing = hexDirectionBearing(1);
    gUnit[t].turretBearing = 77;
    gUnit[t].lastStepDirection = 1; // it came forward this way: going straight back is still allowed
    const auto [bx, by] = behind(5, 5, 1);
    reverseVehicle(t, 0);
    EXPECT_EQ(+gLoc[t].x, bx);
    EXPECT_EQ(+gLoc[t].y, by);
    EXPECT_EQ(+gLoc[t].hullDirection, 1);
    EXPECT_EQ(+gUnit[t].hullBearing, hexDirectionBearing(1));
    EXPECT_EQ(+gUnit[t].turretBearing, 77);
    EXPECT_EQ(+gUnit[t].lastStepDirection, 1);
    EXPECT_EQ(+gUnit[t].moveUsed, 2 * 3);
    EXPECT_EQ(+gUnit[t].hexesMoved, 1);
    EXPECT_EQ(gFakes.spotted, std::vector<int>{t});
    EXPECT_EQ(centred[0], bx);
    EXPECT_EQ(centred[1], by);
    EXPECT_TRUE(messageLogged("Unit 0 reversing..."));
    EXPECT_FALSE(messageLogged("could not reverse"));
    EXPECT_EQ(pauses, 2);
}

// The tripled price against what is left of the allowance: one hex of open ground (2) costs 6.
TEST_F(Reverse, TheTripledPriceMustBeAffordable) {
    struct Case {
        int allowance, used;
        bool moves;
    } cases[] = {
        {20, 14, true},
        {20, 15, false}, // 21 > 20; at the plain price it would go
        {4, 0, true},    // a vehicle that has not moved may always take one step under 80
    };
    for (const Case& c : cases) {
        useMap(20, 20);
        int16_t t = unit(0, 59, 5, 5, c.allowance);
        gUnit[t].moveUsed = static_cast<uint8_t>(c.used);
        clearMoveMessageLog();
        pauses = 0;
        reverseVehicle(t, 0);
        EXPECT_EQ(+gLoc[t].x != 5, c.moves) << c.used;
        EXPECT_EQ(messageLogged("Unit 0 could not reverse! "), !c.moves) << c.used;
        EXPECT_EQ(pauses, c.moves ? 2 : 4) << c.used;
        if (c.moves) {
            EXPECT_EQ(+gUnit[t].moveUsed, c.used + 6) << c.used;
        }
        deleteUnit(t);
    }
}

TEST_F(Reverse, BlockedBehindTriesTheSidesThenGivesUp) {
    int16_t t = unit(0, 59, 5, 5, 20);
    for (int d : {2, 3, 4}) { // straight back and both sides behind
        int16_t x, y;
        stepHex(static_cast<int16_t>(d), 1, 5, 5, &x, &y);
        gDragon[hexIndex(x, y)] = 1;
    }
    statefix::ScopedScript rnd;
    rnd.script.raw({0, 1}); // the two side picks
    reverseVehicle(t, 0);
    EXPECT_EQ(+gLoc[t].x, 5);
    EXPECT_EQ(+gLoc[t].y, 5);
    EXPECT_EQ(+gUnit[t].moveUsed, 0);
    EXPECT_EQ(rnd.script.left(), 0u);
    EXPECT_TRUE(messageLogged("Unit 0 could not reverse! "));
    EXPECT_EQ(pauses, 4);
    // One side behind open: the tank backs out that way, still facing forward.
    int16_t sx, sy;
    stepHex(2, 1, 5, 5, &sx, &sy);
    gDragon[hexIndex(sx, sy)] = 0;
    // Side steps at the tripled price (6) are taken only from the seventh try on: d + 1 (teeth),
    // the other side (too dear yet), straight back (teeth), then the second pick, d - 1.
    rnd.script.raw({0, 1});
    reverseVehicle(t, 0);
    EXPECT_EQ(+gLoc[t].x, sx);
    EXPECT_EQ(+gLoc[t].y, sy);
    EXPECT_EQ(+gLoc[t].hullDirection, 0);
    EXPECT_EQ(rnd.script.left(), 0u);
}

struct NoReverseCase {
    const char* what;
    int cls;
    int movementClass; // -1: the class's own
    void (*tweak)(int16_t u);
};

TEST_F(Reverse, WhoCannotReverse) {
    const NoReverseCase cases[] = {
        {"light aircraft", 50, -1, nullptr},
        {"rifle squad", 67, -1, nullptr},
        {"motorcycle (infantry)", 49, -1, nullptr},
        {"tracked anti-tank gun (a gun)", 6, kMoveTracked, nullptr},
        {"tracked machine-gun team (support)", 4, kMoveTracked, nullptr},
        {"fire-support landing craft (off-map and naval)", 43, -1, nullptr},
        {"retreating tank", 59, -1, [](int16_t u) { gUnit[u].status = kStatusRetreating; }},
        {"immobilised tank", 59, -1, [](int16_t u) { gUnit[u].moveAllowance = 0; }},
        {"tank marked not to reverse", 59, -1, [](int16_t u) { gUnit[u].reservedF = 1; }},
        {"tank with its back to the map edge", 59, -1, [](int16_t u) { placeMapObject(u, 1, 5); }},
    };
    for (const NoReverseCase& c : cases) {
        useMap(20, 20);
        clearMoveMessageLog();
        pauses = 0;
        int16_t u = unit(0, c.cls, 5, 5, 20);
        if (c.movementClass >= 0) {
            gUnit[u].movementClass = static_cast<uint8_t>(c.movementClass);
            gUnit[u].isVehicle = 1;
        }
        if (c.tweak) c.tweak(u);
        const int16_t x0 = gLoc[u].x;
        reverseVehicle(u, 0);
        EXPECT_EQ(+gLoc[u].x, x0) << c.what;
        EXPECT_EQ(+gUnit[u].moveUsed, 0) << c.what;
        EXPECT_STREQ(moveMessageLog(), "") << c.what;
        EXPECT_EQ(pauses, 0) << c.what;
        deleteUnit(u);
    }
    // The tank itself reverses from the same hex.
    int16_t t = unit(0, 59, 5, 5, 20);
    reverseVehicle(t, 0);
    EXPECT_NE(+gLoc[t].x, 5);
}

// ---- Barge carriers ----
//
// A barge carrier (class 48) on (7,5) with the boat flag, four men and a squad aboard, beside a
// river in column 8.
class BargeLaunch : public MoveRulesTest {
  protected:
    static inline std::vector<int> made; // order-of-battle indices asked for
    static inline bool refuseNewUnits = false;
    int16_t carrier = -1, squad = -1;
    void SetUp() override {
        MoveRulesTest::SetUp();
        gPref[PREF_BREAK] = 0;
        made.clear();
        refuseNewUnits = false;
        gMoveHooks.createUnitFromOob = [](int16_t u, int16_t index, int16_t side, int16_t) {
            made.push_back(index);
            if (refuseNewUnits) return false;
            UnitRec& r = gUnit[u];
            r.unitClass = 41;
            r.movementClass = kMoveBoat;
            r.isVehicle = 1;
            r.swimSpeed = 8;
            r.moveAllowance = 8;
            r.liftCapacity = 230;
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
        carrier = unit(0, 48, 7, 5, 20, 4);
        gUnit[carrier].liftCapacity = 20;
        gUnit[carrier].riverBoats = 1;
        gUnit[carrier].formation = 3;
        gUnit[carrier].formPlace = 2;
        squad = unit(0, 67, 7, 5, 10, 4);
        EXPECT_EQ(loadPassenger(carrier, squad), carrier);
    }
    static int unitsInUse() {
        int n = 0;
        for (int i = 0; i < tqz::kMaxUnits; ++i)
            n += gUnit[i].inUse ? 1 : 0;
        return n;
    }
};

TEST_F(BargeLaunch, CarrierAtTheRiverPutsItsBargeOnTheWater) {
    keepUndoState(carrier);
    const int before = unitsInUse();
    EXPECT_EQ(moveUnitTowardHex(8, 5, carrier, 1, 0, 0, 0), 0);
    EXPECT_EQ(made, std::vector<int>{kBargeOobIndex});
    ASSERT_EQ(unitsInUse(), before + 1);
    const int16_t barge = static_cast<int16_t>(gUnitCount - 1);
    const UnitRec& b = gUnit[barge];
    EXPECT_EQ(+b.oobIndex, kBargeOobIndex);
    EXPECT_EQ(+b.side, 0);
    EXPECT_EQ(+gLoc[barge].x, 8);
    EXPECT_EQ(+gLoc[barge].y, 5);
    EXPECT_EQ(+gLoc[barge].hullDirection, +gLoc[carrier].hullDirection);
    EXPECT_EQ(+b.formation, 3);
    EXPECT_EQ(+b.formPlace, 52);
    EXPECT_EQ(+b.status, kStatusReady);
    EXPECT_EQ(+b.moveUsed, 3);
    EXPECT_EQ(+b.nextPassenger, -1);
    EXPECT_EQ(+b.carriedBy, -1);
    // The carrier stays on the bank without its boat; its passengers are put down beside it.
    EXPECT_EQ(+gLoc[carrier].x, 7);
    EXPECT_EQ(+gUnit[carrier].riverBoats, 0);
    EXPECT_EQ(+gUnit[carrier].nextPassenger, -1);
    EXPECT_EQ(+gUnit[squad].carriedBy, -1);
    EXPECT_EQ(+gLoc[squad].x, 7);
    EXPECT_EQ(+gLoc[squad].y, 5);
    EXPECT_EQ(gUndoUnit, -1);
    // The squad can board the barge from the bank, and the carrier cannot launch a second one.
    EXPECT_EQ(loadPassenger(barge, squad), barge);
    EXPECT_EQ(moveUnitTowardHex(8, 5, carrier, 1, 0, 0, 0), 0);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(+gLoc[carrier].x, 7);
}

TEST_F(BargeLaunch, OnlyAFitCarrierWithItsBoatLaunchesOntoOpenWater) {
    struct Case {
        const char* what;
        void (*scene)(int16_t carrier);
        bool launches;
    } cases[] = {
        {"pinned", [](int16_t c) { gUnit[c].status = kStatusPinned; }, true},
        {"two men left", [](int16_t c) { gUnit[c].men = 2; }, false},
        {"no boat", [](int16_t c) { gUnit[c].riverBoats = 0; }, false},
        {"retreating", [](int16_t c) { gUnit[c].status = kStatusRetreating; }, false},
        {"routed", [](int16_t c) { gUnit[c].status = kStatusRouted; }, false},
        {"wooden bridge", [](int16_t) { setFlags(8, 5, kTerWater | kTerWoodBridge); }, false},
        {"stone bridge", [](int16_t) { setFlags(8, 5, kTerWater | kTerStoneBridge); }, false},
        {"dry ground", [](int16_t) { setFlags(8, 5, 0); }, false},
    };
    for (const auto& c : cases) {
        SetUp();
        c.scene(carrier);
        const uint8_t boat = gUnit[carrier].riverBoats;
        moveUnitTowardHex(8, 5, carrier, 1, 0, 0, 0);
        EXPECT_EQ(made.size(), c.launches ? 1u : 0u) << c.what;
        EXPECT_EQ(+gUnit[carrier].riverBoats, c.launches ? 0 : boat) << c.what;
        EXPECT_EQ(+gUnit[squad].carriedBy, c.launches ? -1 : carrier) << c.what;
        TearDown();
    }
}

TEST_F(BargeLaunch, NoRecordForTheBargeChangesNothing) {
    refuseNewUnits = true;
    keepUndoState(carrier);
    const int before = unitsInUse();
    const uint8_t used = gUnit[carrier].moveUsed;
    EXPECT_EQ(moveUnitTowardHex(8, 5, carrier, 1, 0, 0, 0), 0);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(unitsInUse(), before);
    EXPECT_EQ(+gUnit[carrier].riverBoats, 1);
    EXPECT_EQ(+gUnit[carrier].nextPassenger, squad);
    EXPECT_EQ(+gUnit[squad].carriedBy, carrier);
    EXPECT_EQ(+gLoc[carrier].x, 7);
    EXPECT_EQ(+gUnit[carrier].moveUsed, used);
    EXPECT_EQ(gUndoUnit, carrier);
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
