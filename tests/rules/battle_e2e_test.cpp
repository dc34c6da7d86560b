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

#include "mapgen/terrain.h"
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
#include "shell/map/edges.h"
#include "shell/map/mapdraw.h"
#include "shell/map/maphooks.h"
#include "shell/map/mapview.h"
#include "shell/map/minimap.h"
#include "shell/map/sprites.h"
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
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Every draw gives the same raw value: randomBelow(n) is 0, randomOneTo(n) is 1.
class ConstantRandom : public RandomSource {
  public:
    int32_t raw15() override { return 0; }
    int32_t raw31() override { return 0; }
};

// Order-of-battle rows of the default files (data/oob/nation007.txt, nation011.txt), 1985.
constexpr int16_t kChieftainMk5 = 14, kRifleSection = 152;          // nation 7
constexpr int16_t kT72A = 16, kRifleSquad = 152, kD30Battery = 121; // nation 11

void ground(int x, int y, int id, int height = 0, uint32_t flags = 0) {
    const int i = hexIndex(x, y);
    gTerId[i] = static_cast<uint16_t>(id);
    gTerrain[i] = pickTerrainPicture(static_cast<int16_t>(id));
    gBlock[i].height = static_cast<int16_t>(height);
    gBlock[i].terrainFlags |= flags;
}

// 20 x 14: grass; woods in the middle; an east-west road on row 9 and a stream on row 11; a hill of
// three levels in the north-east.
void buildMap() {
    gMaxX = 20;
    gMaxY = 14;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i] = BlockRec{};
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
            gMine[i] = gWire[i] = gDragon[i] = gMineDetect[i] = 0;
            if (x < gMaxX && y < gMaxY) ground(x, y, 1);
        }
    for (int x = 12; x < gMaxX; ++x)
        for (int y = 0; y <= 6; ++y) {
            const int d = std::abs(x - 16) + std::abs(y - 2);
            const int level = d <= 1 ? 3 : d <= 3 ? 2 : d <= 5 ? 1 : 0;
            if (level > 0) ground(x, y, terrainIdAt(1, static_cast<int16_t>(level)), level * 10);
        }
    for (int x = 6; x <= 9; ++x)
        for (int y = 3; y <= 6; ++y) {
            const int i = hexIndex(x, y);
            gField[i] = static_cast<int16_t>(9 * kPicturesPerSet + (x * 3 + y) % 18);
            gBlock[i].terrainFlags |= kTerTrees;
        }
    for (int x = 0; x < gMaxX; ++x) {
        const int road = hexIndex(x, 9);
        gRoad[road] = static_cast<int16_t>(24 * kPicturesPerSet + 0);
        gBlock[road].terrainFlags |= kTerSecondaryRoad;
        const int stream = hexIndex(x, 11);
        gRiver[stream] = static_cast<int16_t>(6 * kPicturesPerSet + 0);
        gBlock[stream].terrainFlags |= kTerStream;
        gBlock[stream].height = -1;
    }
    buildEdgeOverlays();
}

// A unit of the side's nation made from its order-of-battle row, with the nation's experience and
// morale of the battle's era as the purchase screens give them, placed facing `bearing`.
int16_t oobUnit(int16_t side, int16_t row, int x, int y, int bearing) {
    const int16_t u = allocateUnit(side);
    if (u < 0 || !gMoveHooks.createUnitFromOob(u, row, side, 0)) return -1;
    UnitRec& r = gUnit[u];
    const int16_t nation = gScenario.nation[side], era = battleEra(gScenario.year);
    r.experience = static_cast<uint8_t>(gNationalExperience[nation][era]);
    r.morale = static_cast<uint8_t>(gNationalMorale[nation][era]);
    r.hullBearing = r.turretBearing = static_cast<int16_t>(bearing);
    r.leader = -1;
    r.flagNation = static_cast<uint8_t>(nation);
    gLoc[u].hidden = 0;
    setUnitMapIcons(side, u);
    updateUnitIcon(u);
    if (x >= 0) placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return u;
}

// Moves along the path found for the unit, one step at a time, as the orders phase does.
int walk(int16_t u, int16_t gx, int16_t gy, std::vector<std::pair<int, int>>* steps) {
    int n = findPath(u, 9999, gLoc[u].x, gLoc[u].y, gx, gy);
    int taken = 0;
    while (n > 0) {
        const PathStep s = gPathSteps[n - 1];
        if (!moveUnitTowardHex(s.x, s.y, u, 1, 1, 0, 0)) break;
        if (gLoc[u].x != s.x || gLoc[u].y != s.y) break;
        steps->push_back({s.x, s.y});
        ++taken;
        --n;
    }
    return taken;
}

class BattleEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path game = testGameDir();
        if (!fs::exists(game / "game data" / "fonts")) GTEST_SKIP() << "no built game data in " << game;
        for (const char* f : {"obat007.obf", "obat011.obf"})
            if (!fs::exists(game / "game data" / "oobs" / f)) GTEST_SKIP() << "no default " << f << " yet";
        driver = std::make_unique<SysScreenDriver>();
        resetGameState();
        resetStateHooks();
        resetTerrainContext();
        resetFireHooks();
        resetMoveHooks();
        resetIndirectHooks();
        resetTurnHooks();
        resetFireActionState();
        setRandomSource(nullptr);
        seedRandom(17);
        ASSERT_EQ(shellfix::startShell(game.string(), 1024), 0);
        setGameFolder(game.string());
        resetMapLibrary();
        initMapLibrary();
        initMiniMap();
        installBattleServices();
        setDefaultPreferences();
        gPref[PREF_ANIMATION] = 1;
        gWaitsEnabled = 0;
        stopPaletteCycling();
        driver->clearTextLog();
        started = true;
    }
    void TearDown() override {
        if (!started) return;
        setRandomSource(nullptr);
        freeAllRecorderStreams();
        resetFireHooks();
        resetMoveHooks();
        resetIndirectHooks();
        resetTurnHooks();
        resetMapLibrary();
        shellfix::stopShell();
        resetStateHooks();
        driver.reset();
    }
    // The largest zoom that shows the whole map, drawn from the top-left corner.
    static void showWholeMap() {
        int z = 4;
        for (; z > 0; --z) {
            setZoom(z);
            if (gViewCols >= gMaxX && gViewRows >= gMaxY) break;
        }
        setZoom(z);
        gViewX = gViewY = 0;
        gHideHexCursor = 1;
        redrawMap(false, 0);
        drawMiniMap(0, false);
    }
    std::string fightBattle(bool shots);
    // A fresh state block, rule tables and generator for a second battle in the same shell.
    void restart() {
        freeAllRecorderStreams();
        resetGameState();
        resetFireActionState();
        resetFireHooks();
        resetMoveHooks();
        resetIndirectHooks();
        resetTurnHooks();
        installBattleServices();
        setDefaultPreferences();
        gPref[PREF_ANIMATION] = 1;
        gWaitsEnabled = 0;
        seedRandom(17);
        driver->clearTextLog();
    }
    bool logged(const std::string& piece) const { return driver->textLogHas(piece); }
    static fs::path shotsDir() { return fs::path(testGameDir()).parent_path() / "shots"; }
    static bool writeShot(const std::string& name) {
        fs::create_directories(shotsDir());
        const std::string path = (shotsDir() / name).string();
        std::printf("screenshot: %s\n", path.c_str());
        return writePng8(path, gfxSurfacePixels(gBackSurface), gfxSurfaceWidth(gBackSurface),
                         gfxSurfaceHeight(gBackSurface), gfxPalette());
    }

    std::unique_ptr<SysScreenDriver> driver;
    bool started = false;
};

// Fights the battle; with shots, writes the screenshots. Returns what it left behind: every unit's
// hex and state and every text the screens drew, for comparing two runs.
std::string BattleEndToEnd::fightBattle(bool shots) {
    // ---- The battle: 1985, summer, nations 7 and 11 from their default files ----
    gScenario.nation[0] = 7;
    gScenario.nation[1] = 11;
    gScenario.year = 85;
    gScenario.month = 6;
    gScenario.season = 1;
    gScenario.climateClass = 2;
    gScenario.visibility = 30;
    gScenario.currentTurn = 3;
    for (auto& o : gScenario.objectiveOwner)
        o = 222;
    gSideControl = 2;         // both sides human: every message is shown
    gPref[PREF_ID_TAG] = 1;   // nation flags beside the units
    gPref[PREF_HEX_SIDE] = 1; // the hex grid
    gActiveSide = 0;
    gDisplaySide = 0;
    EXPECT_NE(loadNationOob(7), nullptr);
    EXPECT_NE(loadNationOob(11), nullptr);
    buildMap();

    const int16_t tank = oobUnit(0, kChieftainMk5, 1, 9, 90);
    const int16_t section = oobUnit(0, kRifleSection, 4, 8, 90);
    // The T-72 comes up once the Chieftain has driven forward (see below).
    const int16_t t72 = oobUnit(1, kT72A, -1, -1, 270);
    const int16_t squad = oobUnit(1, kRifleSquad, 15, 4, 270);
    const int16_t battery = oobUnit(1, kD30Battery, -1, -1, 0);
    for (int16_t u : {tank, section, t72, squad, battery})
        if (u < 0) {
            ADD_FAILURE() << "a unit could not be made from the order of battle";
            return "";
        }
    EXPECT_STREQ(gUnit[tank].name, "Chieftain Mk5");
    EXPECT_STREQ(gUnit[t72].name, "T-72A");
    EXPECT_STREQ(gUnit[battery].name, "D-30 Battery");
    EXPECT_GT(+gUnit[tank].moveAllowance, 0);
    EXPECT_GE(gUnit[tank].weaponSlot[0], 0);
    EXPECT_GE(gUnit[battery].weaponSlot[0], 0);
    // The off-map battery fires on the section's hex, spotted by the squad on the hill.
    gUnit[battery].offMap = 1;
    gUnit[battery].spotterUnit = squad;
    gUnit[battery].order = kOrderBombard;
    gUnit[battery].targetX = 4;
    gUnit[battery].targetY = 8;
    gUnit[battery].missionState = 0;
    refreshUnitFlagMarkers();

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
