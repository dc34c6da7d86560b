#pragma once
// Shared set-up of the direct-fire suites: a flat 40 x 40 map in good visibility, default
// preferences, the fire hooks at their defaults except that shot animations are recorded, every
// printed text captured, and small builders for weapons and ready units.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

namespace firefix {

using statefix::MapBuilder;

// Every draw gives the same raw value: randomBelow(n) is 0 (or value % mask), randomOneTo 1.
class ConstantRandom : public RandomSource {
  public:
    explicit ConstantRandom(int32_t v) : v_(v) {}
    int32_t raw15() override { return v_; }
    int32_t raw31() override { return v_; }

  private:
    int32_t v_;
};

using statefix::ListThenZero;

// Every draw is 0 until a text containing `trigger` is printed; from then on the listed draws come
// in order (15-bit and 31-bit draws each from their own list), then 0 again. A test scripts one
// stretch of a rule without counting the draws the rule takes before it.
class DrawsAfterText : public RandomSource {
  public:
    DrawsAfterText(std::string trigger, std::vector<int32_t> v15, std::vector<int32_t> v31 = {})
        : trigger_(std::move(trigger)), v15_(std::move(v15)), v31_(std::move(v31)) {}
    int32_t raw15() override { return armed_ && i15_ < v15_.size() ? v15_[i15_++] : 0; }
    int32_t raw31() override { return armed_ && i31_ < v31_.size() ? v31_[i31_++] : 0; }
    void sawText(const char* text) {
        if (!armed_ && text && std::strstr(text, trigger_.c_str())) armed_ = true;
    }
    bool armed() const { return armed_; }
    bool allTaken() const { return i15_ == v15_.size() && i31_ == v31_.size(); }

  private:
    std::string trigger_;
    std::vector<int32_t> v15_, v31_;
    size_t i15_ = 0, i31_ = 0;
    bool armed_ = false;
};

inline std::vector<std::string> gTexts;
inline DrawsAfterText* gArmOnText = nullptr;

inline void captureText(const GfxPane*, int, int, const TextColourTable*, const char* text) {
    if (!text) return;
    gTexts.push_back(text);
    if (gArmOnText) gArmOnText->sawText(text);
}
inline bool sawText(const std::string& s) {
    for (const auto& t : gTexts)
        if (t.find(s) != std::string::npos) return true;
    return false;
}

// Installs a DrawsAfterText as the random source for the scope.
struct ScopedDrawsAfterText {
    DrawsAfterText draws;
    ScopedDrawsAfterText(std::string trigger, std::vector<int32_t> v15, std::vector<int32_t> v31 = {})
        : draws(std::move(trigger), std::move(v15), std::move(v31)) {
        gArmOnText = &draws;
        setRandomSource(&draws);
    }
    ~ScopedDrawsAfterText() {
        setRandomSource(nullptr);
        gArmOnText = nullptr;
    }
};

// The shots shown on the map.
struct ShotShown {
    int16_t x0, y0, x1, y1, exact, code, weapon;
};
inline std::vector<ShotShown> gShots;
// Explosions shown on the map (the big blast picture a destroyed carrier's rounds make).
inline int gExplosions = 0;
inline void recordShot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t code,
                       int16_t weapon) {
    gShots.push_back({x0, y0, x1, y1, exact, code, weapon});
    if (code == 1526) ++gExplosions;
}

class FireTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        freshBattle();
        setTextDrawHook(captureText);
    }
    // Everything back to an empty battle: one test may fight several cases in turn.
    static void freshBattle() {
        resetGameState();
        resetFireActionState();
        resetFireHooks();
        gExplosions = 0;
        gShots.clear();
        gFireHooks.animateShot = recordShot;
        setDefaultPreferences();
        gScenario.visibility = 40;
        gScenario.year = 85;
        MapBuilder(40, 40);
        gTexts.clear();
        gArmOnText = nullptr;
    }
    void TearDown() override {
        setTextDrawHook(nullptr);
        gArmOnText = nullptr;
        StateTest::TearDown();
    }
    // A weapon in gWeapon slot `slot`.
    static int16_t weapon(int16_t slot, uint8_t kind, uint8_t range, uint8_t warhead, uint8_t accuracy) {
        statefix::addWeapon(slot, 1, slot + 1, kind, range, warhead);
        gWeapon[slot].accuracy = accuracy;
        return slot;
    }
    // A ready unit with one weapon and rounds.
    static int16_t unit(int16_t side, uint8_t cls, int16_t x, int16_t y, int16_t w, uint8_t he,
                        uint8_t ap = 0) {
        int16_t u = statefix::makeUnit(side, cls, x, y, w);
        UnitRec& r = gUnit[u];
        r.weaponReady[0] = 1;
        r.rounds[0][0] = he;
        r.rounds[0][1] = ap;
        r.experience = 70;
        r.morale = 70;
        r.men = 10;
        r.fireRange = 99;
        r.vision = 40;
        r.movementClass = gClassMovement[cls];
        r.isVehicle = r.movementClass != 0;
        r.leader = -1;
        r.formation = -1;
        r.carriedBy = -1;
        r.nextPassenger = -1;
        r.crewLink = -1;
        r.spotterUnit = -1;
        r.order = -1;
        r.unitTypeSlot = -1;
        r.weaponSlot[1] = r.weaponSlot[2] = r.weaponSlot[3] = -1;
        gLoc[u].owner = side;
        gLoc[u].hidden = 0;
        gLoc[u].frame2 = -1;
        return u;
    }
};

} // namespace firefix
