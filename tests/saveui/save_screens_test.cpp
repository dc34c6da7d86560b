#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/entry.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/titles.h"
#include "shell/hints.h"
#include "state/hooks.h"
#include "tests/state/save_fixture.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/paths.h"
#include "tests/support/shell/drawn_text.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

// Slot rows stand at x 333, y 70 + 14 r of the play area; the interface shapes are 40 x 12.
std::string rowClick(int r) {
    return "click 345 " + std::to_string(70 + 14 * r + 5);
}

// The scenario editor's list puts its rows 10 pixels higher.
std::string listRowClick(int r) {
    return "click 345 " + std::to_string(60 + 14 * r + 5);
}

class SaveScreens : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(driver.started());
        folder = shellfix::makeGameFolder("savescreens");
        for (const char* s : {"BATTLE", "BIGLCD"})
            shellfix::writeFile(folder + "/game data/Graphics/" + s + ".shp",
                                shellfix::makeShape(263, 40, 12));
        startIn();
    }
    // Starts the shell on the folder made by SetUp, with the save screens installed.
    void startIn() {
        ASSERT_EQ(shellfix::startShell(folder), 0);
        setGameFolder(std::string(folder));
        driver.setWindowProc(mainWindowProc);
        driver.clearTextLog();
        resetSaveHooks();
        gSaveUiHooks = SaveUiHooks{};
        installSaveUi();
        savefix::fillBattleState(31);
    }
    void TearDown() override {
        shellfix::stopShell();
        freeAllRecorderStreams();
        std::memset(gRecChannel, 0, sizeof gRecChannel);
        resetSaveHooks();
        StateTest::TearDown();
    }
    std::string path(const std::string& rel) const { return folder + "/" + rel; }
    SysScreenDriver driver;
    std::string folder;
};

TEST_F(SaveScreens, TheSecurityStripStaysUntilAKeyOrAClick) {
    // Without input it stays up however long the screen is served; a click or a key takes it away.
    driver.queue({"idle 300"});
    EXPECT_NE(driver.run([] { showStripMessageUntilKeyOrClick("Security - Cause unknown\n"); }, 3000),
              SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(driver.textLogHas("Security - Cause unknown"));
    for (const char* input : {"click 300 300", "key A"}) {
        driver.queue({"idle 300", input});
        EXPECT_EQ(driver.run([] { showStripMessageUntilKeyOrClick("Security - Cause unknown\n"); }),
                  SysScreenDriver::Outcome::Returned)
            << input;
    }
}

TEST_F(SaveScreens, ScriptedSaveWritesTheGameAndItsTitle) {
    driver.queue({"idle 2", rowClick(1), "idle 2", "key ENTER", "idle 2"});
    EXPECT_EQ(driver.run([] { runSaveGameList(false); }), SysScreenDriver::Outcome::Returned);
    ASSERT_TRUE(std::filesystem::exists(path("saved games/TqSv001.dat")));
    ASSERT_TRUE(std::filesystem::exists(path("saved games/TqSv001.cmt")));
    EXPECT_EQ(std::filesystem::file_size(path("saved games/TqSv001.cmt")), 200u);
    EXPECT_TRUE(driver.textLogHas("SAVE GAME LIST"));
    EXPECT_TRUE(driver.textLogHas("INPUT A NAME FOR YOUR SAVE FILE"));
    readSaveTitle(1, false);
    EXPECT_EQ(std::string(gSaveTitle).rfind("T0(S),     vs    , 6/1985", 0), 0u) << gSaveTitle;
    EXPECT_TRUE(isGeneratedTitle(gSaveTitle));
    EXPECT_EQ(gEmailSlot, 1);

    // The file loads back into the same state.
    int32_t list[kSaveChunkSlots];
    chunkListForKind(kSaveGame, list);
    const std::vector<uint8_t> before = savefix::chunkBytes(list);
    savefix::clearChunks(list);
    savefix::fillBattleState(31); // the running preferences
    savefix::clearChunks(gMapChunkList);
    EXPECT_TRUE(loadSavedGameSlot(1, false));
    EXPECT_EQ(savefix::firstDifference(list, before, savefix::chunkBytes(list)), "");
}

TEST_F(SaveScreens, TypedTitleIsKeptAndGeneratedOneIsRenewed) {
    std::filesystem::create_directories(path("saved games"));
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "Hold the bridge");
    ASSERT_TRUE(writeSaveTitle(2, false));
    gScenario.currentTurn = 4;
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "T1, old%c", kGeneratedTitleMark);
    ASSERT_TRUE(writeSaveTitle(3, false));
    driver.queue({"idle 2", rowClick(2), "idle 2", "key ENTER", "idle 2"});
    driver.run([] { runSaveGameList(false); });
    driver.queue({"idle 2", rowClick(3), "idle 2", "key ENTER", "idle 2"});
    driver.run([] { runSaveGameList(false); });
    readSaveTitle(2, false);
    EXPECT_STREQ(gSaveTitle, "Hold the bridge");
    readSaveTitle(3, false);
    EXPECT_EQ(std::string(gSaveTitle).rfind("T4(S), ", 0), 0u) << gSaveTitle;

    // Typing after the offered title: the words stand a blank apart and the title is the player's,
    // so the next save keeps it.
    driver.queue({"idle 2", rowClick(4), "idle 2", "text Ab", "idle 2", "key ENTER", "idle 2"});
    driver.run([] { runSaveGameList(false); });
    readSaveTitle(4, false);
    const std::string typed = gSaveTitle;
    EXPECT_EQ(typed.rfind("T4(S), ", 0), 0u) << typed;
    EXPECT_EQ(typed.substr(typed.size() - 10), " 6/1985 Ab") << typed;
    EXPECT_EQ(typed.find(kGeneratedTitleMark), std::string::npos);
    gScenario.currentTurn = 5;
    driver.queue({"idle 2", rowClick(4), "idle 2", "key ENTER", "idle 2"});
    driver.run([] { runSaveGameList(false); });
    readSaveTitle(4, false);
    EXPECT_EQ(std::string(gSaveTitle), typed);
}

TEST_F(SaveScreens, EveryTitlePromptTakesAThirtyCharacterLineWhole) {
    // The whole line comes in one service; forty BACKSPACEs first clear whatever title is offered.
    const std::string line = "ABCDEFGHIJ abcdefghij 01234567";
    gSaveUiHooks.setP2InitialPassword = [] { return true; };
    struct Case {
        const char* what;
        void (*run)();
        std::string (*title)(int slot);
    } cases[] = {
        {"save game", [] { runSaveGameList(false); },
         [](int slot) { return readSaveTitle(slot, false), std::string(gSaveTitle); }},
        {"map", runSaveMapList, [](int slot) { return readMapTitle(slot), std::string(gMapTitle); }},
        {"scenario", runScenarioSaveList,
         [](int slot) { return readScenarioTitle(slot), std::string(gScenarioTitle); }},
        {"tournament", runTournamentSaveList,
         [](int slot) { return readTournamentTitle(slot), std::string(gTournamentTitle); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"idle 2", rowClick(5), "idle 2"};
        lines.insert(lines.end(), 40, "key BACKSPACE");
        lines.insert(lines.end(), {"text " + line, "key ENTER", "idle 2"});
        for (const std::string& l : lines)
            driver.queue(l);
        driver.run(c.run);
        EXPECT_EQ(c.title(5), line) << c.what;
    }
}

TEST_F(SaveScreens, EscapeSavesNothingAndExitLeaves) {
    driver.queue({"idle 2", rowClick(0), "idle 2", "key ESC", "idle 2", "click 100 427", "idle 2"});
    EXPECT_EQ(driver.run([] { runSaveGameList(false); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(std::filesystem::exists(path("saved games/TqSv000.dat")));
}

TEST_F(SaveScreens, MapSaveOffersMapTitleAndLoadReadsIt) {
    driver.queue({"idle 2", rowClick(7), "idle 2", "key ENTER", "idle 2"});
    EXPECT_EQ(driver.run([] { runSaveMapList(); }), SysScreenDriver::Outcome::Returned);
    readMapTitle(7);
    EXPECT_STREQ(gMapTitle, "Map 7");
    ASSERT_TRUE(std::filesystem::exists(path("maps/tqmap07.dat")));
    gMaxX = 50;
    bool loaded = false;
    driver.queue({"idle 2", rowClick(7), "idle 2"});
    driver.run([&] { loaded = runLoadMapList(); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(gMaxX, 100);
    EXPECT_TRUE(driver.textLogHas("LOAD MAP LIST"));
}

TEST_F(SaveScreens, TournamentSaveIsAbandonedWithoutPassword) {
    gSaveUiHooks.setP2InitialPassword = [] { return false; };
    driver.queue(
        {"idle 2", rowClick(0), "idle 2", "text Final", "key ENTER", "idle 2", "click 475 427", "idle 2"});
    driver.run([] { runTournamentSaveList(); });
    EXPECT_FALSE(std::filesystem::exists(path("Tournaments/TqTScn000.dat")));
    gSaveUiHooks.setP2InitialPassword = [] { return true; };
    driver.queue({"idle 2", rowClick(0), "idle 2", "text Final", "key ENTER", "idle 2"});
    driver.run([] { runTournamentSaveList(); });
    EXPECT_TRUE(std::filesystem::exists(path("Tournaments/TqTScn000.dat")));
    readTournamentTitle(0);
    EXPECT_STREQ(gTournamentTitle, "Final");
    EXPECT_TRUE(driver.textLogHas("Tourney Saved OK!"));
}

TEST_F(SaveScreens, ScenarioSaveEditsTheSlotsTitleAndAnEmptyOneSavesNothing) {
    // An empty slot: ENTER on the empty title saves nothing; the list stays, EXIT (470, 423) leaves.
    driver.queue({"idle 2", rowClick(4), "idle 2", "key ENTER", "idle 2", "click 475 427", "idle 2"});
    EXPECT_EQ(driver.run([] { runScenarioSaveList(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(std::filesystem::exists(path("scenarios/tqscn004.dat")));
    EXPECT_TRUE(driver.textLogHas("SCENARIO SAVE LIST"));
    EXPECT_TRUE(driver.textLogHas("INPUT A NAME FOR YOUR SCENARIO"));
    // A slot with a title offers it as it is (no default text): ENTER keeps it and saves.
    std::filesystem::create_directories(path("scenarios"));
    std::snprintf(gScenarioTitle, sizeof gScenarioTitle, "%s", "Ridge");
    ASSERT_TRUE(writeScenarioTitle(4));
    driver.queue({"idle 2", rowClick(4), "idle 2", "key ENTER", "idle 2"});
    EXPECT_EQ(driver.run([] { runScenarioSaveList(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(std::filesystem::exists(path("scenarios/tqscn004.dat")));
    readScenarioTitle(4);
    EXPECT_STREQ(gScenarioTitle, "Ridge");
    // NEXT stands at x 196: the rows then name slots 25.., so row 1 is slot 26.
    driver.queue(
        {"idle 2", "click 200 427", "idle 2", rowClick(1), "idle 2", "text Pass", "key ENTER", "idle 2"});
    EXPECT_EQ(driver.run([] { runScenarioSaveList(); }), SysScreenDriver::Outcome::Returned);
    ASSERT_TRUE(std::filesystem::exists(path("scenarios/tqscn026.dat")));
    readScenarioTitle(26);
    EXPECT_STREQ(gScenarioTitle, "Pass");
    EXPECT_TRUE(driver.textLogHas("026"));

    // The saved scenario loads back through the editor's list: row 4, LOAD (210, 423).
    bool loaded = false;
    driver.queue({"idle 2", listRowClick(4), "idle 2", "click 215 427", "idle 2"});
    driver.run([&] { loaded = runScenarioList(); });
    EXPECT_TRUE(loaded);
}

// The scenario list's preview, driven through a page renderer that records what it was asked for:
// the text of slot 3 has pages at 0, 400 and 800.
std::vector<std::pair<std::string, int32_t>> gPreviewCalls;
int32_t previewPages(const char* file, int x0, int y0, int x1, int y1, bool, int32_t offset) {
    gPreviewCalls.emplace_back(file, offset);
    EXPECT_EQ(x0, 50);
    EXPECT_EQ(y0, 70);
    EXPECT_EQ(x1, 250);
    EXPECT_EQ(y1, 355);
    if (std::string(file) != "scenarios/tqscn003.txt") return -1;
    return offset < 800 ? offset + 400 : 999999;
}

TEST_F(SaveScreens, ScenarioListPreviewPagesWithMoreAndBeginning) {
    gSaveUiHooks.drawTextFilePage = previewPages;
    gPreviewCalls.clear();
    // MORE at (150, 360), BEGINNING at (50, 360).
    const std::string more = "click 160 365", beginning = "click 60 365";
    bool loaded = true;
    driver.queue({"idle 2", listRowClick(3), "idle 2"});
    driver.queue({beginning, "idle 2"});                       // the first page has no BEGINNING
    driver.queue({more, "idle 2"});                            // to 400
    driver.queue({beginning, "idle 2"});                       // a middle page has none either
    driver.queue({more, "idle 2"});                            // to 800, the end
    driver.queue({more, "idle 2"});                            // no MORE at the end
    driver.queue({beginning, "idle 2"});                       // back to 0
    driver.queue({listRowClick(5), "idle 2", more, "idle 2"}); // slot 5 has no text, so no MORE
    driver.queue({"click 475 427", "idle 2"});                 // NEXT clears the selection
    driver.queue({"click 100 427", "idle 2"});                 // EXIT without a selection
    EXPECT_EQ(driver.run([&] { loaded = runScenarioList(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(loaded);
    const std::vector<std::pair<std::string, int32_t>> expected = {{"scenarios/tqscn003.txt", 0},
                                                                   {"scenarios/tqscn003.txt", 400},
                                                                   {"scenarios/tqscn003.txt", 800},
                                                                   {"scenarios/tqscn003.txt", 0},
                                                                   {"scenarios/tqscn005.txt", 0}};
    EXPECT_EQ(gPreviewCalls, expected);
    EXPECT_TRUE(driver.textLogHas("SCENARIO LIST"));
    EXPECT_FALSE(driver.textLogHas("Save game failed to load"));
}

TEST_F(SaveScreens, ScenarioListExitWithASelectionLoadsIt) {
    // EXIT with slot 6 selected tries the load: it fails, the message names the file and the reason
    // (a key ends its wait) and the list stays; NEXT clears the selection and EXIT then leaves.
    gStateHooks.showMessage = showMessageBox;
    bool loaded = true;
    driver.queue({"idle 2", listRowClick(6), "idle 2", "click 100 427", "idle 2", "key SPACE", "idle 2",
                  "click 475 427", "idle 2", "click 100 427", "idle 2"});
    EXPECT_EQ(driver.run([&] { loaded = runScenarioList(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(loaded);
    int boxes = 0;
    for (const std::string& l : driver.textLog())
        if (l.find("Cannot load scenarios/tqscn006.dat") != std::string::npos) ++boxes;
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(driver.textLogHas("does not exist"));
    EXPECT_FALSE(driver.textLogHas("Save game failed to load"));
}

TEST_F(SaveScreens, FailedLoadNamesTheFileAndTheReason) {
    gStateHooks.showMessage = showMessageBox;
    bool ok = true;
    driver.run([&] { ok = loadSavedGameSlot(5, false); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(driver.textLogHas("Cannot load saved games/TqSv005.dat"));
    EXPECT_FALSE(driver.textLogHas("Save game failed to load"));
}

// A failure that gives no reason still shows the bare notice.
TEST_F(SaveScreens, FailedLoadWithoutAReasonShowsTheBox) {
    bool ok = true;
    driver.run([&] { ok = loadSavedGameSlot(-1, false); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(driver.textLogHas("Save game failed to load !!!"));
}

TEST_F(SaveScreens, MainMenuRowsAndTheEmailListEnd) {
    ButtonListRec list;
    openButtonList(&list, 0, 0, -1, "");
    runLoadListPanel(&list, 3, 225);
    EXPECT_EQ(findButton(&list, 601), nullptr);
    EXPECT_NE(findButton(&list, 600), nullptr);
    ASSERT_NE(findButton(&list, 500), nullptr);
    EXPECT_STREQ(findButton(&list, 500)->label, "-- Empty PBEM Game --");
    closeButtonList(&list);
    openButtonList(&list, 0, 0, -1, "");
    runLoadListPanel(&list, 4, 0);
    EXPECT_NE(findButton(&list, 601), nullptr);
    EXPECT_EQ(findButton(&list, 600), nullptr);
    EXPECT_STREQ(findButton(&list, 503)->label, "Tournament-3 (empty)");
    closeButtonList(&list);
}

// The same screens on the default art and fonts of the built game folder, whose interface sets
// hold whole-screen backdrops beside the buttons: every row and page button must be its own.
class DefaultArtSaveScreens : public SaveScreens {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(driver.started());
        const std::filesystem::path game = testGameDir();
        if (!std::filesystem::exists(game / "game data" / "graphics" / "battle.shp"))
            GTEST_SKIP() << "no built game data in " << game;
        shellfix::FolderOptions none;
        none.palette = none.fonts = none.shapes = false;
        folder = shellfix::makeGameFolder("savescreens_art", none);
        // The default data read-only through links; saves land in the fresh folder.
        for (const char* d : {"fonts", "graphics", "pictures"})
            std::filesystem::create_directory_symlink(game / "game data" / d,
                                                      std::filesystem::path(folder) / "game data" / d);
        startIn();
    }
};

TEST_F(DefaultArtSaveScreens, EveryRowAndPageButtonIsItsOwn) {
    // Row 3, then (a second visit) NEXT and row 1 of the second page: slots 3 and 26.
    driver.queue("idle 2");
    // TQZ_SHOT_DIR keeps a picture of the list for a look by eye.
    if (const char* dir = std::getenv("TQZ_SHOT_DIR"))
        driver.queue("shot " + std::string(dir) + "/save_list.png");
    driver.queue({rowClick(3), "idle 2", "key ENTER", "idle 2"});
    {
        // Opened from a menu that left its large font selected (the turn-start menu).
        selectFont(gFonts[kSpFont1]);
        shellfix::DrawnTextRecorder recorder;
        EXPECT_EQ(driver.run([] { runSaveGameList(false); }), SysScreenDriver::Outcome::Returned);
        // The prompt ends before the first slot number on its line (x 300).
        const shellfix::DrawnText* prompt =
            shellfix::findDrawn(recorder.drawn(), "INPUT A NAME FOR YOUR SAVE FILE");
        ASSERT_NE(prompt, nullptr);
        EXPECT_LT(shellfix::textBox(*prompt).x1, 298);
    }
    EXPECT_TRUE(std::filesystem::exists(path("saved games/TqSv003.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("saved games/TqSv000.dat")));
    driver.queue({"idle 2", "click 480 427", "idle 2", rowClick(1), "idle 2", "key ENTER", "idle 2"});
    EXPECT_EQ(driver.run([] { runSaveMapList(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(std::filesystem::exists(path("maps/tqmap26.dat")));
    // EXIT of the load screen leaves without loading.
    driver.queue({"idle 2", "click 120 427", "idle 2"});
    bool loaded = true;
    EXPECT_EQ(driver.run([&] { loaded = runLoadMapList(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(loaded);
}

TEST_F(DefaultArtSaveScreens, MainMenuRowsDoNotOverlap) {
    ButtonListRec list;
    openButtonList(&list, 0, 0, -1, "");
    runLoadListPanel(&list, 0, 0);
    for (int r = 0; r + 1 < 25; ++r) {
        const ButtonRec* a = findButton(&list, 500 + r);
        const ButtonRec* b = findButton(&list, 501 + r);
        ASSERT_TRUE(a && b) << r;
        EXPECT_LE(a->y1, b->y0) << "row " << r << " " << a->y0 << ".." << a->y1;
    }
    closeButtonList(&list);
}

TEST_F(DefaultArtSaveScreens, LongScenarioAndCampaignTitlesEndBeforeThePreview) {
    // The menu lays a selected scenario's or campaign's text out from x 320.
    std::filesystem::create_directories(path("scenarios"));
    std::filesystem::create_directories(path("campaigns"));
    const std::string title = "Winter Exercise: Red against Green";
    shellfix::writeText(path("scenarios/tqscn000.cmt"), title);
    std::string record(140905, '\0');
    record.replace(1, title.size(), title);
    shellfix::writeText(path("campaigns/ucamp000.dat"), record);
    shellfix::writeText(path("saved games/TqSv000.cmt"), title);
    for (int kind : {1, 2, 0}) {
        ButtonListRec list;
        openButtonList(&list, 0, 0, -1, "");
        runLoadListPanel(&list, kind, 0);
        const ButtonRec* b = findButton(&list, 500);
        ASSERT_NE(b, nullptr) << kind;
        const std::string label = b->label;
        if (kind == 0) {
            EXPECT_EQ(label, title) << "the saved-game list has no preview beside it";
        } else {
            EXPECT_LT(b->x1, 320) << kind;
            EXPECT_GT(label.size(), 10u) << kind;
            EXPECT_EQ(title.compare(0, label.size(), label), 0) << kind << " " << label;
        }
        closeButtonList(&list);
    }
}

} // namespace
