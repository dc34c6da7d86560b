/*
 * Plays the password and e-mail game screens by scripted input and checks their answers, the drawn
 * text, the global game state and the files they leave. Each test runs in a fresh game folder with
 * the shell started and a known battle state. A script is queued first and the screen then runs on
 * it, so the queue must hold all the input the screen needs to end. The exchange test plays two
 * machines in one process: it switches between two folders and wipes the shared password and
 * e-mail state before each load, so that only the e-mail file links them.
 */
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/entry.h"
#include "state/container.h"
#include "state/pbem.h"
#include "state/recorder.h"
#include "state/state.h"
#include "tests/state/pbem_fixture.h"
#include "tests/state/save_fixture.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

namespace fs = std::filesystem;
using namespace pbemfix;

namespace {

// The slot is part of the e-mail file's name as three digits: slot 7 gives TqEml007.dat.
constexpr int kSlot = 7;
// The shape buttons of the tournament screen (40 x 12 fixture frames).
const char* kClickPassword = "click 280 183";
const char* kClickContinue = "click 280 293";
// The editor takes one typed key a pass and a refusal shows for 2 s (200 services), so a click or an
// answer waits until they are over.
const char* kSettle = "idle 300";

// The tests expect Russia for side 0 and U.S.Army for side 1. Other numbers get an empty name,
// never a null pointer.
const char* nationName(int n) {
    return n == 11 ? "Russia" : n == 12 ? "U.S.Army" : "";
}

std::string lower(std::string s) {
    // The cast to unsigned char comes first because std::tolower is undefined for negative values
    // other than EOF, and a plain char may be negative.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class PbemScreens : public statefix::StateTest {
  protected:
    // The folder with its shapes and order-of-battle files must exist before the shell starts on
    // it. The hooks are reset before the two installs, since a later reset would undo what those
    // put in place.
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(driver.started());
        folder = makeFolder("pbemscreens");
        ASSERT_EQ(shellfix::startShell(folder), 0);
        useFolder(folder);
        driver.setWindowProc(mainWindowProc);
        driver.clearTextLog();
        resetSaveHooks();
        gSaveUiHooks = SaveUiHooks{};
        installSaveUi();
        installPbemUi();
        resetPbemSecurity();
        setPbemNationNames(nationName);
        savefix::fillBattleState(31);
        createPbemLedger();
        // The escape tests read a 1 here as proof that the player chose to leave, so it has to
        // start at 0.
        gEndGameRequest = 0;
    }
    void TearDown() override {
        shellfix::stopShell();
        // The streams are freed while the channel table is still as the test left it; the zeroing
        // comes after.
        freeAllRecorderStreams();
        std::memset(gRecChannel, 0, sizeof gRecChannel);
        // Registers the block with a null address again, so the registration made for this test
        // does not carry over to the next one.
        registerSaveChunk(kChunkPbemBlock, nullptr, kPbemBlockSize);
        setPbemNationNames(nullptr);
        resetSaveHooks();
        fs::remove_all(folder);
        StateTest::TearDown();
    }

    // Static and tagged so that a test can make a second folder beside the fixture's own. TearDown
    // removes only the fixture's, so such a test deletes the other itself.
    static std::string makeFolder(const std::string& tag) {
        const std::string f = shellfix::makeGameFolder(tag);
        shellfix::writeFile(f + "/game data/Graphics/BATTLE.SHP", shellfix::makeShape(254, 40, 12));
        shellfix::writeFile(f + "/game data/Graphics/BIGLCD2.Shp", shellfix::makeShape(1, 40, 12));
        writeOobFiles(f);
        return f;
    }

    uint8_t ask(int side, std::initializer_list<std::string> script) {
        driver.queue(script);
        // 9 is neither of the answers the tests expect (0 refused, 1 accepted), so a screen that
        // never returns cannot pass for either.
        uint8_t answer = 9;
        driver.run([&] { answer = askPlayerPassword(static_cast<int16_t>(side)); });
        return answer;
    }

    // Mode 0 lets player 2's initial password be set, mode 1 asks for it. The screen must end by
    // itself: a script that leaves it waiting fails the outcome check, and the answer stays 9.
    uint8_t p2Screen(int mode, std::initializer_list<std::string> script) {
        driver.queue(script);
        uint8_t answer = 9;
        EXPECT_EQ(driver.run([&] { answer = setP2InitialPassword(static_cast<int16_t>(mode)); }),
                  SysScreenDriver::Outcome::Returned);
        return answer;
    }

    // No drawn text holds the typed words, in any letter case.
    void expectNotDrawn(std::initializer_list<std::string> words) {
        // Both texts are lowered because the tests type passwords in changed case, and either
        // spelling on the screen would give them away.
        for (const std::string& line : driver.textLog())
            for (const std::string& w : words)
                EXPECT_EQ(lower(line).find(lower(w)), std::string::npos) << line;
    }

    // A machine of one player: its own folder, ledger and order-of-battle files; only the e-mail
    // file travels between them.
    void receive(const std::string& from, const std::string& to) {
        const std::vector<uint8_t> bytes = readBytes(emailPath(from, kSlot));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(bytes.empty());
        // Neither password nor either machine's folder path may stand readable in the raw bytes.
        for (const std::string& secret : {std::string(kPassword1), std::string(kPassword2), from, to})
            EXPECT_FALSE(contains(bytes, secret)) << secret;
        writeBytes(emailPath(to, kSlot), bytes);
        // The folder is switched before the ledger is made, so the ledger belongs to the receiving
        // machine.
        useFolder(to);
        createPbemLedger();
        // Both players share this process's globals. Without the wipe, passwords and flags left by
        // the sender could hide a file that does not carry them.
        resetPbemSecurity();
        std::memset(&gEmail, 0, sizeof gEmail);
        ASSERT_TRUE(loadEmail(kSlot));
    }

    SysScreenDriver driver;
    std::string folder;
};

TEST_F(PbemScreens, PasswordInOtherCaseIsRightAndAWrongOneIsRefused) {
    prepareEmailGame(3);
    EXPECT_EQ(ask(0, {"text xYLOPHONE", "key ENTER"}), 1);
    EXPECT_TRUE(driver.textLogHas("Russia player enter your password"));
    // While typing, one star stands for each letter: nine for xYLOPHONE.
    EXPECT_TRUE(driver.textLogHas("*********"));
    EXPECT_FALSE(driver.textLogHas("wrong password"));

    EXPECT_EQ(ask(0, {"text Xylophon", "key ENTER", "idle 2"}), 0);
    EXPECT_TRUE(driver.textLogHas("Russia player wrong password"));
    // A tenth character is not taken; Backspace takes one back.
    EXPECT_EQ(ask(0, {"text Xylophonee", "key ENTER"}), 1);
    // Quartz4X loses its X to Backspace and gains a 2, which makes Quartz42.
    EXPECT_EQ(ask(1, {"text Quartz4X", "key BACKSPACE", "text 2", "key ENTER"}), 1);
    EXPECT_EQ(ask(1, {"key ESC", "idle 2"}), 0);
    // The shortened forms also catch a password that is drawn only in part.
    expectNotDrawn({kPassword1, kPassword2, "Xylophon", "Quartz4"});
}

TEST_F(PbemScreens, TournamentPasswordIsSetThenProvedByPlayerTwo) {
    prepareEmailGame(3);
    clearPbemPassword(0);
    EXPECT_EQ(p2Screen(0, {"idle 2", kClickPassword, "idle 2", "text Tango", "key ENTER", kSettle,
                           kClickContinue, "idle 2"}),
              1);
    EXPECT_TRUE(pbemPasswordMatches(1, "TANGO"));
    EXPECT_EQ(gEmail.passwordSet[1], 1);
    // Both markers hold 9788 while the initial password waits to be proved; after the proof the
    // first one no longer does.
    EXPECT_EQ(int{gScenario.tournamentMarker[0]}, 9788);
    EXPECT_EQ(int{gScenario.tournamentMarker[1]}, 9788);
    EXPECT_TRUE(driver.textLogHas("SETTING P2 INITIAL PASSWORD"));
    EXPECT_TRUE(driver.textLogHas("U.S.Army Player"));
    // Eight stars for the five letters of Tango: unlike the typing line, this mask does not follow
    // the length.
    EXPECT_TRUE(driver.textLogHas("PASSWORD: ********"));
    EXPECT_TRUE(driver.textLogHas("Enter Tournament P2 Password Now"));

    // Player 2's first turn: a wrong try, then the right one; the initial password is cleared.
    EXPECT_EQ(
        p2Screen(1, {"idle 2", "text tangle", "key ENTER", kSettle, "text tango", "key ENTER", "idle 2"}), 1);
    EXPECT_FALSE(pbemPasswordSet(1));
    EXPECT_EQ(gEmail.passwordSet[1], 0);
    EXPECT_NE(int{gScenario.tournamentMarker[0]}, 9788);
    EXPECT_TRUE(driver.textLogHas("U.S.Army player wrong password"));
    expectNotDrawn({"Tango", "tangle"});
}

TEST_F(PbemScreens, EscapeLeavesTheTournamentScreens) {
    prepareEmailGame(3);
    // Mode 1 asks until right, but ESC offers the question, and 'y' leaves.
    EXPECT_EQ(
        p2Screen(1, {"idle 2", "key ESC", kSettle, "key n", kSettle, "key ESC", kSettle, "key y", "idle 2"}),
        0);
    EXPECT_EQ(gEndGameRequest, 1);
    EXPECT_TRUE(driver.textLogHas("Abort setting password ? [Y/N]"));
    EXPECT_TRUE(pbemPasswordMatches(1, kPassword2)); // nothing proved, nothing cleared

    // Mode 0: Continue without a password does nothing; ESC and 'y' leave.
    gEndGameRequest = 0;
    EXPECT_EQ(p2Screen(0, {"idle 2", kClickContinue, "idle 2", "key ESC", kSettle, "key y", "idle 2"}), 0);
    EXPECT_EQ(gEndGameRequest, 1);
    // The password still matched before this mode 0 visit, so the visit itself cleared it, even
    // though the player left without setting a new one.
    EXPECT_FALSE(pbemPasswordSet(1));

    // An entry emptied with ESC leaves the password empty; Continue still refuses.
    EXPECT_EQ(p2Screen(0, {"idle 2", kClickPassword, "idle 2", "text abc", "key ESC", kSettle, kClickContinue,
                           "idle 2", "key ESC", kSettle, "key y", "idle 2"}),
              0);
    EXPECT_FALSE(pbemPasswordSet(1));
}

TEST_F(PbemScreens, SecurityMenuPasswordEntry) {
    prepareEmailGame(3);
    bool ok = false;
    driver.queue({"text Lima", "key ENTER"});
    driver.run([&] { ok = editSidePassword(0, "Enter Password Now"); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(pbemPasswordMatches(0, "LIMA"));
    EXPECT_FALSE(pbemPasswordMatches(0, kPassword1));
    EXPECT_STREQ(shownPassword(0), "********");
    EXPECT_TRUE(driver.textLogHas("Enter Password Now"));
    // Lowered by hand so that the check below can see the cancelled entry raise it again.
    gEmail.passwordSet[0] = 0;
    driver.queue({"text Mike", "key ESC"});
    driver.run([&] { ok = editSidePassword(0, "Enter Password Now"); });
    EXPECT_FALSE(pbemPasswordSet(0));
    // The flag is 1 although the password is now empty, so it must not be read as proof that a
    // password exists.
    EXPECT_EQ(gEmail.passwordSet[0], 1);
    EXPECT_STREQ(shownPassword(0), "");
    expectNotDrawn({"Lima", "Mike"});
}

TEST_F(PbemScreens, SecurityStatusLine) {
    showPbemSecurityStatus(false); // no password: nothing
    EXPECT_FALSE(driver.textLogHas("Player 1 ("));
    prepareEmailGame(3);
    // Counters are indexed by side and drawn with three digits: 4 shows as 004 and 12 as 012.
    gPbemCounters.loads[0] = 4;
    gPbemCounters.quits[1] = 12;
    gPbemCounters.fails[0] = 1;
    driver.run([] { showPbemSecurityStatus(false); });
    EXPECT_TRUE(driver.textLogHas("Player 1 (Russia): Loads: 004, Quits: 000 Fails: 001"));
    EXPECT_TRUE(driver.textLogHas("Player 2 (U.S.Army): : Loads: 000, Quits: 012 Fails: 000"));
    gPBEMMode = 333;
    // With true the status waits for a key, so one has to be queued before the run; the call with
    // false above needs none.
    driver.queue({"idle 2", "key x"});
    driver.run([] { showPbemSecurityStatus(true); });
    EXPECT_TRUE(driver.textLogHas("Basic PBEM Security Mode"));
    EXPECT_TRUE(driver.textLogHas("Press any key to continue game..."));
}

TEST_F(PbemScreens, AutoSaveNeedsPlayerTwosPasswordOrForce) {
    prepareEmailGame(3);
    gEmailSlot = kSlot;
    clearPbemPassword(1);
    autoSavePbemGame(0, 0);
    EXPECT_FALSE(fs::exists(emailPath(folder, kSlot)));
    // The second argument forces the save; without it, the missing password of player 2 stopped
    // the file from being written.
    autoSavePbemGame(0, 1);
    ASSERT_TRUE(fs::exists(emailPath(folder, kSlot)));
    // Removed so that the next existence check can only be met by the unforced save.
    fs::remove(emailPath(folder, kSlot));
    setPbemPassword(1, kPassword2);
    autoSavePbemGame(1, 0);
    ASSERT_TRUE(fs::exists(emailPath(folder, kSlot)));
    EXPECT_TRUE(isSaveFileScrambled("PBEM Games/TqEml007.dat"));
    // The file carries the recorder channel, the block, the mode and the hashes.
    resetPbemSecurity();
    std::memset(&gEmail, 0, sizeof gEmail);
    // A value the load must replace: the 0 expected below cannot be left over from before.
    gPBEMMode = 5;
    ASSERT_TRUE(loadEmail(kSlot));
    EXPECT_EQ(gPBEMMode, 0);
    EXPECT_TRUE(pbemPasswordMatches(1, kPassword2));
}

TEST_F(PbemScreens, TwoPlayerExchangeByEmail) {
    const std::string a = folder;
    const std::string b = makeFolder("pbemscreens-b");
    gEmailSlot = kSlot;

    // Player 1 (machine A) has bought and hands over for player 2's purchase.
    useFolder(a);
    prepareEmailGame(6);
    clearPbemPassword(1);
    gEmail.passwordSet[1] = 0;
    // Player 2 has no password yet, so only a forced save writes the file that machine B is to
    // receive.
    autoSavePbemGame(0, 1);

    // Player 2 (machine B) loads it, sets a password, deploys and hands back.
    receive(a, b);
    EXPECT_EQ(checkPbemSecurity(kSlot), kPbemPassed);
    ASSERT_TRUE(setPbemPassword(1, kPassword2));
    gScenario.battlePhase = 1;
    // No force is needed from here on, since player 2's password is now set.
    autoSavePbemGame(1, 0);
    gScenario.battlePhase = 3;
    updatePbemLedger(kSlot, 1, 0, 1);
    autoSavePbemGame(1, 0);

    // Player 1 plays a half turn behind the password.
    receive(b, a);
    EXPECT_EQ(checkPbemSecurity(kSlot), kPbemPassed);
    EXPECT_EQ(ask(0, {"text XYLOPHONE", "key ENTER"}), 1);
    restorePbemCounters(kSlot);
    updatePbemLedger(kSlot, 0, 1, 0);
    autoSavePbemGame(0, 0);
    // Each ledger update is followed by a save, so the file handed over is written after the last
    // update.
    updatePbemLedger(kSlot, 0, 0, 1);
    gScenario.battlePhase = 4;
    autoSavePbemGame(0, 0);

    // Player 2's turn: the check passes; a wrong password is refused, the right one in other case
    // is taken.
    receive(a, b);
    EXPECT_EQ(checkPbemSecurity(kSlot), kPbemPassed);
    // Player 1's two updates on machine A, (1, 0) and then (0, 1), add up to one load and one
    // quit.
    EXPECT_EQ(gPbemCounters.loads[0], 1);
    EXPECT_EQ(gPbemCounters.quits[0], 1);
    EXPECT_EQ(ask(1, {"text Quartz43", "key ENTER", "idle 2"}), 0);
    EXPECT_EQ(ask(1, {"text qUARTZ42", "key ENTER"}), 1);
    const std::vector<uint8_t> report = readBytes(b + "/" + kPbemReportName);
    const std::string text(report.begin(), report.end());
    EXPECT_NE(text.find("Current Player         : Player 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Player 2     directory : (this game directory)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Player 1     directory : (another directory)\n"), std::string::npos) << text;
    // The report stands in machine B's folder and may say only that player 1 uses another
    // directory, never its path.
    EXPECT_EQ(text.find(a), std::string::npos) << text;
    expectNotDrawn({kPassword1, kPassword2});
    fs::remove_all(b);
}

} // namespace
