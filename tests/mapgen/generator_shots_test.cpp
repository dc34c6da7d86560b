// Generated maps of several kinds of place drawn by the map display from the built default art into
// <build>/shots/mapgen-generated-*.png: a whole-map view and a closer look at each.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/map_passes.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "state/hooks.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/mapgen/gen_setup.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/map_display.h"

namespace {

// The name becomes part of the picture's file name, so it must be unique in the table.
struct Place {
    const char* name;
    genfix::BattleSetup setup;
    uint32_t seed;
};

TEST(MapGenShots, GeneratedPlacesOnTheDefaultArt) {
    SysScreenDriver driver;
    resetStateHooks();
    ASSERT_EQ(shellfix::startMapDisplay(testGameDir()), 0);
    // The pictures go into a folder beside the game directory, not inside it.
    const std::filesystem::path dir = std::filesystem::path(testGameDir()).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    // Members left out keep the BattleSetup defaults: the desert row names no month and so gets 6,
    // and the farmland row gets season 1 and climate 2.
    const Place places[] = {
        {"farmland", {.location = 19, .width = 100, .height = 80, .month = 8}, 4},
        {"bocage", {.location = 62, .width = 60, .height = 60, .month = 6}, 4},
        {"forest", {.location = 127, .width = 60, .height = 60, .month = 7}, 5},
        {"desert", {.location = 130, .width = 60, .height = 60, .season = 0, .climate = 0}, 6},
        {"town", {.location = 131, .width = 80, .height = 80, .month = 5}, 7},
        {"river", {.location = 136, .width = 60, .height = 60, .month = 8, .wideRiver = 1}, 8},
        {"beach", {.location = 126, .width = 60, .height = 60, .month = 6, .beach = 1}, 9},
        {"mountains", {.location = 128, .width = 60, .height = 60, .month = 7}, 10},
        {"winter", {.location = 0, .width = 60, .height = 60, .season = 2, .month = 1}, 11},
    };
    for (const Place& p : places) {
        // setUpBattle resets the generator inputs, so the railway chance has to be set after it.
        // Seeding comes last before generating, so that each place depends on its own seed and not
        // on the places drawn earlier.
        genfix::setUpBattle(p.setup);
        setRailwayChance(30);
        seedRandom(p.seed);
        generateMapForLocation(false);
        gHideHexCursor = 1;
        struct Shot {
            int zoom;
            const char* part;
        };
        for (const Shot& shot : {Shot{0, "map"}, Shot{2, "near"}}) {
            setZoom(shot.zoom);
            // The view starts from the same corner for both zooms, so the scroll position of the
            // first shot does not carry over into the second.
            gViewX = gViewY = 0;
            centreMapView(gMaxX / 2, gMaxY / 2, false, 0);
            redrawMap(false, 0);
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the numbers of the missing pictures.
            EXPECT_EQ(shellfix::undrawnTerrainPictures(), std::vector<int>{})
                << p.name << " zoom " << shot.zoom;
            // Two files come from each place, for example mapgen-generated-desert-map.png and
            // mapgen-generated-desert-near.png.
            char file[96];
            std::snprintf(file, sizeof file, "mapgen-generated-%s-%s.png", p.name, shot.part);
            EXPECT_TRUE(shellfix::writeBackBufferPng((dir / file).string()));
        }
    }
    resetMapLibrary();
    shellfix::stopShell();
    resetStateHooks();
    resetMapGeneratorInputs();
}

} // namespace
