#pragma once
// Fixtures for suites that work on the global state block.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "state/random.h"
#include "state/state.h"

namespace statefix {

// A random source that hands out chosen raw draws in order. Running dry is a test failure.
class ScriptedRandom : public RandomSource {
  public:
    ScriptedRandom& raw(std::initializer_list<int32_t> values) {
        for (int32_t v : values)
            raw15_.push_back(v);
        return *this;
    }
    ScriptedRandom& raw31(std::initializer_list<int32_t> values) {
        for (int32_t v : values)
            raw31_.push_back(v);
        return *this;
    }
    int32_t raw15() override;
    int32_t raw31() override;
    size_t drawsTaken() const { return taken_; }
    size_t left() const { return raw15_.size() + raw31_.size(); }

  private:
    std::deque<int32_t> raw15_, raw31_;
    size_t taken_ = 0;
};

// Hands out the listed raw draws, then 0 for ever: scripts the start of a rule and lets the rest
// run on zeros.
class ListThenZero : public RandomSource {
  public:
    explicit ListThenZero(std::vector<int32_t> v) : v_(std::move(v)) {}
    int32_t raw15() override { return i_ < v_.size() ? v_[i_++] : 0; }
    int32_t raw31() override { return raw15(); }

  private:
    std::vector<int32_t> v_;
    size_t i_ = 0;
};

// Installs a ScriptedRandom for the scope and restores the built-in source afterwards.
class ScopedScript {
  public:
    ScopedScript() { setRandomSource(&script); }
    ~ScopedScript() { setRandomSource(nullptr); }
    ScriptedRandom script;
};

// Resets the state block, the hooks and the random generator (seed 1) around every test.
class StateTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// ---- Small maps ----
struct MapBuilder {
    MapBuilder(int width, int height); // sets gMaxX, gMaxY and flat open ground (height 0)
    MapBuilder& height(int x, int y, int code);
    MapBuilder& cover(int x, int y, int coverHeight, int density);
    MapBuilder& smoke(int x, int y, int amount);
    MapBuilder& terrainId(int x, int y, int id);
    MapBuilder& fillTerrainId(int id);
    MapBuilder& flags(int x, int y, uint32_t flags);
};
BlockRec& block(int x, int y);

// ---- Units and weapons without a file ----
// Puts a weapon into gWeapon slot `slot` (in use) and returns the slot.
int16_t addWeapon(int16_t slot, int16_t nation, int16_t index, uint8_t kind, uint8_t range,
                  uint8_t warhead = 1);
// Puts a unit type into gUnitType slot `slot` (in use) and returns the slot.
int16_t addUnitType(int16_t slot, int16_t nation, int16_t index, uint8_t cls, uint8_t crew = 4);
// A unit in use on `side` with class, men and the given weapon slots, placed at (x, y) unless x < 0.
int16_t makeUnit(int16_t side, uint8_t cls, int16_t x = -1, int16_t y = -1, int16_t weapon0 = -1,
                 int16_t weapon1 = -1);

// ---- Order-of-battle fixture files ----
// A fresh game folder with "game data/oobs" holding the generated small file of each nation
// (see tests/support/oobeditor/oob_fixtures.h for its contents); sets it as the game folder.
std::string makeGameFolderWithOob(std::initializer_list<int> nations);
// A fresh empty game folder with "game data" (set as the game folder).
std::string makeEmptyGameFolder(const std::string& tag);

} // namespace statefix
