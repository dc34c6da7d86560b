/*
 * Tests the save container from its packed bytes up to whole files. The packer tests need no
 * fixture; the others fill a state from a seed, write it, change or clear the globals, read it
 * back and compare snapshots. For refusals the running state is filled from a second seed, so that
 * any byte a failed load lets through shows up in wholeState. Damaged files are made by editing
 * the bytes of a good one, using the record layout of id, length, packed flag and data. The saving
 * tests also make the system refuse the write and check that the old file survives.
 */
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shell/pool.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"
#include "tests/state/save_fixture.h"

using namespace savefix;

namespace {

// Takes ints so that letters and values such as 0x84 fit in one list without narrowing errors.
std::vector<uint8_t> bytesOf(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

// Returns what would be stored for src. packChunk updates len to the stored length and sets the
// flag; the bytes are copied out before releasePackBuffer because the returned pointer may lie in
// that buffer.
std::vector<uint8_t> pack(const std::vector<uint8_t>& src, uint8_t* flag) {
    int32_t len = static_cast<int32_t>(src.size());
    const uint8_t* p = packChunk(&len, flag, src.data());
    std::vector<uint8_t> out(p, p + len);
    releasePackBuffer();
    return out;
}

// Keeps one static list for each kind, so the returned pointer outlives the call. The kind indexes
// the array and must be 0 to 7.
const int32_t* listOf(int kind) {
    static ChunkList lists[8];
    chunkListForKind(kind, lists[kind]);
    return lists[kind];
}

// ---- Packing ----

struct PackCase {
    const char* what;
    std::vector<uint8_t> src;
    bool packed;
    // Equal to src when packed is false, as the bytes are then stored as they are.
    std::vector<uint8_t> stored;
};

// A control byte below 128 is followed by that many literal bytes; one above 128 repeats the next
// byte (control - 128) times. So 0x84 means four, and 300 equal bytes become 127 + 127 + 46, with
// 0xAE = 128 + 46. Packing must make the data shorter: A B C C C D would need 7 bytes instead of 6
// and stays plain.
TEST(SavePacker, KnownCases) {
    const int A = 'A', B = 'B', C = 'C', D = 'D';
    std::vector<uint8_t> run300(300, 7);
    const PackCase cases[] = {
        {"four equal bytes", bytesOf({9, 9, 9, 9}), true, bytesOf({0x84, 9})},
        {"two equal bytes", bytesOf({9, 9}), false, bytesOf({9, 9})},
        {"300 equal bytes", run300, true, bytesOf({0xFF, 7, 0xFF, 7, 0xAE, 7})},
        {"literal, run, literal", bytesOf({A, B, C, C, C, C, C, C, D}), true,
         bytesOf({0x02, A, B, 0x86, C, 0x01, D})},
        {"a short run does not pay", bytesOf({A, B, C, C, C, D}), false, bytesOf({A, B, C, C, C, D})},
    };
    for (const PackCase& c : cases) {
        // Neither 0 nor 1, so the packer has to write the flag in both outcomes.
        uint8_t flag = 9;
        EXPECT_EQ(pack(c.src, &flag), c.stored) << c.what;
        EXPECT_EQ(flag, c.packed ? 1 : 0) << c.what;
        // The 10 spare bytes hold 0xEE, which shows a write past the unpacked size.
        std::vector<uint8_t> back(c.src.size() + 10, 0xEE);
        if (c.packed) {
            EXPECT_EQ(unpackChunk(c.stored.data(), static_cast<int32_t>(c.stored.size()), back.data(),
                                  static_cast<int32_t>(c.src.size())),
                      static_cast<int32_t>(c.src.size()))
                << c.what;
            EXPECT_TRUE(std::equal(c.src.begin(), c.src.end(), back.begin())) << c.what;
            EXPECT_EQ(back[c.src.size()], 0xEE) << c.what;
        }
    }
}

TEST(SavePacker, NeverWritesZeroOr128AndRoundTrips) {
    std::vector<uint8_t> src;
    // Seven equal bytes, then fourteen changing ones, over and over, so that both kinds of block
    // occur many times.
    for (int i = 0; i < 20000; ++i)
        src.push_back(static_cast<uint8_t>((i / 7) % 3 == 0 ? 5 : (i * 31) % 251));
    std::vector<uint8_t> out(src.size() * 2);
    const int32_t n =
        packBytes(src.data(), static_cast<int32_t>(src.size()), out.data(), static_cast<int32_t>(out.size()));
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n;) {
        ASSERT_NE(out[i], 0);
        // A control byte of 0 or 128 would stand for a block of no bytes.
        ASSERT_NE(out[i], 128);
        // Steps from one control byte to the next: a literal block is 1 + count bytes long, a
        // repeat block is 2. The check would read data as control bytes if this step were wrong.
        i += out[i] < 128 ? 1 + out[i] : 2;
    }
    std::vector<uint8_t> back(src.size());
    EXPECT_EQ(unpackChunk(out.data(), n, back.data(), static_cast<int32_t>(back.size())),
              static_cast<int32_t>(src.size()));
    EXPECT_EQ(back, src);
}

TEST(SavePacker, UnpackStopsAtCapacityAndAtCutBlocks) {
    // Five 1s, then the literal 2 3 4, then a literal that claims 5 bytes where only one is left.
    // With room for 6 the result is 1 1 1 1 1 2; with room for 16 it is 5 + 3 = 8 bytes, and the
    // cut literal is dropped whole.
    const std::vector<uint8_t> stored = bytesOf({0x85, 1, 0x03, 2, 3, 4, 0x05, 9});
    uint8_t dst[16];
    std::memset(dst, 0xEE, sizeof dst);
    EXPECT_EQ(unpackChunk(stored.data(), 8, dst, 6), 6); // the literal is cut at the capacity
    EXPECT_EQ(dst[5], 2);
    EXPECT_EQ(dst[6], 0xEE);
    std::memset(dst, 0xEE, sizeof dst);
    EXPECT_EQ(unpackChunk(stored.data(), 8, dst, 16), 8); // the last literal lies past the end
    EXPECT_EQ(dst[8], 0xEE);
}

// ---- Round trips ----

class SaveKinds : public SaveTest, public ::testing::WithParamInterface<int> {};

// The two map kinds have fixed lists of their own; the other kinds ask chunkListForKind.
void listFor(int kind, int32_t* out) {
    if (kind == kSaveMap)
        std::memcpy(out, gMapChunkList, sizeof(ChunkList));
    else if (kind == kSaveCampaignMap)
        std::memcpy(out, gCampaignMapChunkList, sizeof(ChunkList));
    else
        chunkListForKind(kind, out);
}

TEST_P(SaveKinds, FullStateRoundTripsByteForByte) {
    const int kind = GetParam();
    ChunkList list;
    listFor(kind, list);
    fillBattleState(100 + kind);
    // A campaign node's map is read from a whole campaign node.
    const int writeKind = kind == kSaveCampaignMap ? kSaveCampaignNode : kind;
    ChunkList writeList;
    listFor(writeKind, writeList);
    // The file gets the default list and so holds more than the map, while the load below asks
    // only for the campaign map's chunks.
    if (kind == kSaveCampaignMap) std::memcpy(writeList, gDefaultChunkList, sizeof writeList);
    ASSERT_TRUE(writeSaveFile(writeKind, 5, 2, writeList)) << lastSaveError();
    const std::vector<uint8_t> before = chunkBytes(list);
    // Copied now because clearing the list may zero gPref along with the rest.
    const std::vector<int16_t> prefs(gPref, gPref + tqz::kPrefCount);

    clearChunks(list);
    // Loads of these kinds keep the preferences of the running program, so zeroed ones would be
    // reported as a difference.
    if (kind != kSaveTournament && kind != kSaveCampaignMap)
        std::copy(prefs.begin(), prefs.end(), gPref); // the running program's own preferences
    ASSERT_TRUE(readSaveFile(kind, 5, 2, list)) << lastSaveError();
    EXPECT_EQ(firstDifference(list, before, chunkBytes(list)), "");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SaveKinds, ::testing::Values(1, 2, 3, 4, 5, 6, 7));

// Slots are padded to three digits except for maps, where two are the least: 7 gives 07 and 123
// stays 123. Kinds 4 and 5 share a name because a campaign node's map is read out of the node's
// own file.
TEST_F(SaveTest, FileNamesOfEveryKind) {
    char name[260];
    const struct {
        int kind, slot, node;
        const char* want;
    } cases[] = {
        {1, 1, 0, "saved games/TqSv001.dat"}, {2, 999, 0, "scenarios/tqscn999.dat"},
        {3, 7, 0, "maps/tqmap07.dat"},        {3, 123, 0, "maps/tqmap123.dat"},
        {4, 3, 12, "campaigns/C003s012.dat"}, {5, 3, 12, "campaigns/C003s012.dat"},
        {6, 4, 0, "PBEM Games/TqEml004.dat"}, {7, 42, 0, "Tournaments/TqTScn042.dat"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(buildSaveFileName(name, sizeof name, c.kind, c.slot, c.node));
        EXPECT_STREQ(name, c.want);
    }
    EXPECT_FALSE(buildSaveFileName(name, sizeof name, 8, 0, 0));
    EXPECT_FALSE(writeSaveFile(8, 0, 0, nullptr));
    EXPECT_FALSE(writeSaveFile(1, -1, 0, nullptr));
    EXPECT_FALSE(readSaveFile(1, -1, 0, nullptr));
}

TEST_F(SaveTest, ExperienceOfTheSecondHalfOfTheUnitsIsKept) {
    fillBattleState(3);
    // The experience chunk has 2000 bytes for 1000 units. If it were saved with 1000 bytes, it
    // would end at unit 499, and unit 750 would come back as 0.
    gUnitExp[750] = 77;
    gLeadExp[999][3] = 66;
    ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    gUnitExp[750] = 0;
    gLeadExp[999][3] = 0;
    ASSERT_TRUE(readSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    EXPECT_EQ(gUnitExp[750], 77);
    EXPECT_EQ(gLeadExp[999][3], 66);
}

TEST_F(SaveTest, NoHexMarksTheGameWritesLoadAgain) {
    // The generator marks every priority hex it has not placed 222, 222; a destroyed unit's mission
    // hex is 255, 255 and a cancelled hex order's one past the map. A game saved with them loads
    // again; other positions past the map are still refused.
    fillBattleState(3);
    ASSERT_TRUE(gUnit[5].inUse);
    gUnit[5].targetX = gUnit[5].targetY = 255;
    gUnit[6].targetX = tqz::kMapCols;
    gUnit[6].targetY = tqz::kMapRows;
    for (auto& side : gPri)
        for (PriorityTargetRec& p : side)
            p = PriorityTargetRec{0, 0, 222, 222};
    // One placed hex among the marks; its x is changed after the save, so the 12 below must come
    // from the file.
    gPri[1][4] = PriorityTargetRec{1, 0, 12, 30};
    ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    gPri[1][4].x = 0;
    ASSERT_TRUE(readSaveFile(kSaveGame, 1, 0, listOf(kSaveGame))) << lastSaveError();
    EXPECT_EQ(gPri[1][4].x, 12);
    EXPECT_EQ(gPri[0][0].y, 222);
    EXPECT_EQ(gUnit[5].targetX, 255);
    // 222 counts as a mark only in both coordinates. The save itself succeeds; the refusal comes
    // from the load.
    gPri[0][2] = PriorityTargetRec{0, 0, 222, 5};
    ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    EXPECT_FALSE(readSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    // Put back to a valid mark, so that the next refusal can only be due to unit 6.
    gPri[0][2] = PriorityTargetRec{0, 0, 222, 222};
    gUnit[6].targetX = 200;
    ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    EXPECT_FALSE(readSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
}

TEST_F(SaveTest, OldTwelveByteHeaderLoads) {
    fillBattleState(4);
    std::string image;
    ASSERT_TRUE(buildSaveImage(kSaveScenario, nullptr, &image));
    const std::vector<uint8_t> before = chunkBytes(gDefaultChunkList);
    // Swaps the current header for a 12-character one and keeps the records as they are.
    std::string old = std::string("TQTTS_SAVE_x") + image.substr(kSaveHeaderSize);
    // Nothing has been saved yet in this test, so the folder is not there.
    std::filesystem::create_directories(path("scenarios"));
    writeFile(path("scenarios/tqscn003.dat"), std::vector<uint8_t>(old.begin(), old.end()));
    EXPECT_EQ(saveHeaderLength("scenarios/tqscn003.dat"), 12);
    clearChunks(gDefaultChunkList);
    setDefaultPreferences(); // a scenario keeps the running preferences
    ASSERT_TRUE(readSaveFile(kSaveScenario, 3, 0, nullptr)) << lastSaveError();
    EXPECT_EQ(firstDifference(gDefaultChunkList, before, chunkBytes(gDefaultChunkList)), "");
}

// ---- Refusals leave the running game untouched ----

struct Mangle {
    const char* what;
    // A plain function pointer: the edits cannot capture anything, and those that need whole
    // tables read them from the globals.
    void (*apply)(std::vector<uint8_t>& f);
};

// Finds a record by hopping from head to head. A head has 9 bytes: id, length and packed flag; the
// length is taken without its sign. 0 means not found, which no record can have as its offset
// because the header comes first.
size_t recordOffset(const std::vector<uint8_t>& f, int32_t id) {
    size_t pos = kSaveHeaderSize;
    while (pos + 9 <= f.size()) {
        int32_t rid, len;
        std::memcpy(&rid, &f[pos], 4);
        std::memcpy(&len, &f[pos + 4], 4);
        if (rid == id) return pos;
        pos += 9 + static_cast<size_t>(len < 0 ? -len : len);
    }
    return 0;
}

// Replaces record `id` with raw bytes.
void replaceRecord(std::vector<uint8_t>& f, int32_t id, const void* data, int32_t n) {
    // The record must be in the file. Its old length is read first, since the new data may be
    // longer or shorter and the following records have to move with it.
    const size_t at = recordOffset(f, id);
    int32_t len;
    std::memcpy(&len, &f[at + 4], 4);
    std::vector<uint8_t> rec(9 + static_cast<size_t>(n));
    std::memcpy(&rec[0], &id, 4);
    std::memcpy(&rec[4], &n, 4);
    // Marks the data as stored plain, so n is both the stored and the loaded length.
    rec[8] = 0;
    std::memcpy(&rec[9], data, static_cast<size_t>(n));
    f.erase(f.begin() + static_cast<long>(at),
            f.begin() + static_cast<long>(at + 9 + static_cast<size_t>(len)));
    f.insert(f.begin() + static_cast<long>(at), rec.begin(), rec.end());
}

TEST_F(SaveTest, DamagedFilesAreRefusedAndChangeNothing) {
    fillBattleState(5);
    ASSERT_TRUE(writeSaveFile(kSaveGame, 2, 0, listOf(kSaveGame)));
    const std::vector<uint8_t> good = readFile(path("saved games/TqSv002.dat"));
    fillBattleState(6); // the running game differs from the file
    const std::vector<uint8_t> running = wholeState();

    const Mangle mangles[] = {
        {"wrong magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"short header", [](std::vector<uint8_t>& f) { f.resize(15); }},
        {"empty file", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"cut inside a record head", [](std::vector<uint8_t>& f) { f.resize(recordOffset(f, 30) + 5); }},
        {"cut inside a record", [](std::vector<uint8_t>& f) { f.resize(recordOffset(f, 30) + 11); }},
        {"unknown record", [](std::vector<uint8_t>& f) { f[recordOffset(f, 30)] = 45; }},
        {"map too wide",
         [](std::vector<uint8_t>& f) {
             // One more than the 160 columns that the map arrays have.
             int32_t w = 161;
             replaceRecord(f, 38, &w, 4);
         }},
        {"map too small",
         [](std::vector<uint8_t>& f) {
             int32_t h = 19;
             replaceRecord(f, 39, &h, 4);
         }},
        {"unit leader out of range",
         [](std::vector<uint8_t>& f) {
             // Starts from the live table, which holds the file's values at this point, so the one
             // link is all that differs.
             std::vector<UnitRec> u(gUnit, gUnit + tqz::kMaxUnits);
             u[600].leader = 1200;
             replaceRecord(f, 1, u.data(), static_cast<int32_t>(u.size() * sizeof(UnitRec)));
         }},
        {"map object beyond the arrays",
         [](std::vector<uint8_t>& f) {
             std::vector<LocRec> l(gLoc, gLoc + tqz::kMaxLoc);
             l[31999].x = 400;
             replaceRecord(f, 17, l.data(), static_cast<int32_t>(l.size() * sizeof(LocRec)));
         }},
        {"formation commander out of range",
         [](std::vector<uint8_t>& f) {
             std::vector<FormRec> r(gForm, gForm + tqz::kMaxForms);
             r[10].commander = -5;
             replaceRecord(f, 35, r.data(), static_cast<int32_t>(r.size() * sizeof(FormRec)));
         }},
        {"hex label past the map texts",
         [](std::vector<uint8_t>& f) {
             std::vector<BlockRec> b(gBlock, gBlock + tqz::kHexCount);
             // The filled state uses labels 0 to 99, and the load refuses one past the map texts.
             b[100].label = 200;
             replaceRecord(f, 8, b.data(), static_cast<int32_t>(b.size() * sizeof(BlockRec)));
         }},
        {"recorder stream with a wrong size",
         [](std::vector<uint8_t>& f) {
             // The descriptor promises a stream of 100 bytes while the data record added below has
             // 10. It is appended at the end, so the descriptor is read first.
             RecorderStream r[4] = {};
             r[0].allocated = 1;
             r[0].capacity = 100;
             replaceRecord(f, 48, r, sizeof r);
             int32_t n = 10;
             std::vector<uint8_t> rec(9 + 10, 0);
             int32_t id = 49;
             std::memcpy(&rec[0], &id, 4);
             std::memcpy(&rec[4], &n, 4);
             f.insert(f.end(), rec.begin(), rec.end());
         }},
        {"impossible record length",
         [](std::vector<uint8_t>& f) {
             // The one 32-bit value whose sign cannot be turned: negating it overflows, so it has
             // to be refused before any size is worked out from it.
             int32_t n = INT32_MIN;
             std::memcpy(&f[recordOffset(f, 30) + 4], &n, 4);
         }},
    };
    for (const Mangle& m : mangles) {
        // gUnit etc. are read by some mangles: give them the file's values first.
        fillBattleState(5);
        // Each case starts from the good bytes, so the damage does not add up.
        std::vector<uint8_t> bad = good;
        m.apply(bad);
        fillBattleState(6);
        writeFile(path("saved games/TqSv002.dat"), bad);
        resetStateHooks();
        EXPECT_FALSE(readSaveFile(kSaveGame, 2, 0, listOf(kSaveGame))) << m.what;
        // Compares all saved globals and the recordings, which catches a load that fails only
        // after it has stored some records.
        EXPECT_TRUE(wholeState() == running) << m.what << " changed the running game";
        EXPECT_NE(std::string(lastStateMessage()).find("saved games/TqSv002.dat"), std::string::npos)
            << m.what << ": " << lastStateMessage();
    }
}

TEST_F(SaveTest, OversizedAndMissingFilesAreRefused) {
    std::filesystem::create_directories(path("saved games"));
    {
        std::FILE* f = std::fopen(path("saved games/TqSv009.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(kSaveMagic, 1, 16, f);
        std::fclose(f);
        // One byte over 64 MiB. The file is extended without writing the data, so the test stays
        // quick.
        std::filesystem::resize_file(path("saved games/TqSv009.dat"), (64u << 20) + 1);
    }
    fillBattleState(8);
    const std::vector<uint8_t> running = wholeState();
    EXPECT_FALSE(readSaveFile(kSaveGame, 9, 0, listOf(kSaveGame)));
    EXPECT_NE(std::string(lastSaveError()).find("too large"), std::string::npos);
    EXPECT_FALSE(readSaveFile(kSaveGame, 10, 0, listOf(kSaveGame)));
    EXPECT_NE(std::string(lastSaveError()).find("TqSv010.dat"), std::string::npos);
    EXPECT_TRUE(wholeState() == running);
}

TEST_F(SaveTest, RecordsEndingAfterAnyCompleteRecordLoadWhatIsThere) {
    fillBattleState(9);
    ASSERT_TRUE(writeSaveFile(kSaveGame, 3, 0, listOf(kSaveGame)));
    std::vector<uint8_t> f = readFile(path("saved games/TqSv003.dat"));
    f.resize(recordOffset(f, 30)); // records 1..29 stay
    writeFile(path("saved games/TqSv003.dat"), f);
    const UnitRec unit3 = gUnit[3];
    fillBattleState(10);
    // Makes sure that the two seeds really differ here; otherwise the comparison after the load
    // would prove nothing.
    ASSERT_NE(std::memcmp(&gUnit[3], &unit3, sizeof unit3), 0);
    // Both fills set the same map name, so it is changed by hand to tell a kept name from a loaded
    // one.
    gMapName[0] = 'Q';
    ASSERT_TRUE(readSaveFile(kSaveGame, 3, 0, listOf(kSaveGame))) << lastSaveError();
    EXPECT_EQ(std::memcmp(&gUnit[3], &unit3, sizeof unit3), 0);
    EXPECT_EQ(gMapName[0], 'Q'); // chunk 30 was not in the file
}

TEST_F(SaveTest, ScenarioWithPasswordsAndRecordingsWithoutRecorderAreRefused) {
    fillBattleState(11);
    ASSERT_TRUE(writeSaveFile(kSaveScenario, 4, 0, nullptr));
    std::vector<uint8_t> f = readFile(path("scenarios/tqscn004.dat"));
    PbemPasswords e = gEmail;
    // The password goes into a copy and from there straight into the file's bytes; gEmail itself
    // stays without one.
    std::snprintf(e.password2, sizeof e.password2, "secret");
    replaceRecord(f, 33, &e, sizeof e);
    writeFile(path("scenarios/tqscn004.dat"), f);
    const std::vector<uint8_t> running = wholeState();
    EXPECT_FALSE(readSaveFile(kSaveScenario, 4, 0, nullptr));
    EXPECT_TRUE(wholeState() == running);

    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 0, true));
    recordSound(4);
    ASSERT_TRUE(writeSaveFile(kSaveGame, 4, 0, listOf(kSaveGame)));
    // The file now holds a recording that this program could not play, so the load is refused as a
    // whole instead of dropping the recording.
    setRecorderAvailable(false);
    EXPECT_FALSE(readSaveFile(kSaveGame, 4, 0, listOf(kSaveGame)));
    EXPECT_NE(std::string(lastSaveError()).find("recorder"), std::string::npos);
    EXPECT_TRUE(gRecBuffer[0] != nullptr); // the running recording is kept
}

TEST_F(SaveTest, MapFileCarriesOnlyTheMap) {
    fillBattleState(12);
    ASSERT_TRUE(writeSaveFile(kSaveMap, 7, 0, gMapChunkList));
    fillBattleState(13);
    // Taken before inUse is cleared; only the name is compared later.
    const UnitRec unit5 = gUnit[5];
    // A map load takes the objects of units not in use off the map, which is why objects 5 and 6
    // end at -1.
    gUnit[5].inUse = 0;
    gUnit[6].inUse = 0;
    ASSERT_TRUE(readSaveFile(kSaveMap, 7, 0, gMapChunkList));
    EXPECT_EQ(gLoc[5].x, -1);
    EXPECT_EQ(gLoc[5].y, -1);
    EXPECT_EQ(gLoc[6].x, -1);
    EXPECT_EQ(std::memcmp(gUnit[5].name, unit5.name, sizeof unit5.name), 0); // units are not in maps
    EXPECT_EQ(std::string(gMapName), "Test map");
}

// ---- Saving ----

TEST_F(SaveTest, PasswordRuleRefusesWrongKinds) {
    fillBattleState(14);
    std::string shown;
    static std::string* sink;
    // The hook lambda captures nothing, so it reaches the local string through a static pointer.
    sink = &shown;
    gSaveHooks.refuseSave = [](const char* m) { *sink = m; };
    // Only the second password is set. That is enough to refuse an ordinary save, while a
    // tournament save looks at the first and still goes through until password1 is set too.
    std::snprintf(gEmail.password2, sizeof gEmail.password2, "p2");
    EXPECT_FALSE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    EXPECT_EQ(shown, "Email Games may only be saved in first 5 slots.  Press any key to continue playing...");
    EXPECT_FALSE(std::filesystem::exists(path("saved games/TqSv001.dat")));
    EXPECT_TRUE(writeSaveFile(kSaveTournament, 1, 0, nullptr)); // player 1 has no password
    std::snprintf(gEmail.password1, sizeof gEmail.password1, "p1");
    // Emptied so that the next text has to come from the next refusal.
    shown.clear();
    EXPECT_FALSE(writeSaveFile(kSaveTournament, 2, 0, nullptr));
    EXPECT_EQ(shown, "File save failed!.  Press any key to continue ...");
    EXPECT_TRUE(writeSaveFile(kSaveEmail, 2, 0, listOf(kSaveEmail)));
    EXPECT_EQ(gScenario.securedEmailGame, 1);
}

TEST_F(SaveTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    fillBattleState(15);
    ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
    const std::vector<uint8_t> old = readFile(path("saved games/TqSv001.dat"));
    fillBattleState(16);
    // A file-size limit makes the write of the new file fail part way.
    struct rlimit was;
    getrlimit(RLIMIT_FSIZE, &was);
    struct rlimit small = was;
    // Only the soft limit is lowered, so the process can raise it again afterwards.
    small.rlim_cur = 100000;
    // Passing the limit raises SIGXFSZ, which would end the process; when it is ignored, the write
    // returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame));
    // Lifted before the first check, so that reading files and printing results run without the
    // limit.
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(std::string(lastStateMessage()).find("Save failed"), std::string::npos);
    EXPECT_TRUE(readFile(path("saved games/TqSv001.dat")) == old);
    for (const auto& e : std::filesystem::directory_iterator(path("saved games")))
        EXPECT_EQ(e.path().filename(), "TqSv001.dat") << "left behind";
}

// A save onto a place that cannot take it says so with the file and the reason, and leaves the
// old save whole: a read-only file, a read-only folder and a full disk. The folder and the disk are
// small file systems of their own where this machine lets the test mount one (as root a folder's
// modes do not stop a write), else the folder is made read-only by its mode.
TEST_F(SaveTest, ASaveThatCannotBeWrittenNamesTheFileAndTheReasonAndKeepsTheOldSave) {
    namespace fs = std::filesystem;
    const fs::path games = path("saved games");
    const bool root = ::geteuid() == 0;
    // Returns false when not root or when the mount is refused, and the caller then falls back or
    // skips the case.
    auto mountSmall = [&](const char* options) {
        fs::create_directories(games);
        return root && ::mount("tmpfs", games.c_str(), "tmpfs", 0, options) == 0;
    };
    struct Case {
        const char* name;
        const char* reason;
    } const cases[] = {
        {"read-only file", "the file or its folder is read-only"},
        {"read-only folder", root ? "the disk is read-only" : "the file or its folder is read-only"},
        {"full disk", "the disk is full"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string which = c.name;
        bool mounted = false;
        if (which != "read-only file") {
            // 4 MB is room for a save and still quick to fill to the end.
            mounted = mountSmall("size=4m");
            if (!mounted && which == "full disk") {
                std::printf("no small file system can be mounted here: the full disk is not tried\n");
                continue;
            }
        }
        // Saved after the mount, because a mounted file system hides what the folder held before.
        fillBattleState(15);
        ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
        const std::vector<uint8_t> old = readFile(path("saved games/TqSv001.dat"));
        if (which == "read-only file") {
            // The folder stays writable, so replacing the file by a rename would succeed; the test
            // wants the file's own mode respected.
            fs::permissions(games / "TqSv001.dat", fs::perms::owner_read | fs::perms::group_read);
        } else if (which == "read-only folder") {
            if (mounted)
                ASSERT_EQ(::mount("tmpfs", games.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m"), 0);
            else
                fs::permissions(games, fs::perms::owner_read | fs::perms::owner_exec);
        } else {
            // Filled to the last byte.
            std::FILE* f = std::fopen((games / "filler").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::vector<char> block(4096, 'x');
            // Writes whole blocks until one comes up short, which is how the full disk shows
            // itself.
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
            }
            std::fclose(f);
            // Uses up what was too small for a block, one flushed byte at a time. Opening it may
            // already fail on a full disk, hence the check.
            f = std::fopen((games / "filler2").c_str(), "wb");
            if (f) {
                while (std::fputc('x', f) != EOF && std::fflush(f) == 0) {
                }
                std::fclose(f);
            }
        }
        fillBattleState(16);
        // Cleared so that the text below comes from this save and not from the case before.
        clearLastStateMessage();
        EXPECT_FALSE(writeSaveFile(kSaveGame, 1, 0, listOf(kSaveGame)));
        const std::string said = lastStateMessage();
        EXPECT_NE(said.find("Save failed: saved games/TqSv001.dat"), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_TRUE(readFile(path("saved games/TqSv001.dat")) == old);
        // Put back for the next case.
        if (mounted) {
            ::umount(games.c_str());
        } else {
            // The modes must be back before remove_all, which cannot empty a folder it may not
            // write to.
            fs::permissions(games, fs::perms::owner_all);
            fs::permissions(games / "TqSv001.dat", fs::perms::owner_read | fs::perms::owner_write);
        }
        fs::remove_all(games);
    }
}

// XOR with a key made of position and slot, so a second call with the same arguments undoes the
// first. In slot 3 at position 0 the key is 0x5A + 3 = 0x5D: 42 (0x2A) becomes 0x77, and 0x77
// becomes 42 again.
uint8_t testScramble(uint8_t b, int32_t pos, int slot) {
    return static_cast<uint8_t>(b ^ (0x5A + pos * 7 + slot));
}

TEST_F(SaveTest, SecuredEmailFilesStayScrambledAndTournamentFilesTurnPlain) {
    gSaveHooks.scrambleByte = testScramble;
    // Static so that the lambda can set it without a capture; -1 is no slot, so a 3 shows that the
    // hook ran.
    static int restored = -1;
    gSaveHooks.restorePbemCounters = [](int slot) { restored = slot; };
    fillBattleState(17);
    std::snprintf(gEmail.password1, sizeof gEmail.password1, "p1");
    pbemBlockBytes()[0] = 42;
    ASSERT_TRUE(writeSaveFile(kSaveEmail, 3, 0, listOf(kSaveEmail)));
    EXPECT_TRUE(isSaveFileScrambled("PBEM Games/TqEml003.dat"));
    pbemBlockBytes()[0] = 0;
    ASSERT_TRUE(readSaveFile(kSaveEmail, 3, 0, listOf(kSaveEmail))) << lastSaveError();
    EXPECT_EQ(pbemBlockBytes()[0], 42);
    EXPECT_EQ(restored, 3); // turn 0 with a password
    EXPECT_TRUE(isSaveFileScrambled("PBEM Games/TqEml003.dat"));

    // Drops the password, as a tournament save with password1 set would be refused.
    std::memset(&gEmail, 0, sizeof gEmail);
    ASSERT_TRUE(writeSaveFile(kSaveTournament, 8, 0, nullptr));
    EXPECT_TRUE(isSaveFileScrambled("Tournaments/TqTScn008.dat"));
    // A value that the load has to clear; the file has nothing to put in its place.
    pbemBlockBytes()[0] = 9;
    ASSERT_TRUE(readSaveFile(kSaveTournament, 8, 0, nullptr));
    EXPECT_EQ(pbemBlockBytes()[0], 0); // cleared: a tournament file has no e-mail block
    // The load itself has rewritten the file in plain form.
    EXPECT_FALSE(isSaveFileScrambled("Tournaments/TqTScn008.dat"));
    ASSERT_TRUE(readSaveFile(kSaveTournament, 8, 0, nullptr)); // plain now, still loads
}

TEST_F(SaveTest, EmailBlockCanBeRegistered) {
    // Static because the registration outlasts the test body; the next SetUp replaces it.
    static uint8_t block[kPbemBlockSize];
    // A wrong size is refused, and so is an id other than the e-mail block's.
    EXPECT_FALSE(registerSaveChunk(55, block, 100));
    EXPECT_FALSE(registerSaveChunk(1, block, kPbemBlockSize));
    ASSERT_TRUE(registerSaveChunk(55, block, kPbemBlockSize));
    fillBattleState(18);
    block[551] = 0xAB;
    ASSERT_TRUE(writeSaveFile(kSaveEmail, 1, 0, listOf(kSaveEmail)));
    block[551] = 0;
    ASSERT_TRUE(readSaveFile(kSaveEmail, 1, 0, listOf(kSaveEmail)));
    EXPECT_EQ(block[551], 0xAB);
}

TEST_F(SaveTest, RepeatedRecordingChunkReusesOneBuffer) {
    fillBattleState(19);
    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 0, true));
    recordSound(7);
    ASSERT_TRUE(writeSaveFile(kSaveGame, 6, 0, listOf(kSaveGame)));
    // Freed before the pool is measured, so usedBefore holds no stream and the growth is due to
    // the load alone.
    freeAllRecorderStreams();
    std::vector<uint8_t> f = readFile(path("saved games/TqSv006.dat"));
    const size_t at = recordOffset(f, 49);
    int32_t len;
    std::memcpy(&len, &f[at + 4], 4);
    // The whole record, its 9-byte head included; 20 more copies make 21 in the file.
    std::vector<uint8_t> rec(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at) + 9 + len);
    for (int i = 0; i < 20; ++i)
        f.insert(f.end(), rec.begin(), rec.end());
    writeFile(path("saved games/TqSv006.dat"), f);
    // The comma runs checkPool first, so that the sum is read after the check.
    const int32_t usedBefore = (checkPool(), poolUsedSum());
    ASSERT_TRUE(readSaveFile(kSaveGame, 6, 0, listOf(kSaveGame))) << lastSaveError();
    checkPool();
    // A buffer for each copy would take 21 times the stream size; the limit allows one and 64
    // bytes on top.
    EXPECT_LE(poolUsedSum() - usedBefore, kRecorderStreamSize + 64);
    EXPECT_EQ(gRecChannel[0].writePos, 6);
}

} // namespace
