// The end of a side's turn: the order of its steps and the steps it owns; and a five-turn battle
// of two small forces fought headless through every rule, with a scripted order-giver.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "mapview/mapview.h"
#include "rules/endturn.h"
#include "rules/fire.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/retreat.h"
#include "rules/transport.h"
#include "shell/hooks.h"
#include "state/container.h"
#include "state/random.h"
#include "state/unit_classes.h"
#include "tests/rules/spotting_fixture.h"
#include "tests/support/rules/battle_fixtures.h"

using namespace turnfix;
using battlefix::BattleTally;
using battlefix::FiveTurnBattle;
using statefix::addUnitType;
using statefix::addWeapon;
using statefix::ScopedScript;

namespace {

class EndTurnTest : public TurnTest {
  protected:
    void recordSteps() {
        gTurnHooks.layoutScreen = [] { note("layout"); };
        gTurnHooks.setHexCursorHidden = [](bool h) { note(h ? "hideCursor" : "showCursor"); };
        gTurnRules.applyLandingCasualties = [](int16_t s) { note("landingCasualties" + std::to_string(s)); };
        gTurnRules.sinkUnitsInDeepWater = [] { note("sink"); };
        gTurnRules.decaySmoke = [] { note("decaySmoke"); };
        gTurnRules.landBombardments = [](int16_t s) { note("land" + std::to_string(s)); };
        gTurnRules.counterBatteryFire = [](int16_t s) { note("counterBattery" + std::to_string(s)); };
        gTurnRules.clearMines = [](int16_t s) { note("clearMines" + std::to_string(s)); };
        gTurnRules.clearDragonTeeth = [](int16_t s) { note("clearTeeth" + std::to_string(s)); };
        gTurnRules.clearWire = [](int16_t s) { note("clearWire" + std::to_string(s)); };
        gTurnRules.flyParachuteDrop = [](int16_t u) { note("drop(" + std::to_string(u) + ")"); };
        gTurnRules.flyGliderLanding = [](int16_t u) { note("glider(" + std::to_string(u) + ")"); };
        gTurnHooks.setRecorderHooks = [](int16_t on) { note(on ? "recOn" : "recOff"); };
        gTurnRules.weaponShotsAvailable = [](int16_t, int16_t, uint8_t) -> int16_t { return 4; };
    }
};

// A small battle with something for every step: a Routed squad next to a Ready enemy, a bombarding
// mortar with shots fired, a paratroop transport due to drop, an abandoned tank whose crew stands
// by, an abandoned enemy tank on a Ready squad's hex, a squad in command range of its HQ, a carrier
// beside a squad short of rounds and an engineer near an enemy minefield. Steps that call no hook
// are seen through the state they change, between the calls around them.
TEST_F(EndTurnTest, FixtureBattleRunsEveryStepInOrder) {
    recordSteps();
    gTurnHooks.clearShotAnimation = [] { note("clearShot"); };
    gTurnHooks.fillScreenPane = [](int c) { note("fill" + std::to_string(c)); };
    gTurnHooks.serviceTurnHotkeys = [] { note("hotkeys"); };
    gTurnHooks.checkPool = [] { note("pool"); };
    gTurnRules.remanVehicle = [](int16_t v, int16_t c, int16_t) -> int16_t {
        note("reman(" + std::to_string(v) + "," + std::to_string(c) + ")");
        return -1;
    };
    gTurnRules.rangeBetweenUnits = [](int16_t a, int16_t b) -> int16_t {
        note("range(" + std::to_string(a) + "," + std::to_string(b) + ")");
        return defaultRangeBetweenUnits(a, b);
    };
    gTurnRules.weaponShotsAvailable = [](int16_t u, int16_t, uint8_t) -> int16_t {
        note("shots" + std::to_string(gUnit[u].side));
        return 4;
    };
    gScenario.currentTurn = 3;
    gScenario.mapEdge[0] = 0;
    int16_t routed = unit(0, kInfantry, 10, 10, 60);
    gUnit[routed].status = kStatusRouted;
    gUnit[routed].suppression = 40;
    int16_t enemy = unit(1, kInfantry, 11, 10, 70);
    int16_t mortar = unit(0, kMortar, 20, 20);
    gUnit[mortar].order = 1001;
    gUnit[mortar].shotsThisTurn[0] = 3;
    int16_t plane = unit(0, 60, 25, 25);
    gUnit[plane].order = 1001;
    gUnit[plane].missionState = 2;
    gUnit[enemy].shotsThisTurn[1] = 3;
    gUnit[enemy].missionState = 14;
    gUnit[enemy].hexesMoved = 2;
    gLeader[enemy].rallyPenalty = 9;
    // Step 5 re-mans the abandoned tank; step 7 marks it.
    int16_t tank = unit(0, kMediumTank, 30, 30);
    int16_t crew = unit(0, kCrew, 31, 30);
    gUnit[tank].status = kStatusAbandoned;
    gUnit[tank].crewLink = crew;
    gUnit[crew].crewLink = tank;
    gUnit[crew].oobIndex = 249;
    // Step 6 destroys the enemy wreck on the squad's hex.
    int16_t holder = unit(0, kInfantry, 20, 30);
    int16_t wreck = unit(1, kMediumTank, 20, 30);
    gUnit[wreck].status = kStatusAbandoned;
    // Step 15 links the member to its HQ one hex away.
    int16_t hq = unit(0, kInfantry, 5, 30);
    int16_t member = unit(0, kInfantry, 6, 30);
    gForm[1].inUse = 1;
    gForm[1].side = 0;
    gForm[1].leadUnit = hq;
    gForm[1].superiorUnit = -1;
    gUnit[hq].formation = gUnit[member].formation = 1;
    // Step 16 fills the squad's rifle from the carrier beside it.
    addUnitType(1, 1, 10, kAmmoCarrier);
    addUnitType(2, 1, 11, kInfantry);
    gUnitType[2].rounds[0][0] = 10;
    addWeapon(1, 1, 1, 1, 5, 3);
    int16_t carrier = unit(0, kAmmoCarrier, 30, 5);
    gUnit[carrier].unitTypeSlot = 1;
    int16_t shortOfRounds = unit(0, kInfantry, 31, 5);
    gUnit[shortOfRounds].unitTypeSlot = 2;
    gUnit[shortOfRounds].weaponSlot[0] = 1;
    // Step 20: the engineer, the last unit, finds the minefield after its look round.
    gLoc[5221].x = 36;
    gLoc[5221].y = 36;
    gLoc[5221].owner = 1;
    gLoc[5221].hidden = 1;
    int16_t engineer = unit(0, 20, 34, 36);

    const int wreckMarker = tqz::kLocEffectBase + tank;
    watchState("wreckMarker", [=] { return gLoc[wreckMarker].x == 30; });
    watchState("resupplied", [=] { return gUnit[shortOfRounds].rounds[0][0] > 0; });
    watchState("newTurn", [=] { return gUnit[enemy].missionState == 8; });
    watchState("mineFound", [] { return gMineDetect[hexIndex(36, 36)] == 1; });

    endSideTurn(0);

    auto str = [](int16_t a, int16_t b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; };
    // Steps 1 to 4, call for call.
    const std::vector<std::string> opening = {
        "layout",                              // 1
        "clearShot",                           // 2: the deliveries
        "layout",                              //
        "fill0",                               //
        "drop(" + std::to_string(plane) + ")", //
        "landingCasualties0",                  // 3
        "hideCursor",                          // 4
    };
    ASSERT_GE(gCalls.size(), opening.size());
    for (size_t i = 0; i < opening.size(); ++i)
        EXPECT_EQ(gCalls[i], opening[i]) << "call " << i;
    // Steps 5 to 21 in order, each found after the one before.
    const std::vector<std::pair<int, std::string>> order = {
        {5, "reman" + str(tank, crew)},
        {6, "marker(" + std::to_string(wreck) + ",1467)"},
        {7, "became:wreckMarker"},
        {8, "sink"},
        {9, "decaySmoke"},
        {10, "land1"},
        {11, "counterBattery0"},
        {12, "recOn"},
        {12, "recOff"},
        {13, "hotkeys"},
        {14, "clearMines0"},
        {14, "clearTeeth0"},
        {14, "clearWire0"},
        {15, "range" + str(member, hq)},
        {16, "became:resupplied"},
        {17, "shots0"},
        {18, "shots1"},
        {19, "became:newTurn"},
        {20, "pool"},
        {20, "became:mineFound"},
        {21, "showCursor"},
    };
    auto first = [](const std::string& s, size_t from = 0) {
        for (size_t i = from; i < gCalls.size(); ++i)
            if (gCalls[i] == s) return static_cast<int>(i);
        return -1;
    };
    auto last = [](const std::string& s) {
        for (size_t i = gCalls.size(); i-- > 0;)
            if (gCalls[i] == s) return static_cast<int>(i);
        return -1;
    };
    size_t at = opening.size();
    for (const auto& [step, call] : order) {
        const int i = first(call, at);
        EXPECT_GE(i, 0) << "step " << step << ": " << call << " missing or out of order";
        if (i >= 0) at = static_cast<size_t>(i) + 1;
    }
    // Each step's calls stay inside it.
    EXPECT_LT(last("reman" + str(tank, crew)), first("marker(" + std::to_string(wreck) + ",1467)"));
    EXPECT_GT(first("hotkeys"), first("recOff"));
    EXPECT_LT(last("hotkeys"), first("clearMines0"));
    EXPECT_LT(last("shots0"), first("shots1")) << "own side's shots capped before the other's are halved";
    EXPECT_GT(first("pool"), first("became:newTurn")) << "the look round comes after the new-turn reset";
    EXPECT_GT(first("became:mineFound"), last("pool")) << "the engineer looks round before it searches";
    EXPECT_EQ(gCalls.back(), "showCursor");

    EXPECT_EQ(gUnit[wreck].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[member].commandLink, 2);
    EXPECT_EQ(gUnit[shortOfRounds].rounds[0][0], 10);
    EXPECT_EQ(gLoc[5221].hidden, 0);
    EXPECT_EQ(gUnit[mortar].shotsThisTurn[0], 3) << "a bombarding unit keeps its shots at its own end";
    EXPECT_EQ(gUnit[enemy].shotsThisTurn[1], 1) << "the other side's shots are halved";
    EXPECT_EQ(gUnit[enemy].missionState, 8);
    EXPECT_EQ(gUnit[enemy].hexesMoved, 0);
    EXPECT_EQ(gUnit[enemy].lastStepDirection, 9);
    EXPECT_EQ(gLeader[enemy].rallyPenalty, 0);
    EXPECT_EQ(gUnit[enemy].commandLink, 2);
    EXPECT_EQ(gLosList[enemy * 1000 + routed], 1) << "the new turn's look round";
    (void)holder;
    (void)engineer;
}

TEST_F(EndTurnTest, SmokeDecaysOnlyFromTurnThree) {
    recordSteps();
    for (int turn : {0, 1, 2, 3}) {
        gCalls.clear();
        gScenario.currentTurn = static_cast<uint8_t>(turn);
        endSideTurn(1);
        EXPECT_EQ(called("decaySmoke"), turn == 3) << "turn " << turn;
        EXPECT_TRUE(called("land0"));
        EXPECT_TRUE(called("counterBattery1"));
    }
}

TEST_F(EndTurnTest, NoDeliveryBeforeTheFirstTurn) {
    recordSteps();
    gScenario.currentTurn = 0;
    int16_t a = unit(0, 60, 5, 5);
    int16_t b = unit(0, 61, 6, 5);
    gUnit[a].order = gUnit[b].order = 1001;
    gUnit[a].missionState = 3;
    gUnit[b].missionState = 4;
    resolveAirDeliveries(0);
    EXPECT_EQ(gUnit[a].missionState, 6);
    EXPECT_EQ(gUnit[b].missionState, 4) << "the others keep their delay";
    EXPECT_FALSE(called("drop(0)"));
    resetUnitsForNewTurn(0);
    EXPECT_EQ(gUnit[a].missionState, 0);
}

TEST_F(EndTurnTest, AbandonedEnemyOnAReadyUnitsHexIsDestroyedWhateverTheOrder) {
    for (bool wreckFirst : {true, false}) {
        SCOPED_TRACE(wreckFirst);
        resetGameState();
        statefix::MapBuilder m(40, 40);
        gCalls.clear();
        int16_t first = unit(wreckFirst ? 1 : 0, wreckFirst ? kMediumTank : kInfantry, 10, 10);
        int16_t second = unit(wreckFirst ? 0 : 1, wreckFirst ? kInfantry : kMediumTank, 10, 10);
        int16_t wreck = wreckFirst ? first : second;
        gUnit[wreck].status = kStatusAbandoned;
        gLoc[wreck].hidden = 1;
        destroyAbandonedEnemyVehicles();
        EXPECT_EQ(gUnit[wreck].status, kStatusDestroyed);
        EXPECT_EQ(gLoc[wreck].hidden, 0);
        EXPECT_TRUE(called("marker(" + std::to_string(wreck) + ",1467)"));
    }
}

TEST_F(EndTurnTest, MineDetection) {
    int16_t eng = unit(0, 20, 10, 10); // engineers: radius 4, chance 75 + 25 unmoved
    ASSERT_TRUE(isEngineerClass(20));
    auto mine = [](int k, int x, int y, int side) {
        gLoc[k].x = static_cast<int16_t>(x);
        gLoc[k].y = static_cast<int16_t>(y);
        gLoc[k].owner = static_cast<int16_t>(side);
        gLoc[k].hidden = 1;
    };
    mine(5221, 12, 10, 1);
    mine(5222, 0, 10, 1);  // column 0: never
    mine(5223, 11, 10, 1); // wire on the hex: never
    mine(5224, 10, 11, 0); // own side's
    mine(5225, 15, 10, 1); // beyond the radius
    gWire[hexIndex(11, 10)] = 1;
    ScopedScript s;
    s.script.raw({99}); // one draw: only the first minefield qualifies
    detectEnemyMines(eng);
    EXPECT_EQ(gMineDetect[hexIndex(12, 10)], 1);
    EXPECT_EQ(gLoc[5221].hidden, 0);
    EXPECT_EQ(gMineDetect[hexIndex(11, 10)], 0);
}

TEST_F(EndTurnTest, CommandLinks) {
    int16_t top = unit(0, kInfantry, 5, 5);
    int16_t hq = unit(0, kInfantry, 30, 30);
    int16_t member = unit(0, kInfantry, 31, 30);
    int16_t far = unit(0, kInfantry, 5, 30);
    gForm[1].inUse = 1;
    gForm[1].side = 0;
    gForm[1].leadUnit = hq;
    gForm[1].superiorUnit = top;
    for (int16_t u : {hq, member, far})
        gUnit[u].formation = 1;
    gUnit[top].radio = gUnit[hq].radio = gUnit[far].radio = 1;
    gLeader[top].infantryCommand = 6; // a draw below 6 never passes the radio roll
    gLeader[hq].infantryCommand = 50;
    ScopedScript s;
    s.script.raw({5, 6}); // formation radio roll with rating 6, then the far unit's roll (above 5)
    updateCommandLinks(0);
    EXPECT_EQ(int(gForm[1].linkState), 0);
    EXPECT_EQ(gUnit[hq].commandLink, 2);
    EXPECT_EQ(gUnit[member].commandLink, 2);
    EXPECT_EQ(gUnit[far].commandLink, 1);
    gPref[PREF_COMMAND] = 0;
    updateCommandLinks(0);
    EXPECT_EQ(int(gForm[1].linkState), 2);
    EXPECT_EQ(gUnit[far].commandLink, 2);
}

// A formation without an HQ unit (-1): the link step leaves the formation alone and puts its units
// out of command (in command with the command rule off); a rally skips the commander, whose try
// needs the HQ unit, and goes on to the higher HQ's leader and the unit's own.
TEST_F(EndTurnTest, FormationWithoutAnHqUnit) {
    int16_t top = unit(0, kInfantry, 5, 5);
    int16_t commander = unit(0, kInfantry, 6, 6);
    int16_t member = unit(0, kInfantry, 6, 5);
    gForm[4].inUse = 1;
    gForm[4].side = 0;
    gForm[4].leadUnit = -1;
    gForm[4].superiorUnit = top;
    gForm[4].commander = commander;
    gForm[4].linkState = 7;
    gUnit[member].formation = 4;
    gUnit[member].radio = gUnit[top].radio = 1;
    gLeader[commander].rally = 99;
    gLeader[top].rally = 0;
    gLeader[member].rally = 50;
    {
        ScopedScript s; // no radio roll: nothing to draw
        updateCommandLinks(0);
        EXPECT_EQ(int(gForm[4].linkState), 7);
        EXPECT_EQ(gUnit[member].commandLink, 0);
        gPref[PREF_COMMAND] = 0;
        updateCommandLinks(0);
        EXPECT_EQ(int(gForm[4].linkState), 7);
        EXPECT_EQ(gUnit[member].commandLink, 2);
    }
    gUnit[member].suppression = 30;
    gUnit[member].status = kStatusRetreating;
    ScopedScript s;
    s.script.raw({99}); // the own leader's try (chance 40) fails
    EXPECT_FALSE(attemptRally(member, false));
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(gLeader[commander].rallyPenalty, 0) << "no try without the HQ unit";
    EXPECT_EQ(gLeader[top].rallyPenalty, 0) << "a rating of 0 gives no chance";
    EXPECT_EQ(gLeader[member].rallyPenalty, 50);
}

TEST_F(EndTurnTest, AmmoDumps) {
    addUnitType(1, 1, 10, kAmmoCarrier, 1); // small dump: one man, no movement, load cost 1
    addUnitType(2, 1, 11, kInfantry);
    gUnitType[2].rounds[0][0] = 10;
    gUnitType[2].rounds[1][0] = 10;
    addWeapon(1, 1, 1, 1, 5, 3); // warhead 3: weight 2
    addWeapon(2, 1, 2, 1, 5, 5); // warhead 5: weight 4
    int16_t dump = unit(0, kAmmoCarrier, 10, 10);
    gUnit[dump].unitTypeSlot = 1;
    gUnit[dump].loadCost = 1;
    int16_t squad = unit(0, kInfantry, 11, 10);
    gUnit[squad].unitTypeSlot = 2;
    gUnit[squad].weaponSlot[0] = 1;
    gUnit[squad].weaponSlot[1] = 2;
    resupplyFromAmmoCarriers(0);
    EXPECT_EQ(gUnit[squad].rounds[0][0], 10) << "light rounds: 20 points / 2";
    EXPECT_EQ(gUnit[squad].rounds[1][0], 0) << "a small dump gives nothing heavier than weight 3";
}

// A weapon of warhead 0 weighs 1 and costs a point a round: the carrier's 40 points give 41 rounds
// (the +1 of light rounds) and then it is empty for the third squad.
TEST_F(EndTurnTest, AmmoCarrierRunsDryOnWeightlessRounds) {
    addUnitType(1, 1, 10, kAmmoCarrier); // four men: an ordinary carrier, 40 points
    addUnitType(2, 1, 11, kInfantry);
    gUnitType[2].rounds[0][0] = 30;
    addWeapon(1, 1, 1, 1, 5, 0);
    int16_t carrier = unit(0, kAmmoCarrier, 10, 10);
    gUnit[carrier].unitTypeSlot = 1;
    const int16_t squads[3] = {unit(0, kInfantry, 11, 10), unit(0, kInfantry, 9, 10),
                               unit(0, kInfantry, 10, 11)};
    for (int16_t q : squads) {
        gUnit[q].unitTypeSlot = 2;
        gUnit[q].weaponSlot[0] = 1;
    }
    resupplyFromAmmoCarriers(0);
    EXPECT_EQ(gUnit[squads[0]].rounds[0][0], 30) << "filled, 30 of 40 points spent";
    EXPECT_EQ(gUnit[squads[1]].rounds[0][0], 11) << "10 points left: 10 + 1 rounds";
    EXPECT_EQ(gUnit[squads[2]].rounds[0][0], 0) << "the carrier is empty";
}

TEST_F(EndTurnTest, NewTurnDigsInUnitsThatStayed) {
    int16_t u = unit(1, kInfantry, 10, 10, 70, 40);
    map->flags(10, 10, kTerFoxhole);
    gUnit[u].hexesMoved = 0;
    gUnit[u].missionState = 5;
    gUnit[u].unloadedThisTurn = 1;
    ScopedScript s;
    s.script.raw({0});
    resetUnitsForNewTurn(1);
    EXPECT_EQ(gUnit[u].dugIn, 1);
    EXPECT_EQ(gUnit[u].missionState, 0);
    EXPECT_EQ(gUnit[u].unloadedThisTurn, 0);
}

// ---- A five-turn battle ----

TEST_F(FiveTurnBattle, BothSidesFightFiveTurnsHeadlessWithConsistentTallies) {
    fight(2);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        const Tally& t = sTally[side];
        EXPECT_GT(t.spotted, 0);
        EXPECT_GT(t.fired, 0);
        EXPECT_GT(t.suppressed, 0);
        EXPECT_GT(t.rallied, 0);
        EXPECT_GT(t.retreated, 0);
    }
    EXPECT_GT(sDestroyed, 0);
    EXPECT_GT(sPassengersSeen, 0) << "the riders were aboard for some half-turns";
}

// The same seed fights the same battle to the byte; another seed fights another.
TEST_F(FiveTurnBattle, SameSeedSameBattle) {
    fight(2);
    const std::string first = stateBlock();
    const BattleTally firstTally = sTally[1];
    installRules();
    fight(2);
    const std::string second = stateBlock();
    ASSERT_EQ(first.size(), second.size());
    size_t diff = 0;
    while (diff < first.size() && first[diff] == second[diff])
        ++diff;
    EXPECT_EQ(diff, first.size()) << "the state blocks differ from byte " << diff;
    EXPECT_EQ(firstTally.fired, sTally[1].fired);
    installRules();
    fight(3);
    EXPECT_NE(stateBlock(), first);
}

} // namespace
