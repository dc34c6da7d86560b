// The computer's fire support: its guns' answer to an enemy that shows itself, bombardment calls
// and the aircraft's approach directions.
#include <cstdio>

#include <gtest/gtest.h>

#include "ai/fire_support.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "rules/hooks_turn.h"
#include "state/helpers.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class FireSupport : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(100, 60);
        gSideControl = 1; // the computer plays side 1
        gScenario.currentTurn = 3;
        addWeapon(1, 1, 1, 1, 30);  // a gun reaching 30 hexes
        addWeapon(2, 1, 2, 16, 99); // an anti-radar missile
    }
    static int16_t gun(int16_t side, uint8_t cls, int16_t x, int16_t y, int16_t weapon = 1) {
        const int16_t u = makeUnit(side, cls, x, y, weapon);
        gLoc[u].owner = static_cast<uint8_t>(side);
        gUnit[u].rounds[0][0] = 10;
        return u;
    }
};

// Each mission lowers the chance by 10; a result below 0 becomes 1, exactly 0 stays 0.
TEST_F(FireSupport, ReactionChanceFallsWithEveryMission) {
    struct Case {
        const char* name;
        int16_t chance;
        std::vector<int32_t> draws; // the answer, a raise when the chance is low, then one per gun
        std::vector<bool> fires;
    } cases[] = {
        {"raised to 33",
         20,
         {0, 60, 34, 33, 24, 23, 13, 3, 1, 2},
         {false, true, false, true, true, true, true, false}},
        {"from 40", 40, {0, 40, 30, 20, 10, 1, 0}, {true, true, true, true, false, true}},
        {"low, not raised", 20, {0, 50, 21, 20}, {false, true}},
    };
    for (const Case& c : cases) {
        resetGameState();
        MapBuilder(100, 60);
        gSideControl = 1;
        gScenario.currentTurn = 3;
        addWeapon(1, 1, 1, 1, 30);
        std::vector<int16_t> guns;
        for (size_t k = 0; k < c.fires.size(); ++k)
            guns.push_back(gun(1, 5, 40, static_cast<int16_t>(10 + k))); // mortars near (40, 15)
        ScopedScript s;
        for (int32_t d : c.draws)
            s.script.raw({d});
        callComputerBombardOnHex(45, 15, c.chance, 0);
        EXPECT_EQ(s.script.left(), 0u) << c.name;
        for (size_t k = 0; k < guns.size(); ++k) {
            const UnitRec& u = gUnit[guns[k]];
            EXPECT_EQ(u.order == kOrderBombard, c.fires[k]) << c.name << " gun " << k;
            if (c.fires[k]) {
                EXPECT_EQ(u.targetX, 45);
                EXPECT_EQ(u.targetY, 15);
                EXPECT_EQ(u.spotterUnit, guns[k]);
            }
        }
    }
}

TEST_F(FireSupport, ReactionNeedsTurnComputerAndHex) {
    const int16_t g = gun(1, 10, -1, -1); // off-map artillery: no hex needed
    gUnit[g].offMap = 1;
    struct Case {
        int turn, control, side, x;
    } cases[] = {{0, 1, 0, 45}, {3, 0, 0, 45}, {3, 2, 0, 45}, {3, 1, 1, 45}, {3, 1, 0, 99}, {3, 1, 0, 0}};
    for (const Case& c : cases) {
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        gSideControl = static_cast<int16_t>(c.control);
        ScopedScript s; // any draw would fail the test
        callComputerBombardOnHex(static_cast<int16_t>(c.x), 15, 90, static_cast<uint8_t>(c.side));
        EXPECT_EQ(gUnit[g].order, kOrderNone);
    }
    gScenario.currentTurn = 1;
    gSideControl = 3;
    ScopedScript s;
    s.script.raw({90, 90});
    callComputerBombardOnHex(45, 15, 90, 0);
    EXPECT_EQ(gUnit[g].order, kOrderBombard);
}

TEST_F(FireSupport, BombardmentNeedsComputerFormationTurnAndRadar) {
    const int16_t caller = gun(1, 55, 60, 20);
    gUnit[caller].rounds[0][0] = 0;
    int16_t form = 3; // each in its own formation: mates would join the first one's mission
    auto far = [&](uint8_t cls, int16_t weapon) {
        const int16_t u = gun(1, cls, 70, 20, weapon); // 30 hexes from the target
        gForm[form].inUse = 1;
        gForm[form].side = 1;
        gUnit[u].formation = form++;
        return u;
    };
    const int16_t rocket = far(137, 1);
    const int16_t arm = far(214, 2);
    const int16_t plain = far(9, 1);
    auto fire = [&](int turn) {
        for (int16_t u : {rocket, arm, plain})
            gUnit[u].order = kOrderNone;
        gScenario.currentTurn = static_cast<uint8_t>(turn);
        ListThenZero all({90}); // rb(99) above 80: every gun
        setRandomSource(&all);
        bombardHex(caller, 40, 20);
        setRandomSource(nullptr);
    };
    gSideControl = 2; // a human side's formation, not handed over
    fire(5);
    EXPECT_EQ(gUnit[plain].order, kOrderNone);

    gFormCon[3] = gFormCon[4] = gFormCon[5] = 1; // handed to the computer
    fire(2);
    EXPECT_EQ(gUnit[plain].order, kOrderBombard);
    EXPECT_EQ(gUnit[rocket].order, kOrderNone); // rockets wait for turn 3
    EXPECT_EQ(gUnit[arm].order, kOrderNone);    // no radar on the hex
    fire(3);
    EXPECT_EQ(gUnit[rocket].order, kOrderBombard);

    const int16_t radar = gun(0, 57, 40, 20);
    gUnit[radar].fireControl = 120;
    fire(3);
    EXPECT_EQ(gUnit[arm].order, kOrderBombard);
    EXPECT_EQ(gUnit[arm].targetX, 40);
    EXPECT_EQ(gUnit[radar].bombardMarks, 3); // one for each gun sent at its hex
}

// A fire-support unit with AP rounds in its first weapon fires a cluster or minelet bombardment
// (1006), unless it is a strike aircraft; the gunship and a gun without AP rounds bombard (1001).
TEST_F(FireSupport, ClusterBombardmentForSupportWithApRounds) {
    const int16_t caller = gun(1, 55, 60, 20);
    gUnit[caller].rounds[0][0] = 0;
    gForm[3].inUse = 1;
    gForm[3].side = 1;
    struct Case {
        const char* what;
        uint8_t cls;
        uint8_t apRounds;
        int16_t order;
    } cases[] = {
        {"field gun with AP rounds", 9, 5, kOrderCluster},
        {"field gun without AP rounds", 9, 0, kOrderBombard},
        {"gunship with AP rounds", 215, 5, kOrderBombard},
    };
    for (const Case& c : cases) {
        const int16_t u = gun(1, c.cls, 70, 20); // on the map, 30 hexes from the target
        gUnit[u].formation = 3;
        gUnit[u].offMapSupport = 1; // as the class gives it
        gUnit[u].rounds[0][1] = c.apRounds;
        ListThenZero draws({0}); // rb(99) at most 80: one unit
        setRandomSource(&draws);
        bombardHex(caller, 40, 20);
        setRandomSource(nullptr);
        EXPECT_EQ(gUnit[u].order, c.order) << c.what;
        EXPECT_EQ(gUnit[u].targetX, 40) << c.what;
        gUnit[u].inUse = 0;
    }
}

TEST_F(FireSupport, BombardmentHexIsClampedIntoTheMap) {
    const int16_t caller = gun(1, 55, 60, 20);
    ScopedScript s;
    s.script.raw({0, 0});
    bombardHex(caller, 250, -4);
    EXPECT_EQ(gUnit[caller].targetX, 98);
    EXPECT_EQ(gUnit[caller].targetY, 2);
}

// Without a useful approach line the aircraft comes from its own side at random, or along the
// fixed pairs near the top and bottom of the map.
TEST_F(FireSupport, AirEntryAndExitWithoutApproachLine) {
    const int16_t plane = gun(1, 44, -1, -1);
    gUnit[plane].movementClass = kMoveAircraft;
    struct Case {
        int edge, row;
        int32_t coin;
        int entry, exit;
    } cases[] = {
        {1, 30, 600, 1, 5}, {1, 30, 100, 5, 1}, {1, 12, 100, 0, 2}, {1, 10, 600, 0, 4}, {1, 50, 600, 0, 2},
        {0, 30, 600, 2, 4}, {0, 30, 100, 4, 2}, {0, 12, 100, 3, 1}, {0, 10, 600, 3, 5}, {0, 46, 600, 3, 1},
    };
    for (const Case& c : cases) {
        gScenario.mapEdge[1] = static_cast<uint8_t>(c.edge);
        gUnit[plane].targetX = 50;
        gUnit[plane].targetY = static_cast<uint8_t>(c.row);
        ScopedScript s;
        s.script.raw({c.coin});
        chooseAirEntryExit(plane);
        EXPECT_EQ(gUnit[plane].airEntryZone, c.entry) << c.edge << " row " << c.row;
        EXPECT_EQ(gUnit[plane].airExitZone, c.exit) << c.edge << " row " << c.row;
    }
}

TEST_F(FireSupport, AirApproachOverTheEnemy) {
    const int16_t plane = gun(1, 44, -1, -1);
    gUnit[plane].movementClass = kMoveAircraft;
    gScenario.mapEdge[1] = 0;
    gUnit[plane].targetX = 50;
    gUnit[plane].targetY = 30;
    int16_t ex = 0, ey = 0;
    stepHex(3, 2, 50, 30, &ex, &ey); // an enemy two hexes toward the low columns
    gun(0, 1, ex, ey);
    ScopedScript s; // a chosen direction draws nothing
    EXPECT_EQ(bestAirStrikeDirection(plane), 3);
    chooseAirEntryExit(plane);
    EXPECT_EQ(gUnit[plane].airEntryZone, 3);
    EXPECT_EQ(gUnit[plane].airExitZone, 0);
    gUnit[plane].movementClass = kMoveTracked; // not an aircraft: left alone
    gUnit[plane].airEntryZone = 9;
    chooseAirEntryExit(plane);
    EXPECT_EQ(gUnit[plane].airEntryZone, 9);
}
} // namespace

namespace {
// Mates of the firing unit's formation bombard one hex off the target, each in the direction of
// its place; a damaged strike aircraft keeps itself and every later mate back.
TEST_F(FireSupport, FormationMatesJoinOneHexOff) {
    gForm[4].inUse = 1;
    gForm[4].side = 1;
    auto mate = [&](uint8_t cls, uint8_t place) {
        const int16_t u = gun(1, cls, 90, 40);
        gUnit[u].formation = 4;
        gUnit[u].formPlace = place;
        return u;
    };
    const int16_t lead = mate(9, 0);
    const int16_t m1 = mate(9, 1);
    const int16_t m7 = mate(5, 7); // place 7 wraps to direction 1
    const int16_t damaged = mate(44, 2);
    gUnit[damaged].lossPoints = 1;
    const int16_t after = mate(9, 3);
    const int16_t other = mate(1, 4); // infantry is no mate
    gUnit[lead].targetX = 50;
    gUnit[lead].targetY = 30;
    gUnit[lead].spotterUnit = 7;
    gUnit[lead].missionState = 4;
    joinFormationBombardment(lead);
    int16_t ex = 0, ey = 0;
    stepHex(1, 1, 50, 30, &ex, &ey);
    for (int16_t u : {m1, m7}) {
        EXPECT_EQ(gUnit[u].order, kOrderBombard);
        EXPECT_EQ(gUnit[u].targetX, ex);
        EXPECT_EQ(gUnit[u].targetY, ey);
        EXPECT_EQ(gUnit[u].spotterUnit, 7);
        EXPECT_EQ(gUnit[u].missionState, 4);
    }
    EXPECT_EQ(gUnit[damaged].order, kOrderNone);
    EXPECT_EQ(gUnit[after].order, kOrderNone);
    EXPECT_EQ(gUnit[other].order, kOrderNone);
}
} // namespace

namespace {
TEST_F(FireSupport, SmokeForAHandedOverFormationIsReported) {
    gSideControl = 1; // side 0 is human; its formation 6 was handed to the computer
    gActiveSide = 0;
    gForm[6].inUse = 1;
    gForm[6].side = 0;
    gFormCon[6] = 1;
    const int16_t caller = gun(0, 55, 20, 30);
    const int16_t mortar = gun(0, 5, 22, 30);
    gUnit[mortar].formation = 6;
    gUnit[mortar].smokeRounds = 3;
    std::snprintf(gUnit[mortar].name, sizeof gUnit[mortar].name, "%s", "Mortar Platoon1");
    ListThenZero zeros({}); // r1(3) = 1 for every unit
    setRandomSource(&zeros);
    callSmokeOnHex(caller, 30, 31);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[mortar].order, kOrderSmoke);
    EXPECT_EQ(gUnit[mortar].targetX, 30);
    EXPECT_EQ(gUnit[mortar].spotterUnit, caller);
    EXPECT_STREQ(lastTurnMessage(), "Mortar Platoon1 \nassigned to FIRE SMOKE");
}
} // namespace
