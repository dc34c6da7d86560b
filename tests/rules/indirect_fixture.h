/*
 * Turns the calls that the rules make into lines of text which a test can count. SetUp fills the
 * two hook tables with small lambdas; those worth checking write through note() into the one
 * global gRec, and count() searches it by prefix. A test steers the answers by setting gRec.sight
 * and gRec.fire, and must do so after SetUp, which replaces gRec as a whole. Messages take another
 * path: logHas() reads the message log, not the recorded calls. Units made by unit() start with
 * their links, order and weapons empty, so each test sets what it needs.
 */
#pragma once
// Shared set-up of the blast, smoke, fire-mission, counter-battery, air and impact suites: a flat
// map, default preferences, the display and message calls silenced, and the neighbouring rules
// replaced by recorders that the tests can steer.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace indfix {

// One object serves the whole program, because the hooks have no other way to reach a test's data.
// fire is a plain function pointer, so a lambda assigned to it can capture nothing.
struct Recorded {
    std::vector<std::string> calls;
    int16_t sight = 999;                         // what lineOfSightRange answers
    int16_t (*fire)(int16_t, int16_t) = nullptr; // steers fireAtTarget when set
};
inline Recorded gRec;

inline void note(const std::string& s) {
    gRec.calls.push_back(s);
}
// rfind from position 0 is a starts-with test. A prefix that ends in a number also matches longer
// numbers: "soft 1" counts "soft 12 k20" too, so add the following field or a space where that
// matters.
inline int count(const std::string& prefix) {
    int n = 0;
    for (const auto& c : gRec.calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}
inline bool logHas(const std::string& text) {
    return indirectMessageLog().find(text) != std::string::npos;
}

class IndirectTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        // Comes before the lambdas are installed below, so that the reset cannot undo them.
        resetIndirectHooks();
        resetFireActionState();
        clearIndirectMessageLog();
        setDefaultPreferences();
        // Drops the calls of the test before and returns the steering to its defaults: sight 999
        // and no fire function.
        gRec = Recorded{};
        gSideControl = 2;
        gScenario.visibility = 30;
        gScenario.currentTurn = 3;
        gScenario.year = 85;
        map = std::make_unique<statefix::MapBuilder>(40, 40);
        for (int i = 0; i < tqz::kHexCount; ++i) {
            gRoad[i] = gPaved[i] = gSmoke[i] = -1;
        }
        IndirectHooks& h = gIndirectHooks;
        h.serviceTurnHotkeys = [] {};
        h.layoutScreen = [] {};
        h.activeSide = []() -> int16_t { return 0; };
        // The unnamed arguments are left out of the text, so a test cannot check them through the
        // log.
        h.animateShot = [](int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t, int16_t code, int16_t) {
            note("shot " + std::to_string(x0) + "," + std::to_string(y0) + ">" + std::to_string(x1) + "," +
                 std::to_string(y1) + " " + std::to_string(code));
        };
        h.animateImpact = [](int16_t x, int16_t y, int16_t code, int16_t n, int16_t) {
            note("impact " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(code) + " " +
                 std::to_string(n));
        };
        h.setCursorHex = [](int16_t, int16_t) {};
        h.keepCursorHexInView = [] {};
        h.keepHexInsideView = [](int16_t, int16_t) {};
        h.centreMapView = [](int16_t, int16_t, int16_t, int16_t) {};
        h.drawMiniMap = [](int16_t, int16_t) {};
        h.drawActionMenuFrame = [](int16_t) {};
        h.clearScreenPane = [] {};
        h.updatePane = [](int16_t) {};
        // Unlike the other display stubs this one changes state: the unit really moves, and rules
        // that run later see it on its new hex.
        h.placeUnitAndWait = [](int16_t u, int16_t x, int16_t y) { placeMapObject(u, x, y); };
        h.setHexCursorHidden = [](bool) {};
        h.redrawFlagMarkers = [] {};
        h.clearMessagePane = [] {};
        h.printAt = [](int16_t, int16_t, int16_t, const char*) {};
        h.updateScreen = [] {};
        h.pause = [] {};
        h.playSound = [](int16_t n) { note("sound " + std::to_string(n)); };
        h.wait = [](int32_t) {};
        h.recordUnit = [](int16_t) {};
        IndirectRuleCalls& r = gIndirectRules;
        // The line is recorded before the steering function runs, so it shows the order the unit
        // had when it was told to fire, even if the shot then changes it.
        r.fireAtTarget = [](int16_t u, int16_t shots) -> int16_t {
            note("fire " + std::to_string(u) + " " + std::to_string(shots) + " order " +
                 std::to_string(gUnit[u].order));
            return gRec.fire ? gRec.fire(u, shots) : 0;
        };
        // Only the status changes; the stub does nothing about the unit's place on the map, its
        // passengers or its crew.
        r.destroyUnit = [](int16_t u, int16_t, int16_t killer) {
            gUnit[u].status = kStatusDestroyed;
            note("destroy " + std::to_string(u) + " by " + std::to_string(killer));
        };
        r.placeEffectMarker = [](int16_t u, int16_t pic, int16_t) {
            note("marker " + std::to_string(u) + " " + std::to_string(pic));
        };
        // Tests compare these texts field by field, as in "armour 5 w1 r99 a0 f2 -1", so a change
        // of format here breaks their counts.
        r.resolveArmourHit = [](int16_t t, int16_t w, int16_t range, int16_t ammo, int16_t f, int16_t a) {
            note("armour " + std::to_string(t) + " w" + std::to_string(w) + " r" + std::to_string(range) +
                 " a" + std::to_string(ammo) + " f" + std::to_string(f) + " " + std::to_string(a));
        };
        r.applySoftTargetHit = [](int16_t t, int16_t k, int16_t w, int16_t chance, int16_t f) {
            note("soft " + std::to_string(t) + " k" + std::to_string(k) + " w" + std::to_string(w) + " c" +
                 std::to_string(chance) + " f" + std::to_string(f));
        };
        r.unloadPassengers = [](int16_t c, int16_t, int16_t b, int16_t ba, int16_t) -> int16_t {
            note("unload " + std::to_string(c) + " " + std::to_string(b) + " " + std::to_string(ba));
            return -1;
        };
        r.updateUnitSpotting = [](int16_t, int16_t, int16_t) {};
        // Gives the same answer for any pair of hexes until the test changes gRec.sight.
        r.lineOfSightRange = [](int16_t, int16_t, int16_t) -> int16_t { return gRec.sight; };
        r.takeEvasiveAction = [](int16_t u) { note("evade " + std::to_string(u)); };
        r.enterMinefield = [](int16_t, int16_t, int16_t u) { note("mines " + std::to_string(u)); };
        r.crossWire = [](int16_t, int16_t u) { note("wire " + std::to_string(u)); };
        r.updateUnitIcon = [](int16_t) -> int16_t { return 0; };
        r.awardShotExperience = [](int16_t) {};
        r.awardHitExperience = [](int16_t) {};
        r.countShotsFired = [](int16_t, int16_t, uint8_t, uint8_t) {};
        // Plain arithmetic held to 0 to 99: 95 + 10 gives 99, and 5 - 10 gives 0. It makes no draw
        // and leaves the status alone, so scripted draws go to the rule under test.
        r.addSuppression = [](int16_t u, int16_t n) {
            gUnit[u].suppression = static_cast<uint8_t>(std::clamp(gUnit[u].suppression + n, 0, 99));
        };
        r.suppressReadyUnit = [](int16_t u, int16_t n) {
            // Goes through the table, so a test that replaces addSuppression changes this call as
            // well.
            if (gUnit[u].status == kStatusReady) gIndirectRules.addSuppression(u, n);
        };
    }
    void TearDown() override {
        // The tables are global, so without this the recorders would stay in place for tests that
        // use another fixture.
        resetIndirectHooks();
        StateTest::TearDown();
    }
    // A unit on the map with the rule fields set.
    int16_t unit(int side, uint8_t cls, int x, int y, int experience = 70) {
        int16_t u = statefix::makeUnit(static_cast<int16_t>(side), cls, static_cast<int16_t>(x),
                                       static_cast<int16_t>(y));
        UnitRec& r = gUnit[u];
        r.side = static_cast<uint8_t>(side);
        gLoc[u].owner = static_cast<int16_t>(side);
        gLoc[u].hidden = 0;
        gLoc[u].elevation = 0;
        gLoc[u].frame2 = -1;
        r.morale = 70;
        r.experience = static_cast<uint8_t>(experience);
        // Index 0 is a valid unit, so an empty link has to be -1; a zero would tie the new unit to
        // unit 0.
        r.order = -1;
        r.spotterUnit = -1;
        r.nextPassenger = r.carriedBy = r.crewLink = -1;
        r.formation = -1;
        r.weaponSlot[0] = r.weaponSlot[1] = r.weaponSlot[2] = r.weaponSlot[3] = -1;
        r.unitTypeSlot = -1;
        return u;
    }
    // Kept as a member so that the map builder lives through the test body and TearDown.
    std::unique_ptr<statefix::MapBuilder> map;
};

} // namespace indfix
