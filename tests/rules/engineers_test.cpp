// Minefields and wire met on the move, and the clearing work of engineers and infantry.
#include "tests/rules/move_fixture.h"
#include "rules/engineers.h"

namespace {

// Every draw of a mine or wire is scripted, so the rules they call draw nothing here.
class Obstacles : public MoveRulesTest {
  protected:
    void SetUp() override {
        MoveRulesTest::SetUp();
        isolateNeighbourRules();
    }
    int32_t minefield(int x, int y, int mines, bool known = false) {
        gMine[hexIndex(x, y)] = 1;
        gMineDetect[hexIndex(x, y)] = known;
        return obstacle(tqz::kLocObstacleBase + nextObstacle++, x, y, mines);
    }
    int32_t wire(int x, int y, int strands) {
        gWire[hexIndex(x, y)] = 1;
        return obstacle(tqz::kLocObstacleBase + nextObstacle++, x, y, 1000 + strands);
    }
    int nextObstacle = 0;
};

TEST_F(Obstacles, EngineerFindsAnUnmarkedMinefieldAndStops) {
    int16_t e = unit(0, 20, 5, 5, 20, 6);
    gUnit[e].hexesMoved = 2;
    const int32_t mf = minefield(5, 5, 10);
    statefix::ScopedScript rnd;
    rnd.script.raw({40}); // above the risk of (10 + 2 + 6) / 5
    enterMinefield(5, 5, e);
    EXPECT_EQ(+gUnit[e].men, 6);
    EXPECT_EQ(+gUnit[e].moveUsed, 20);
    EXPECT_EQ(gMineDetect[hexIndex(5, 5)], 1);
    EXPECT_EQ(+gLoc[mf].hidden, 0);
    EXPECT_TRUE(messageLogged("detects MINEFIELD"));
}

TEST_F(Obstacles, WireOnAMinedHexClearsTheMines) {
    int16_t s = unit(0, 67, 5, 5);
    minefield(5, 5, 10);
    wire(5, 5, 3);
    enterMinefield(5, 5, s);
    EXPECT_EQ(gMine[hexIndex(5, 5)], 0);
    EXPECT_EQ(+gUnit[s].men, 4);
}

struct MineCase {
    const char* what;
    int cls;
    int hullSideHe;
    std::initializer_list<int32_t> draws; // go off, mines left, blast, [bail]
    bool destroyed, immobilised;
};

TEST_F(Obstacles, VehiclesOnMines) {
    const MineCase cases[] = {
        {"heavy side armour: immobilised at the worst blast", 59, 9, {0, 0, 8}, false, true},
        {"thin armour, big blast", 59, 0, {0, 0, 8, 109}, true, false},
        {"thin armour, small blast", 59, 0, {0, 0, 1}, false, true},
        {"mine-protected carrier", 217, 0, {0, 0, 7}, false, true},
        {"mine-protected carrier, worst blast", 217, 0, {0, 0, 8, 109}, true, false},
        {"motorcycle: casualties as on foot", 49, 0, {0, 0, 0}, false, false},
    };
    for (const MineCase& c : cases) {
        useMap(20, 20);
        nextObstacle = 0;
        gFakes = FakeRuleCalls{};
        int16_t v = unit(0, c.cls, 5, 5, 20, 3);
        gUnit[v].size = 2;
        gUnit[v].armour[1][0] = static_cast<uint8_t>(c.hullSideHe);
        minefield(5, 5, 5);
        statefix::ScopedScript rnd;
        rnd.script.raw(c.draws);
        enterMinefield(5, 5, v);
        EXPECT_EQ(!gFakes.destroyed.empty(), c.destroyed) << c.what;
        EXPECT_EQ(+gUnit[v].moveAllowance == 0, c.immobilised) << c.what;
        EXPECT_EQ(rnd.script.left(), 0u) << c.what;
        if (c.destroyed) {
            EXPECT_EQ(+statefix::block(5, 5).smoke, 101) << c.what;
        }
        EXPECT_EQ(+gLoc[tqz::kLocObstacleBase].turretDirection, 4) << c.what; // one mine went off
        deleteUnit(v);
    }
}

TEST_F(Obstacles, CarrierOnAMineThrowsItsPassengersOut) {
    int16_t apc = unit(0, 25, 5, 5, 20, 2);
    int16_t squad = unit(0, 67, -1, -1, 10, 9);
    gUnit[apc].nextPassenger = squad;
    gUnit[squad].carriedBy = apc;
    gUnit[apc].armour[1][0] = 20;
    minefield(5, 5, 40);
    statefix::ScopedScript rnd;
    rnd.script.raw({0, 0, 4, 0}); // off, 39 left, the squad loses 4, blast 0
    enterMinefield(5, 5, apc);
    EXPECT_EQ(+gUnit[squad].carriedBy, -1);
    EXPECT_EQ(+gLoc[squad].x, 5);
    EXPECT_EQ(+gUnit[squad].men, 5);
    EXPECT_EQ(+gUnit[squad].status, kStatusPinned);
    ASSERT_EQ(gFakes.softHits.size(), 1u); // thrown out under the blast
    EXPECT_EQ(gFakes.softHits[0][1], 25);
    EXPECT_EQ(+gUnit[apc].moveAllowance, 0);
}

TEST_F(Obstacles, KnownMinefieldRiskAndSwitchedOff) {
    int16_t s = unit(0, 67, 5, 5, 20, 5);
    minefield(5, 5, 200, true);
    {
        statefix::ScopedScript rnd;
        rnd.script.raw({31}); // known: the risk is at most 30
        enterMinefield(5, 5, s);
        EXPECT_EQ(+gUnit[s].men, 5);
    }
    gPref[PREF_MINES] = 0;
    enterMinefield(5, 5, s); // no draw at all
    gWire[hexIndex(6, 5)] = 1;
    crossWire(12, s);
    EXPECT_EQ(+gUnit[s].men, 5);
    EXPECT_TRUE(gFakes.suppressed.empty());
}

TEST_F(Obstacles, CommandosCrossWireAtHalfTheChance) {
    for (int cls : {67, 83}) {
        useMap(20, 20);
        int16_t s = unit(0, cls, 5, 5, 20, 8);
        statefix::ScopedScript rnd;
        // shock 0, then the roll 8: under 12 for a rifle squad, not under 6 for commandos
        if (cls == 67)
            rnd.script.raw({0, 8, 98, 97, 200, 0});
        else
            rnd.script.raw({0, 8});
        crossWire(12, s);
        if (cls == 67) {
            EXPECT_EQ(+gUnit[s].men, 6); // two: the skill and bad-luck rolls both failed
            EXPECT_TRUE(messageLogged("2 CASUALTIES CROSSING WIRE (2) "));
        } else {
            EXPECT_EQ(+gUnit[s].men, 8);
        }
        EXPECT_EQ(rnd.script.left(), 0u);
        deleteUnit(s);
    }
}

TEST_F(Obstacles, WireClearingByEngineerTankAndInfantry) {
    // An engineer tank facing wire: up to three strands.
    int16_t tank = unit(0, 37, 5, 5, 20, 4);
    gUnit[tank].experience = 90;
    const int32_t w1 = wire(6, 5, 5); // one step ahead (facing 0)
    {
        statefix::ScopedScript rnd;
        rnd.script.raw({0, 0, 10, 98, 50});
        // trained roll 0 (+20), attempt 0 < 10, strands: 98 > 25 -> 2, 50 < 90 -> 3
        clearWire(0);
        EXPECT_EQ(+gLoc[w1].turretDirection, 1002);
        EXPECT_TRUE(messageLogged("CLEARS 3 STRANDS OF WIRE"));
    }
    deleteUnit(tank);
    // Infantry without engineer training works only in its own hex, one strand at most.
    int16_t squad = unit(0, 67, 8, 8, 20, 10);
    gUnit[squad].experience = 90;
    const int32_t w2 = wire(8, 8, 1);
    statefix::ScopedScript rnd;
    rnd.script.raw({0, 0, 40});
    clearWire(0);
    EXPECT_EQ(gWire[hexIndex(8, 8)], 0);
    EXPECT_EQ(+gLoc[w2].x, -1);
    EXPECT_TRUE(messageLogged("CLEARS A PATH THROUGH THE WIRE"));
    ASSERT_FALSE(gFakes.bombards.empty());
    EXPECT_EQ(gFakes.bombards.back()[2], 75);
}

TEST_F(Obstacles, MinesAndTeethCleared) {
    int16_t e = unit(0, 20, 5, 5, 20, 10);
    gUnit[e].experience = 60;
    gUnit[e].morale = 80;
    const int32_t mf = minefield(5, 5, 3, true);
    {
        statefix::ScopedScript rnd;
        // work 10 x 60 / 10 x 4 = 240: attempt (0 < 100), nerve 0, steady 99, left roll 0 (< 2 left);
        // work 120: attempt, nerve, steady, left roll 9 (>= 1): gone
        rnd.script.raw({0, 100, 0, 99, 0, 0, 100, 0, 99, 9});
        clearMines(0);
        EXPECT_EQ(gMine[hexIndex(5, 5)], 0);
        EXPECT_EQ(+gLoc[mf].x, -1);
        EXPECT_TRUE(messageLogged("CLEARS A PATH THROUGH THE MINES"));
    }
    gLoc[tqz::kLocDragonBase].turretDirection = 6;
    placeMapObject(tqz::kLocDragonBase, 6, 5);
    gDragon[hexIndex(6, 5)] = 1;
    statefix::ScopedScript rnd;
    // work 60: attempt 0 < 50, steady 99, picture 0, floor 4 (6 - 1 = 5 < 9): removed
    rnd.script.raw({0, 50, 99, 0, 4});
    clearDragonTeeth(0);
    EXPECT_EQ(gDragon[hexIndex(6, 5)], 0);
    EXPECT_TRUE(messageLogged("CLEARS 1 DRAGONS TOOTH"));
}

} // namespace
