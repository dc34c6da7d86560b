// End-of-battle scoring on the fixture battle: objectives, lost and damaged units, men and class
// groups, the losing side's abandoned vehicles, forced results, the command unit test and the
// result bands of the report.
#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "frontend/report.h"
#include "frontend/scoring.h"
#include "saveui/pbem_screens.h"
#include "shell/settings.h"
#include "state/pbem.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {

class Scoring : public battlefix::FiveTurnBattle {
  protected:
    void SetUp() override {
        FiveTurnBattle::SetUp();
        setUpBattle(5);
        // The fixture's forces as bought: every unit bound to a type, nothing lost yet.
        for (int16_t u = 0; u < gUnitCount; ++u) {
            UnitRec& r = gUnit[u];
            r.unitTypeSlot = 0;
            r.casualtyTally = 0;
            r.lossPoints = 0;
            r.status = kStatusReady;
        }
        gEndGameRequest = 0;
        gCheatMode = 0;
        gCheatResult = 0;
    }
    void TearDown() override {
        clearPbemPassword(0);
        gCheatMode = 0;
        gCheatResult = 0;
        FiveTurnBattle::TearDown();
    }
    static void objective(int i, uint8_t owner, uint8_t value) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(3 + i);
        gScenario.objectiveY[i] = 4;
        gScenario.objectiveOwner[i] = owner;
        gScenario.objectiveValue[i] = value;
    }
    // A unit of the side that is not on the fixture's map: a crew or a reinforcement.
    static int16_t extraUnit(int side, uint8_t cls, int x, int y) {
        const int16_t u = squad(side, cls, x, y, -1, cls == 54 ? "Crew" : "Late");
        gUnit[u].unitTypeSlot = 0;
        if (x < 0) gLoc[u].x = gLoc[u].y = -1;
        return u;
    }
};

// The units of the fixture: per side HQ, three squads, MG, truck and the riders in the truck.
constexpr int16_t kHq = 0, kSquad1 = 1, kSquad2 = 2, kMg = 4, kTruck = 5, kRiders = 6;
constexpr int16_t kSide1 = 7;

} // namespace

// Worked by hand: objectives 155 (side 0) and 205 (side 1), one neutral; side 1 leads, so side 0's
// abandoned truck is destroyed with its riders. Side 0 loses a squad, the truck and the riders
// (3 x 20) and its MG is damaged beyond its cost (20): side 1 scores 205 + 80 = 285. Side 1's HQ is
// damaged (7), an abandoned squad (5) stays, its truck burns (20) with 1 man and 1 of its crew lost;
// a late vehicle that never came does not count: side 0 scores 155 + 32 = 187. Draw.
TEST_F(Scoring, FixtureBattleScoredByHand) {
    for (int i = 0; i < 21; ++i)
        gScenario.objectiveOwner[i] = 222;
    objective(0, 0, 155);
    objective(1, 1, 205);
    objective(2, 2, 150);

    gUnit[kSquad1].status = kStatusDestroyed;
    gUnit[kSquad1].casualtyTally = 8;
    gUnit[kSquad1].men = 0;
    gUnit[kMg].casualtyTally = 2;
    gUnit[kMg].lossPoints = 30;
    gUnit[kTruck].status = kStatusAbandoned;
    gUnit[kTruck].men = 0;
    ASSERT_EQ(gUnit[kRiders].carriedBy, kTruck);

    gUnit[kSide1 + kHq].lossPoints = 7;
    gUnit[kSide1 + kSquad2].status = kStatusAbandoned;
    gUnit[kSide1 + kSquad2].lossPoints = 5;
    const int16_t truck1 = kSide1 + kTruck;
    const int16_t crew = extraUnit(1, 54, 20, 3);
    gUnit[crew].casualtyTally = 1;
    gUnit[truck1].status = kStatusBurning;
    gUnit[truck1].casualtyTally = 1;
    gUnit[truck1].crewLink = crew;
    const int16_t late = extraUnit(1, 27, -1, -1);
    gUnit[late].status = kStatusDestroyed;
    gUnit[late].casualtyTally = 2;
    gUnit[late].lossPoints = 20;

    gScenario.menLostTotal[0] = 100;
    gScenario.menLostTotal[1] = 65534;
    gScenario.lossesTotal[0][4] = 3;
    gScenario.lossesBattle[1][6] = 9; // the previous battle's figure, cleared

    ASSERT_TRUE(tallyBattleScore());
    EXPECT_EQ(gScenario.battleScore[0], 187u);
    EXPECT_EQ(gScenario.battleScore[1], 285u);
    EXPECT_EQ(gUnit[kTruck].status, kStatusDestroyed) << "the losing side's abandoned vehicle";
    EXPECT_EQ(gUnit[kRiders].status, kStatusDestroyed) << "with its passengers";
    EXPECT_EQ(gUnit[kSide1 + kSquad2].status, kStatusAbandoned) << "the winner's stay abandoned";
    EXPECT_EQ(gUnit[kMg].lossPoints, 20) << "damage held to the point cost";

    EXPECT_EQ(gScenario.menLostBattle[0], 18);
    EXPECT_EQ(gScenario.menLostBattle[1], 2) << "the truck's man and its crew's; the crew adds none itself";
    EXPECT_EQ(gScenario.menLostTotal[0], 118);
    EXPECT_EQ(gScenario.menLostTotal[1], 65535) << "held to the field's range";
    const int32_t lost0[10] = {0, 0, 0, 0, 2, 0, 1, 0, 0, 0};
    const int32_t lost1[10] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(gScenario.lossesBattle[0][g], lost0[g]) << g;
        EXPECT_EQ(gScenario.lossesBattle[1][g], lost1[g]) << g;
    }
    EXPECT_EQ(gScenario.lossesTotal[0][4], 5);
    EXPECT_EQ(battleResultForScores(gScenario.battleScore[0], gScenario.battleScore[1]), 0);
}

// Equal scores count for side 1: side 0's abandoned vehicle is destroyed, side 1's is not.
TEST_F(Scoring, TieDestroysSideZerosAbandonedVehicles) {
    objective(0, 0, 100);
    objective(1, 1, 100);
    gUnit[kTruck].status = kStatusAbandoned;
    gUnit[kSide1 + kTruck].status = kStatusAbandoned;
    ASSERT_TRUE(tallyBattleScore());
    EXPECT_EQ(gUnit[kTruck].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[kSide1 + kTruck].status, kStatusAbandoned);
    EXPECT_EQ(gScenario.battleScore[1], 100u + 2 * 20u) << "the truck and its riders";
}

// A battle the player left for the main menu is not scored at all.
TEST_F(Scoring, GameLeftForTheMainMenuIsNotScored) {
    gEndGameRequest = 1;
    gScenario.battleScore[0] = 77;
    gUnit[kSquad1].status = kStatusDestroyed;
    EXPECT_FALSE(tallyBattleScore());
    scoreBattle();
    EXPECT_EQ(gScenario.battleScore[0], 77u);
    EXPECT_EQ(gScenario.battleScore[1], 0u);
    gEndGameRequest = 0;
}

// The debug mode's forced results replace the scores only with the settings switch on and no
// password in the game; otherwise the choice is ignored and kept.
TEST_F(Scoring, ForcedResults) {
    struct Case {
        uint8_t cheat;
        bool password;
        uint8_t forced;
        uint32_t s0, s1;
        uint8_t after;
    };
    const Case cases[] = {
        {1, false, 1, 2000, 0, 0},   {1, false, 2, 2000, 500, 0},  {1, false, 3, 0, 2000, 0},
        {1, false, 4, 500, 2000, 0}, {1, false, 5, 1000, 1000, 0}, {0, false, 3, 40, 0, 3},
        {1, true, 3, 40, 0, 3},      {1, false, 0, 40, 0, 0},
    };
    for (const Case& c : cases) {
        objective(0, 0, 40);
        gCheatMode = c.cheat;
        gCheatResult = c.forced;
        if (c.password)
            ASSERT_TRUE(setPbemPassword(0, "hunter"));
        else
            clearPbemPassword(0);
        ASSERT_TRUE(tallyBattleScore());
        SCOPED_TRACE(testing::Message() << int(c.cheat) << c.password << int(c.forced));
        EXPECT_EQ(gScenario.battleScore[0], c.s0);
        EXPECT_EQ(gScenario.battleScore[1], c.s1);
        EXPECT_EQ(gCheatResult, c.after);
    }
}

TEST_F(Scoring, ClassGroups) {
    const std::pair<int, int> cases[] = {{1, 4},   {4, 5},   {27, 6},  {11, 1},  {44, 8},  {62, 8},
                                         {214, 8}, {215, 8}, {223, 8}, {253, 8}, {203, 9}, {221, 9},
                                         {60, 9},  {47, 9},  {10, 7},  {216, 0}};
    for (auto [cls, group] : cases)
        EXPECT_EQ(classGroupOf(static_cast<uint8_t>(cls)), group) << cls;
}

TEST_F(Scoring, CommandUnitLost) {
    const int16_t first = firstUnitOfSide(1);
    const int16_t crew = extraUnit(1, 54, 20, 3);
    struct Case {
        uint8_t status, vehicle;
        int16_t crewLink;
        uint8_t crewStatus, lost;
    };
    const Case cases[] = {
        {kStatusRouted, 0, -1, 0, 0},
        {kStatusAbandoned, 0, -1, 0, 1},
        {kStatusDestroyed, 1, -1, 0, 1},
        {kStatusDestroyed, 1, crew, kStatusPinned, 0},
        {kStatusBurning, 1, crew, kStatusAbandoned, 1},
        {kStatusAbandoned, 0, crew, kStatusReady, 1},
    };
    for (const Case& c : cases) {
        gUnit[first].status = c.status;
        gUnit[first].vehicleOrGun = c.vehicle;
        gUnit[first].crewLink = c.crewLink;
        gUnit[crew].status = c.crewStatus;
        EXPECT_EQ(isCommandUnitLost(1), c.lost)
            << int(c.status) << " " << int(c.vehicle) << " " << c.crewLink;
    }
    // A side without a unit in use has no command unit to lose.
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].side == 0) gUnit[u].inUse = 0;
    EXPECT_EQ(firstUnitOfSide(0), -1);
    EXPECT_EQ(isCommandUnitLost(0), 0);
}

TEST(BattleResult, Bands) {
    struct Case {
        uint32_t s0, s1;
        int16_t r0;
    };
    // 100 : 800 is only marginal: the defeat tests are "less than".
    const Case cases[] = {{800, 100, 2},  {801, 400, 1},  {400, 200, 0},
                          {0, 0, 2},      {100, 800, -1}, {100, 801, -2},
                          {400, 801, -1}, {200, 400, 0},  {4000000000u, 600000000u, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(battleResultForScores(c.s0, c.s1), c.r0) << c.s0 << " : " << c.s1;
}

// Whose result the text of a single battle tells.
TEST(BattleResult, TextNumberFollowsTheHumanSide) {
    struct Case {
        int16_t control, camp;
        uint8_t phase;
        int text;
    };
    const Case cases[] = {
        {0, 0, 5, 1002}, // the human plays side 1
        {1, 0, 5, 1004}, {2, 0, 5, 1004},
        {3, 0, 5, 1004}, {2, 0, 9, 1002}, // e-mail game ended on side 1's turn
        {2, 1, 9, 1004},                  // a campaign purchase under way: side 0's
    };
    for (const Case& c : cases) {
        gScenario.battleResult = 1;
        gSideControl = c.control;
        gCamp = c.camp;
        gScenario.battlePhase = c.phase;
        EXPECT_EQ(battleResultTextNumber(), c.text) << c.control << " " << c.camp << " " << int(c.phase);
    }
    gCamp = 0;
    gSideControl = 2;
    gScenario.battlePhase = 0;
}

TEST(Briefing, DateAndMissionTexts) {
    const std::tuple<int, int, const char*> dates[] = {{6, 105, "Date: 6/2005\n"},
                                                       {12, 99, "Date: 12/1999\n"},
                                                       {1, 100, "Date: 1/2000\n"},
                                                       {3, 46, "Date: 3/1946\n"}};
    for (auto [m, y, text] : dates) {
        char out[32];
        formatBriefingDate(out, sizeof out, m, y);
        EXPECT_STREQ(out, text);
    }
    struct Case {
        uint8_t beach, river, mission0, mission1;
        const char *side0, *side1;
    };
    const Case cases[] = {
        {0, 0, 1, 1, "Meeting Engagement", "Meeting Engagement"},
        {0, 0, 0, 3, "Assault", "Defend"},
        {0, 0, 2, 1, "Delay", "Advance"},
        {1, 0, 0, 3, "Amphibious Landing", ""},
        {1, 1, 1, 2, "Amphibious Landing", ""},
        {0, 1, 3, 0, "", "River Crossing"},
    };
    for (const Case& c : cases) {
        gBeach = c.beach;
        gWideRiver = c.river;
        gScenario.mission[0] = c.mission0;
        gScenario.mission[1] = c.mission1;
        EXPECT_STREQ(briefingMissionText(0), c.side0);
        EXPECT_STREQ(briefingMissionText(1), c.side1);
    }
    gBeach = gWideRiver = 0;
}
