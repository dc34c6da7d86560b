// Reaction fire: a unit firing out of turn at an enemy that showed itself, its refusals, and a fire
// action run inside another one, which must leave the outer action's state as it found it.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hooks_turn.h"
#include "rules/reaction.h"
#include "rules/retreat.h"
#include "state/helpers.h"
#include "state/random.h"
#include "tests/rules/fire_fixture.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using namespace firefix;

class ReactionTest : public FireTest {
  protected:
    // A rifle squad facing the hex (fx, fy).
    static int16_t squad(int16_t side, int16_t x, int16_t y, int16_t fx, int16_t fy, int16_t rifleSlot = 0) {
        const int16_t rifle = weapon(1, 1, 10, 1, 30);
        gWeapon[rifle].heKill = 8;
        std::strcpy(gWeapon[rifle].name, "Rifle");
        const int16_t u = unit(side, 1, x, y, -1, 0);
        UnitRec& r = gUnit[u];
        r.weaponSlot[0] = -1;
        r.weaponSlot[rifleSlot] = rifle;
        r.weaponReady[rifleSlot] = 1;
        r.rounds[0][0] = 0;
        r.rounds[rifleSlot][0] = 20;
        r.rateOfFire = 4;
        r.hullBearing = bearingBetweenHexes(x, y, fx, fy);
        return u;
    }
    // An unarmed, unarmoured truck with nobody aboard.
    static int16_t truck(int16_t side, int16_t x, int16_t y) {
        const int16_t u = unit(side, 56, x, y, -1, 0);
        std::strcpy(gUnit[u].name, "Truck");
        gUnit[u].weaponSlot[0] = -1;
        gUnit[u].moveAllowance = 10;
        gUnit[u].vehicleOrGun = 1;
        return u;
    }
};

// A visible squad fires at a truck that comes into sight 4 hexes off: its order becomes the truck,
// its shot count starts afresh, and the fire routine spends a round on it. A visible unit does fire
// at an unarmed soft vehicle; a hidden one keeps quiet unless the truck is within 3 (+ 0..2) hexes.
TEST_F(ReactionTest, VisibleSquadFiresAtTruckAndHiddenOneKeepsQuiet) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "visible");
        freshBattle();
        const int16_t r = squad(1, 10, 10, 14, 10);
        const int16_t t = truck(0, 14, 10);
        gUnit[r].rangingCount = 3;
        gLoc[r].hidden = hidden ? 1 : 0;
        ConstantRandom zero(0);
        setRandomSource(&zero);
        const int16_t fired = triggerReactionFire(r, t);
        setRandomSource(nullptr);
        EXPECT_EQ(fired, hidden ? 0 : 1);
        EXPECT_EQ(int(gUnit[r].order), hidden ? -1 : int(t));
        EXPECT_EQ(gUnit[r].rounds[0][0], hidden ? 20 : 19);
        EXPECT_EQ(gUnit[r].rangingCount, hidden ? 3 : 1);
        EXPECT_EQ(sawText("Unit 0 firing"), !hidden);
        EXPECT_EQ(gFiringUnit, hidden ? -1 : r);
    }
}

// Each refusal leaves the reactor as it was: no order, no round spent.
TEST_F(ReactionTest, Refusals) {
    struct Case {
        const char* name;
        void (*setUp)(int16_t reactor, int16_t target);
    } cases[] = {
        {"carried by another unit", [](int16_t r, int16_t) { gUnit[r].carriedBy = 5; }},
        {"same side", [](int16_t r, int16_t t) { gUnit[r].side = gUnit[t].side; }},
        {"not arrived", [](int16_t r, int16_t) { gUnit[r].reinforceTurn = 4; }},
        {"an aircraft", [](int16_t r, int16_t) { gUnit[r].unitClass = 44; }},
        {"beyond its fire range limit", [](int16_t r, int16_t) { gUnit[r].fireRange = 3; }},
        {"beyond visibility and vision",
         [](int16_t r, int16_t) {
             gScenario.visibility = 3;
             gUnit[r].vision = 3;
         }},
        {"a mortar never reacts", [](int16_t r, int16_t) { gUnit[r].unitClass = 5; }},
        {"bombarding", [](int16_t r, int16_t) { gUnit[r].order = kOrderBombard; }},
        {"fired too often this turn", [](int16_t r, int16_t) { gUnit[r].shotsFired = 15; }},
        {"target falling back beyond 4 hexes",
         [](int16_t, int16_t t) {
             gUnit[t].status = kStatusRetreating;
             placeMapObject(t, 15, 10);
         }},
        {"no rounds left", [](int16_t r, int16_t) { gUnit[r].rounds[0][0] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        gRetreatMovesActive = 0;
        const int16_t t = squad(0, 14, 10, 10, 10);
        const int16_t r = squad(1, 10, 10, 14, 10);
        c.setUp(r, t);
        const int16_t order = gUnit[r].order;
        const int rounds = gUnit[r].rounds[0][0];
        ConstantRandom zero(0);
        setRandomSource(&zero);
        EXPECT_EQ(triggerReactionFire(r, t), 0);
        setRandomSource(nullptr);
        EXPECT_EQ(int(gUnit[r].order), int(order));
        EXPECT_EQ(gUnit[r].rounds[0][0], rounds);
        EXPECT_FALSE(sawText("firing"));
        EXPECT_TRUE(gShots.empty());
    }
    // The same pair without a refusal fires.
    freshBattle();
    const int16_t t = squad(0, 14, 10, 10, 10);
    const int16_t r = squad(1, 10, 10, 14, 10);
    ConstantRandom zero(0);
    setRandomSource(&zero);
    EXPECT_EQ(triggerReactionFire(r, t), 1);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[r].rounds[0][0], 19);
}

// A hidden rifle squad does not give itself away to a tank passing 2 hexes off (its rifle has no
// round that could hurt it). A squad in sight 1 hex from the tank, Ready and steady (suppression
// below a draw of 6), close-assaults it instead of firing.
TEST_F(ReactionTest, RifleSquadAndPassingTank) {
    for (int16_t gap : {int16_t(2), int16_t(1)}) {
        SCOPED_TRACE(gap);
        freshBattle();
        const int16_t r = squad(1, 10, 10, 10 + gap, 10);
        gLoc[r].hidden = gap == 2 ? 1 : 0;
        const int16_t tank = unit(0, 13, static_cast<int16_t>(10 + gap), 10, -1, 0);
        std::strcpy(gUnit[tank].name, "Tank");
        gUnit[tank].vehicleOrGun = 1;
        gUnit[tank].moveAllowance = 8;
        for (auto& a : gUnit[tank].armour)
            a[0] = a[1] = a[2] = a[3] = 8;
        gTurnHooks.message = [](const char* text) { gTexts.push_back(text); };
        ListThenZero draws({5}); // the nerve draw of the close assault
        setRandomSource(&draws);
        const int16_t result = triggerReactionFire(r, tank);
        setRandomSource(nullptr);
        resetTurnHooks();
        EXPECT_EQ(result, gap == 1 ? 1 : 0);
        EXPECT_EQ(sawText("Unit 0 ASSAULTING"), gap == 1);
        EXPECT_FALSE(sawText("Unit 0 firing"));
    }
}

// What one fire action keeps of its own.
struct ActionBytes {
    int16_t firingUnit;
    uint8_t stopFiring, counted, roundSpent;
    int16_t ammo;
    uint8_t flightSpotting;
    int16_t chosenWeapon, lastRange, impactSound;
};
ActionBytes actionBytes() {
    return {gFiringUnit,   gStopFiring,    gFireActionCounted, gRoundSpent, gShotAmmo, gMissileFlightSpotting,
            gChosenWeapon, gLastShotRange, gImpactSound};
}

struct Nesting {
    int16_t reactor = -1, reactorTarget = -1, outerGun = -1;
    bool done = false;
    ActionBytes before{}, after{};
    int16_t reacted = -1;
    std::vector<int16_t> recorderSwitches;
};
Nesting gNest;

// While the outer shot is shown on the map, another unit reacts to an enemy in its sight, as the
// spotting pass of a long missile flight lets it.
void reactDuringOuterShot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t code,
                          int16_t weapon) {
    recordShot(x0, y0, x1, y1, exact, code, weapon);
    if (gNest.done || weapon != gNest.outerGun) return;
    gNest.done = true;
    gNest.before = actionBytes();
    gNest.reacted = triggerReactionFire(gNest.reactor, gNest.reactorTarget);
    gNest.after = actionBytes();
}

// A tank fires AP at a tank, with the caller allowing only its first weapon. During its shot a
// squad whose rifle sits in its second slot reacts to an enemy squad: the reaction is not bound by
// the outer caller's weapon choice, and afterwards every byte of the outer action is as it was.
// Only the outer action switches the recorder's hooks off.
TEST_F(ReactionTest, NestedActionRestoresTheOuterAction) {
    const int16_t gun = weapon(3, 6, 30, 8, 60);
    gWeapon[gun].apPen = 60;
    gWeapon[gun].apKill = 20;
    const int16_t a = unit(0, 13, 10, 10, gun, 0, 10);
    const int16_t b = unit(1, 13, 14, 10, -1, 0);
    for (int16_t u : {a, b}) {
        gUnit[u].vehicleOrGun = 1;
        gUnit[u].moveAllowance = 8;
        gUnit[u].rateOfFire = 4;
        gUnit[u].survivability = 3;
        for (auto& arm : gUnit[u].armour)
            arm[0] = arm[1] = arm[2] = arm[3] = 5;
        gLoc[u].frame2 = 100;
    }
    gUnit[a].order = b;
    gUnit[a].hullBearing = bearingBetweenHexes(10, 10, 14, 10);
    gUnit[b].hullBearing = bearingBetweenHexes(14, 10, 10, 10);
    gUnit[b].turretBearing = gUnit[b].hullBearing;
    const int16_t c = squad(1, 20, 20, 23, 20, 1);
    const int16_t d = squad(0, 23, 20, 20, 20);

    gNest = Nesting{};
    gNest.reactor = c;
    gNest.reactorTarget = d;
    gNest.outerGun = gun;
    gFireHooks.animateShot = reactDuringOuterShot;
    gFireHooks.setRecorderHooks = [](int16_t on) { gNest.recorderSwitches.push_back(on); };
    gChosenWeapon = 1;
    ConstantRandom zero(0);
    setRandomSource(&zero);
    const int16_t result = fireAtTarget(a, -1);
    setRandomSource(nullptr);

    ASSERT_TRUE(gNest.done);
    EXPECT_EQ(gNest.reacted, 1);
    EXPECT_EQ(gUnit[c].rounds[1][0], 19); // the reaction really fired
    EXPECT_TRUE(sawText("Unit 2 firing"));
    const ActionBytes& x = gNest.before;
    const ActionBytes& y = gNest.after;
    EXPECT_EQ(x.firingUnit, a);
    EXPECT_EQ(x.ammo, kAmmoAP);
    EXPECT_EQ(y.firingUnit, x.firingUnit);
    EXPECT_EQ(y.stopFiring, x.stopFiring);
    EXPECT_EQ(y.counted, x.counted);
    EXPECT_EQ(y.roundSpent, x.roundSpent);
    EXPECT_EQ(y.ammo, x.ammo);
    EXPECT_EQ(y.flightSpotting, x.flightSpotting);
    EXPECT_EQ(y.chosenWeapon, x.chosenWeapon);
    EXPECT_EQ(y.lastRange, x.lastRange);
    EXPECT_EQ(y.impactSound, x.impactSound);

    EXPECT_EQ(result, kFireArmour);
    EXPECT_EQ(gUnit[a].rounds[0][1], 9);
    EXPECT_EQ(gUnit[a].rangingCount, 1); // the outer action counted its first shot once
    EXPECT_EQ(gNest.recorderSwitches, (std::vector<int16_t>{1, 1, 0}));
    EXPECT_EQ(gChosenWeapon, 1);
}

} // namespace
