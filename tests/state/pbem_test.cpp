/*
 * Checks the protection of an e-mail game between two human players: load, quit and fail counters
 * are kept both in the saved e-mail file and in a ledger file in the game folder, and the check
 * compares the two after a load. The fixture plays the opening hand-overs through updatePbemLedger
 * and a save, then loads the slot and runs checkPbemSecurity, as the main menu does. Tests upset
 * one side of that pair, such as an old e-mail file, a damaged ledger, an edited order of battle
 * or a moved folder, and expect a particular result code. Others cover the scrambler, the password
 * hashes and the rules for when counters may move. The state is global, so the order of update,
 * save, load and check matters throughout.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/files.h"
#include "shell/datafile.h"
#include "shell/settings.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/pbem.h"
#include "state/state.h"
#include "tests/state/pbem_fixture.h"
#include "tests/state/save_fixture.h"

namespace fs = std::filesystem;
using namespace pbemfix;

namespace {

// The scrambling test spells the file name out as TqEml005.dat and expects slot 9 to have no file,
// so a new value here must be matched there.
constexpr int kSlot = 5;

class Pbem : public savefix::SaveTest {
  protected:
    // The base class runs first because it supplies folder. The game folder has to be set before
    // createPbemLedger, since the tests look for the ledger inside folder.
    void SetUp() override {
        SaveTest::SetUp();
        savefix::fillBattleState(7);
        resetPbemSecurity();
        installPbemSecurity();
        useFolder(folder);
        writeOobFiles(folder);
        createPbemLedger();
    }
    void TearDown() override {
        // Registers the block chunk with a null pointer so that this fixture's registration does
        // not outlast the test. The debug switch is a global too and is put back for the same
        // reason.
        registerSaveChunk(kChunkPbemBlock, nullptr, kPbemBlockSize);
        gCheatMode = 0;
        SaveTest::TearDown();
    }

    // Player 1 buys and hands over, player 2 deploys and hands back: the file waits for side 0's
    // turn, and loading it passes the check.
    void startGame(int slot = kSlot) {
        // The last two arguments of updatePbemLedger count a load and a quit. Here only the final
        // hand-over counts anything, one quit for player 2, so a fresh game has quits[1] at 1 and
        // loads[0] at 0. Each update is followed by a save to keep file and ledger in step.
        // ASSERT_TRUE leaves just this helper when it fails, not the calling test.
        prepareEmailGame(6);
        updatePbemLedger(slot, 0, 0, 0);
        ASSERT_TRUE(saveEmail(slot));
        gScenario.battlePhase = 1;
        updatePbemLedger(slot, 1, 0, 0);
        ASSERT_TRUE(saveEmail(slot));
        gScenario.battlePhase = 3;
        updatePbemLedger(slot, 1, 0, 1);
        ASSERT_TRUE(saveEmail(slot));
    }

    // What the main menu does: load the slot, then check it.
    int loadAndCheck(int slot = kSlot) {
        // gEmail is zeroed so that what it holds afterwards comes from the loaded file. The
        // function returns a value and so cannot use ASSERT_TRUE; a failed load is reported as -1
        // instead of a check result.
        resetPbemSecurity();
        std::memset(&gEmail, 0, sizeof gEmail);
        if (!loadEmail(slot)) return -1;
        return checkPbemSecurity(slot);
    }

    // Player 1 starts the turn from the turn menu.
    void startTurn(int player, int slot = kSlot) {
        restorePbemCounters(slot);
        // The load goes into the ledger here and into the e-mail file with the save below. Leaving
        // out either one would make the next check answer kPbemCountsDiffer.
        updatePbemLedger(slot, player, 1, 0);
        ASSERT_TRUE(saveEmail(slot));
    }

    // Built from the fixture's own folder, so it does not follow a test that calls useFolder with
    // another directory.
    std::string ledgerPath() const { return folder + "/" + kLedgerFileName; }
};

TEST_F(Pbem, HandOverAndTurnStartPassTheCheck) {
    startGame();
    EXPECT_EQ(loadAndCheck(), kPbemPassed);
    EXPECT_EQ(gPbemBlock.slot, kSlot);
    startTurn(0);
    EXPECT_EQ(loadAndCheck(), kPbemPassed);
    EXPECT_EQ(gPbemCounters.loads[0], 1);
    EXPECT_EQ(gPbemCounters.quits[1], 1);
}

TEST_F(Pbem, ReloadingAnOlderCopyCountsAFailAndSavesAgain) {
    startGame();
    ASSERT_EQ(loadAndCheck(), kPbemPassed);
    // Copied before startTurn, so this version has no load for player 1. After the turn starts the
    // ledger says 1, and putting the copy back leaves the file at 0 against 1.
    const std::vector<uint8_t> received = readBytes(emailPath(folder, kSlot));
    startTurn(0);

    // The player loads the file as it arrived once more, to replay the turn.
    writeBytes(emailPath(folder, kSlot), received);
    EXPECT_EQ(loadAndCheck(), kPbemCountsDiffer);
    EXPECT_STREQ(pbemResultMessage(kPbemCountsDiffer), "Security - Quits and Saves do not agree!\n");
    ASSERT_TRUE(readLedgerRecord(kSlot));
    // The refused reload adds a fail but no load: the ledger keeps the one load from startTurn.
    EXPECT_EQ(ledgerFails(gLedgerRecord, 0), 1);
    EXPECT_EQ(ledgerLoads(gLedgerRecord, 0), 1);

    // The file was saved again with the fail, so the game goes on from it.
    EXPECT_EQ(loadAndCheck(), kPbemPassed);
    EXPECT_EQ(gPbemCounters.fails[0], 1);
    EXPECT_EQ(gPbemCounters.loads[0], 1);
}

TEST_F(Pbem, ChangedOrMissingOrderOfBattleFiles) {
    struct Case {
        int nation;
        bool remove;
        int result;
    } const cases[] = {{12, false, kPbemOob1Different},
                       {12, true, kPbemOob1Missing},
                       {11, false, kPbemOob0Different},
                       {11, true, kPbemOob0Missing}};
    // Files and game are set up again for each case, because the case before has edited or removed
    // a file and the new game must record the intact ones. Nation 12 belongs to the second side,
    // hence the Oob1 codes, and nation 11 to the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nation);
        writeOobFiles(folder);
        startGame();
        std::vector<uint8_t> bytes = readBytes(oobPath(folder, c.nation));
        if (c.remove) {
            fs::remove(oobPath(folder, c.nation));
        } else {
            // For nation 12 this byte is (100 * 7 + 12) mod 256 = 200 and becomes 201. The file
            // keeps its length and differs in this one byte, which must be enough to be noticed.
            bytes[100] = static_cast<uint8_t>(bytes[100] + 1); // one unit's cost edited
            writeBytes(oobPath(folder, c.nation), bytes);
        }
        EXPECT_EQ(loadAndCheck(), c.result);
        EXPECT_NE(pbemResultMessage(c.result), nullptr);
    }
}

TEST_F(Pbem, MovedGameFolderIsNoticedForThePlayerWhoseTurnItIs) {
    for (int phase : {3, 4}) {
        SCOPED_TRACE(phase);
        // The previous round left the game folder pointing at a moved copy that has since been
        // deleted.
        useFolder(folder);
        startGame();
        gScenario.battlePhase = static_cast<uint8_t>(phase);
        // Recorded while the original folder is still in use. The copy below takes the ledger and
        // the e-mail file along unchanged, so the directory is what differs at the check.
        updatePbemLedger(kSlot, 0, 0, 0);
        ASSERT_TRUE(saveEmail(kSlot));
        const std::string moved = folder + "-moved" + std::to_string(phase);
        // A copy left by an interrupted run would make fs::copy fail, as it does not overwrite
        // existing files without being told to.
        fs::remove_all(moved);
        fs::copy(folder, moved, fs::copy_options::recursive);
        useFolder(moved);
        EXPECT_EQ(loadAndCheck(), phase == 3 ? kPbemFolder1Changed : kPbemFolder2Changed);

        // The report names this folder only and says the recorded one is elsewhere.
        const std::vector<uint8_t> report = readBytes(moved + "/" + kPbemReportName);
        const std::string text(report.begin(), report.end());
        EXPECT_NE(text.find("Current Game directory : " + moved + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("(another directory)"), std::string::npos) << text;
        // The line end is part of the search because the moved path begins with the original one,
        // as in folder-moved3. Searching for folder alone would find the allowed path as well.
        EXPECT_EQ(text.find(folder + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Player 2 nation        : 12 "), std::string::npos) << text;
        fs::remove_all(moved);
    }
}

TEST_F(Pbem, WrongSlotOpponentReloadedBasicModeAndUnknown) {
    startGame();
    // Saved straight away without another ledger update, so the file stored under slot 5 claims to
    // be slot 6.
    gPbemBlock.slot = kSlot + 1;
    ASSERT_TRUE(saveEmail(kSlot));
    EXPECT_EQ(loadAndCheck(), kPbemWrongSlot);

    // Player 2's file says player 1 failed a check that this machine's ledger never saw.
    startGame();
    gScenario.battlePhase = 4;
    updatePbemLedger(kSlot, 0, 0, 1);
    // Set after updatePbemLedger, so the fail goes into the saved file without passing through the
    // ledger update.
    gPbemBlock.fails1 = 1;
    ASSERT_TRUE(saveEmail(kSlot));
    EXPECT_EQ(loadAndCheck(), kPbemOpponentReloaded);

    // No load is needed from here on, as checkPbemSecurity works on the state in memory. Basic
    // mode has a code but no message, and the mode must go back to 0 or it would hide the
    // kPbemUnknown results below.
    gPBEMMode = 333;
    EXPECT_EQ(checkPbemSecurity(kSlot), kPbemBasicMode);
    EXPECT_EQ(pbemResultMessage(kPbemBasicMode), nullptr);
    gPBEMMode = 0;
    // The two slots lie just outside the valid range 0 to kPbemSlots - 1. A missing ledger gives
    // the same code as a bad slot.
    EXPECT_EQ(checkPbemSecurity(-1), kPbemUnknown);
    EXPECT_EQ(checkPbemSecurity(kPbemSlots), kPbemUnknown);
    fs::remove(ledgerPath());
    EXPECT_EQ(checkPbemSecurity(kSlot), kPbemUnknown);
    EXPECT_STREQ(pbemResultMessage(kPbemUnknown), "Security - Cause unknown\n");
}

TEST_F(Pbem, ShortOrDamagedLedgerReadsAsZerosAndIsWrittenWholeAgain) {
    startGame();
    ASSERT_EQ(loadAndCheck(), kPbemPassed);
    // The lengths cover an empty ledger, one cut 100 bytes past the start of this slot's record,
    // and a fixed 999 bytes.
    for (size_t keep : {size_t(0), size_t(kSlot * kLedgerRecordBytes + 100), size_t(999)}) {
        SCOPED_TRACE(keep);
        startTurn(0); // the file holds a load of player 1 that the ledger must know
        std::vector<uint8_t> bytes = readBytes(ledgerPath());
        bytes.resize(keep);
        for (size_t i = 0; i < bytes.size(); i += 3)
            bytes[i] = static_cast<uint8_t>(bytes[i] ^ 0x5A); // and damaged throughout
        writeBytes(ledgerPath(), bytes);
        // The unreadable record counts as zeros while the file holds at least one load, so the
        // counts differ. The check also writes the ledger again at its full size.
        EXPECT_EQ(loadAndCheck(), kPbemCountsDiffer);
        uint64_t size = 0;
        ASSERT_TRUE(winFileSize(ledgerPath(), &size));
        EXPECT_EQ(size, static_cast<uint64_t>(kLedgerFileBytes));
        // Back in step for the next round.
        ASSERT_EQ(loadAndCheck(), kPbemPassed);
    }
}

TEST_F(Pbem, ShortOrDamagedEmailFileIsRefusedAndChangesNothing) {
    startGame();
    const std::vector<uint8_t> whole = readBytes(emailPath(folder, kSlot));
    const PbemBlock before = gPbemBlock;
    // Each cut must be refused before anything reaches gPbemBlock, which is compared byte for byte
    // with the copy taken above.
    for (size_t keep : {size_t(0), size_t(10), size_t(21), whole.size() / 2}) {
        SCOPED_TRACE(keep);
        writeBytes(emailPath(folder, kSlot), std::vector<uint8_t>(whole.begin(), whole.begin() + keep));
        EXPECT_FALSE(loadEmail(kSlot));
        EXPECT_EQ(std::memcmp(&gPbemBlock, &before, sizeof before), 0);
    }
    std::vector<uint8_t> damaged = whole;
    // Flips every bit of the bytes at offsets 20, 117, 214 and so on, while the length stays
    // right. The load may refuse this file or accept it, and both outcomes are allowed.
    for (size_t i = 20; i < damaged.size(); i += 97)
        damaged[i] = static_cast<uint8_t>(damaged[i] ^ 0xFF);
    writeBytes(emailPath(folder, kSlot), damaged);
    if (loadEmail(kSlot)) {
        // Whatever the damage left standing, the check answers with one of its codes.
        const int result = checkPbemSecurity(kSlot);
        // A basic mode result would fail here, because it has no message.
        EXPECT_TRUE(result == kPbemPassed || pbemResultMessage(result) != nullptr) << result;
    }
}

TEST_F(Pbem, LedgerWriterKeepsEveryRecordsOwnData) {
    const int slots[] = {0, 3, 7, 249};
    for (int s : slots) {
        ASSERT_TRUE(readLedgerRecord(s));
        // Six different values per slot, so that swapped fields or players show up: slot 3 gets
        // loads 4 and 5, quits 6 and 7, fails 8 and 9.
        const int32_t loads[2] = {s + 1, s + 2}, quits[2] = {s + 3, s + 4}, fails[2] = {s + 5, s + 6};
        setLedgerCounters(&gLedgerRecord, loads, quits, fails);
        ASSERT_TRUE(writeLedgerRecord(s));
    }
    const std::vector<uint8_t> first = readBytes(ledgerPath());
    ASSERT_TRUE(readLedgerRecord(3));
    // Writes slot 3 back with its counters unchanged. The file still differs, so two ledgers
    // cannot be compared by their bytes, only through the accessors.
    ASSERT_TRUE(writeLedgerRecord(3));
    EXPECT_NE(readBytes(ledgerPath()), first); // the filler is drawn anew

    for (int s : slots) {
        ASSERT_TRUE(readLedgerRecord(s));
        EXPECT_TRUE(ledgerRecordMarked(gLedgerRecord, s));
        EXPECT_EQ(ledgerLoads(gLedgerRecord, 0), s + 1);
        EXPECT_EQ(ledgerLoads(gLedgerRecord, 1), s + 2);
        EXPECT_EQ(ledgerQuits(gLedgerRecord, 0), s + 3);
        EXPECT_EQ(ledgerQuits(gLedgerRecord, 1), s + 4);
        EXPECT_EQ(ledgerFails(gLedgerRecord, 0), s + 5);
        EXPECT_EQ(ledgerFails(gLedgerRecord, 1), s + 6);
    }
    // Slot 100 was not written by this test and reads as zero. Slot 249 above is the last one
    // accepted, so 250 and -1 are refused.
    ASSERT_TRUE(readLedgerRecord(100));
    EXPECT_EQ(ledgerLoads(gLedgerRecord, 0), 0);
    EXPECT_FALSE(readLedgerRecord(250));
    EXPECT_FALSE(writeLedgerRecord(-1));
    int64_t t = 0;
    ASSERT_TRUE(winGetFileTime(ledgerPath(), &t));
    // The time the ledger code remembers must equal the file's time on disk after the last write.
    EXPECT_EQ(t, ledgerFileTimeNs());
}

TEST_F(Pbem, ScramblingTwiceRestoresTheFile) {
    prepareEmailGame(3);
    ASSERT_TRUE(saveEmail(kSlot));
    const std::string path = emailPath(folder, kSlot);
    const std::vector<uint8_t> scrambled = readBytes(path);
    // The e-mail save is already scrambled when it reaches the disk, so the first scrambleSaveFile
    // call below makes it plain and the second scrambles it again.
    ASSERT_TRUE(isSaveFileScrambled("PBEM Games/TqEml005.dat"));

    // The on-disk scrambler undoes what the save did in memory.
    ASSERT_TRUE(scrambleSaveFile(kSlot, false));
    EXPECT_EQ(saveHeaderLength("PBEM Games/TqEml005.dat"), kSaveHeaderSize);
    ASSERT_TRUE(scrambleSaveFile(kSlot, false));
    EXPECT_EQ(readBytes(path), scrambled);
    EXPECT_FALSE(fs::exists(path + ".new"));

    // A tournament file, and a file that is not there.
    writeBytes(folder + "/Tournaments/TqTScn003.dat", scrambled);
    // The second argument selects the tournament file instead of the e-mail file of that slot. Any
    // content will do, since two passes must give back the bytes they started from.
    ASSERT_TRUE(scrambleSaveFile(3, true));
    EXPECT_NE(readBytes(folder + "/Tournaments/TqTScn003.dat"), scrambled);
    ASSERT_TRUE(scrambleSaveFile(3, true));
    EXPECT_EQ(readBytes(folder + "/Tournaments/TqTScn003.dat"), scrambled);
    EXPECT_FALSE(scrambleSaveFile(9, false));
    EXPECT_FALSE(scrambleSaveFile(-1, false));
}

TEST_F(Pbem, FailedScrambleLeavesTheFileAsItWas) {
    prepareEmailGame(3);
    ASSERT_TRUE(saveEmail(kSlot));
    const std::string path = emailPath(folder, kSlot);
    const std::vector<uint8_t> before = readBytes(path);
    // A directory occupies the name the scrambler writes its result to, so creating that file
    // fails whatever rights the test runs with.
    fs::create_directories(path + ".new"); // the new file cannot be created
    EXPECT_FALSE(scrambleSaveFile(kSlot, false));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_NE(std::string(lastStateMessage()).find("could not be scrambled"), std::string::npos);
}

TEST_F(Pbem, PasswordsAndFoldersAreFoundInNoSavedFile) {
    startGame();
    auto variants = [](std::string s) {
        std::string lower = s, upper = s;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The search is exact to the byte, so other letter cases are tried as well. The first five
        // characters, such as Xylop or Quart, catch a password that was stored only in part.
        return std::vector<std::string>{s, lower, upper, s.substr(0, 5)};
    };
    auto expectClean = [&](const std::vector<uint8_t>& bytes, const char* what) {
        for (const char* pw : {kPassword1, kPassword2})
            for (const std::string& v : variants(pw))
                EXPECT_FALSE(contains(bytes, v)) << what << " holds " << v;
        EXPECT_FALSE(contains(bytes, folder)) << what << " holds the folder";
    };
    for (int kind : {kSaveGame, kSaveScenario, kSaveCampaignNode, kSaveEmail, kSaveTournament}) {
        int32_t list[kSaveChunkSlots];
        if (kind == kSaveEmail)
            pbemEmailChunkList(list);
        else {
            // The e-mail list comes complete from its own function. For the other kinds the PBEM
            // chunks are added on top, so that each image really carries the password keys being
            // searched.
            chunkListForKind(kind, list);
            addPbemChunks(list);
        }
        ASSERT_TRUE(chunkInList(kChunkPbemKeys, list));
        std::string image;
        ASSERT_TRUE(buildSaveImage(kind, list, &image));
        expectClean(std::vector<uint8_t>(image.begin(), image.end()), "an image");
    }
    expectClean(readBytes(emailPath(folder, kSlot)), "the e-mail file");
    // A password could go unseen in scrambled bytes, so the file is made plain and searched a
    // second time.
    ASSERT_TRUE(scrambleSaveFile(kSlot, false));
    expectClean(readBytes(emailPath(folder, kSlot)), "the plain e-mail file");
    expectClean(readBytes(ledgerPath()), "the ledger");
    EXPECT_STREQ(gEmail.password1, "*");
    EXPECT_STREQ(gEmail.password2, "*");
}

TEST_F(Pbem, EveryKindWithThePasswordRecordCarriesTheHashes) {
    for (int kind : {kSaveGame, kSaveScenario, kSaveCampaignNode, kSaveEmail, kSaveTournament}) {
        int32_t list[kSaveChunkSlots];
        chunkListForKind(kind, list);
        // Checks that a kind has both chunks or neither, using the lists as chunkListForKind gives
        // them, without addPbemChunks.
        EXPECT_EQ(chunkInList(kChunkEmail, list), chunkInList(kChunkPbemKeys, list)) << "kind " << kind;
    }
}

TEST_F(Pbem, PasswordHashesTravelWithTheFile) {
    startGame();
    resetPbemSecurity();
    std::memset(&gEmail, 0, sizeof gEmail);
    ASSERT_TRUE(loadEmail(kSlot));
    EXPECT_TRUE(pbemPasswordSet(0));
    // Letter case does not count, so Xylophone matches in capitals. Each player has a separate
    // password: player 1's is refused for player 2, and an empty entry is refused while one is
    // set.
    EXPECT_TRUE(pbemPasswordMatches(0, "XYLOPHONE"));
    EXPECT_TRUE(pbemPasswordMatches(1, "quartz42"));
    EXPECT_FALSE(pbemPasswordMatches(1, kPassword1));
    EXPECT_FALSE(pbemPasswordMatches(0, ""));
}

TEST_F(Pbem, PasswordComparison) {
    ASSERT_TRUE(setPbemPassword(0, "Secret"));
    struct Case {
        const char* typed;
        bool right;
    } const cases[] = {{"Secret", true}, {"sECRET", true}, {"SECRET", true}, {"Secret1", false},
                       {"Secre", false}, {"", false},      {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(pbemPasswordMatches(0, c.typed), c.right) << (c.typed ? c.typed : "(null)");
    // Beyond nine characters nothing counts, as the editor takes no more.
    ASSERT_TRUE(setPbemPassword(1, "abcdefghi"));
    EXPECT_TRUE(pbemPasswordMatches(1, "ABCDEFGHIJ"));
    // Without a password only an empty entry is right.
    clearPbemPassword(0);
    EXPECT_FALSE(pbemPasswordSet(0));
    EXPECT_TRUE(pbemPasswordMatches(0, ""));
    EXPECT_FALSE(pbemPasswordMatches(0, "Secret"));
    // Setting an empty password succeeds but counts as having none. Player 1's was cleared just
    // above, so no password is left for either side.
    ASSERT_TRUE(setPbemPassword(1, ""));
    EXPECT_FALSE(pbemAnyPassword());
}

TEST_F(Pbem, DebugCommandsNeedTheSwitchAndNoPassword) {
    gCheatMode = 0;
    EXPECT_FALSE(cheatsAllowed());
    gCheatMode = 1;
    EXPECT_TRUE(cheatsAllowed());
    // A password on one side is enough to block the commands, even with the switch on.
    setPbemPassword(1, "x");
    EXPECT_FALSE(cheatsAllowed());
}

TEST_F(Pbem, CountersOnlyMoveWhileAPasswordIsSet) {
    prepareEmailGame(3);
    clearPbemPassword(0);
    clearPbemPassword(1);
    // Both passwords are gone, so this call must leave the counters alone.
    updatePbemLedger(kSlot, 0, 1, 1);
    EXPECT_EQ(gPbemCounters.loads[0], 0);
    setPbemPassword(0, "a");
    // With a password set again, a slot past the end and a player other than 0 or 1 are still
    // ignored. The valid call after them then brings the load count to exactly 1.
    updatePbemLedger(kPbemSlots, 0, 1, 1);
    updatePbemLedger(kSlot, 2, 1, 1);
    EXPECT_EQ(gPbemCounters.loads[0], 0);
    updatePbemLedger(kSlot, 0, 1, 1);
    EXPECT_EQ(gPbemCounters.loads[0], 1);
    EXPECT_EQ(gPbemBlock.quits1, 1);
    ASSERT_TRUE(readLedgerRecord(kSlot));
    EXPECT_EQ(ledgerQuits(gLedgerRecord, 0), 1);
}

TEST_F(Pbem, ByteSumOfAnOrderOfBattleFile) {
    writeBytes(oobPath(folder, 20), {1, 2, 3, 250});
    int32_t sum = 0;
    ASSERT_TRUE(orderOfBattleByteSum(20, &sum));
    EXPECT_EQ(sum, 255);
    // No file exists for nation 21. The call returns false but still overwrites sum, leaving 1
    // there, so a caller has to test the return value and not the number.
    EXPECT_FALSE(orderOfBattleByteSum(21, &sum));
    EXPECT_EQ(sum, 1);
}

} // namespace
