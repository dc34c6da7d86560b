#pragma once
// Generated art and a small battle map for the map display's tests: per-zoom terrain sets with hex
// tiles and the 31 edge pieces, unit, marker, flag and explosion sprites, the shot animation file and
// a palette, in a game folder; and a fixture that starts the shell on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/platform/syslayer/screen_driver.h"

namespace mapfix {

// Palette indexes of the fixture art.
enum : uint8_t {
    kInkGrass = 60,
    kInkHill = 66,
    kInkRough = 70,
    kInkWater = 110,
    kInkTrees = 50,
    kInkRoad = 20,
    kInkSmoke = 8,
    kInkCursor = 15,
    kInkSide0 = 40,
    kInkSide0Turret = 41,
    kInkSide1 = 45,
    kInkSide1Turret = 46,
    kInkAircraft = 48,
    kInkMarker = 12,
    kInkFlag0 = 36,
    kInkFlag1 = 44,
    kInkBlast = 248,
};

// Terrain ids and shape sets of the fixture map.
inline constexpr int kGrassId = 1, kGrassSet = 0;
inline constexpr int kHillId = 2, kHillSet = 1;
inline constexpr int kRoughId = 5, kRoughSet = 2;
inline constexpr int kWaterId = 40, kWaterSet = 22;
inline constexpr int kTreeSet = 9, kCursorSet = 23, kRoadSet = 24, kSmokeSet = 32;

std::vector<uint8_t> fixturePalette(); // 768 bytes
// A terrain set of a zoom: ground (edges 0..30, variants 31..34), overlay, cursor, road or smoke.
std::vector<uint8_t> terrainSet(int set, int zoom);
std::vector<uint8_t> spriteSet(int set);
std::string makeMapFolder(const std::string& name);

// Starts the shell headless on a fixture folder with the map library and a clean state block.
class MapTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The 14 x 12 fixture map with units of both sides, smoke, markers, flags and objectives.
    void buildFixtureMap();
    // Pixel of the back buffer in map pane coordinates (-1 outside).
    int mapPixel(int x, int y) const;
    uint32_t mapPaneChecksum() const;
    bool writeShot(const std::string& file) const;

    std::unique_ptr<SysScreenDriver> driver;
    std::string folder;
};

} // namespace mapfix
