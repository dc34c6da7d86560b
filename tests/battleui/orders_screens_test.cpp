// The screens of this library opened from their caller: in side 1's orders phase of the default
// battle the player plans a bombardment (key b), looks at the roster (key j) and the HQ menu (key
// h), then ends the turn; the mission lands at the end of side 0's next turn.
#include <vector>

#include <gtest/gtest.h>

#include "battleui/mission_plan.h"
#include "battleui/orders.h"
#include "rules/endturn.h"
#include "rules/fire_state.h"
#include "rules/indirect.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "tests/battleui/screens_fixture.h"

namespace {

class OrdersScreens : public screensfix::ScreensTest {};

TEST_F(OrdersScreens, BombardmentPlannedFromTheOrdersPhaseLandsAtTheEndOfTheTurn) {
    const int16_t b = units.battery, squad = units.squad;
    gPref[13] = 0;
    gPref[PREF_FAST_ART] = 1;
    gUnit[squad].radio = 1;
    gUnit[squad].targetX = gUnit[squad].targetY = 0;
    gActiveSide = gDisplaySide = 1;
    gUnit[units.t72].inUse = 0; // the squad is side 1's first unit on the map
    const int16_t f = allocateFormation(1);
    ASSERT_GE(f, 0);
    gForm[f].inUse = 1;
    gForm[f].side = 1;
    gForm[f].leadUnit = squad;
    gUnit[squad].formation = gUnit[b].formation = f;
    gUnit[squad].formPlace = 0;
    gUnit[b].formPlace = 1;
    gScenario.currentTurn = 3;
    bool listed = false, rosterShown = false, hqShown = false;
    EXPECT_TRUE(play([] { runOrdersPhase(1); },
                     {
                         [&] {
                             park();
                             key("b");
                         },
                         [&] {
                             listed = shellfix::buttonShown(2000 + b);
                             press(4000 + b);
                         },
                         [&] { click(10, 7); },
                         [&] { press(2000 + b); },
                         [&] {
                             shot("orders-mission-planning.png");
                             key("x");
                         },
                         [&] {
                             park();
                             key("j");
                         },
                         [&] {
                             rosterShown = shellfix::buttonShown(squad + 1);
                             shot("orders-roster.png");
                             press(9999);
                         },
                         [&] {
                             park();
                             key("h");
                         },
                         [&] {
                             hqShown = shellfix::buttonShown(7);
                             shot("orders-hq.png");
                             press(7);
                         },
                         [&] {
                             park();
                             key("q");
                             driver->queue("idle 20");
                             shot("orders-end-question.png");
                             key("y");
                         },
                     },
                     60000));
    EXPECT_EQ(stepsRun, 10u);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(rosterShown);
    EXPECT_TRUE(hqShown);
    const UnitRec& r = gUnit[b];
    EXPECT_EQ(r.order, kOrderBombard);
    EXPECT_EQ(r.targetX, 10);
    EXPECT_EQ(r.targetY, 7);
    EXPECT_EQ(r.spotterUnit, squad);
    gLastImpactX = gLastImpactY = -1;
    for (int turn = 0; turn < 4 && gLastImpactX < 0; ++turn) {
        driver->run([] { endSideTurn(0); });
        resetUnitsForNewTurn(1);
    }
    EXPECT_GE(gLastImpactX, 0) << "the bombardment landed";
    EXPECT_LE(hexDistance(gLastImpactX, gLastImpactY, 10, 7), 3);
}

// On the default art no two buttons of the orders panel overlap, so each picture shows whole and
// each click reaches the button under it (the REPLY button stands between the flag and row 1).
TEST_F(OrdersScreens, PanelButtonsDoNotOverlap) {
    gActiveSide = gDisplaySide = 0;
    gScenario.currentTurn = 3;
    EXPECT_TRUE(play([] { runOrdersPhase(0); }, {[&] {
                         std::vector<const ButtonRec*> shown;
                         for (const ButtonRec* b = gBattleButtons.first; b; b = b->next)
                             if (b->id > 0 && b->x1 > b->x0 && b->x0 >= 0 && b->x0 < 106) shown.push_back(b);
                         EXPECT_GE(shown.size(), 23u);
                         for (size_t i = 0; i < shown.size(); ++i)
                             for (size_t j = i + 1; j < shown.size(); ++j) {
                                 const ButtonRec* a = shown[i];
                                 const ButtonRec* c = shown[j];
                                 const bool apart =
                                     a->x1 <= c->x0 || c->x1 <= a->x0 || a->y1 <= c->y0 || c->y1 <= a->y0;
                                 EXPECT_TRUE(apart) << a->id << " and " << c->id;
                             }
                         park();
                         key("q");
                         driver->queue("idle 20");
                         key("y");
                     }},
                     60000));
}

} // namespace
