#pragma once
// A small open battlefield for the computer's movement decisions. The one-hex move the decisions
// make is replaced by a recorder that notes every call and steps the unit one hex toward the goal
// (no draws), so a test scripts only the decisions' own draws and reads the goals they chose.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ai/movement.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

namespace aifix {

struct StepCall {
    int16_t x, y, unit, tries, spot, insist;
};

class ComputerMoveTest : public statefix::StateTest {
  protected:
    static inline std::vector<StepCall> sCalls;
    static inline int sBudget = 100; // steps the recorder still grants

    void SetUp() override {
        statefix::StateTest::SetUp();
        useMap(100, 40);
        setDefaultPreferences();
        gSideControl = 0; // the computer plays side 0, without messages
        gWaitsEnabled = 0;
        gScenario.currentTurn = 8;
        gScenario.turnLimit = 20;
        gScenario.mission[0] = 3; // defending: objectives come without draws
        gScenario.mission[1] = 3;
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        for (auto& o : gScenario.objectiveOwner)
            o = 222;
        resetAiGoals();
        sCalls.clear();
        sBudget = 100;
        gComputerMoveStep = recordStep;
    }
    void TearDown() override {
        gComputerMoveStep = moveUnitTowardHex;
        statefix::StateTest::TearDown();
    }
    // Open ground with a ground picture everywhere (the movement costs need one), no overlays.
    static void useMap(int w, int h) {
        statefix::MapBuilder(w, h);
        for (int i = 0; i < tqz::kHexCount; ++i) {
            gTerrain[i] = 1;
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
        }
    }

    static int16_t recordStep(int16_t x, int16_t y, int16_t unit, int16_t tries, int16_t spot, int16_t insist,
                              int16_t) {
        sCalls.push_back({x, y, unit, tries, spot, insist});
        LocRec& l = gLoc[unit];
        if (sBudget <= 0 || (l.x == x && l.y == y)) return 0;
        --sBudget;
        int16_t nx, ny;
        stepHex(hexDirectionToward(l.x, l.y, x, y), 1, l.x, l.y, &nx, &ny);
        placeMapObject(unit, nx, ny);
        ++gUnit[unit].hexesMoved;
        return 1;
    }

    // A unit of the side at (x, y) with movement points, its map object owned by the side.
    static int16_t unit(int16_t side, uint8_t cls, int16_t x, int16_t y, int16_t formation = -1) {
        const int16_t u = statefix::makeUnit(side, cls, x, y);
        UnitRec& r = gUnit[u];
        r.moveAllowance = 30;
        r.movementClass = gClassMovement[cls];
        r.isVehicle = r.movementClass != kMoveFoot;
        r.formation = formation;
        r.oobIndex = 1;
        gLoc[u].owner = side;
        gLoc[u].hidden = 0;
        return u;
    }
    static int16_t formationOf(int16_t lead, int16_t f = 5) {
        gForm[f].inUse = 1;
        gForm[f].leadUnit = lead;
        gForm[f].side = gUnit[lead].side;
        gUnit[lead].formation = f;
        for (auto& w : gWay[f])
            w = WayPoint{-1, -1};
        return f;
    }
    static void objective(int i, int x, int y, int value = 50, int owner = 1) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(x);
        gScenario.objectiveY[i] = static_cast<uint8_t>(y);
        gScenario.objectiveValue[i] = static_cast<uint8_t>(value);
        gScenario.objectiveOwner[i] = static_cast<uint8_t>(owner);
    }
};

} // namespace aifix
