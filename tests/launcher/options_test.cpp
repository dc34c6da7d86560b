/*
 * Tests the launcher's game options: reading them from Zidedavi.ini, correcting and showing them,
 * and writing changes back. The fixture's start() prepares the file, the nation names and the
 * screen width, then constructs GameOptions and calls OpenSettings and LoadSettings in that order.
 * Tests then act as the user through clicks and edits, and check three places: captions and edit
 * texts in the fake view, messages in the fake prompts, and keys read straight from the file. The
 * view and prompts outlive each start(), so tests that start several times reset them where old
 * entries would disturb the result.
 */
#include "tests/launcher/fakes.h"

#include <gtest/gtest.h>

namespace {

using C = LauncherControl;

class OptionsTest : public ::testing::Test {
  protected:
    // The INI file lives in this folder, so it must exist before anything can be written; the
    // failed-write test removes it for that reason.
    void SetUp() override { std::filesystem::create_directories(d.file("game data")); }
    // Starts the options the way the form does at start.
    void start(const std::string& ini, int screen = 1024) {
        // An empty text writes nothing, so start("") works on whatever file an earlier step left,
        // or on none.
        if (!ini.empty()) d.write("game data/Zidedavi.ini", ini);
        screenWidth = screen;
        nations.ReadNationNames(d.path());
        // The callback reads the member when it is called, so the width set just above is the one
        // the options see.
        opts = std::make_unique<GameOptions>(d.path(), &view, &prompts, &nations,
                                             [this] { return screenWidth; });
        opts->OpenSettings();
        opts->LoadSettings();
    }
    // The default -9999 is no value used here, so a missing key cannot pass for a stored one.
    int key(const char* section, const char* k, int def = -9999) {
        return winGetPrivateProfileInt(section, k, def, d.file("game data/Zidedavi.ini"));
    }
    bool has(const char* section, const char* k) {
        return winProfileHasKey(section, k, d.file("game data/Zidedavi.ini"));
    }
    // Counts only the exact text with its caption, so other messages do not disturb the tests of
    // the 640 rule.
    int messages640() {
        int n = 0;
        for (const Shown& s : prompts.shown)
            n += s.text == "640 screen can only be set to \n 640 wide full-screen mode" &&
                 s.caption == "Information";
        return n;
    }

    TempDir d;
    FakeView view;
    FakePrompts prompts;
    NationTables nations;
    std::unique_ptr<GameOptions> opts;
    int screenWidth = 1024;
};

TEST_F(OptionsTest, FileWithoutKeysGetsFourteenWithReadDefaults) {
    start("; kept\n");
    // Each missing key is added with the default used for reading: four in Screen, eight in game
    // and two in graphics. The comment already in the file stays in front.
    EXPECT_EQ(d.read("game data/Zidedavi.ini"),
              "; kept\n"
              "\n[Screen]\nShowIntro=1\nLaunchInFullScreen=1\nScreenWidth=640\nUseDXInWindows=0\n"
              "\n[game]\nTQTPlayer0=12\nTQTPlayer1=11\nScrollSensitivity=12\nScrollSpeed=250\n"
              "TQTShowIDNos=0\nTQTRangeCode=1\nTQTShotgunpercent=50\nTQTInterfaceClick=1\n"
              "\n[graphics]\nGraphdelay=40\nUnitMoveDelay=50\n");
    // The battle date is the exception: it falls back to June 1967 without being written.
    EXPECT_FALSE(has("game", "TQTScenarioMonth"));
    EXPECT_FALSE(has("game", "TQTScenarioYear"));
    EXPECT_EQ(view.caption[C::SpeedButtonYrMonth], "June 1967");
    // Picker entries count from 0: June is 6 - 1 = 5, and the year list begins at 1946, so 67 - 46
    // = 21.
    EXPECT_EQ(view.monthEntry, 5);
    EXPECT_EQ(view.yearEntry, 21);
    EXPECT_EQ(view.caption[C::SpeedButtonVideoOnOff], "Yes");
    EXPECT_EQ(view.caption[C::SpeedButtonLaunchMode], "Full Screen");
    EXPECT_EQ(view.caption[C::SpeedButtonScreenWidth], "640 x 480");
    EXPECT_EQ(view.caption[C::SpeedButtonUseGDI], "GDI");
    // The default nation is 12, but there is no names file here, so its name is "Unused".
    EXPECT_EQ(view.caption[C::SpeedButtonPlayerOne], "Unused");
    EXPECT_EQ(view.caption[C::SpeedButtonTQTRangeCode], "Metres");
    EXPECT_EQ(view.caption[C::SpeedButtonTQTShowIDNos], "No");
    EXPECT_EQ(view.caption[C::SpeedButtonInterfaceClick], "On");
    EXPECT_EQ(view.edit[C::EditScrollSpeed], "250");
    EXPECT_EQ(view.edit[C::EditUnitMoveDelay], "50");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(OptionsTest, MissingFileIsCreatedAndSectionsMatchWithoutRegardToCase) {
    start("");
    EXPECT_EQ(key("screen", "screenwidth"), 640);
    d.write("game data/ZIDEDAVI.INI", "[screen]\nScreenWidth=1024\n[GAME]\nTQTPlayer0=3\n");
    // Only the upper-case file is left, so the options have to find it despite the different
    // spelling.
    std::filesystem::remove(d.file("game data/Zidedavi.ini"));
    start("");
    // The game's own spelling of the file and its sections is kept: no second file, no second section.
    EXPECT_FALSE(std::filesystem::exists(d.file("game data/Zidedavi.ini")));
    std::string text = d.read("game data/ZIDEDAVI.INI");
    EXPECT_EQ(text.find("[Screen]"), std::string::npos);
    EXPECT_EQ(text.find("[game]"), std::string::npos);
    EXPECT_NE(text.find("[screen]\nScreenWidth=1024\n"), std::string::npos);
    // The value 3 stands under [GAME], so reading it shows that the existing section was matched.
    EXPECT_EQ(opts->Settings().player0, 3);
}

TEST_F(OptionsTest, ValuesShownAndClampedAsTheyAreRead) {
    struct Case {
        const char* ini;
        C control;
        const char* caption;
        const char* section;
        const char* key;
        int written;
    };
    // Some values are corrected in the file as well: width 700 becomes 640, sensitivity 150
    // becomes 100, speed -3 becomes 0. Text that is no number ends as the default, as "fast" gives
    // 50. Others are shown as well as possible but stay as stored: nation 91 has no caption, month
    // 13 has no month name, and range code 5 reads "Hexes".
    const Case cases[] = {
        {"[Screen]\nScreenWidth=700\n", C::SpeedButtonScreenWidth, "640 x 480", "Screen", "ScreenWidth", 640},
        {"[Screen]\nScreenWidth=300\n", C::SpeedButtonScreenWidth, "640 x 480", "Screen", "ScreenWidth", 640},
        {"[Screen]\nScreenWidth=1600\n", C::SpeedButtonScreenWidth, "1600 x 1280", "Screen", "ScreenWidth",
         1600},
        {"[Screen]\nScreenWidth=wide\n", C::SpeedButtonScreenWidth, "640 x 480", "Screen", "ScreenWidth",
         640},
        {"[game]\nTQTRangeCode=5\n", C::SpeedButtonTQTRangeCode, "Hexes", "game", "TQTRangeCode", 5},
        {"[game]\nTQTRangeCode=0\n", C::SpeedButtonTQTRangeCode, "Yards", "game", "TQTRangeCode", 0},
        {"[game]\nTQTPlayer0=0\n", C::SpeedButtonPlayerOne, "Unused", "game", "TQTPlayer0", 0},
        {"[game]\nTQTPlayer0=91\n", C::SpeedButtonPlayerOne, "", "game", "TQTPlayer0", 91},
        {"[game]\nTQTPlayer1=500\n", C::SpeedButtonPlayerTwo, "", "game", "TQTPlayer1", 500},
        {"[Screen]\nShowIntro=2\n", C::SpeedButtonVideoOnOff, "Yes", "Screen", "ShowIntro", 1},
        {"[Screen]\nShowIntro=x\n", C::SpeedButtonVideoOnOff, "Yes", "Screen", "ShowIntro", 1},
        {"[game]\nTQTScenarioMonth=13\n", C::SpeedButtonYrMonth, " 1967", "game", "TQTScenarioMonth", 13},
        {"[game]\nTQTScenarioYear=120\n", C::SpeedButtonYrMonth, "June 2020", "game", "TQTScenarioYear", 120},
        {"[game]\nScrollSensitivity=150\n", C::EditScrollSensitivity, "100", "game", "ScrollSensitivity",
         100},
        {"[game]\nScrollSpeed=-3\n", C::EditScrollSpeed, "0", "game", "ScrollSpeed", 0},
        {"[graphics]\nGraphdelay=40000\n", C::EditGraphdelay, "32000", "graphics", "Graphdelay", 32000},
        {"[graphics]\nUnitMoveDelay=fast\n", C::EditUnitMoveDelay, "50", "graphics", "UnitMoveDelay", 50},
    };
    for (const Case& c : cases) {
        // A fresh view drops the texts of the previous case, which the lookup below could
        // otherwise take for this one's.
        view = FakeView();
        start(c.ini);
        // A control has its text either in edit or in caption, and count() finds out which without
        // adding an entry.
        std::string shown = view.edit.count(c.control) ? view.edit[c.control] : view.caption[c.control];
        EXPECT_EQ(shown, c.caption) << c.ini;
        EXPECT_EQ(key(c.section, c.key), c.written) << c.ini;
    }
    start("[game]\nTQTScenarioMonth=13\n");
    // Month 13 has no entry in the picker, so nothing is selected.
    EXPECT_EQ(view.monthEntry, -1);
}

TEST_F(OptionsTest, ClicksAndEditsWriteAtOnce) {
    start("[game]\nTQTRangeCode=5\n");
    // A code beyond the last wraps to 0 on the next click, so 5 becomes Yards.
    opts->SpeedButtonTQTRangeCodeClick();
    EXPECT_EQ(view.caption[C::SpeedButtonTQTRangeCode], "Yards");
    EXPECT_EQ(key("game", "TQTRangeCode"), 0);
    // Three more clicks run 0, 1, 2 and back to 0, a full cycle.
    opts->SpeedButtonTQTRangeCodeClick();
    opts->SpeedButtonTQTRangeCodeClick();
    opts->SpeedButtonTQTRangeCodeClick();
    EXPECT_EQ(key("game", "TQTRangeCode"), 0);
    opts->SpeedButtonVideoOnOffClick();
    EXPECT_EQ(view.caption[C::SpeedButtonVideoOnOff], "No");
    EXPECT_EQ(key("Screen", "ShowIntro"), 0);
    opts->SpeedButtonUseGDIClick();
    EXPECT_EQ(view.caption[C::SpeedButtonUseGDI], "DirectX");
    EXPECT_EQ(key("Screen", "UseDXInWindows"), 1);

    // Typing into the scroll sensitivity box.
    opts->EditChanged(C::EditScrollSensitivity, "150");
    // The limit is put into the box and the file together, so the two cannot differ.
    EXPECT_EQ(view.edit[C::EditScrollSensitivity], "100");
    EXPECT_EQ(key("game", "ScrollSensitivity"), 100);
    opts->EditChanged(C::EditScrollSensitivity, "");
    EXPECT_EQ(view.edit[C::EditScrollSensitivity], "100"); // previous value back at once
    opts->EditChanged(C::EditScrollSensitivity, "-5");
    EXPECT_EQ(view.edit[C::EditScrollSensitivity], "0");
    EXPECT_EQ(key("game", "ScrollSensitivity"), 0);
    opts->EditChanged(C::EditShotgun, "75");
    EXPECT_EQ(key("game", "TQTShotgunpercent"), 75);

    // Players count from 1 here but from 0 in the file, so player 1 is stored in TQTPlayer0.
    opts->SetPlayerNation(1, 7);
    EXPECT_EQ(key("game", "TQTPlayer0"), 7);
    opts->SetPlayerNation(2, -1); // the picker closed without a pick
    // Still the default 11, because -1 must not be stored as a nation.
    EXPECT_EQ(key("game", "TQTPlayer1"), 11);
    opts->SetScreenWidth(1152);
    EXPECT_EQ(view.caption[C::SpeedButtonScreenWidth], "1152 x 864");
    EXPECT_EQ(key("Screen", "ScreenWidth"), 1152);
}

TEST_F(OptionsTest, BattleDateFromThePicker) {
    start("");
    // Both arguments are picker entries: month 0 is stored as 1, and year 74 as 74 + 46 = 120,
    // shown as 2020.
    opts->StoreBattleDate(0, 74);
    opts->ShowBattleDate();
    EXPECT_EQ(view.caption[C::SpeedButtonYrMonth], "January 2020");
    EXPECT_EQ(key("game", "TQTScenarioMonth"), 1);
    EXPECT_EQ(key("game", "TQTScenarioYear"), 120);
    // OK with nothing selected keeps the stored date instead of writing month 0 and year 45.
    opts->StoreBattleDate(-1, -1);
    EXPECT_EQ(key("game", "TQTScenarioMonth"), 1);
    EXPECT_EQ(key("game", "TQTScenarioYear"), 120);
}

TEST_F(OptionsTest, The640Rule) {
    // On a 640-wide screen the game may only run full screen at 640. Here the width fits but the
    // mode does not, so the mode is corrected with a single message.
    start("[Screen]\nLaunchInFullScreen=0\nScreenWidth=640\n", 640);
    EXPECT_EQ(messages640(), 1);
    EXPECT_EQ(key("Screen", "LaunchInFullScreen"), 1);
    EXPECT_EQ(key("Screen", "ScreenWidth"), 640);

    prompts.shown.clear();
    // Now the mode fits and the width does not, so 800 is brought down to 640.
    start("[Screen]\nLaunchInFullScreen=1\nScreenWidth=800\n", 640);
    EXPECT_EQ(messages640(), 1);
    EXPECT_EQ(key("Screen", "ScreenWidth"), 640);
    EXPECT_EQ(view.caption[C::SpeedButtonScreenWidth], "640 x 480");

    prompts.shown.clear();
    start("[Screen]\nLaunchInFullScreen=1\nScreenWidth=640\n", 640);
    // Settings that already meet the rule are left alone without a message.
    EXPECT_EQ(messages640(), 0);
    opts->SpeedButtonLaunchModeClick(); // "Windowed" is not allowed there
    EXPECT_EQ(messages640(), 1);
    EXPECT_EQ(view.caption[C::SpeedButtonLaunchMode], "Full Screen");
    EXPECT_EQ(key("Screen", "LaunchInFullScreen"), 1);

    prompts.shown.clear();
    // On a wider screen the rule does not apply: two clicks go from 0 to 1 and back to 0, and no
    // message appears.
    start("[Screen]\nLaunchInFullScreen=0\nScreenWidth=800\n", 1280);
    opts->SpeedButtonLaunchModeClick();
    opts->SpeedButtonLaunchModeClick();
    opts->SetScreenWidth(1024);
    EXPECT_EQ(messages640(), 0);
    EXPECT_EQ(key("Screen", "LaunchInFullScreen"), 0);
}

TEST_F(OptionsTest, FactoryResetAndCancel) {
    start("[Screen]\nScreenWidth=1024\nUseDXInWindows=0\n[game]\nScrollSpeed=9\n; note\n");
    // Read after start(), which has already added the missing keys, so the comparison covers the
    // refused reset alone.
    std::string before = d.read("game data/Zidedavi.ini");
    prompts.answers = {false};
    opts->ActionSetDefaultsExecute();
    EXPECT_EQ(d.read("game data/Zidedavi.ini"), before);
    ASSERT_EQ(prompts.shown.back().text, "Do you want to apply the Factory Default Settings?");
    EXPECT_EQ(prompts.shown.back().caption, "Reset");
    prompts.answers = {true};
    opts->ActionSetDefaultsExecute();
    // The reset values are not the read defaults: width is 800 instead of 640, and UseDXInWindows
    // is 1 instead of 0.
    EXPECT_EQ(key("Screen", "ScreenWidth"), 800);
    EXPECT_EQ(key("Screen", "UseDXInWindows"), 1);
    EXPECT_EQ(key("game", "ScrollSpeed"), 250);
    // Unlike loading, the reset writes the battle date into the file.
    EXPECT_EQ(key("game", "TQTScenarioMonth"), 6);
    EXPECT_EQ(key("game", "TQTScenarioYear"), 67);
    EXPECT_EQ(view.caption[C::SpeedButtonYrMonth], "June 1967");
    EXPECT_NE(d.read("game data/Zidedavi.ini").find("; note\n"), std::string::npos);
}

TEST_F(OptionsTest, NothingIsWrittenBeforeTheSettingsAreReadOrAfterTheyAreClosed) {
    d.write("game data/Zidedavi.ini", "[game]\nScrollSpeed=9\n");
    // Opened but never loaded: clicks and edits must not reach the file, since the members do not
    // yet hold what is stored in it.
    GameOptions early(d.path(), &view, &prompts, &nations, [] { return 640; });
    early.OpenSettings();
    early.SpeedButtonVideoOnOffClick();
    early.EditChanged(C::EditScrollSpeed, "7");
    early.FormClose();
    EXPECT_EQ(d.read("game data/Zidedavi.ini"), "[game]\nScrollSpeed=9\n");

    start("");
    opts->ActionExitExecute();
    EXPECT_FALSE(opts->SettingsOpen());
    // Taken after the exit, so that whatever closing itself writes is not counted against the
    // later click and FormClose.
    std::string after = d.read("game data/Zidedavi.ini");
    opts->SpeedButtonVideoOnOffClick();
    opts->FormClose();
    EXPECT_EQ(d.read("game data/Zidedavi.ini"), after);
}

TEST_F(OptionsTest, AFailedWriteIsReportedOnceAndTheValueKept) {
    std::filesystem::remove_all(d.file("game data"));
    // Without its folder the file cannot be created, so adding the missing keys fails. One error
    // is expected for the whole load, not one per key.
    start("");
    int errors = 0;
    for (const Shown& s : prompts.shown)
        errors += s.kind == "error";
    EXPECT_EQ(errors, 1);
    EXPECT_NE(prompts.shown[0].text.find("Unable to write to "), std::string::npos);
    EXPECT_NE(prompts.shown[0].text.find("Zidedavi.ini"), std::string::npos);
    opts->SpeedButtonTQTRangeCodeClick();
    // From the default 1 the click moves to 2, although the file could not take it.
    EXPECT_EQ(opts->Settings().rangeCode, 2); // the member keeps its new value
}

} // namespace
