#pragma once
// The map screens on the battle of the default data (20 x 14, standard 640 x 480 screen), driven
// step by step the way the battle screens' suites drive theirs.
#include <cstdint>
#include <string>

#include "mapscreens/install.h"
#include "state/helpers.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/battleui/screens_fixture.h"

namespace mapscreensfix {

class MapScreensTest : public screensfix::ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        if (!started) return;
        installMapEditScreens();
        gEditorMode = 1;
    }
    void TearDown() override {
        gEditorMode = 0;
        ScreensTest::TearDown();
    }
    // A line of the line editor, one key at a time (the editor drops keys that come too fast).
    void typeLine(const std::string& text) {
        driver->queue("idle 20");
        for (char c : text)
            driver->queue({std::string("key ") + c, "idle 2"});
        driver->queue({"key ENTER", "idle 5"});
    }
    void escape() { driver->queue({"idle 20", "key ESC", "idle 5"}); }
    static BlockRec& hex(int x, int y) { return gBlock[hexIndex(x, y)]; }
    // A hash of everything a map file holds of the terrain.
    static uint64_t mapHash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            for (size_t i = 0; i < n; ++i)
                h = (h ^ b[i]) * 1099511628211ull;
        };
        mix(gTerrain, sizeof gTerrain);
        mix(gRiver, sizeof gRiver);
        mix(gRoad, sizeof gRoad);
        mix(gPaved, sizeof gPaved);
        mix(gField, sizeof gField);
        mix(gBlock, sizeof gBlock);
        mix(gEdge, sizeof gEdge);
        mix(gTerId, sizeof gTerId);
        mix(gMapText, sizeof gMapText);
        mix(&gBeach, 1);
        mix(&gWideRiver, 1);
        return h;
    }
};

} // namespace mapscreensfix
