// QuickSave writes the map before its title, and a command of a pass with a pending scroll step is
// dropped.
#include "tests/mapeditor/fixture.h"

#include <filesystem>

#include "mapeditor/map_screen.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "state/container.h"
#include "state/titles.h"

namespace {

using editorfix::EditorTest;
namespace fs = std::filesystem;

TEST_F(EditorTest, QuickSaveWritesTheTitleOnlyAfterItsMap) {
    const fs::path maps = fs::path(gGameFolder) / "maps";
    fs::remove_all(maps);
    fs::create_directories(maps / "tqmap999.dat"); // a folder in the map file's place: the write fails
    EXPECT_FALSE(quickSaveMap());
    EXPECT_FALSE(fs::exists(maps / "tqmap999.cmt"));

    fs::remove_all(maps);
    fs::create_directories(maps);
    gBlock[hexIndex(3, 4)].height = 20;
    EXPECT_TRUE(quickSaveMap());
    gBlock[hexIndex(3, 4)].height = 0;
    ASSERT_TRUE(readSaveFile(kSaveMap, 999, 0, gMapChunkList));
    EXPECT_EQ(gBlock[hexIndex(3, 4)].height, 20);
    readMapTitle(999);
    EXPECT_STREQ(gMapTitle, "AUTO-SAVE MAP 999");
}

// A command chosen while a scroll counter is not 0 is dropped, the automatic save included; ESC
// still ends the screen.
TEST(EditorCommands, ACommandDuringAScrollStepIsDropped) {
    EXPECT_EQ(routeEditorCommand(335, false), 335); // no scroll: at once
    EXPECT_EQ(routeEditorCommand(335, true), 0);    // Undo is lost
    EXPECT_EQ(routeEditorCommand(kQuickSaveCommand, true), 0);
    EXPECT_EQ(routeEditorCommand(-1, true), -1); // no command stays no command
    EXPECT_EQ(routeEditorCommand(kEscId, true), kEscId);
    // The automatic save that fell in a scroll step is not made up for: its time was taken.
    uint32_t last = 0;
    EXPECT_EQ(routeEditorCommand(takeAutoSave(-1, kAutoSaveIntervalMs, &last), true), 0);
    EXPECT_EQ(last, kAutoSaveIntervalMs);
    EXPECT_EQ(takeAutoSave(-1, kAutoSaveIntervalMs + 1000, &last), -1);
}

TEST_F(EditorTest, AMapFileWithUnitsLoadsNoUnit) {
    // A whole saved state written in a map slot: units, leaders and formations come along.
    std::filesystem::create_directories(std::filesystem::path(gGameFolder) / "maps");
    gUnit[3].inUse = 1;
    gLoc[3].x = 5;
    gLoc[3].y = 6;
    gUnitCount = 4;
    ASSERT_TRUE(writeSaveFile(kSaveMap, 7, 0, gDefaultChunkList));
    gUnit[3].inUse = 0;
    gUnitCount = 0;
    ASSERT_TRUE(readSaveFile(kSaveMap, 7, 0, gMapChunkList));
    EXPECT_EQ(gUnit[3].inUse, 0);
    EXPECT_EQ(gUnitCount, 0);
    for (int u = 0; u < tqz::kMaxUnits; ++u)
        ASSERT_EQ(gLoc[u].x, -1) << u;
}

} // namespace
