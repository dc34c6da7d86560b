#pragma once
// The two model battles of the rules, for every battle test above them:
// - FiveTurnBattle: two small forces on a fixture map fight five full turns through every rule,
//   with a scripted order-giver (state block only, no screen);
// - DefaultDataBattle: the shell started headless on the built game folder, nations 7 and 11 from
//   their default order-of-battle files and a hand-built map (placeDefaultBattle), drawn by the map
//   display.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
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
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/retreat.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "terrain/terrain.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/private_game.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace battlefix {

// Two small forces on a fixture map fight five full turns with every neighbouring rule linked in,
// the computer playing both sides. Each side's orders come from a simple script: rally the
// suppressed, fire at the nearest spotted enemy in reach, else move toward the nearest enemy and
// fire if one is now in reach; then the side's turn ends. After every half-turn the losses, the
// hexes and the passenger chains must agree.
struct BattleTally {
    int spotted = 0, fired = 0, suppressed = 0, rallied = 0, retreated = 0;
};

class FiveTurnBattle : public statefix::StateTest {
  protected:
    using Tally = BattleTally;
    static inline Tally sTally[2];
    static inline int sMen[tqz::kMaxUnits];
    static inline int sDestroyed = 0, sPassengersSeen = 0;

    void SetUp() override {
        StateTest::SetUp();
        installRules();
    }
    void TearDown() override {
        resetFireHooks();
        resetMoveHooks();
        resetIndirectHooks();
        resetTurnHooks();
        resetShellHooks();
        StateTest::TearDown();
    }
    static void installRules() {
        resetFireHooks();
        resetMoveHooks();
        resetIndirectHooks();
        resetTurnHooks();
        resetShellHooks();
        resetFireActionState();
        linkTurnRules();
        gShellHooks.waitMilliseconds = [](int32_t) {};
        gShellHooks.waitOrKey = [](int32_t) {};
        gMoveHooks.message = [](const char*) {};
        gMoveHooks.pause = [] {};
        gMoveHooks.playSound = [](int16_t) {};
        // Steps of the retreat moves are counted for the side that falls back.
        gTurnRules.moveUnitTowardHex = [](int16_t x, int16_t y, int16_t u, int16_t tries, int16_t spot,
                                          int16_t insist, int16_t reversing) -> int16_t {
            const int16_t moved = moveUnitTowardHex(x, y, u, tries, spot, insist, reversing);
            if (moved && gRetreatMovesActive) ++sTally[gUnit[u].side].retreated;
            return moved;
        };
    }

    // 24 x 16: open ground, a wood in the middle, a low hill on side 1's half.
    static void buildMap() {
        statefix::MapBuilder m(24, 16);
        for (int i = 0; i < tqz::kHexCount; ++i) {
            gTerrain[i] = 1;
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
        }
        for (int x = 10; x <= 13; ++x)
            for (int y = 5; y <= 9; ++y) {
                m.cover(x, y, 8, 6);
                m.flags(x, y, kTerTrees);
            }
        for (int x = 16; x <= 19; ++x)
            for (int y = 2; y <= 5; ++y)
                m.height(x, y, 10);
    }

    static int16_t squad(int side, uint8_t cls, int x, int y, int16_t weapon, const char* name) {
        int16_t u = statefix::makeUnit(static_cast<int16_t>(side), cls, static_cast<int16_t>(x),
                                       static_cast<int16_t>(y), weapon);
        UnitRec& r = gUnit[u];
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.side = static_cast<uint8_t>(side);
        r.movementClass = gClassMovement[cls];
        r.isVehicle = r.movementClass != kMoveFoot;
        r.vehicleOrGun = r.isVehicle;
        r.men = r.isVehicle ? 2 : 8;
        r.moveAllowance = r.isVehicle ? 30 : 10;
        r.morale = 35;
        r.experience = 60;
        r.size = r.isVehicle ? 4 : 2;
        r.weaponReady[0] = weapon >= 0;
        r.rounds[0][0] = weapon >= 0 ? 40 : 0;
        r.rateOfFire = 4;
        r.fireRange = 99;
        r.cost = 20;
        r.formation = static_cast<int16_t>(side);
        r.lastStepDirection = 9;
        r.hullBearing = r.turretBearing = side == 0 ? 0 : 180;
        r.weaponSlot[1] = r.weaponSlot[2] = r.weaponSlot[3] = -1;
        r.nextPassenger = r.carriedBy = r.crewLink = r.spotterUnit = -1;
        r.order = kOrderNone;
        r.unitTypeSlot = -1;
        r.radio = 1;
        LeaderRec& l = gLeader[u];
        l.inUse = 1;
        l.rally = 45;
        l.infantryCommand = l.armourCommand = 40;
        gLoc[u].hidden = 1;
        gLoc[u].frame = 100;
        gLoc[u].frame2 = -1;
        gLoc[u].owner = static_cast<int16_t>(side);
        gLoc[u].hullDirection = side == 0 ? 0 : 3;
        return u;
    }

    static void setUpBattle(int seed) {
        resetGameState();
        setRandomSource(nullptr);
        seedRandom(seed);
        resetFireActionState();
        setDefaultPreferences();
        gPref[PREF_ANIMATION] = 0;
        gWaitsEnabled = 0;
        gSideControl = 3; // the computer plays both sides
        gScenario.visibility = 12;
        gScenario.season = 1;
        gScenario.climateClass = 2;
        gScenario.month = 6;
        gScenario.year = 85;
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        for (auto& o : gScenario.objectiveOwner)
            o = 222;
        gUndoUnit = -1;
        gBogDivisor = 60;
        gForceBroken[0] = gForceBroken[1] = 0;
        gSpottingPassActive = 0;
        gDeploymentScreenActive = 0;
        for (Tally& t : sTally)
            t = Tally{};
        sDestroyed = sPassengersSeen = 0;
        buildMap();
        const int16_t rifle = statefix::addWeapon(1, 1, 1, 1, 8, 1);
        gWeapon[rifle].accuracy = 40;
        gWeapon[rifle].heKill = 10;
        std::snprintf(gWeapon[rifle].name, sizeof gWeapon[rifle].name, "Rifle");
        const int16_t mg = statefix::addWeapon(2, 1, 2, 1, 10, 1);
        gWeapon[mg].accuracy = 50;
        gWeapon[mg].heKill = 14;
        std::snprintf(gWeapon[mg].name, sizeof gWeapon[mg].name, "MG");
        for (int side = 0; side < 2; ++side) {
            const char tag = side == 0 ? 'A' : 'B';
            const int x0 = side == 0 ? 8 : 15;
            const int dx = side == 0 ? 1 : -1;
            char name[16];
            std::snprintf(name, sizeof name, "%c HQ", tag);
            const int16_t hq = squad(side, 1, x0 - dx, 8, rifle, name);
            for (int k = 0; k < 3; ++k) {
                std::snprintf(name, sizeof name, "%c Squad %d", tag, k + 1);
                squad(side, 1, x0 + dx, 3 + 4 * k, rifle, name);
            }
            std::snprintf(name, sizeof name, "%c MG", tag);
            squad(side, 4, x0, 6, mg, name);
            std::snprintf(name, sizeof name, "%c Truck", tag);
            const int16_t truck = squad(side, 27, x0 - dx, 12, -1, name);
            gUnit[truck].liftCapacity = 30;
            std::snprintf(name, sizeof name, "%c Riders", tag);
            const int16_t riders = squad(side, 1, x0 - dx, 12, rifle, name);
            EXPECT_EQ(loadPassenger(truck, riders), truck);
            FormRec& f = gForm[side];
            f.inUse = 1;
            f.side = static_cast<int16_t>(side);
            f.leadUnit = f.superiorUnit = f.commander = hq;
        }
        for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
            sMen[u] = u < gUnitCount ? gUnit[u].men : 0;
        // Both sides look round before the first turn, as the battle's start does.
        endSideTurn(0);
        endSideTurn(1);
        gScenario.currentTurn = 1;
    }

    static bool alive(int16_t u) {
        const UnitRec& r = gUnit[u];
        return r.inUse && r.men > 0 && r.status < kStatusAbandoned && r.carriedBy < 0 && isOnMap(u);
    }
    // The nearest living enemy; with `seen` only one the unit sees.
    static int16_t nearestEnemy(int16_t u, bool seen, int* range) {
        int16_t best = -1;
        int bestRange = 9999;
        for (int16_t e = 0; e < gUnitCount; ++e) {
            if (gUnit[e].side == gUnit[u].side || !alive(e)) continue;
            if (seen && (gLosList[u * tqz::kMaxUnits + e] == 0 || gLoc[e].hidden)) continue;
            const int r = hexDistance(gLoc[u].x, gLoc[u].y, gLoc[e].x, gLoc[e].y);
            if (r < bestRange) {
                bestRange = r;
                best = e;
            }
        }
        *range = bestRange;
        return best;
    }
    static void countSpotting() {
        for (int16_t u = 0; u < gUnitCount; ++u)
            for (int16_t e = 0; e < gUnitCount; ++e)
                if (gUnit[u].inUse && gUnit[e].inUse && gUnit[u].side != gUnit[e].side &&
                    gLosList[u * tqz::kMaxUnits + e])
                    ++sTally[gUnit[u].side].spotted;
    }
    static bool tryFire(int16_t u) {
        const int16_t w = gUnit[u].weaponSlot[0];
        if (w < 0) return false;
        int range = 0;
        const int16_t e = nearestEnemy(u, true, &range);
        if (e < 0 || range > gWeapon[w].range) return false;
        const uint8_t before = gUnit[e].suppression;
        gUnit[u].order = e;
        const int16_t result = fireAtTarget(u, -1);
        if (result >= kFireHex && result <= kFireSmoke) ++sTally[gUnit[u].side].fired;
        if (gUnit[e].suppression > before) ++sTally[gUnit[u].side].suppressed;
        return true;
    }
    static void giveOrders(int side) {
        gActiveSide = static_cast<int16_t>(side);
        for (int16_t u = 0; u < gUnitCount; ++u) {
            if (gUnit[u].side != side || !alive(u)) continue;
            if (gUnit[u].suppression >= 2 && attemptRally(u, false)) ++sTally[side].rallied;
            if (gUnit[u].status > kStatusPinned) continue;
            if (tryFire(u)) continue;
            int range = 0;
            const int16_t goal = nearestEnemy(u, false, &range);
            for (int step = 0; goal >= 0 && step < 3 && alive(u) && range > 3; ++step) {
                if (!moveUnitTowardHex(gLoc[goal].x, gLoc[goal].y, u, 1, 1, 0, 0)) break;
                range = hexDistance(gLoc[u].x, gLoc[u].y, gLoc[goal].x, gLoc[goal].y);
            }
            if (alive(u) && gUnit[u].status <= kStatusPinned) tryFire(u);
        }
        endSideTurn(static_cast<int16_t>(side));
        countSpotting();
        expectConsistentTallies();
    }
    static void fight(int seed) {
        setUpBattle(seed);
        for (int turn = 1; turn <= 5; ++turn) {
            gScenario.currentTurn = static_cast<uint8_t>(turn);
            giveOrders(0);
            giveOrders(1);
        }
    }
    // Losses agree with the units' states, each unit stands on one hex at most and the passenger
    // chains agree in both directions.
    static void expectConsistentTallies() {
        int startMen[2] = {0, 0}, menNow[2] = {0, 0}, menLost[2] = {0, 0}, destroyed = 0, kills = 0;
        for (int16_t u = 0; u < gUnitCount; ++u) {
            const UnitRec& r = gUnit[u];
            if (!r.inUse) continue;
            SCOPED_TRACE(testing::Message() << "unit " << u << " " << r.name);
            startMen[r.side] += sMen[u];
            menNow[r.side] += r.men;
            menLost[r.side] += r.casualtyTally;
            kills += static_cast<uint16_t>(gLeader[u].kills);
            if (r.status >= kStatusDestroyed) {
                ++destroyed;
                EXPECT_EQ(r.men, 0) << "a destroyed unit has no men left";
                EXPECT_EQ(r.lossPoints, r.cost) << "a destroyed unit counts its whole cost";
            } else if (r.men == 0) {
                EXPECT_EQ(r.status, kStatusAbandoned) << "a unit without men is abandoned or destroyed";
            }
            if (r.carriedBy >= 0) {
                ++sPassengersSeen;
                EXPECT_EQ(gLoc[u].x, -1) << "a passenger has no hex of its own";
                EXPECT_EQ(gUnit[r.carriedBy].nextPassenger, u) << "the link ahead of it leads back";
            }
            if (r.nextPassenger >= 0) {
                EXPECT_EQ(gUnit[r.nextPassenger].carriedBy, u) << "its passenger names it";
                EXPECT_TRUE(gUnit[r.nextPassenger].inUse);
            }
            if (isOnMap(u)) {
                int here = 0;
                for (int16_t o = 0; o < gUnitCount; ++o)
                    if (gUnit[o].inUse && gLoc[o].x == gLoc[u].x && gLoc[o].y == gLoc[u].y) ++here;
                EXPECT_EQ(gLoc[u].stackCount, here) << "the hex's stack counts the unit once";
                EXPECT_LT(gLoc[u].stackPlace, here);
                if (r.status < kStatusAbandoned) {
                    const LocRec& flag = gLoc[tqz::kLocNationBase + u];
                    EXPECT_TRUE(flag.x == gLoc[u].x && flag.y == gLoc[u].y) << "its flag is on its hex";
                }
            }
        }
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(startMen[side], menNow[side] + menLost[side])
                << "side " << side << ": every man lost is counted";
        EXPECT_LE(kills, destroyed) << "no more kills credited than units destroyed";
        sDestroyed = destroyed;
    }

    // Every saved global of the state block, in chunk order.
    static std::string stateBlock() {
        std::string bytes;
        for (const SaveChunkDesc& c : gSaveChunks)
            if (c.id > 0 && c.data && c.size > 0)
                bytes.append(static_cast<const char*>(c.data), static_cast<size_t>(c.size));
        return bytes;
    }
};

// ---- The battle on the default data ----

// Every draw gives the same raw value: randomBelow(n) is 0, randomOneTo(n) is 1.
class ConstantRandom : public RandomSource {
  public:
    int32_t raw15() override { return 0; }
    int32_t raw31() override { return 0; }
};

// Order-of-battle rows of the default files (data/oob/nation007.txt, nation011.txt), 1985.
constexpr int16_t kChieftainMk5 = 14, kRifleSection = 152;          // nation 7
constexpr int16_t kT72A = 16, kRifleSquad = 152, kD30Battery = 121; // nation 11

// A hex of the given terrain id, height code and extra terrain flags.
void ground(int x, int y, int id, int height = 0, uint32_t flags = 0);
// 20 x 14: grass; woods in the middle; an east-west road on row 9 and a stream on row 11; a hill of
// three levels in the north-east.
void buildMap();
// A unit of the side's nation made from its order-of-battle row, with the nation's experience and
// morale of the battle's era as the purchase screens give them, placed facing `bearing` (x -1: not
// placed). -1 when the unit could not be made.
int16_t oobUnit(int16_t side, int16_t row, int x, int y, int bearing);
// Moves along the path found for the unit, one step at a time, as the orders phase does; the hexes
// entered go to `steps`. Returns the steps taken.
int walk(int16_t u, int16_t gx, int16_t gy, std::vector<std::pair<int, int>>* steps);

// The units of the default-data battle.
struct DefaultBattleUnits {
    int16_t tank = -1, section = -1; // side 0: Chieftain on (1, 9), rifle section on (4, 8)
    int16_t t72 = -1, squad = -1;    // side 1: T-72 off the map (comes up later), squad on the hill (15, 4)
    int16_t battery = -1;            // side 1: off-map D-30 battery bombarding (4, 8), spotted by the squad
};
// 1985, summer, nations 7 and 11, both sides human, side 0 to move, turn 3: loads both nations'
// files, builds the map, makes the units and refreshes their flag markers. False when a unit could
// not be made from the order of battle.
bool placeDefaultBattle(DefaultBattleUnits* units);

class DefaultDataBattle : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path installed = testGameDir();
        if (!std::filesystem::exists(installed / "game data" / "fonts"))
            GTEST_SKIP() << "no built game data in " << installed;
        for (const char* f : {"obat007.obf", "obat011.obf"})
            if (!std::filesystem::exists(installed / "game data" / "oobs" / f))
                GTEST_SKIP() << "no default " << f << " yet";
        // The battle plays in a game folder of the test's own: its saves, e-mail reports and
        // preferences never reach the installation, which the suites alongside read.
        gameFolder = std::filesystem::current_path() / "private-game";
        std::string error;
        ASSERT_TRUE(gamefolderfix::makePrivateGameFolder(installed, gameFolder, &error)) << error;
        const std::filesystem::path& game = gameFolder;
        driver = std::make_unique<SysScreenDriver>();
        resetGameState();
        resetStateHooks();
        resetTerrainContext();
        resetRuleHooks();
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
        resetRuleHooks();
        resetMapLibrary();
        shellfix::stopShell();
        resetStateHooks();
        driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(gameFolder, ec);
    }
    // Every rule hook table back to its defaults.
    static void resetRuleHooks() {
        resetFireHooks();
        resetMoveHooks();
        resetIndirectHooks();
        resetTurnHooks();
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
    // A fresh state block, rule tables and generator for a second battle in the same shell.
    void restart() {
        freeAllRecorderStreams();
        resetGameState();
        resetFireActionState();
        resetRuleHooks();
        installBattleServices();
        setDefaultPreferences();
        gPref[PREF_ANIMATION] = 1;
        gWaitsEnabled = 0;
        seedRandom(17);
        driver->clearTextLog();
    }
    bool logged(const std::string& piece) const { return driver->textLogHas(piece); }
    static std::filesystem::path shotsDir() {
        return std::filesystem::path(testGameDir()).parent_path() / "shots";
    }
    static bool writeShot(const std::string& name) {
        std::filesystem::create_directories(shotsDir());
        const std::string path = (shotsDir() / name).string();
        std::printf("screenshot: %s\n", path.c_str());
        return writePng8(path, gfxSurfacePixels(gBackSurface), gfxSurfaceWidth(gBackSurface),
                         gfxSurfaceHeight(gBackSurface), gfxPalette());
    }

    std::unique_ptr<SysScreenDriver> driver;
    bool started = false;
    std::filesystem::path gameFolder; // the test's own copy of the installation
};

} // namespace battlefix
