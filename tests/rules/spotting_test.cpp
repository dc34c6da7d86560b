// Line of sight, the spotting contest and the spotting pass.
#include <gtest/gtest.h>

#include "rules/los.h"
#include "rules/spotting.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;

namespace {

class LosTest : public TurnTest {};

struct LosCase {
    const char* what;
    int vision;      // observer vision
    int midHeight;   // height code of the hex between
    int coverHeight; // cover on the hex between
    int coverDensity;
    int smoke;   // smoke on the hex between
    int targetX; // observer stands on (10, 10)
    int expected;
};

TEST_F(LosTest, SightLinesThroughTerrain) {
    const LosCase cases[] = {
        {"open ground", 0, 0, 0, 0, 0, 14, 4},     {"one hex", 0, 0, 0, 0, 0, 10, 0},
        {"beyond vision", 0, 0, 0, 0, 0, 35, 999}, {"hill between", 0, 30, 0, 0, 0, 14, 999},
        {"low rise", 0, 1, 0, 0, 0, 14, 4},        {"woods taller than the line", 0, 0, 10, 40, 0, 14, 999},
        {"thin woods", 0, 0, 10, 5, 0, 14, 4},     {"building", 0, 0, 8, 25, 0, 14, 999},
        {"thick smoke", 0, 0, 0, 0, 60, 14, 999},  {"thick smoke, thermal optics", 40, 0, 0, 0, 60, 14, 4},
        {"burning hex", 0, 0, 0, 0, 101, 14, 999}, {"burning hex, thermal optics", 40, 0, 0, 0, 101, 14, 4},
    };
    for (const LosCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        statefix::MapBuilder m(40, 40);
        gScenario.visibility = 20;
        int16_t o = unit(0, kInfantry, 10, 10);
        int16_t t = unit(1, kInfantry, c.targetX, 10);
        gUnit[o].vision = static_cast<uint8_t>(c.vision);
        m.height(12, 10, c.midHeight).cover(12, 10, c.coverHeight, c.coverDensity).smoke(12, 10, c.smoke);
        EXPECT_EQ(lineOfSightRange(o, t, 0), c.expected);
    }
}

TEST_F(LosTest, RadarSeesAircraftBeyondVisionWhateverTheObstruction) {
    int16_t o = unit(0, kMediumTank, 5, 10);
    int16_t t = unit(1, kFighterBomber, 35, 10);
    gUnit[t].airUnit = 1;
    map->cover(20, 10, 50, 500);
    EXPECT_EQ(lineOfSightRange(o, t, 0), 999); // no radar
    gUnit[o].fireControl = 100;
    gLoc[t].elevation = 40;
    EXPECT_EQ(lineOfSightRange(o, t, 0), 30);
    gUnit[t].inUse = 0;
    EXPECT_EQ(lineOfSightRange(o, t, 0), 999);
}

TEST_F(LosTest, HexTargetsAndBadIndexes) {
    int16_t o = unit(0, kInfantry, 10, 10);
    EXPECT_EQ(lineOfSightRange(o, -12, -10), 2);
    EXPECT_EQ(lineOfSightRange(o, -35, -10), 999);
    EXPECT_EQ(lineOfSightRange(1000, -12, -10), 999);
    EXPECT_EQ(lineOfSightRange(-1, -12, -10), 999);
    EXPECT_EQ(unitElevation(-1), 0);
    EXPECT_EQ(unitElevation(1000), 0);
}

TEST_F(LosTest, VisibleAreaDarkensWhatLiesBehindTheUnit) {
    int16_t o = unit(0, kInfantry, 10, 10);
    gUnit[o].hullBearing = 0; // facing +x
    markVisibleArea(o);
    EXPECT_EQ(gBlock[hexIndex(14, 10)].overlay, 0);
    EXPECT_EQ(gBlock[hexIndex(6, 10)].overlay, 1);
    EXPECT_EQ(gBlock[hexIndex(35, 10)].overlay, 1); // beyond sight
}

class SpottingTest : public TurnTest {};

TEST_F(SpottingTest, SpottingStrengthByStanceAndFacing) {
    int16_t o = unit(0, kInfantry, 10, 10, 70, 50);
    int16_t t = unit(1, kInfantry, 14, 10);
    gUnit[o].hullBearing = 0;
    const int32_t base = 50 * 150; // experience x 150 at 100 percent
    EXPECT_EQ(spottingValue(o, t), base);
    gUnit[o].status = kStatusPinned;
    EXPECT_EQ(spottingValue(o, t), base / 4);
    gUnit[o].status = kStatusReady;
    gUnit[o].hexesMoved = 5; // moved: x 10 / 15, and last turn's moves rise with it
    EXPECT_EQ(spottingValue(o, t), base * 10 / 15);
    EXPECT_EQ(gUnit[o].lastTurnMoves, 5);
    gUnit[o].hexesMoved = 0;
    gUnit[o].lastTurnMoves = 0;
    gUnit[o].hullBearing = 180; // looking away: a foot unit halves
    EXPECT_EQ(spottingValue(o, t), base / 2);
    gPref[PREF_SPOT0] = 50;
    EXPECT_EQ(spottingValue(o, t), base / 4);
    EXPECT_EQ(spottingValue(o, 999), 0);
}

TEST_F(SpottingTest, AircraftSeeOnlyAlongTheirHeading) {
    int16_t o = unit(0, kFighterBomber, 10, 10, 70, 50);
    int16_t t = unit(1, kInfantry, 14, 10);
    gUnit[o].airUnit = 1;
    gUnit[o].hullBearing = 0;
    EXPECT_GT(spottingValue(o, t), 0);
    gUnit[o].hullBearing = 20;
    EXPECT_EQ(spottingValue(o, t), 0);
}

TEST_F(SpottingTest, SmokeOnOwnHexWeakensUnlessTheOpticsSeeThrough) {
    int16_t o = unit(0, kInfantry, 10, 10, 70, 50);
    int16_t t = unit(1, kInfantry, 14, 10);
    map->smoke(10, 10, 50);
    EXPECT_EQ(spottingValue(o, t), 50 * 150 * 50 / 100);
    gUnit[o].vision = 40;
    EXPECT_EQ(spottingValue(o, t), 50 * 150);
}

TEST_F(SpottingTest, ConcealmentRules) {
    int16_t o = unit(0, kInfantry, 10, 10, 70, 50);
    int16_t t = unit(1, kInfantry, 15, 10, 70, 50);
    EXPECT_EQ(concealmentValue(o, t), 0) << "a shown unit has no concealment";
    gLoc[t].hidden = 1;
    // size 2 in the open at range 5, unmoved infantry: 85 x 50 x 5 / 2, / 2 for no shots,
    // x (5 + 15) / 10, x 1.25 for a foot unit that stayed put.
    const int64_t c = (85LL * 50 * 5 / 2) * 10 / 20 * 20 / 10 * 125 / 100;
    EXPECT_EQ(concealmentValue(o, t), c);
    map->flags(15, 10, kTerTrees);
    EXPECT_EQ(concealmentValue(o, t), (65LL * 50 * 5 / 2) * 10 / 20 * 20 / 10 * 125 / 100);
    gUnit[t].shotsFired = 1; // fired: the shot table divides, and without hidden fire it shows
    gPref[PREF_HIDDEN_FIRE] = 0;
    EXPECT_EQ(concealmentValue(o, t), 0);
}

TEST_F(SpottingTest, KeenSearchSpotsAnythingAtOneHex) {
    int16_t o = unit(0, kInfantry, 10, 10, 70, 10);
    int16_t t = unit(1, kInfantry, 11, 10, 70, 100);
    gLoc[t].hidden = 1;
    map->flags(11, 10, kTerStoneBuilding);
    gUnit[t].dugIn = 1;
    EXPECT_GT(concealmentValue(o, t), 0);
    gPref[PREF_SPOT0] = 150;
    EXPECT_EQ(concealmentValue(o, t), 0);
}

TEST_F(SpottingTest, LookRoundShowsSeenEnemiesAndKeepsTheMatrix) {
    int16_t o = unit(0, kInfantry, 10, 10, 70, 80);
    int16_t near = unit(1, kInfantry, 12, 10, 70, 10);
    int16_t far = unit(1, kInfantry, 35, 10, 70, 10);
    int16_t friendly = unit(0, kInfantry, 11, 10);
    gLoc[near].hidden = gLoc[far].hidden = 1;
    gLosList[o * 1000 + friendly] = 1;
    gTurnRules.clearUndoMove = [] { note("clearUndo"); };
    updateUnitSpotting(o, kSpotLookRound, 1);
    EXPECT_EQ(gLosList[o * 1000 + near], 1);
    EXPECT_EQ(gLoc[near].hidden, 0);
    EXPECT_EQ(gLoc[tqz::kLocNationBase + near].hidden, 0);
    EXPECT_EQ(gLosList[o * 1000 + far], 0);
    EXPECT_NE(gLoc[far].hidden, 0);
    EXPECT_EQ(gLosList[o * 1000 + friendly], 0);
    EXPECT_TRUE(called("clearUndo"));
    EXPECT_EQ(gSpottingPassActive, 0);
}

TEST_F(SpottingTest, WhoSeesTheUnitHidesItWhenNobodyDoes) {
    int16_t u = unit(0, kInfantry, 10, 10);
    int16_t e = unit(1, kInfantry, 35, 10);
    gLosList[e * 1000 + u] = 1;
    updateUnitSpotting(u, kSpotWhoSeesUnit, 0);
    EXPECT_EQ(gLosList[e * 1000 + u], 0);
    EXPECT_NE(gLoc[u].hidden, 0);
    EXPECT_NE(gLoc[tqz::kLocNationBase + u].hidden, 0);
}

TEST_F(SpottingTest, MovingIntoSightOpensReactionFireAndReturnFire) {
    int16_t mover = unit(0, kInfantry, 10, 10);
    int16_t friendInFormation = unit(0, kInfantry, 9, 10, 70, 90);
    int16_t enemy = unit(1, kInfantry, 13, 10, 70, 90);
    gUnit[mover].formation = gUnit[friendInFormation].formation = 3;
    gLoc[enemy].hidden = 1;
    gUnit[friendInFormation].smokeRounds = 2;
    gLastShotRange = 6;
    gTurnRules.triggerReactionFire = [](int32_t r, int32_t t) -> int16_t {
        note("react(" + std::to_string(r) + "," + std::to_string(t) + ")");
        if (r != 2) return 0; // only the enemy fires, and shows itself by it
        gUnit[2].shotsFired = 1;
        return 1;
    };
    gTurnRules.fireScreeningSmoke = [](int16_t k, int16_t j) {
        note("screen(" + std::to_string(k) + "," + std::to_string(j) + ")");
    };
    updateUnitSpotting(mover, kSpotAfterMove, 0);
    EXPECT_TRUE(called("react(2,0)"));
    EXPECT_TRUE(called("react(1,2)")) << "the friend of the mover's formation fires back";
    EXPECT_TRUE(called("screen(1,2)")) << "no shot, smoke in hand, far shot: smoke screen";
    EXPECT_EQ(gLoc[enemy].hidden, 0);
    EXPECT_EQ(gLosList[enemy * 1000 + mover], 1);
    EXPECT_EQ(gLoc[mover].hidden, 0);
}

// The contest raises the last-turn moves of its observer, and of its target when hidden, for every
// enemy pair the pass weighs, in sight or far out of it.
TEST_F(SpottingTest, EveryEnemyPairRaisesTheMovesTheContestReads) {
    int16_t u = unit(0, kInfantry, 10, 10);
    int16_t near = unit(1, kInfantry, 12, 10);
    int16_t far = unit(1, kInfantry, 35, 10);
    int16_t farShown = unit(1, kInfantry, 36, 10);
    gLoc[near].hidden = gLoc[far].hidden = 1;
    gLoc[farShown].hidden = 0;
    gUnit[u].hexesMoved = 4;
    gUnit[near].hexesMoved = 3;
    gUnit[far].hexesMoved = 6;
    gUnit[farShown].hexesMoved = 7;
    updateUnitSpotting(u, kSpotLookRound, 1); // u looks: u observes all three
    EXPECT_EQ(gUnit[u].lastTurnMoves, 4);
    EXPECT_EQ(gUnit[near].lastTurnMoves, 3);
    EXPECT_EQ(gUnit[far].lastTurnMoves, 6);
    EXPECT_EQ(gUnit[farShown].lastTurnMoves, 0) << "a shown target has no concealment to weigh";
    updateUnitSpotting(u, kSpotWhoSeesUnit, 1); // now each of them observes u
    EXPECT_EQ(gUnit[farShown].lastTurnMoves, 7);
}

// The pass measures a pair once for both ways; reaction fire between the two may move a unit, and the
// second way must then measure again.
TEST_F(SpottingTest, ReactionFireThatMovesTheMoverIsMeasuredAgain) {
    int16_t mover = unit(0, kInfantry, 10, 10);
    int16_t enemy = unit(1, kInfantry, 13, 10);
    gTurnRules.triggerReactionFire = [](int32_t r, int32_t t) -> int16_t {
        note("react(" + std::to_string(r) + "," + std::to_string(t) + ")");
        gLoc[t].x = 35; // driven off, beyond sight of the enemy
        return 0;
    };
    updateUnitSpotting(mover, kSpotAfterMove, 0);
    EXPECT_TRUE(called("react(1,0)"));
    EXPECT_EQ(gLosList[enemy * 1000 + mover], 1) << "the enemy saw the mover where it stood";
    EXPECT_EQ(gLosList[mover * 1000 + enemy], 0) << "from 22 hexes the mover sees nothing at visibility 20";
}

// The pass keeps its own unit's spotting base (and the most that base can reach) from one enemy to
// the next; reaction fire that changes the unit in between must be read afresh, whether it takes the
// mover's eyes (it spots nothing now) or gives them back.
// The pass traces a line once for the units stacked on its hexes, but only while the ground stays:
// here the first of two enemies on one hex sees the mover, and its reaction fire raises a hill
// between them, which the second's line must find.
TEST_F(SpottingTest, ReactionFireThatChangesTheGroundIsTracedAgain) {
    int16_t mover = unit(0, kInfantry, 10, 10);
    int16_t first = unit(1, kInfantry, 10, 15);
    int16_t second = unit(1, kInfantry, 10, 15);
    gTurnRules.triggerReactionFire = [](int32_t r, int32_t t) -> int16_t {
        note("react(" + std::to_string(r) + "," + std::to_string(t) + ")");
        gBlock[hexIndex(10, 12)].height = 30;
        return 0;
    };
    updateUnitSpotting(mover, kSpotAfterMove, 0);
    EXPECT_TRUE(called("react(1,0)"));
    EXPECT_FALSE(called("react(2,0)"));
    EXPECT_EQ(gLosList[first * 1000 + mover], 1) << "the first saw the mover before the hill rose";
    EXPECT_EQ(gLosList[second * 1000 + mover], 0) << "the hill hides the mover from the second";
    EXPECT_EQ(gLosList[mover * 1000 + first], 0);
    EXPECT_EQ(gLosList[mover * 1000 + second], 0);
}

// The pass keeps what the concealment reads of its unit, but only until it calls out: here a unit
// without men is destroyed between two enemies on one hex, and what that does to the unit (its
// experience gone) must reach the second enemy's contest.
TEST_F(SpottingTest, DestructionThatChangesTheUnitIsReadAgain) {
    int16_t watched = unit(0, kInfantry, 10, 10, 70, 255);
    int16_t first = unit(1, kInfantry, 10, 13);
    int16_t dead = unit(1, kInfantry, 20, 20);
    int16_t second = unit(1, kInfantry, 10, 13);
    gUnit[dead].men = 0;
    gLoc[watched].hidden = 1;
    gTurnRules.destroyUnit = [](int16_t u, int16_t, int16_t) {
        note("destroyUnit(" + std::to_string(u) + ")");
        gUnit[0].experience = 0;
    };
    updateUnitSpotting(watched, kSpotWhoSeesUnit, 0);
    EXPECT_TRUE(called("destroyUnit(2)"));
    EXPECT_EQ(gLosList[first * 1000 + watched], 0) << "a veteran keeps hidden at 3 hexes";
    EXPECT_EQ(gLosList[second * 1000 + watched], 1) << "a unit of no experience does not";
    EXPECT_EQ(gLoc[watched].hidden, 0);
}

// Whether the two stand on the map is tested with their range, and again after the reaction fire:
// an aircraft seen off the map by radar and brought onto it by the fire looks back.
TEST_F(SpottingTest, ReactionFireThatBringsTheMoverOntoTheMapIsTestedAgain) {
    int16_t plane = unit(0, 44, 10, 12);
    int16_t radar = unit(1, kInfantry, 10, 10);
    gLoc[plane].x = gLoc[plane].y = -1;
    gUnit[radar].fireControl = 100;
    gAirAttackActive = 1;
    gTurnRules.triggerReactionFire = [](int32_t r, int32_t t) -> int16_t {
        note("react(" + std::to_string(r) + "," + std::to_string(t) + ")");
        gLoc[t].x = 10;
        gLoc[t].y = 12;
        return 0;
    };
    updateUnitSpotting(plane, kSpotAfterMove, 0);
    gAirAttackActive = 0;
    EXPECT_TRUE(called("react(1,0)"));
    EXPECT_EQ(gLosList[radar * 1000 + plane], 1);
    EXPECT_EQ(gLosList[plane * 1000 + radar], 1) << "from 2 hexes on open ground";
}

// The fire takes the mover's eyes, gives them back, or puts it in the water, where a target of no
// experience is hidden from it only so (what the concealment reads of the mover is read again too).
TEST_F(SpottingTest, ReactionFireThatChangesTheMoverIsReadAgain) {
    static void (*change)(UnitRec&);
    const struct {
        int before, enemies;
        void (*change)(UnitRec&);
        bool seen;
    } cases[] = {
        {50, 10, [](UnitRec& m) { m.experience = 0; }, false},
        {0, 10, [](UnitRec& m) { m.experience = 50; }, true},
        {70, 0, [](UnitRec& m) { m.ddState = 5; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SetUp();
        int16_t mover = unit(0, kInfantry, 10, 10, 70, c.before);
        int16_t behindHill = unit(1, kInfantry, 10, 16, 70, c.enemies);
        int16_t near = unit(1, kInfantry, 12, 10, 70, c.enemies);
        map->height(10, 13, 30);
        gLoc[behindHill].hidden = gLoc[near].hidden = 1;
        change = c.change;
        gTurnRules.triggerReactionFire = [](int32_t r, int32_t t) -> int16_t {
            note("react(" + std::to_string(r) + "," + std::to_string(t) + ")");
            if (r == 2) change(gUnit[t]);
            return 0;
        };
        updateUnitSpotting(mover, kSpotAfterMove, 0);
        EXPECT_FALSE(called("react(1,0)")) << "the hill hides the two from each other";
        EXPECT_TRUE(called("react(2,0)"));
        EXPECT_EQ(gLosList[near * 1000 + mover], 1);
        EXPECT_EQ(gLosList[mover * 1000 + behindHill], 0);
        EXPECT_EQ(gLosList[mover * 1000 + near], c.seen ? 1 : 0);
        EXPECT_EQ(gLoc[near].hidden, c.seen ? 0 : 1);
    }
}

TEST_F(SpottingTest, GuardsAndUnitsWithoutMen) {
    int16_t u = unit(0, kInfantry, 10, 10);
    int16_t dead = unit(1, kInfantry, 12, 10);
    gUnit[dead].men = 0;
    gDeploymentScreenActive = 1;
    updateUnitSpotting(u, kSpotLookRound, 1);
    EXPECT_TRUE(gCalls.empty());
    gDeploymentScreenActive = 0;
    gSpottingPassActive = 1;
    updateUnitSpotting(u, kSpotLookRound, 1);
    EXPECT_TRUE(gCalls.empty());
    gSpottingPassActive = 0;
    updateUnitSpotting(u, kSpotLookRound, 1);
    EXPECT_TRUE(called("destroyUnit(1,-1)"));
    EXPECT_EQ(gUnit[dead].shotsFired, 20);
    updateUnitSpotting(-1, 0, 0);
    updateUnitSpotting(1000, 0, 0);
}

} // namespace
