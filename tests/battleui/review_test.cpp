// Beside the orders phase: the REVIEW screen, the orders-phase auto-save, the formation text viewer,
// the campaign clean-up of lost units, the animation keys and the error line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/orders_helpers.h"
#include "shell/datafile.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/titles.h"
#include "tests/battleui/orders_fixture.h"

namespace {

using namespace ordersfix;
namespace fs = std::filesystem;

class Review : public OrdersPhaseTest {
  protected:
    SysScreenDriver::Outcome runReview(std::initializer_list<std::string> keys) {
        park();
        for (const std::string& k : keys)
            key(k);
        return driver->run([] { runMapReview(); });
    }
};

TEST_F(Review, ShowsEveryHiddenThingAndLeavesWithQ) {
    gLoc[units.squad].hidden = 1;
    gLoc[2221 + units.section].hidden = 1; // a foxhole
    gLoc[5300].hidden = 1;                 // a minefield
    EXPECT_EQ(runReview({"q"}), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gLoc[units.squad].hidden, 0);
    EXPECT_EQ(gLoc[2221 + units.section].hidden, 0);
    EXPECT_EQ(gLoc[5300].hidden, 0);
    EXPECT_TRUE(logged("REVIEW"));
}

TEST_F(Review, AfterTheBattleTheStatusLineShowsTheEndMark) {
    // A battle that has ended is marked as turn 99; the status line prints it like any turn.
    gScenario.currentTurn = 99;
    park();
    driver->queue({"idle 30", "shot " + (shotsDir() / "review-after-battle.png").string()});
    EXPECT_EQ(runReview({"q"}), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gScenario.currentTurn, 99) << "the mark stays";
    EXPECT_TRUE(logged(" Turn 99 "));
    EXPECT_TRUE(logged(" Visibility "));
    gScenario.currentTurn = 7;
    EXPECT_EQ(runReview({"q"}), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged(" Turn 7 "));
}

TEST_F(Review, NextGoesThroughBothSidesByIndexPreviousStaysOnTheSide) {
    // Units by index: tank 0 and section 1 of side 0, T-72 2, squad 3 and battery 4 of side 1. From
    // the tank two steps lead to the T-72, whose side's view is taken.
    EXPECT_EQ(runReview({"n", "n", "q"}), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gActiveSide, 1);
    EXPECT_EQ(gCurrentFormation, gUnit[units.t72].formation);
    EXPECT_EQ(runReview({"n", "n", "p", "q"}), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gActiveSide, 1) << "previous stays within the T-72's side";
}

TEST_F(Review, PreferencesKeyIsX) {
    static int opened = 0;
    static uint8_t unlocked = 0;
    opened = 0;
    gBattleUiHooks.runPreferencesScreen = [](uint8_t a, uint8_t) {
        ++opened;
        unlocked = a;
    };
    EXPECT_EQ(runReview({"p", "x", "q"}), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(unlocked, 1);
}

// ---- The auto-save ----

class AutoSave : public OrdersPhaseTest {
  protected:
    void SetUp() override {
        OrdersPhaseTest::SetUp();
        if (!started) return;
        // One folder per test: the suites' tests may run side by side.
        folder = fs::current_path() /
                 (std::string("autosave-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "saved games");
        setGameFolder(folder.string().c_str());
    }
    void TearDown() override {
        if (started) setGameFolder(gameFolder.string().c_str());
        OrdersPhaseTest::TearDown();
    }
    std::string read(const char* name) const {
        std::ifstream f(folder / "saved games" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path folder;
};

TEST_F(AutoSave, WritesAFullTitleAndTheGameWithTheRecorder) {
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "My own title");
    ASSERT_TRUE(autoSaveOrders());
    EXPECT_STREQ(gSaveTitle, "My own title") << "the player's title is kept for the next save";
    const std::string title = read("TqSv000.cmt");
    ASSERT_EQ(title.size(), 200u);
    EXPECT_EQ(title.substr(0, 19), std::string(">> Auto-Saved Game\0", 19));
    EXPECT_EQ(title.find_first_not_of('\0', 18), std::string::npos) << "the rest of the title is NUL bytes";
    // The saved game holds the default chunks and the three recorder chunks.
    int32_t list[kSaveChunkSlots];
    std::memcpy(list, gDefaultChunkList, sizeof list);
    std::string plain, withRecorder;
    ASSERT_TRUE(buildSaveImage(kSaveGame, list, &plain));
    for (int32_t id : {48, 49, 50})
        addChunkToList(id, list);
    ASSERT_TRUE(buildSaveImage(kSaveGame, list, &withRecorder));
    EXPECT_NE(plain, withRecorder);
    EXPECT_EQ(read("TqSv000.dat"), withRecorder);
}

// A slot file that cannot be written (a folder in its way) leaves the other as it was. The game is
// written before its title, so no title offers an auto-save that is not there; a title that
// cannot be written stops the auto-save before the game.
TEST_F(AutoSave, AFileThatCannotBeWrittenLeavesTheOtherAlone) {
    struct Case {
        const char* blocked;
        const char* kept;
    } const cases[] = {{"TqSv000.cmt", "TqSv000.dat"}, {"TqSv000.dat", "TqSv000.cmt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        fs::remove_all(folder / "saved games");
        fs::create_directories(folder / "saved games" / c.blocked);
        std::ofstream(folder / "saved games" / c.kept, std::ios::binary) << "the player's own file";
        clearLastStateMessage();
        EXPECT_FALSE(autoSaveOrders());
        EXPECT_EQ(read(c.kept), "the player's own file");
    }
    // The game's failure is said with its name.
    EXPECT_NE(std::string(lastStateMessage()).find("TqSv000.dat"), std::string::npos) << lastStateMessage();
}

TEST_F(AutoSave, EmailGamesAreNotAutoSaved) {
    gEmail.password2[0] = 'z';
    EXPECT_FALSE(autoSaveOrders());
    EXPECT_FALSE(fs::exists(folder / "saved games" / "TqSv000.cmt"));
    EXPECT_FALSE(fs::exists(folder / "saved games" / "TqSv000.dat"));
}

// ---- Unit records ----

TEST_F(Review, FindUnitInUseWrapsOrNot) {
    // Units 0..4 in use; take 2 out of use.
    gUnit[2].inUse = 0;
    EXPECT_EQ(findUnitInUse(1, false), 3);
    EXPECT_EQ(findUnitInUse(4, false), -1);
    EXPECT_EQ(findUnitInUse(4, true), 0);
    EXPECT_EQ(findUnitInUse(-1, true), 0);
    for (int u = 0; u < 5; ++u)
        gUnit[u].inUse = u == 3;
    EXPECT_EQ(findUnitInUse(3, true), 3) << "the only unit in use is found again";
    gUnit[3].inUse = 0;
    EXPECT_EQ(findUnitInUse(3, true), -1);
}

TEST_F(Review, CampaignCleanUpReturnsCrewsAndKeepsTheDestroyed) {
    UnitRec& crew = gUnit[units.section];
    crew.unitClass = 54;
    crew.status = kStatusRouted;
    crew.suppression = 40;
    crew.order = units.squad;
    UnitRec& wreck = gUnit[units.tank];
    wreck.status = kStatusBurning;
    UnitRec& enemy = gUnit[units.squad];
    enemy.status = kStatusDestroyed;
    clearLostUnitsOfSide(0);
    EXPECT_EQ(crew.status, kStatusReady);
    EXPECT_EQ(crew.offMap, 1);
    EXPECT_EQ(crew.suppression, 0);
    EXPECT_EQ(crew.order, -1);
    EXPECT_EQ(gLoc[units.section].x, -1);
    EXPECT_EQ(wreck.status, kStatusBurning);
    EXPECT_EQ(wreck.offMap, 1);
    EXPECT_EQ(enemy.offMap, 0) << "the other side is untouched";
    EXPECT_GE(gLoc[units.squad].x, 0);
}

// ---- Formation text ----

class FormationText : public OrdersPhaseTest {
  protected:
    void write(const std::string& text) {
        // The text folder of the test's own game folder: the installation's stays as built.
        std::string error;
        ASSERT_TRUE(gamefolderfix::ownGamePart(gameFolder, "game data/text", &error)) << error;
        std::ofstream(gameFolder / "game data" / "text" / "ft099998.txt", std::ios::binary) << text;
    }
};

TEST_F(FormationText, OnePageHasNoMoreAndPreviousReturnsToTheFirst) {
    write("A short history.");
    park();
    key("ESC");
    EXPECT_EQ(driver->run([] { showFormationText(99, 998); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("EXIT"));
    EXPECT_FALSE(logged("MORE"));

    std::string text = "FIRST PAGE BEGINS";
    for (int i = 0; i < 400; ++i)
        text += " word" + std::to_string(i);
    write(text);
    driver->clearTextLog();
    // MORE (450, 75), then PREVIOUS (450, 145), then EXIT (450, 40), each pressed once its page shows.
    park();
    for (const char* at : {"460 80", "460 150", "460 45"})
        driver->queue({"idle 20", std::string("move ") + at, "idle 2", std::string("click ") + at, "idle 5"});
    EXPECT_EQ(driver->run([] { showFormationText(99, 998); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("MORE"));
    EXPECT_TRUE(logged("PREVIOUS"));
    int firstPages = 0;
    for (const std::string& line : driver->textLog())
        if (line.find("FIRST") != std::string::npos) ++firstPages;
    EXPECT_EQ(firstPages, 2) << "the first page, then the first page again after PREVIOUS";
}

// ---- Animation keys and the error line ----

TEST_F(Review, AnimationKeysActOnceAndAnyOtherKeyInterrupts) {
    struct Case {
        int key;
        std::function<bool()> done;
    };
    gZoom = 5;
    gPref[PREF_DELAY] = 4;
    gPref[PREF_ANIMATION] = 0;
    gPref[PREF_SOUND] = 1;
    const Case cases[] = {
        {'z', [] { return gZoom == 0; }},
        {'u', [] { return gHideDarkAndSmoke == 1; }},
        {'a', [] { return gPref[PREF_ANIMATION] == 1; }},
        {'s', [] { return gPref[PREF_SOUND] == 0 && gPref[PREF_MUSIC] == 0; }},
        {'y', [] { return gPref[PREF_DELAY] == 0; }},
        {',', [] { return gPref[PREF_DELAY] == 1; }},
        {'[', [] { return gPref[PREF_FAST_ART] == 1; }},
        {'m', [] { return gSmoothMove == 1; }},
        {'Z', [] { return gInterruptRequest == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        gLastKey = static_cast<int16_t>(c.key);
        handleTurnHotkeys();
        EXPECT_TRUE(c.done());
        EXPECT_EQ(gLastKey, 0);
    }
    EXPECT_TRUE(logged("ANIMATIONS ON"));
    EXPECT_TRUE(logged("Sound Off"));
    EXPECT_TRUE(logged("Delay Length 0"));
    EXPECT_TRUE(logged("SMOOTH MOVE ON"));
}

TEST_F(Review, ErrorLineIsBoundedAndTakesTextOnlyAsAnArgument) {
    const std::string longText(700, 'w');
    showErrorLine(units.tank, "%s", longText.c_str());
    EXPECT_TRUE(logged(std::string(499, 'w')));
    EXPECT_FALSE(logged(std::string(500, 'w')));
    // The rules' hook passes its text through unchanged, format characters included.
    gMoveHooks.showUnitErrorLine(units.tank, "<<<100%s SURE>>>");
    EXPECT_TRUE(logged("<<<100%s SURE>>>"));
}

} // namespace
