#pragma once
// Deployment suites without a display: a clean state block on a small open map, the battle screens'
// state reset, and units made by hand with their map object's owner set.
#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "mapview/mapview.h"
#include "rules/hooks_move.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace deployfix {

class DeployStateTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetBattleScreenState();
        resetBattleUiHooks();
        statefix::MapBuilder(20, 14);
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        gScenario.mission[0] = 3;
        gScenario.mission[1] = 3;
    }
    void TearDown() override {
        resetBattleUiHooks();
        StateTest::TearDown();
    }
    // A unit of the side and class, its map object owned by the side, at (x, y) or off the map.
    static int16_t unit(int side, uint8_t cls, int x = -1, int y = -1) {
        const int16_t u = statefix::makeUnit(static_cast<int16_t>(side), cls);
        gLoc[u].owner = static_cast<int16_t>(side);
        gLoc[u].hidden = 0;
        gUnit[u].cost = 10;
        if (x >= 0) placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
        return u;
    }
    // A formation of the side led by `hq`.
    static int16_t formation(int slot, int side, int16_t hq) {
        FormRec& f = gForm[slot];
        f.inUse = 1;
        f.side = static_cast<int16_t>(side);
        f.leadUnit = hq;
        gUnit[hq].formation = static_cast<int16_t>(slot);
        gUnit[hq].formPlace = 0;
        return static_cast<int16_t>(slot);
    }
    static void join(int16_t u, int16_t f, int place) {
        gUnit[u].formation = f;
        gUnit[u].formPlace = static_cast<uint8_t>(place);
    }
    static std::pair<int, int> at(int16_t u) { return {gLoc[u].x, gLoc[u].y}; }
};

constexpr uint8_t kInfantry = 1, kMediumTank = 13, kLightAircraft = 50, kApc = 25;

} // namespace deployfix
