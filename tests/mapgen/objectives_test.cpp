// Victory objective placement: values by map height, the three layouts with scripted draws, the
// walks past blocked hexes and the try limits.
#include <gtest/gtest.h>

#include "mapgen/objectives.h"
#include "shell/settings.h"
#include "state/helpers.h"
#include "tests/support/state/state_fixtures.h"

using statefix::MapBuilder;

namespace {

class Objectives : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        saved_ = gSettings.shotgunPercent;
    }
    void TearDown() override {
        gSettings.shotgunPercent = saved_;
        setRandomSource(nullptr);
        StateTest::TearDown();
    }
    static void battle(uint8_t mission0, uint8_t edge0, uint8_t mission1, uint8_t edge1, int16_t control) {
        gScenario.mission[0] = mission0;
        gScenario.mission[1] = mission1;
        gScenario.mapEdge[0] = edge0;
        gScenario.mapEdge[1] = edge1;
        gSideControl = control;
    }
    static void water(int x, int y) { statefix::block(x, y).terrainFlags |= kTerWater; }
    static std::pair<int, int> at(int i) { return {gScenario.objectiveX[i], gScenario.objectiveY[i]}; }

  private:
    int16_t saved_ = 50;
};

// Counts the raw draws and gives 0 for each.
class CountingZero : public RandomSource {
  public:
    int32_t raw15() override { return ++n, 0; }
    int32_t raw31() override { return ++n, 0; }
    long n = 0;
};

} // namespace

TEST_F(Objectives, ValueBonusByMapHeight) {
    const std::pair<int, int> cases[] = {{20, 0},   {30, 3},   {40, 5},   {50, 8},   {90, 18},
                                         {100, 20}, {130, 28}, {170, 38}, {190, 43}, {200, 45},
                                         {85, 0},   {10, 0},   {210, 0}};
    for (auto [h, a] : cases)
        EXPECT_EQ(objectiveValueBonus(h), a) << h;
}

// Side 0 assaults from the left, side 1 defends and is played by the computer: the centres lie a
// third of the width from the right edge and a further tenth deeper, every objective is side 1's,
// worth a + 150 or a + 200, and a blocked neighbour walks toward the right edge.
TEST_F(Objectives, FrontLineLayoutWithScriptedDraws) {
    MapBuilder(60, 40);
    water(51, 24);
    statefix::block(52, 24).terrainFlags |= kTerImpassable;
    water(47, 13); // the second group's first draw falls into water
    battle(0, 0, 3, 1, 1);
    gSettings.shotgunPercent = 0;
    // The values of a first placement: one at the threshold stays as it is, without a draw; one
    // below it is drawn again.
    for (uint8_t& v : gScenario.objectiveValue)
        v = 0;
    gScenario.objectiveValue[5] = 240;
    gScenario.objectiveValue[6] = 120;
    statefix::ScopedScript s;
    s.script.raw({0, 2, 1, 0});  // R1(100) = 1; R(3) = 2; R1(4) = 2, 1
    for (int i = 2; i < 21; ++i) // the other objectives below the threshold: R1(4) = 4
        if (i != 5) s.script.raw({3});
    s.script.raw({5, 2, 7, 3});             // group 1: x 47 + 5 - 2, y 20 + 7 - 3
    s.script.raw({0, 0, 1, 2, 1, 0, 9, 9}); // group 2: (47, 13) is water, then (48, 20)
    s.script.raw({6, 0, 0, 0});             // group 3: x 53, y 40 - 2 lowered to 26
    placeObjectiveHexes();
    EXPECT_EQ(s.script.left(), 0u);

    const std::pair<int, int> hexes[21] = {{50, 24}, {53, 24}, {50, 25}, {49, 25}, {49, 24}, {49, 23},
                                           {50, 23}, {48, 20}, {49, 20}, {48, 21}, {47, 21}, {47, 20},
                                           {47, 19}, {48, 19}, {53, 26}, {54, 26}, {53, 27}, {52, 27},
                                           {52, 26}, {52, 25}, {53, 25}};
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(at(i), hexes[i]) << i;
        EXPECT_EQ(gScenario.objectiveOwner[i], 1) << i;
        EXPECT_EQ(gScenario.objectiveValue[i], i == 1 ? 205 : (i == 5 ? 240 : 155)) << i;
    }
    for (const auto& side : gPri)
        for (const PriorityTargetRec& p : side) {
            EXPECT_EQ(p.active, 0);
            EXPECT_EQ(p.x, 222);
            EXPECT_EQ(p.y, 222);
        }
}

// The attacker enters from the right: a blocked neighbour walks toward column 1 and stops there
// even when every hex on the way is blocked; a defender that only delays gets a + 100 or a + 150.
TEST_F(Objectives, FrontLineWalkTowardColumnOne) {
    MapBuilder(20, 20);
    for (int x = 1; x <= 5; ++x)
        water(x, 10);
    water(7, 10);
    battle(2, 0, 0, 1, 1); // side 1 assaults and is the computer's: no deeper shift
    gSettings.shotgunPercent = 0;
    std::vector<int32_t> draws = {0, 0}; // R1(100) = 1, first R1(5) = 1
    for (int i = 1; i < 21; ++i)
        draws.push_back(4);
    statefix::ListThenZero src(draws);
    setRandomSource(&src);
    placeObjectiveHexes();
    EXPECT_EQ(at(0), std::make_pair(6, 10));
    EXPECT_EQ(at(1), std::make_pair(6, 10)) << "(7, 10) walks one column to the centre";
    EXPECT_EQ(at(4), std::make_pair(1, 10)) << "the walk ends on column 1";
    EXPECT_EQ(gScenario.objectiveOwner[0], 0);
    EXPECT_EQ(gScenario.objectiveValue[0], 150);
    EXPECT_EQ(gScenario.objectiveValue[1], 100);
}

// Outside a meeting engagement the shotgun percent chooses: R1(100) below it scatters, so 100
// scatters on 99 draws of 100 and 0 never does.
TEST_F(Objectives, ShotgunPercentChoosesTheLayout) {
    struct Case {
        int16_t percent;
        int32_t raw; // R1(100) = raw + 1
        bool scattered;
    };
    const Case cases[] = {{100, 98, true}, {100, 99, false}, {0, 0, false}, {50, 48, true}, {50, 49, false}};
    for (const Case& c : cases) {
        MapBuilder(40, 40);
        battle(0, 0, 3, 1, 1);
        gSettings.shotgunPercent = c.percent;
        statefix::ListThenZero src({c.raw});
        setRandomSource(&src);
        placeObjectiveHexes();
        // On zero draws every scattered objective takes one hex; the front line rings its centres.
        EXPECT_EQ(at(1) == at(0), c.scattered) << c.percent << " " << c.raw;
    }
}

// Every hex blocked: each scattered objective is drawn 334 times (three draws each: x twice and y)
// and the last draw stands.
TEST_F(Objectives, ScatteredTriesEndAfter334Draws) {
    MapBuilder(40, 40);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            water(x, y);
    battle(0, 0, 2, 1, 1);
    gSettings.shotgunPercent = 100;
    CountingZero src;
    setRandomSource(&src);
    placeObjectiveHexes();
    EXPECT_EQ(src.n, 1 + 21 + 21 * 334 * 3);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(at(i), std::make_pair(26, 5)) << "x0 = 0.66 W, y = H / 8";
}

// Both sides advance: objective 0 is neutral within one column of the middle, worth a + 200;
// objectives 3 and 6 lie near the edges and belong to the sides entering there.
TEST_F(Objectives, MeetingEngagementIndividualLayout) {
    gSettings.shotgunPercent = 100;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        MapBuilder(80, 100);
        battle(1, 1, 1, 0, 2); // side 0 enters from the right
        seedRandom(seed);
        placeObjectiveHexes();
        SCOPED_TRACE(seed);
        EXPECT_LE(std::abs(gScenario.objectiveX[0] - 40), 1);
        EXPECT_EQ(gScenario.objectiveOwner[0], 2);
        EXPECT_EQ(gScenario.objectiveValue[0], 220);
        EXPECT_LE(gScenario.objectiveX[3], 8);
        EXPECT_EQ(gScenario.objectiveOwner[3], 1) << "side 1 enters from the left";
        EXPECT_EQ(gScenario.objectiveValue[3], 230);
        EXPECT_GE(gScenario.objectiveX[6], 72);
        EXPECT_EQ(gScenario.objectiveOwner[6], 0);
        for (int i = 0; i < 21; ++i) {
            EXPECT_GE(gScenario.objectiveY[i], 15);
            EXPECT_LE(gScenario.objectiveY[i], 85);
        }
    }
}

// With the shotgun percent 0 a meeting engagement always clusters: three neutral groups of seven
// adjacent hexes, every one worth a + 45.
TEST_F(Objectives, MeetingEngagementClusterLayout) {
    gSettings.shotgunPercent = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        MapBuilder(60, 200);
        battle(1, 0, 1, 1, 2);
        seedRandom(seed);
        placeObjectiveHexes();
        SCOPED_TRACE(seed);
        for (int i = 0; i < 21; ++i) {
            EXPECT_EQ(gScenario.objectiveOwner[i], 2);
            EXPECT_EQ(gScenario.objectiveValue[i], 90);
            const int centre = i / 7 * 7;
            EXPECT_EQ(hexDistance(gScenario.objectiveX[i], gScenario.objectiveY[i],
                                  gScenario.objectiveX[centre], gScenario.objectiveY[centre]),
                      i == centre ? 0 : 1);
        }
    }
}

// The cluster centres move a tenth of the width toward the side the computer plays alone, unless
// R(999) is above 666; k pulls them a twentieth toward side 1's edge. On zero draws, 60 x 60:
// 0.5 W + k (3) + shift (6 or 0).
TEST_F(Objectives, ClusterShiftTowardTheComputersSide) {
    struct Case {
        int16_t control;
        std::vector<int32_t> draws;
        int x;
    };
    const Case cases[] = {
        {1, {0, 0}, 39}, {1, {0, 666}, 39}, {1, {0, 667}, 33}, {2, {0}, 33}, {0, {0, 0}, 27}};
    gSettings.shotgunPercent = 0;
    for (const Case& c : cases) {
        MapBuilder(60, 60);
        battle(1, 0, 1, 1, c.control);
        statefix::ListThenZero src(c.draws);
        setRandomSource(&src);
        placeObjectiveHexes();
        SCOPED_TRACE(testing::Message() << c.control << " " << c.draws.back());
        EXPECT_EQ(at(0), std::make_pair(c.x, 30));
        EXPECT_EQ(at(7), std::make_pair(c.x, 15));
        EXPECT_EQ(at(14), std::make_pair(c.x, 51)) << "the middle column moved like the others";
    }
}
