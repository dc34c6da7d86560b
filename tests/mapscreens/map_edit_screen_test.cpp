// The MAP EDIT screen on the default battle's map: its tool pages and hot keys, painting by left
// and right clicks, line tools, fill, prompts, new maps, assault maps and the way out. Screenshots
// go to <build>/shots/mapedit-*.png.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "battleui/hooks.h"
#include "mapgen/generator.h"
#include "mapgen/genstate.h"
#include "mapgen/location_table.h"
#include "mapscreens/map_edit_screen.h"
#include "mapscreens/terrain_tools.h"
#include "mapview/mapview.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/hints.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "tests/mapscreens/map_screens_fixture.h"
#include "tests/support/private_game.h"

namespace {

// The first button of a page made with the key: the one the key presses.
int16_t buttonOfKey(int page, char key) {
    MapEditButton b[kMapEditButtonCount];
    mapEditButtons(page, 5, b);
    for (const MapEditButton& x : b)
        if (x.key == key) return x.id;
    return -1;
}

TEST(MapEditButtons, EachKeyPressesItsFirstButtonAndTheSeasonPicksTheButtons) {
    resetGameState();
    gPalmTrees = 0;
    gScenario.climateClass = 2;
    struct Case {
        int season, month, page;
        char key;
        int16_t id;
    } cases[] = {
        // Summer: 't' is the level 3 hill, not the hill cycle; 'p' the middle hill button, never a
        // road; 'w' water, never trees; 'c' the clear tool.
        {1, 6, 0, 't', 29},
        {1, 6, 0, 'p', 37},
        {1, 6, 0, 'w', 12},
        {1, 6, 0, 'c', 7},
        {1, 6, 0, 'h', 9},
        {1, 6, 0, 'b', 18},
        {1, 6, 0, 'g', 19},
        {1, 6, 0, 'f', 22},
        {1, 6, 0, 'd', 14},
        {1, 6, 0, 'o', 301},
        {1, 6, 0, 'a', 62},
        {1, 6, 0, 'r', 70},
        {1, 6, 1, 'w', 309},
        {1, 6, 1, 's', 308},
        {1, 6, 1, 'p', 37},
        {1, 6, 1, 'd', 310},
        {1, 6, 1, 'l', 21},
        {1, 6, 1, 'j', 85},
        {1, 6, 1, 'r', 69},
        {1, 6, 1, 'c', 77},
        // Winter, January: winter swamp, thick ice and frozen stream in place of water and stream,
        // mid-winter fields.
        {2, 1, 0, 'u', 65},
        {2, 1, 0, 'w', 74},
        {2, 1, 0, 's', 75},
        {2, 1, 0, 'f', 63},
        // December: swamp and fields as in January, but water and stream stay.
        {2, 12, 0, 'u', 65},
        {2, 12, 0, 'w', 12},
        {2, 12, 0, 's', 16},
        {2, 12, 0, 'f', 63},
        {2, 6, 0, 'f', 64},
        {2, 6, 0, 'r', 72},
        {2, 6, 0, 'a', 73},
        {0, 6, 0, 'r', 71},
        {0, 6, 0, 'f', 67},
        {0, 6, 1, 'f', 68},
        {0, 6, 0, 'g', 58},
        {0, 6, 0, 'v', 57},
    };
    for (const Case& c : cases) {
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.month = static_cast<uint8_t>(c.month);
        EXPECT_EQ(buttonOfKey(c.page, c.key), c.id)
            << "season " << c.season << " month " << c.month << " page " << c.page << " key " << c.key;
    }
    // With palms the paddy button takes the 'c' slot of the field row; 'c' still clears.
    gScenario.season = 1;
    gPalmTrees = 1;
    EXPECT_EQ(buttonOfKey(0, 'c'), 7);
    EXPECT_EQ(buttonOfKey(0, 'a'), -1);
    MapEditButton b[kMapEditButtonCount];
    mapEditButtons(0, 11, b);
    EXPECT_EQ(b[23].id, 304);
    EXPECT_STREQ(b[10].label, "11");
    EXPECT_EQ(b[33].x, 4);
    EXPECT_EQ(b[33].y, 350);
}

class MapEdit : public mapscreensfix::MapScreensTest {
  protected:
    // The first step puts the whole map in view, where the clicks find their hexes.
    bool edit(std::vector<std::function<void()>> steps) {
        steps.insert(steps.begin(), [this] {
            showWholeMap();
            park();
        });
        return play(runMapEditScreen, std::move(steps));
    }
    // A hex in the view (the screen starts at zoom 2 with the cursor at the map's far corner).
    void clickHex(int x, int y, bool right = false) {
        ASSERT_TRUE(x >= gViewX && x < gViewX + gViewCols && y >= gViewY && y < gViewY + gViewRows)
            << x << "," << y << " is not in view";
        click(x, y, right);
    }
};

TEST_F(MapEdit, HotKeyToolPaintsTheClickedHexAndEscLeavesAtOnce) {
    const int16_t before = hex(12, 8).height;
    ASSERT_NE(before, 30);
    EXPECT_TRUE(edit({[&] {
                          key("t");
                          clickHex(12, 8);
                      },
                      [&] {
                          EXPECT_EQ(hex(12, 8).height, 30);
                          shot("mapedit-page0.png");
                          key("n");
                      },
                      [&] {
                          EXPECT_TRUE(shellfix::buttonShown(308));
                          EXPECT_FALSE(shellfix::buttonShown(16));
                          shot("mapedit-page1.png");
                          escape();
                      }}));
    EXPECT_FALSE(logged("Really exit"));
}

TEST_F(MapEdit, RightClickPaintsTheHexAndItsNeighboursExceptWithALineTool) {
    auto ring = [](int x, int y) {
        std::vector<int> h{hexIndex(x, y)};
        for (int16_t d = 0; d < 6; ++d) {
            int16_t nx = 0, ny = 0;
            stepHex(d, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
            h.push_back(hexIndex(nx, ny));
        }
        return h;
    };
    int16_t rough = 0;
    EXPECT_TRUE(edit({[&] {
                          key("r");
                          clickHex(12, 5, true);
                      },
                      [&] {
                          // Rough of the hex's own level everywhere: one family.
                          rough = gTerrainTypes[gTerId[hexIndex(12, 5)]].familyId;
                          EXPECT_EQ(rough, 5);
                          for (int i : ring(12, 5))
                              EXPECT_EQ(gTerrainTypes[gTerId[i]].familyId, rough) << i;
                          // The paved road's right click lays nothing.
                          press(15);
                          clickHex(6, 4, true);
                      },
                      [&] {
                          EXPECT_EQ(mapHash(), mapHash());
                          for (int i : ring(6, 4))
                              EXPECT_EQ(gPaved[i], -1) << i;
                          escape();
                      }}));
}

TEST_F(MapEdit, StreamToolLaysOnePieceOrALineBetweenTwoClicks) {
    EXPECT_TRUE(edit({[&] {
                          key("s");
                          clickHex(4, 4);
                      },
                      [&] {
                          EXPECT_EQ(hex(4, 4).overlay, 1); // the start is marked
                          clickHex(4, 4);
                      },
                      [&] {
                          // Alone, the piece has nothing to join: the hex is a stream hex.
                          EXPECT_NE(hex(4, 4).terrainFlags & kTerStream, 0u);
                          EXPECT_EQ(hex(4, 4).overlay, 0);
                          clickHex(3, 6);
                          clickHex(12, 6);
                      },
                      [&] {
                          for (int x = 3; x <= 12; ++x)
                              EXPECT_NE(gRiver[hexIndex(x, 6)], -1) << x;
                          // The line ended: the next click starts a new segment and lays nothing.
                          clickHex(15, 2);
                      },
                      [&] {
                          EXPECT_EQ(gRiver[hexIndex(15, 2)], -1);
                          EXPECT_EQ(hex(15, 2).overlay, 1);
                          shot("mapedit-stream.png");
                          escape();
                      }}));
}

// The middle hill button's hint names the top hill level it lays, 5 at first, one more after the
// cycle button.
TEST_F(MapEdit, TheMiddleHillHintNamesTheTopLevel) {
    std::string first, second;
    EXPECT_TRUE(edit({[&] {
                          const char* h = buttonHint(37);
                          first = h ? h : "";
                          press(38);
                      },
                      [&] {
                          const char* h = buttonHint(37);
                          second = h ? h : "";
                          escape();
                      }}));
    EXPECT_EQ(first, "Create a Level 5 Hill in the Hex\n");
    EXPECT_EQ(second, "Create a Level 6 Hill in the Hex\n");
}

// The ends of a line are joined again after the drawer and every answer is stored, -1 too. A road
// stopped by a town building on its second hex has laid only its start piece, which nothing joins:
// the start loses it. The stopped drawer hands back the direction it was given, -1, which ends the
// tool.
TEST_F(MapEdit, ALineEndThatJoinsNothingIsEmptied) {
    bool toolEnded = false;
    EXPECT_TRUE(edit({[&] {
                          for (int x = 2; x <= 10; ++x)
                              for (int y = 2; y <= 6; ++y) {
                                  const int i = hexIndex(x, y);
                                  gBlock[i].terrainFlags = 0;
                                  gBlock[i].height = 0;
                                  gRoad[i] = gPaved[i] = gField[i] = gRiver[i] = -1;
                                  gTerId[i] = 1;
                                  gOccupied[i] = 0;
                              }
                          key("d");
                          clickHex(4, 4);
                      },
                      [&] {
                          hex(5, 4).terrainFlags = kTerStoneBuilding;
                          gOccupied[hexIndex(5, 4)] = 1;
                          clickHex(8, 4);
                      },
                      [&] {
                          EXPECT_EQ(gRoad[hexIndex(4, 4)], -1);
                          EXPECT_EQ(gRoad[hexIndex(5, 4)], -1);
                          // With no tool a click paints nothing.
                          clickHex(9, 6);
                      },
                      [&] {
                          toolEnded = gRoad[hexIndex(9, 6)] == -1 && hex(9, 6).overlay == 0;
                          escape();
                      }}));
    EXPECT_TRUE(toolEnded);
    gOccupied[hexIndex(5, 4)] = 0;
}

TEST_F(MapEdit, FillCoversTheRangeAndACancelledRangeKeepsIt) {
    uint64_t before = 0;
    EXPECT_TRUE(edit({[&] {
                          // The road tool does not fill.
                          key("d");
                          before = mapHash();
                          press(111);
                      },
                      [&] {
                          EXPECT_EQ(mapHash(), before);
                          // The range prompt cancelled: the range stays 5.
                          press(112);
                          escape();
                      },
                      [&] {
                          key("w");
                          clickHex(10, 7);
                      },
                      [&] { press(111); },
                      [&] {
                          for (int x = 1; x < gMaxX - 1; ++x)
                              for (int y = 1; y < gMaxY - 1; ++y) {
                                  const bool inRange = hexDistance(10, 7, static_cast<int16_t>(x),
                                                                   static_cast<int16_t>(y)) < 5;
                                  EXPECT_EQ(hex(x, y).height == -3, inRange) << x << "," << y;
                              }
                          shot("mapedit-fill.png");
                          escape();
                      }}));
}

TEST_F(MapEdit, HedgerowsFillAndTheFrozenStreamButtonLaysAStream) {
    gScenario.season = 2;
    gScenario.month = 1;
    EXPECT_TRUE(edit({[&] {
                          // Page 1's 's' is the hedgerow line tool, which the fill does take.
                          key("n");
                          key("s");
                          clickHex(10, 7);
                      },
                      [&] { clickHex(10, 7); }, [&] { press(111); },
                      [&] {
                          EXPECT_EQ(hex(10, 9).terrainFlags, kTerHedgerow);
                          EXPECT_EQ(hex(10, 7).terrainFlags, kTerHedgerow);
                          // In January page 0's 's' is the frozen stream: the stream tool.
                          key("n");
                          key("s");
                      },
                      [&] {
                          clickHex(3, 3);
                          clickHex(3, 3);
                      },
                      [&] {
                          EXPECT_NE(hex(3, 3).terrainFlags & kTerStream, 0u);
                          escape();
                      }}));
}

TEST_F(MapEdit, ClearingMapTextAsksFirst) {
    std::snprintf(gMapText[3], tqz::kMapTextLen, "Hill 112");
    hex(5, 5).label = 3;
    EXPECT_TRUE(edit({[&] {
                          key("#");
                          key("n");
                      },
                      [&] {
                          EXPECT_STREQ(gMapText[3], "Hill 112");
                          EXPECT_EQ(hex(5, 5).label, 3);
                          key("#");
                          key("y");
                      },
                      [&] {
                          EXPECT_STREQ(gMapText[3], "");
                          EXPECT_EQ(hex(5, 5).label, 0);
                          escape();
                      }}));
}

// Button 27 ('x'): only 'y' erases; then the map is bare ground with no wide river or beach and
// the map text shown.
TEST_F(MapEdit, EraseTheMapAsksFirstAndLeavesBareGround) {
    gWideRiver = 1;
    gBeach = 1;
    gRoad[hexIndex(6, 6)] = 3;
    EXPECT_TRUE(edit({[&] {
                          key("x");
                          key("n");
                      },
                      [&] {
                          EXPECT_EQ(gRoad[hexIndex(6, 6)], 3);
                          EXPECT_EQ(gWideRiver, 1);
                          gShowMapLabels = 0;
                          key("x");
                          key("y");
                      },
                      [&] {
                          EXPECT_EQ(gRoad[hexIndex(6, 6)], -1);
                          EXPECT_EQ(gTerId[hexIndex(6, 6)], gGroundSet);
                          EXPECT_EQ(gWideRiver, 0);
                          EXPECT_EQ(gBeach, 0);
                          EXPECT_EQ(gShowMapLabels, 1);
                          escape();
                      }}));
}

TEST_F(MapEdit, HexHeightPromptStoresTheEntryAndACancelChangesNothing) {
    EXPECT_TRUE(edit({[&] { clickHex(7, 3); },
                      [&] {
                          ASSERT_EQ(gCursorX, 7);
                          hex(7, 3).height = 10;
                          key("*");
                          escape();
                      },
                      [&] {
                          EXPECT_EQ(hex(7, 3).height, 10);
                          key("*");
                          typeLine("25");
                      },
                      [&] {
                          EXPECT_EQ(hex(7, 3).height, 25);
                          escape();
                      }}));
}

TEST_F(MapEdit, RegionPromptGeneratesForTheLocationOrOpensTheGenerator) {
    int generatorRuns = 0;
    static int* sRuns = nullptr;
    sRuns = &generatorRuns;
    gBattleUiHooks.runMapGeneratorScreen = [] { ++*sRuns; };
    gScenario.location = 30;
    EXPECT_TRUE(edit({[&] {
                          key(",");
                          escape();
                      },
                      [&] {
                          EXPECT_EQ(gScenario.location, 30);
                          key(",");
                          typeLine("300");
                      },
                      [&] {
                          EXPECT_EQ(gScenario.location, 249);
                          EXPECT_TRUE(logged(std::string("using TQ Tolm map location ID #249 -> ") +
                                             locationName(249)));
                          key(",");
                          typeLine("500");
                      },
                      [&] {
                          EXPECT_EQ(generatorRuns, 1);
                          // '=' makes a new map for the location and resets every objective.
                          gScenario.objectiveValue[3] = 90;
                          key("=");
                      },
                      [&] {
                          for (int k = 0; k < 21; ++k) {
                              EXPECT_EQ(gScenario.objectiveX[k], 222);
                              EXPECT_EQ(gScenario.objectiveY[k], 222);
                              EXPECT_EQ(gScenario.objectiveValue[k], 50);
                              EXPECT_EQ(gScenario.objectiveOwner[k], 2);
                          }
                          escape();
                      }}));
}

// A battle not yet named takes the name of the place its new map was made for, on the status line
// too; a name the designer gave stays through a new map and a new region.
TEST_F(MapEdit, NewMapNamesAnUnnamedLocation) {
    gScenario.location = 38;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    EXPECT_TRUE(edit({[&] { key("="); },
                      [&] {
                          EXPECT_STREQ(gScenario.locationName, "Lueneburger Heide");
                          EXPECT_TRUE(logged("Location: Lueneburger Heide"));
                          std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "Hill 112");
                          key(",");
                          typeLine("12");
                      },
                      [&] {
                          EXPECT_EQ(gScenario.location, 12);
                          EXPECT_STREQ(gScenario.locationName, "Hill 112");
                          key("=");
                      },
                      [&] {
                          EXPECT_STREQ(gScenario.locationName, "Hill 112");
                          escape();
                      }}));
}

TEST_F(MapEdit, BeachMapAsksWhichSideAssaults) {
    gScenario.mission[0] = 3;
    gScenario.mission[1] = 1;
    gBeach = 0;
    gWideRiver = 1;
    EXPECT_TRUE(edit({[&] {
                          key("$");
                          key("y");
                          key("0");
                      },
                      [&] {
                          EXPECT_EQ(gBeach, 1);
                          EXPECT_EQ(gWideRiver, 0);
                          EXPECT_EQ(gScenario.mission[0], 0);
                          EXPECT_EQ(gScenario.mission[1], 3);
                          EXPECT_TRUE(
                              logged("NEITHER side is assigned the assault, and this is a BEACH map!"));
                          escape();
                      }}));
}

TEST_F(MapEdit, QuitAsksFirstAndOnlyYesLeaves) {
    EXPECT_FALSE(edit({[&] {
                           key("q");
                           key("n");
                       },
                       [&] {
                           EXPECT_TRUE(logged("Really exit (have you saved your edits?) Y/N "));
                           driver->clearTextLog();
                           key("q");
                           key("y");
                       },
                       [&] { escape(); }}));
    EXPECT_EQ(stepsRun, 3u); // the third step never ran: the screen had left
}

// A map painted and generated in the screen, saved to a slot and loaded back is the same map.
TEST_F(MapEdit, PaintedGeneratedMapSavedAndLoadedKeepsItsHash) {
    // The last row of the first page: the installation's prepared maps hold the first slots.
    constexpr int kSlot = 24;
    // The map is saved into a game folder of the test's own, so the installation's map list stays
    // as the suites running alongside expect it.
    const std::filesystem::path folder = std::filesystem::current_path() / "mapedit-save";
    std::string error;
    ASSERT_TRUE(gamefolderfix::makePrivateGameFolder(testGameDir(), folder, &error)) << error;
    ASSERT_LT(folder.string().size(), sizeof gGameFolder);
    const std::string shellFolder = gGameFolder;
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder.c_str());
    setGameFolder(folder.string());
    struct Restore {
        std::filesystem::path folder;
        std::string shellFolder;
        ~Restore() {
            std::snprintf(gGameFolder, sizeof gGameFolder, "%s", shellFolder.c_str());
            setGameFolder(testGameDir());
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } restore{folder, shellFolder};
    const std::filesystem::path files[2] = {folder / "maps" / "tqmap24.dat", folder / "maps" / "tqmap24.cmt"};
    for (const auto& f : files)
        ASSERT_FALSE(std::filesystem::exists(f)) << f << " would be overwritten";
    // A map file holds at least 20 rows: the generator makes a new map of 30 x 24.
    gMaxX = 30;
    gMaxY = 24;
    gScenario.location = 12;
    uint64_t saved = 0;
    EXPECT_TRUE(edit({[&] { key("="); },
                      // The new map's waits run the steps too: let it finish first.
                      [&] { driver->queue("idle 50"); },
                      [&] {
                          showWholeMap();
                          park();
                      },
                      [&] {
                          key("w");
                          clickHex(6, 6);
                      },
                      [&] { key("t"); }, [&] { clickHex(9, 4); },
                      [&] {
                          EXPECT_EQ(gTerId[hexIndex(6, 6)], kTerIdWater);
                          EXPECT_EQ(gTerrainTypes[gTerId[hexIndex(9, 4)]].level, 3);
                          EXPECT_EQ(hexLevel(9, 4), 3);
                          shot("mapedit-generated.png");
                          key("e");
                      },
                      [&] {
                          shot("mapedit-save-list.png");
                          press(2 + kSlot);
                          driver->queue({"idle 20", "key ENTER", "idle 5"});
                      },
                      [&] {
                          saved = mapHash();
                          EXPECT_TRUE(logged("INPUT A NAME FOR YOUR MAP FILE"));
                          shot("mapedit-after-save.png");
                          escape();
                      }}));
    ASSERT_TRUE(std::filesystem::exists(files[0]));
    clearMap();
    ASSERT_NE(mapHash(), saved);
    EXPECT_TRUE(play([] { EXPECT_TRUE(runLoadMapList()); }, {[&] { press(2 + kSlot); }}));
    EXPECT_EQ(mapHash(), saved) << lastSaveError();
}

} // namespace

namespace {

class SeasonPicker : public mapscreensfix::MapScreensTest {};

TEST_F(SeasonPicker, ReturnsOnlyWhenASeasonIsPressed) {
    gScenario.season = 1;
    gLeftMargin = 68; // as another screen left it
    // ESC and other keys do not leave; Winter does.
    EXPECT_TRUE(play(pickSeason, {[&] {
                                      for (int id : {2, 3, 4}) {
                                          const ButtonRec* b = findButton(&gBattleButtons, id);
                                          ASSERT_NE(b, nullptr);
                                          EXPECT_EQ(b->x0, 10) << "season " << id << " under the title";
                                      }
                                      escape();
                                      key("x");
                                  },
                                  [&] {
                                      EXPECT_EQ(gScenario.season, 1);
                                      shot("season-picker.png");
                                      press(3);
                                  }}));
    EXPECT_EQ(gScenario.season, 2);
    EXPECT_TRUE(play(pickSeason, {[&] { press(4); }}));
    EXPECT_EQ(gScenario.season, 0);
}

} // namespace
