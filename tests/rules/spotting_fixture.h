#pragma once
// Shared set-up of the turn-rule suites: a flat map, default preferences, every neighbouring rule
// and higher-layer call replaced by a recorder.
#include <functional>
#include <string>
#include <vector>

#include "rules/endturn.h"
#include "rules/fire_state.h"
#include "rules/hooks_turn.h"
#include "rules/spotting.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace turnfix {

constexpr uint8_t kInfantry = 1;
constexpr uint8_t kMortar = 5;
constexpr uint8_t kMediumTank = 13;
constexpr uint8_t kTruck = 27;
constexpr uint8_t kFighterBomber = 44;
constexpr uint8_t kGlider = 47;
constexpr uint8_t kCrew = 54;
constexpr uint8_t kAmmoCarrier = 56;

// Every call made through the hook tables, in order ("name" or "name(args)").
inline std::vector<std::string> gCalls;
inline std::vector<std::string> gMessages;

// Conditions on the state watched between calls: the first call made after one turns true notes
// "became:<name>" before itself, so steps that call no hook are placed between the calls around
// them.
struct StateWatch {
    std::string name;
    std::function<bool()> holds;
    bool seen;
};
inline std::vector<StateWatch> gWatches;
inline void watchState(const std::string& name, std::function<bool()> holds) {
    const bool now = holds();
    gWatches.push_back({name, std::move(holds), now});
}

inline void note(const std::string& s) {
    for (StateWatch& w : gWatches)
        if (!w.seen && w.holds()) {
            w.seen = true;
            gCalls.push_back("became:" + w.name);
        }
    gCalls.push_back(s);
}
inline bool called(const std::string& s) {
    for (const auto& c : gCalls)
        if (c == s) return true;
    return false;
}

class TurnTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetTurnHooks();
        resetFireActionState();
        setDefaultPreferences();
        gForceBroken[0] = gForceBroken[1] = 0;
        gSpottingPassActive = 0;
        gDeploymentScreenActive = 0;
        gSideControl = 2;
        gCalls.clear();
        gMessages.clear();
        gWatches.clear();
        gScenario.visibility = 20;
        gScenario.currentTurn = 3;
        gTurnHooks.message = [](const char* t) { gMessages.emplace_back(t); };
        gTurnHooks.pause = [] {};
        gTurnRules.destroyUnit = [](int16_t u, int16_t, int16_t killer) {
            gUnit[u].status = kStatusDestroyed;
            note("destroyUnit(" + std::to_string(u) + "," + std::to_string(killer) + ")");
        };
        gTurnRules.spreadLossSuppression = [](int16_t u) { note("spread(" + std::to_string(u) + ")"); };
        gTurnRules.chooseRetreatDirection = [](int16_t) -> int16_t { return 99; };
        gTurnRules.placeEffectMarker = [](int16_t u, int16_t pic, int16_t) {
            note("marker(" + std::to_string(u) + "," + std::to_string(pic) + ")");
        };
        map = std::make_unique<statefix::MapBuilder>(40, 40);
    }
    // A unit ready for the rules: flags from its class, shown, men, morale and experience.
    int16_t unit(int side, uint8_t cls, int x, int y, int morale = 70, int experience = 70) {
        int16_t u = statefix::makeUnit(static_cast<int16_t>(side), cls, static_cast<int16_t>(x),
                                       static_cast<int16_t>(y));
        UnitRec& r = gUnit[u];
        r.side = static_cast<uint8_t>(side);
        r.morale = static_cast<uint8_t>(morale);
        r.experience = static_cast<uint8_t>(experience);
        r.men = 4;
        r.nextPassenger = -1;
        r.carriedBy = -1;
        r.crewLink = -1;
        r.formation = -1;
        r.unitTypeSlot = -1;
        r.order = -1;
        r.commandLink = 2;
        r.moveAllowance = 6;
        r.isVehicle = cls == kMediumTank || cls == kTruck || cls == kAmmoCarrier;
        r.size = r.isVehicle ? 4 : 2;
        gLoc[u].hidden = 0;
        gLoc[u].frame2 = -1;
        gLoc[u].owner = static_cast<int16_t>(side);
        gLeader[u].inUse = 1;
        return u;
    }
    std::unique_ptr<statefix::MapBuilder> map;
};

} // namespace turnfix
