// A small battle fought through the whole engine on the built default game data: nations 7 and 11
// from their order-of-battle files, a hand-built map (grass, woods, a road, a stream, a hill), a
// tank driven along its path, a tank duel, a bombardment landing at the end of the turn and the
// spotting after it, all drawn by the map display and recorded. Screenshots of the map before and
// after go to <build>/shots/battle-*.png.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/sprites.h"
#include "platform/gfx/gfx.h"
#include "platform/image/image.h"
#include "rules/battle_services.h"
#include "rules/endturn.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"
#include "rules/indirect.h"
#include "rules/move.h"
#include "rules/path.h"
#include "rules/spotting.h"
#include "rules/unit_icons.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/pool.h"
#include "state/costs.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

using battlefix::ConstantRandom;
using battlefix::walk;

class BattleEndToEnd : public battlefix::DefaultDataBattle {
  protected:
    std::string fightBattle(bool shots);
};

// Fights the battle; with shots, writes the screenshots. Returns what it left behind: every unit's
// hex and state and every text the screens drew, for comparing two runs.
std::string BattleEndToEnd::fightBattle(bool shots) {
    // ---- The battle: 1985, summer, nations 7 and 11 from their default files ----
    battlefix::DefaultBattleUnits units;
    if (!battlefix::placeDefaultBattle(&units)) {
        ADD_FAILURE() << "the default battle could not be set up from the order of battle";
        return "";
    }
    const int16_t tank = units.tank, section = units.section, t72 = units.t72, squad = units.squad,
                  battery = units.battery;
    EXPECT_STREQ(gUnit[tank].name, "Chieftain Mk5");
    EXPECT_STREQ(gUnit[t72].name, "T-72A");
    EXPECT_STREQ(gUnit[battery].name, "D-30 Battery");
    EXPECT_GT(+gUnit[tank].moveAllowance, 0);
    EXPECT_GE(gUnit[tank].weaponSlot[0], 0);
    EXPECT_GE(gUnit[battery].weaponSlot[0], 0);

    // Side 0's turn is recorded for the other player.
    setRecorderAvailable(true);
    EXPECT_TRUE(allocRecorderStream(1 << 20, 0, true));
    startRecording(0);

    showWholeMap();
    if (shots) {
        EXPECT_TRUE(writeShot("battle-before.png"));
    }

    setZoom(4);
    centreMapView(8, 8, true, 0);
    gHideHexCursor = 0;

    // ---- A move along the path: the tank drives east on the road ----
    std::vector<std::pair<int, int>> steps;
    const int taken = walk(tank, 5, 9, &steps);
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(+gLoc[tank].x, 5);
    EXPECT_EQ(+gLoc[tank].y, 9);
    for (const auto& [x, y] : steps)
        EXPECT_EQ(y, 9) << "left the road at " << x;
    EXPECT_EQ(+gUnit[tank].hexesMoved, 4);
    EXPECT_GT(+gUnit[tank].moveUsed, 0);

    // ---- The T-72 comes up the road; spotting: the two tanks see each other across open ground ----
    placeMapObject(t72, 13, 9);
    for (int16_t u : {tank, section, t72, squad})
        updateUnitSpotting(u, kSpotLookRound, 1);
    EXPECT_EQ(gLosList[tank * tqz::kMaxUnits + t72], 1);
    EXPECT_EQ(gLosList[t72 * tqz::kMaxUnits + tank], 1);

    // ---- The tank duel: every draw 0, so each shot hits ----
    gUnit[tank].order = t72;
    int16_t result = 0;
    {
        ConstantRandom zero;
        setRandomSource(&zero);
        result = fireAtTarget(tank, -1);
        setRandomSource(nullptr);
    }
    // The zero penetration draw makes each hit on the front hull of a tank that can move strike
    // its running gear to no effect.
    EXPECT_EQ(result, kFireArmour);
    EXPECT_TRUE(logged("Chieftain Mk5 firing"));
    EXPECT_TRUE(logged(" at T-72A"));
    EXPECT_TRUE(logged("range 400 yards"));
    EXPECT_TRUE(logged("firing 120mm L11A5 :::::::::::::::::::::::::"));
    EXPECT_TRUE(logged("Hit Chance "));
    EXPECT_TRUE(logged("NON-PENETRATING hit by 120mm L11A5"));
    EXPECT_TRUE(logged(" using SABOT ammo "));
    EXPECT_TRUE(logged("No Effect"));
    EXPECT_EQ(+gUnit[tank].rangingCount, 1);
    EXPECT_EQ(+gUnit[t72].status, kStatusReady);
    EXPECT_EQ(+gUnit[t72].lossPoints, 0);
    // ... and the T-72 answers.
    gUnit[t72].order = tank;
    {
        ConstantRandom zero;
        setRandomSource(&zero);
        result = fireAtTarget(t72, -1);
        setRandomSource(nullptr);
    }
    EXPECT_EQ(result, kFireArmour);
    EXPECT_TRUE(logged("T-72A firing"));
    EXPECT_TRUE(logged("NON-PENETRATING hit by 125mm 2A46"));
    EXPECT_EQ(+gUnit[tank].status, kStatusReady);

    // ---- End of side 0's turn: side 1's bombardment lands on the section ----
    const uint8_t roundsBefore = gUnit[battery].rounds[0][0];
    const uint8_t menBefore = gUnit[section].men;
    endSideTurn(0);
    EXPECT_TRUE(logged("D-30 Battery bombardment >>>>>>"));
    EXPECT_LT(+gUnit[battery].rounds[0][0], +roundsBefore);
    EXPECT_LE(hexDistance(gLastImpactX, gLastImpactY, 4, 8), 4);
    const UnitRec& sec = gUnit[section];
    EXPECT_TRUE(sec.suppression > 0 || sec.men < menBefore || sec.status != kStatusReady)
        << "the section under the barrage took nothing";

    // ---- Spotting after the turn ----
    EXPECT_EQ(gLosList[squad * tqz::kMaxUnits + section], 1) << "the spotter lost sight of its target";

    // ---- What was shown was recorded ----
    EXPECT_GT(gRecChannel[0].writePos, 0);
    EXPECT_TRUE(replayAvailable(1)); // side 1 may watch side 0's turn

    showWholeMap();
    if (shots) {
        EXPECT_TRUE(writeShot("battle-after.png"));
    }

    std::string outcome;
    char line[160];
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRec& r = gUnit[u];
        std::snprintf(line, sizeof line, "%d %.15s %d,%d st%d men%d sup%d lp%d used%d\n", u, r.name,
                      gLoc[u].x, gLoc[u].y, r.status, r.men, r.suppression, r.lossPoints, r.moveUsed);
        outcome += line;
    }
    for (const auto& l : driver->textLog())
        outcome += l + "\n";
    return outcome;
}

TEST_F(BattleEndToEnd, DefaultDataBattleThroughTheRulesShowsOnTheMapAndIsRecorded) {
    const std::string outcome = fightBattle(true);
    EXPECT_FALSE(outcome.empty());
}

// The same seed fights the same battle: every draw comes from the game's one generator.
TEST_F(BattleEndToEnd, SameSeedSameBattle) {
    const std::string first = fightBattle(false);
    restart();
    const std::string second = fightBattle(false);
    EXPECT_EQ(first, second);
}

} // namespace
