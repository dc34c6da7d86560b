#pragma once
// Shared set-up of the location suites: a clean state block and location inputs, a scripted
// generator (listed raw draws, then zeros) and a battle between two nations at a date.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "frontend/location.h"
#include "frontend/location_rules.h"
#include "mapgen/painters.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/support/state/state_fixtures.h"

class LocationTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetBattleLocationState();
        resetTerrainContext();
        gClimateOverride = 0;
        gEditorMode = 0;
        gLocationHooks = {};
        gCamp = 0;
        gCampNum = 0;
        gWideRiver = 0;
        gBeach = 0;
        seedRandom(2501);
    }
    void TearDown() override {
        setRandomSource(nullptr);
        gEditorMode = 0;
        StateTest::TearDown();
    }
    // The nations, date and missions of the coming battle (missions default to Advance: no water).
    void battle(int side0, int side1, int month, int year, int mission0 = 1, int mission1 = 1) {
        gScenario.nation[0] = static_cast<uint8_t>(side0);
        gScenario.nation[1] = static_cast<uint8_t>(side1);
        gScenario.month = static_cast<uint8_t>(month);
        gScenario.year = static_cast<uint8_t>(year);
        gScenario.mission[0] = static_cast<uint8_t>(mission0);
        gScenario.mission[1] = static_cast<uint8_t>(mission1);
    }
    // Raw draws: randomBelow(n) hands out a listed value below n as it is, randomOneTo(n) that value + 1.
    void script(std::vector<int32_t> draws) {
        script_ = std::make_unique<statefix::ListThenZero>(std::move(draws));
        setRandomSource(script_.get());
    }
    // The generator for the battle set with battle(); the place name it left.
    int16_t generate() {
        return generateLocationForNations(gScenario.year, gScenario.month, gScenario.nation[0],
                                          gScenario.nation[1]);
    }
    static std::string place() { return std::string(gPlaceName, strnlen(gPlaceName, sizeof gPlaceName)); }
    static std::string shownName() {
        return std::string(gScenario.locationName,
                           strnlen(gScenario.locationName, sizeof gScenario.locationName));
    }

  private:
    std::unique_ptr<statefix::ListThenZero> script_;
};
