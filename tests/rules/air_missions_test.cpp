// Air missions: the spotter plane's legs, the gunship's orbit and aircraft held off the map.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/air.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;

namespace {

// What the aircraft did on each hex it flew: its heading, and whether a spotting pass ran there.
struct Step {
    int dir;
    bool spotted;
};
inline std::vector<Step> gSteps;
inline int16_t gFlyer = -1;

class AirMissionTest : public IndirectTest {
  protected:
    void SetUp() override {
        IndirectTest::SetUp();
        gSteps.clear();
        gFlyer = -1;
        gIndirectHooks.keepHexInsideView = [](int16_t, int16_t) {
            gSteps.push_back({gLoc[gFlyer].hullDirection, false});
        };
        gIndirectRules.updateUnitSpotting = [](int16_t u, int16_t, int16_t) {
            if (u == gFlyer && !gSteps.empty()) gSteps.back().spotted = true;
        };
    }
    // An aircraft off the map, aiming at (x, y), entering and leaving by the given human codes.
    int16_t aircraft(uint8_t cls, int speed, int x, int y, int entry, int exit) {
        gFlyer = unit(0, cls, -1, -1);
        UnitRec& u = gUnit[gFlyer];
        u.offMap = 1;
        u.armour[0][0] = 5; // hits it can take before it goes down
        u.moveAllowance = static_cast<uint8_t>(speed);
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        u.airEntryZone = static_cast<uint8_t>(entry);
        u.airExitZone = static_cast<uint8_t>(exit);
        return gFlyer;
    }
    // Lengths of the straight runs of the flight, in order.
    static std::vector<int> runs() {
        std::vector<int> out;
        for (size_t i = 0; i < gSteps.size(); ++i)
            if (i == 0 || gSteps[i].dir != gSteps[i - 1].dir)
                out.push_back(1);
            else
                ++out.back();
        return out;
    }
};

TEST_F(AirMissionTest, SpotterFliesSixShortLegsThenSevenLongOnes) {
    statefix::MapBuilder(80, 80);
    // Entry code 2 comes in from direction 0 (heading 3); exit code 2 leaves by direction 0, which
    // no leg of the pattern shares with the last leg.
    const int16_t u = aircraft(50, 30, 40, 40, 2, 2);
    flySpotterPlane(u);
    const std::vector<int> r = runs();
    std::string seen;
    for (int n : r)
        seen += std::to_string(n) + " ";
    ASSERT_EQ(r.size(), 15u) << "approach, 13 legs, exit: " << seen;
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(r[i], 8) << "short leg " << i;
    for (int i = 7; i <= 13; ++i)
        EXPECT_EQ(r[i], 11) << "long leg " << i - 6;
    EXPECT_EQ(gSteps.back().dir, 0);
    EXPECT_TRUE(logHas("completes spotting run"));
    EXPECT_EQ(+gLoc[u].x, -1);
    EXPECT_EQ(+gUnit[u].offMap, 1);

    // At speed 30 the plane spots on every third hex of its approach (and again where it turns).
    ASSERT_GE(r[0], 6);
    EXPECT_TRUE(gSteps[r[0] - 1].spotted);
    for (int i = 0; i < r[0] - 1; ++i)
        EXPECT_EQ(gSteps[i].spotted, (i + 1) % 3 == 0) << "hex " << i + 1;
}

TEST_F(AirMissionTest, GunshipOrbitsWhileItHasRoundsAndWithdrawsWithout) {
    struct Case {
        int rounds;
        int fires;
        const char* farewell;
    } cases[] = {{9, 7, "completes run"}, {0, 0, "returns to base"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        TearDown();
        SetUp();
        const int16_t g = aircraft(215, 10, 20, 20, 2, 2);
        gUnit[g].weaponSlot[0] = addWeapon(1, 1, 1, 2, 3, 4);
        gUnit[g].rounds[0][0] = static_cast<uint8_t>(c.rounds);
        flyGunshipRun(g);
        EXPECT_EQ(count("fire " + std::to_string(g)), c.fires);
        EXPECT_TRUE(logHas(c.farewell));
        EXPECT_FALSE(logHas("returns to base!")) << "that one is for a gunship that was hit";
        EXPECT_EQ(+gLoc[g].x, -1);
        EXPECT_EQ(+gUnit[g].offMap, 1);
        EXPECT_EQ(+gUnit[g].order, kOrderNone);
    }
}

TEST_F(AirMissionTest, OnlyTransportsSpottersAndGlidersInTheAirWaitOffMap) {
    struct Case {
        uint8_t cls;
        bool inAir;
        bool held;
    } cases[] = {{60, true, true},  {50, true, true},  {61, true, true},  {47, true, true},
                 {44, true, false}, {53, true, false}, {60, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cls));
        TearDown();
        SetUp();
        const int16_t a = unit(0, c.cls, 10, 10);
        gUnit[a].airUnit = c.inAir ? 1 : 0;
        gUnit[a].dugIn = 1;
        // A chain of 14 passengers: the first and twelve more along it go along.
        int16_t prev = a;
        std::vector<int16_t> chain;
        for (int i = 0; i < 14; ++i) {
            const int16_t p = unit(0, 1, -1, -1);
            gUnit[prev].nextPassenger = p;
            gUnit[p].carriedBy = prev;
            gUnit[p].dugIn = 1;
            chain.push_back(p);
            prev = p;
        }
        takeAircraftOffMap();
        EXPECT_EQ(gUnit[a].offMap != 0, c.held);
        EXPECT_EQ(gUnit[a].offMapSupport != 0, c.held);
        EXPECT_EQ(gUnit[a].firesMissions != 0, c.held);
        EXPECT_EQ(gUnit[a].dugIn == 0, c.held);
        EXPECT_EQ(gLoc[a].x == -1, c.held);
        EXPECT_EQ(gLoc[a].hidden != 0, c.held);
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(gUnit[chain[i]].offMap != 0, c.held && i < 13) << "passenger " << i;
    }
}

} // namespace
