#pragma once
// The fixture of the movement-rule suites. The neighbouring rules that the movement rules call
// (destruction, suppression, loss spreading, spotting, soft-target damage) run for real and the
// fixture watches the calls through the rule-call table; a test that scripts the movement rules'
// own draws puts small stand-ins in their place (isolateNeighbourRules).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/damage.h"
#include "rules/destroy.h"
#include "rules/hooks_move.h"
#include "rules/losses.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/spotting.h"
#include "rules/unit_icons.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

struct FakeRuleCalls {
    std::vector<int> destroyed, spotted, lossSpread;
    std::vector<std::pair<int, int>> suppressed; // unit, amount
    std::vector<std::vector<int>> softHits;      // target, kill, warhead, chance, firer
    std::vector<std::vector<int>> bombards;      // x, y, chance, side
    std::vector<int> damagedTerrain;             // blast values
};
inline FakeRuleCalls gFakes;

// A summer battle on open ground with every picture layer empty, both sides human, waits off.
class MoveRulesTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        statefix::StateTest::SetUp();
        useMap(20, 20);
        setDefaultPreferences();
        gPref[PREF_ANIMATION] = 0;
        gSideControl = 2;
        gScenario.season = 1;
        gScenario.climateClass = 2;
        gScenario.month = 6;
        gScenario.currentTurn = 1;
        gScenario.visibility = 40;
        for (auto& o : gScenario.objectiveOwner)
            o = 222;
        gWaitsEnabled = 0;
        gUndoUnit = -1;
        gBogDivisor = 60;
        gSideIconSet[0] = 0;
        gSideIconSet[1] = 1;
        gFakes = FakeRuleCalls{};
        resetMoveHooks();
        watchRuleCalls();
        gMoveHooks.message = [](const char*) {};
        gMoveHooks.pause = [] {};
        gMoveHooks.playSound = [](int16_t) {};
        gMoveHooks.askComputerBombardOnHex = [](int16_t x, int16_t y, int16_t c, uint8_t s) {
            gFakes.bombards.push_back({x, y, c, s});
        };
        gMoveHooks.damageTerrain = [](int16_t, int16_t, int16_t blast) {
            gFakes.damagedTerrain.push_back(blast);
        };
        clearMoveMessageLog();
    }
    void TearDown() override {
        resetMoveHooks();
        statefix::StateTest::TearDown();
    }
    // Each watched call is noted, then goes to the real rule.
    static void watchRuleCalls() {
        gMoveRules.destroyUnit = [](int16_t unit, int16_t kill, int16_t killer) {
            gFakes.destroyed.push_back(unit);
            destroyUnit(unit, kill, killer);
        };
        gMoveRules.addSuppression = [](int16_t unit, int16_t n) {
            gFakes.suppressed.emplace_back(unit, n);
            addSuppression(unit, n);
        };
        gMoveRules.spreadLossSuppression = [](int16_t unit) {
            gFakes.lossSpread.push_back(unit);
            spreadLossSuppression(unit);
        };
        gMoveRules.updateUnitSpotting = [](int16_t unit, int16_t mode, int16_t routed) {
            gFakes.spotted.push_back(unit);
            updateUnitSpotting(unit, mode, routed);
        };
        gMoveRules.applySoftTargetHit = [](int16_t target, int16_t kill, int16_t warhead, int16_t chance,
                                           int16_t firer) {
            gFakes.softHits.push_back({target, kill, warhead, chance, firer});
            applySoftTargetHit(target, kill, warhead, chance, firer);
        };
    }
    // Stand-ins that note the call and draw nothing: for tests that script every draw of a move.
    static void isolateNeighbourRules() {
        gMoveRules.destroyUnit = [](int16_t unit, int16_t, int16_t) {
            gFakes.destroyed.push_back(unit);
            if (unit >= 0 && unit < tqz::kMaxUnits && gUnit[unit].status < kStatusDestroyed)
                gUnit[unit].status = kStatusDestroyed;
        };
        gMoveRules.placeEffectMarker = [](int16_t unit, int16_t picture, int16_t) {
            if (unit < 0 || unit >= tqz::kMaxUnits) return;
            gLoc[tqz::kLocEffectBase + unit].frame = picture;
            placeMapObject(tqz::kLocEffectBase + unit, gLoc[unit].x, gLoc[unit].y);
        };
        gMoveRules.addSuppression = [](int16_t unit, int16_t n) {
            gFakes.suppressed.emplace_back(unit, n);
            if (unit < 0 || unit >= tqz::kMaxUnits) return;
            const int s = gUnit[unit].suppression + n;
            gUnit[unit].suppression = static_cast<uint8_t>(s < 0 ? 0 : (s > 99 ? 99 : s));
        };
        gMoveRules.spreadLossSuppression = [](int16_t unit) { gFakes.lossSpread.push_back(unit); };
        gMoveRules.updateUnitSpotting = [](int16_t unit, int16_t, int16_t) {
            gFakes.spotted.push_back(unit);
        };
        gMoveRules.applySoftTargetHit = [](int16_t target, int16_t kill, int16_t warhead, int16_t chance,
                                           int16_t firer) {
            gFakes.softHits.push_back({target, kill, warhead, chance, firer});
        };
    }
    static void useMap(int w, int h) {
        statefix::MapBuilder(w, h);
        for (int i = 0; i < tqz::kHexCount; ++i) {
            gTerrain[i] = 1;
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
            gWire[i] = gMine[i] = gDragon[i] = gMineDetect[i] = gUnitCountMap[i] = 0;
        }
    }
    static void setFlags(int x, int y, uint32_t f) { statefix::block(x, y).terrainFlags = f; }
    // A unit of the class on the hex with its class's movement class and the class flags equipping gives.
    static int16_t unit(int side, int cls, int x, int y, int allowance = 20, int men = 4) {
        int16_t u = statefix::makeUnit(static_cast<int16_t>(side), static_cast<uint8_t>(cls));
        EXPECT_GE(u, 0);
        UnitRec& r = gUnit[u];
        r.movementClass = gClassMovement[cls];
        r.isVehicle = r.movementClass != kMoveFoot;
        r.airUnit = classInSet(kSetAircraft, cls);
        r.vehicleOrGun = !classInSet(kSetFootAndAir, cls);
        r.moveAllowance = static_cast<uint8_t>(allowance);
        r.men = static_cast<uint8_t>(men);
        r.lastStepDirection = 9;
        r.experience = 50;
        r.morale = 70;
        r.stabiliser = 1;
        LocRec& l = gLoc[u];
        l.hidden = 0;
        l.owner = static_cast<int16_t>(side);
        l.hullDirection = 0;
        l.frame = 100;
        l.frame2 = -1;
        l.elevation = 0;
        if (x >= 0) placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
        return u;
    }
    static bool messageLogged(const std::string& piece) {
        return std::string(moveMessageLog()).find(piece) != std::string::npos;
    }
    // Obstacle object k (0-based within its range) on a hex with a strength.
    static int32_t obstacle(int32_t k, int x, int y, int strength) {
        LocRec& l = gLoc[k];
        l.turretDirection = static_cast<int16_t>(strength);
        l.hidden = 1;
        l.frame = 1426;
        placeMapObject(k, static_cast<int16_t>(x), static_cast<int16_t>(y));
        return k;
    }
};
