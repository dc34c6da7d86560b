// The map editor as installed: its hooks joined to the game's libraries, a start from the
// installation folder, and a scripted editing session whose quick save the game's map loader reads.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "mapeditor/editor_shell.h"
#include "mapeditor/main_menu.h"
#include "mapgen/genhooks.h"
#include "mapscreens/map_generator_screen.h"
#include "mapview/maphooks.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "shell/datafile.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/state.h"
#include "state/titles.h"
#include "tests/support/paths.h"
#include "tests/support/state/state_fixtures.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool haveInstallation() {
    return fs::exists(fs::path(testGameDir()) / "TolmMapEdit") &&
           fs::exists(fs::path(testGameDir()) / "game data" / "fonts");
}

// Runs the installed editor with `folder` as its working folder and the script as its input; the
// exit code, or -1 when it did not start or end normally.
int runEditor(const fs::path& folder, const std::string& script, const std::string& textLog = "") {
    const fs::path exe = fs::path(testGameDir()) / "TolmMapEdit";
    const fs::path scriptFile = fs::current_path() / "editor-script.txt";
    FILE* f = std::fopen(scriptFile.c_str(), "w");
    if (!f) return -1;
    std::fputs(script.c_str(), f);
    std::fclose(f);
    setenv("TQZ_INPUT", scriptFile.c_str(), 1);
    if (!textLog.empty()) setenv("TQZ_TEXTLOG", textLog.c_str(), 1);
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    const int rc = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    fs::current_path(old);
    unsetenv("TQZ_INPUT");
    unsetenv("TQZ_TEXTLOG");
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A working folder of its own for a session: a "maps" folder and the installation's "game data".
void makeSessionFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder / "maps");
    fs::create_directory_symlink(fs::path(testGameDir()) / "game data", folder / "game data");
}

std::string readText(const std::string& file) {
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f))
            text += line;
        std::fclose(f);
    }
    return text;
}

// The session's quick save (map slot 999) read into a fresh game state, as the game loads it.
bool readQuickSavedMap(const fs::path& folder) {
    resetGameState();
    setGameFolder(folder.c_str());
    return readSaveFile(kSaveMap, 999, 0, gMapChunkList);
}

using EditorWiring = statefix::StateTest;

TEST_F(EditorWiring, TheEditorFillsItsHooks) {
    installEditorHooks();
    EXPECT_EQ(gBattleUiHooks.musicSwitchChanged, &applyEditorMusicSwitch);
    EXPECT_NE(gBattleUiHooks.runPreferencesScreen, nullptr);
    EXPECT_EQ(gBattleUiHooks.runMapGeneratorScreen, &runMapGeneratorScreen);
    // From the main menu on the shared code runs in editor mode.
    gEditorMode = 1;
    ASSERT_NE(gMapHooks.editorMode, nullptr);
    ASSERT_NE(gMoveHooks.editorMode, nullptr);
    ASSERT_NE(gIndirectHooks.editorMode, nullptr);
    ASSERT_NE(gMapGenHooks.editorMode, nullptr);
    EXPECT_TRUE(gMapHooks.editorMode());
    EXPECT_TRUE(gMoveHooks.editorMode());
    EXPECT_TRUE(gIndirectHooks.editorMode());
    EXPECT_TRUE(gMapGenHooks.editorMode());
}

// The state library's entries the editor reaches are its own: above all the messages, so that a
// map that cannot be saved or loaded is said. Leaders are made and replaced only in battles.
TEST_F(EditorWiring, TheEditorFillsTheStateEntries) {
    resetStateHooks();
    const StateHooks stand = gStateHooks;
    installEditorHooks();
    constexpr size_t kEntry = sizeof(void (*)());
    constexpr size_t kEntries = sizeof(StateHooks) / kEntry;
    void (*before[kEntries])();
    void (*after[kEntries])();
    std::memcpy(before, &stand, sizeof before);
    std::memcpy(after, &gStateHooks, sizeof after);
    for (size_t i = 0; i < kEntries; ++i) {
        if (i * kEntry == offsetof(StateHooks, createLeaderForUnit) ||
            i * kEntry == offsetof(StateHooks, announceLeaderChange))
            continue;
        EXPECT_NE(after[i], before[i]) << "entry " << i << " of StateHooks is left at its stand-in";
    }
}

TEST(InstalledEditor, StartsFromTheInstallationFolderAndEndsWithZero) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    EXPECT_EQ(runEditor(testGameDir(), "idle 3\nquit\n"), 0);
}

// Screen places on 1024 x 768: the right panel starts at x 918, the mini-map at 922, 687 with one
// pixel a hex; the main menu's play area at 192, 144.
std::string miniMap(int hx, int hy) {
    return "click " + std::to_string(922 + hx) + " " + std::to_string(687 + hy) + "\nidle 12\n";
}
std::string panel(int x, int y) {
    return "click " + std::to_string(918 + x) + " " + std::to_string(y) + "\nidle 12\n";
}

TEST(InstalledEditor, ScriptedSessionSavesAMapTheGameLoads) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    const fs::path folder = fs::current_path() / "editor-session";
    makeSessionFolder(folder);

    std::string s = "idle 3\nmove 500 400\nclick 500 442\nidle 12\n"; // Edit map
    s += panel(83, 154) + "key ENTER\nidle 12\n";                     // trees on the cursor hex 50, 40
    s += panel(19, 244);                                              // secondary road
    s += miniMap(30, 30) + "key ENTER\nidle 12\n";                    // its start
    s += miniMap(40, 30) + "key ENTER\nidle 12\n";                    // its end
    // Undo twice (to the points stored by the road's end and start clicks), then Redo: the road
    // is gone, the trees stay.
    s += panel(55, 429) + panel(55, 429) + panel(55, 444);
    s += panel(55, 474);                                              // Select
    s += miniMap(48, 38) + panel(55, 84);                             // Mark
    s += miniMap(52, 42) + panel(55, 104);                            // Set
    s += panel(55, 164);                                              // COPY
    s += miniMap(70, 60) + panel(55, 489) + "key y\nidle 12\n";       // Paste at 70, 60
    s += "key *\nidle 12\nkey ESC\nidle 12\n";                        // a cancelled height stores nothing
    s += miniMap(25, 25) + "key *\nidle 12\ntext 40\nidle 6\nkey ENTER\nidle 12\n"; // height 40
    s += panel(55, 579);                                                            // QuickSave
    s += panel(51, 364) + "click 500 482\nidle 12\n";                               // Quit, EXIT
    const std::string log = (folder / "text.log").string();
    ASSERT_EQ(runEditor(folder, s, log), 0);
    // Paste shows once a copy was made; Restore never, as no snapshot was taken.
    const std::string text = readText(log);
    EXPECT_NE(text.find(" Paste\n"), std::string::npos);
    EXPECT_EQ(text.find(" Restore\n"), std::string::npos);
    EXPECT_LT(text.find(" Select\n"), text.find(" Paste\n"));
    EXPECT_NE(text.find("AUTO Saved Map to save slot 999..."), std::string::npos);
    // Entry, trees, road start and road end each stored a point (slots 1 to 4).
    const size_t undo4 = text.find("At Undo point 4"), undo3 = text.find("At Undo point 3");
    ASSERT_NE(undo4, std::string::npos);
    ASSERT_NE(undo3, std::string::npos);
    EXPECT_LT(undo4, undo3);
    EXPECT_GT(text.find("Advance to Redo point 4"), undo3);
    // Moving over the map shows no unit line: there are no units in the editor.
    EXPECT_EQ(text.find("Ready"), std::string::npos);
    ASSERT_TRUE(fs::exists(folder / "maps" / "tqmap999.dat"));

    ASSERT_TRUE(readQuickSavedMap(folder));
    readMapTitle(999);
    EXPECT_STREQ(gMapTitle, "AUTO-SAVE MAP 999");
    EXPECT_EQ(gMaxX, 100);
    EXPECT_EQ(gMaxY, 80);
    const int trees = hexIndex(50, 40), pasted = hexIndex(72, 62), plain = hexIndex(60, 50);
    EXPECT_TRUE(gTerId[trees] != gTerId[plain] || gField[trees] != gField[plain]);
    EXPECT_EQ(gTerId[pasted], gTerId[trees]);
    EXPECT_EQ(gField[pasted], gField[trees]);
    int roadHexes = 0;
    for (int x = 30; x <= 40; ++x)
        for (int y = 28; y <= 32; ++y)
            roadHexes += gRoad[hexIndex(x, y)] >= 0;
    EXPECT_EQ(roadHexes, 0); // the Undo took the road back
    EXPECT_EQ(gBlock[hexIndex(70, 60)].height, 0);
    EXPECT_EQ(gBlock[hexIndex(25, 25)].height, 40);
    fs::remove_all(folder);
}

// Every map click stores an undo point first, also a click with no tool chosen; after painting
// one hex, Undo takes the paint back and Redo walks on round the ring to the entry point.
TEST(InstalledEditor, EveryClickStoresAnUndoPoint) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    const fs::path folder = fs::current_path() / "editor-undo";
    makeSessionFolder(folder);
    std::string s = "idle 3\nmove 500 400\nclick 500 442\nidle 12\n"; // Edit map: entry point 1
    s += "key ENTER\nidle 12\n" + panel(55, 429);                   // no tool: point 2, Undo to it
    s += panel(83, 154) + "key ENTER\nidle 12\n";                   // trees on 50, 40: point 3
    s += panel(55, 429) + panel(55, 444);                            // Undo, Redo
    s += panel(55, 579) + panel(51, 364) + "click 500 482\nidle 12\n"; // QuickSave, Quit, EXIT
    const std::string log = (folder / "text.log").string();
    ASSERT_EQ(runEditor(folder, s, log), 0);
    const std::string text = readText(log);
    const size_t first = text.find("At Undo point 2"), second = text.find("At Undo point 3");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_GT(text.find("Advance to Redo point 1"), second);
    EXPECT_EQ(text.find("Advance to Redo point 3"), std::string::npos);

    ASSERT_TRUE(readQuickSavedMap(folder));
    const int trees = hexIndex(50, 40), plain = hexIndex(60, 50);
    EXPECT_EQ(gTerId[trees], gTerId[plain]);
    EXPECT_EQ(gField[trees], gField[plain]);
    fs::remove_all(folder);
}

TEST(InstalledEditor, LineToolsOnOneHexAndRightClicks) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    const fs::path folder = fs::current_path() / "editor-lines";
    makeSessionFolder(folder);
    std::string s = "idle 3\nmove 500 400\nclick 500 442\nidle 12\n";
    s += panel(51, 244) + "key ENTER\nidle 12\nkey ENTER\nidle 12\n"; // paved road twice on 50, 40
    s += panel(83, 364) + panel(19, 244);                             // page 1, railway
    s += "click 400 300 right\nidle 12\n";                            // a right click lays nothing
    s += panel(83, 364) + panel(51, 154);                             // page 0, water
    s += "click 400 300 right\nidle 12\n"; // water on the hex and its six neighbours
    s += panel(55, 579) + panel(55, 399);  // QuickSave, then Snapshot: Restore shows from now on
    // Quit, Edit map again (Restore is still there), Quit, EXIT.
    s += panel(51, 364) + "click 500 442\nidle 12\n" + panel(51, 364) + "click 500 482\nidle 12\n";
    const std::string log = (folder / "text.log").string();
    ASSERT_EQ(runEditor(folder, s, log), 0);
    const std::string text = readText(log);
    const size_t saved = text.find("Saving User Snapshot of Map");
    ASSERT_NE(saved, std::string::npos);
    EXPECT_EQ(text.find(" Restore\n"), text.find(" Restore\n", saved));
    EXPECT_NE(text.rfind(" Restore\n"), std::string::npos);
    EXPECT_GT(text.rfind(" Restore\n"), text.rfind("Enter Map Edit Screen"));

    ASSERT_TRUE(readQuickSavedMap(folder));
    int paved = 0, rail = 0, water = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            water += gBlock[hexIndex(x, y)].height == -3;
            paved += (gBlock[hexIndex(x, y)].terrainFlags & kTerPavedRoad) != 0;
            rail += gRoad[hexIndex(x, y)] >= 0 || (gBlock[hexIndex(x, y)].terrainFlags & kTerRailway) != 0;
        }
    // One paved road hex; alone it joins no neighbour, so it carries the road but no piece picture.
    EXPECT_EQ(paved, 1);
    EXPECT_NE(gBlock[hexIndex(50, 40)].terrainFlags & kTerPavedRoad, 0u);
    EXPECT_EQ(rail, 0);
    EXPECT_EQ(water, 7);
    fs::remove_all(folder);
}

// Thirty characters typed in one burst (a `text` line gives every key in one service) reach the
// map file's name prompt and the map text tool whole.
TEST(InstalledEditor, NamesTypedInOneBurstArriveWhole) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    const fs::path folder = fs::current_path() / "editor-typing";
    makeSessionFolder(folder);
    const fs::path shots = fs::path(testGameDir()).parent_path() / "shots";
    fs::create_directories(shots);
    const std::string name = "ABCDEFGHIJ abcdefghij 01234567", label = "Hill 112 and the Weser Crossing";
    std::string s = "idle 3\nmove 500 400\nclick 500 442\nidle 12\n";        // Edit map
    s += panel(82, 272) + "click 400 300\nidle 12\ntext " + label + "\nkey ENTER\nidle 12\n"; // TEXT
    s += "shot " + (shots / "editor-map-text-typed.png").string() + "\n";
    s += panel(18, 363) + "click 650 233\nidle 5\n"; // SAVE MAP, slot 1: its name offered is "Map 1"
    s += "key BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\n";
    s += "text " + name + "\nidle 2\n";
    s += "shot " + (shots / "editor-map-name-typed.png").string() + "\nkey ENTER\nidle 12\n";
    s += panel(51, 364) + "click 500 482\nidle 12\n"; // Quit, EXIT
    const std::string log = (folder / "text.log").string();
    ASSERT_EQ(runEditor(folder, s, log), 0);
    EXPECT_NE(readText(log).find("INPUT A NAME FOR YOUR MAP FILE"), std::string::npos);

    resetGameState();
    setGameFolder(folder.c_str());
    ASSERT_TRUE(readSaveFile(kSaveMap, 1, 0, gMapChunkList));
    readMapTitle(1);
    EXPECT_EQ(std::string(gMapTitle), name);
    bool labelled = false;
    for (int i = 1; i < tqz::kMapTextCount; ++i)
        labelled = labelled || label == gMapText[i];
    EXPECT_TRUE(labelled);
    fs::remove_all(folder);
}

// A map made for a location names it on the status line: Rnd Map for the location found at entry,
// Map Loc for the one typed (12, the Middle East), and Rnd Map again keeps that one.
TEST(InstalledEditor, TheStatusLineNamesTheLocationOfAMadeMap) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    const fs::path folder = fs::current_path() / "editor-location";
    makeSessionFolder(folder);
    const fs::path shots = fs::path(testGameDir()).parent_path() / "shots";
    fs::create_directories(shots);
    std::string s = "idle 3\nmove 500 400\nclick 500 442\nidle 12\n"; // Edit map
    s += "key =\nidle 30\n";                                          // Rnd Map
    s += "shot " + (shots / "mapeditor-location-after-random.png").string() + "\n";
    s += "key ,\nidle 5\ntext 12\nkey ENTER\nidle 30\n"; // Map Loc 12
    s += "key =\nidle 30\n";
    s += panel(51, 364) + "click 500 482\nidle 12\n"; // Quit, EXIT
    const std::string log = (folder / "text.log").string();
    ASSERT_EQ(runEditor(folder, s, log), 0);
    const std::string text = readText(log);
    // Each map's announcement, and the status line drawn next after it.
    const auto nextStatus = [&text](size_t from) {
        const size_t at = text.find("Location: ", from);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    const std::string announce = "using TQ Tolm map location ID #";
    const size_t first = text.find(announce);
    ASSERT_NE(first, std::string::npos);
    const size_t arrow = text.find(" -> ", first) + 4;
    const std::string entryName = text.substr(arrow, text.find(" \\n", arrow) - arrow);
    ASSERT_FALSE(entryName.empty());
    EXPECT_EQ(nextStatus(first), "Location: " + entryName);
    const size_t typed = text.find(announce + "12 -> Middle East");
    ASSERT_NE(typed, std::string::npos);
    EXPECT_EQ(nextStatus(typed), "Location: Middle East");
    const size_t again = text.find(announce + "12 -> Middle East", typed + 1);
    ASSERT_NE(again, std::string::npos);
    EXPECT_EQ(nextStatus(again), "Location: Middle East");
    fs::remove_all(folder);
}

} // namespace

// The installation's prepared maps in the editor's map list: their titles listed, and a chosen one
// opened in the map screen.
TEST(InstalledEditor, ListsThePreparedMapsAndOpensOne) {
    if (!haveInstallation()) GTEST_SKIP() << "no installation folder with game data in this build";
    if (!fs::exists(fs::path(testGameDir()) / "maps" / "tqmap02.dat")) GTEST_SKIP() << "no prepared maps";
    const fs::path folder = fs::current_path() / "editor-prepared";
    makeSessionFolder(folder);
    for (const auto& e : fs::directory_iterator(fs::path(testGameDir()) / "maps")) {
        const std::string name = e.path().filename().string();
        std::error_code gone; // a file another test is writing just now is not one of the prepared maps
        if (name.rfind("tqmap", 0) == 0) fs::copy_file(e.path(), folder / "maps" / name, gone);
    }
    const fs::path shots = fs::path(testGameDir()).parent_path() / "shots";
    fs::create_directories(shots);
    std::string s = "idle 3\nmove 470 400\nclick 470 400\nidle 12\n"; // Load map
    s += "shot " + (shots / "editor-map-list.png").string() + "\n";
    s += "click 540 246\nidle 30\n"; // row 2 of the list at 192 + 333, 144 + 70 + 28
    s += "shot " + (shots / "editor-prepared-map.png").string() + "\n";
    const std::string log = (folder / "text.log").string();
    runEditor(folder, s, log);
    const std::string text = readText(log);
    EXPECT_NE(text.find("LOAD MAP LIST"), std::string::npos);
    EXPECT_NE(text.find("Farmland (small, 40x30)"), std::string::npos);
    EXPECT_NE(text.find("Mountains (largest, 160x200)"), std::string::npos);
    // The river map is open in the map screen: its panel shows the editing tools.
    EXPECT_NE(text.find(" Select\n"), std::string::npos);
    fs::remove_all(folder);
}
