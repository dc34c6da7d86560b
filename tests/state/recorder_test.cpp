/*
 * Records game events into per-side streams, plays them back and compares both the state and what
 * the playback showed. The fixture replaces the sound, text and shot hooks with fakes that collect
 * into one Seen object, so a test reads the order of events from there. Some tests record through
 * the normal calls, others write the pieces of an event by hand to make a damaged one. An event is
 * a 4-byte type followed by its data, which is where the expected stream positions come from: a
 * sound takes 6 bytes.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "state/container.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"
#include "tests/state/save_fixture.h"

using namespace savefix;

namespace {

// What a playback has shown so far. The two unit copies are taken at the moment sound 3 plays,
// because after the replay the present state is back and the state in the middle of it can no
// longer be seen.
struct Seen {
    std::vector<int> sounds;
    std::vector<std::string> texts;
    int shots = 0;
    UnitRec unit10AtSound3{};
    UnitRec unit20AtSound3{};
};
// The hook lambdas capture nothing, so they reach the running test's Seen object through this
// pointer. It is set in SetUp and null between tests.
Seen* gSeen = nullptr;

class RecorderTest : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        gSeen = &seen;
        // Has to follow SaveTest::SetUp, which resets the recorder hooks and would drop these.
        installRecorderStateHooks();
        gRecorderHooks.playSoundEffect = [](int e) {
            gSeen->sounds.push_back(e);
            if (e == 3) {
                gSeen->unit10AtSound3 = gUnit[10];
                gSeen->unit20AtSound3 = gUnit[20];
            }
        };
        gRecorderHooks.drawPaneText = [](int, int, int, int, const char* t) { gSeen->texts.push_back(t); };
        gRecorderHooks.animateShot = [](int, int, int, int, int, int, int) { ++gSeen->shots; };
    }
    void TearDown() override {
        gSeen = nullptr;
        SaveTest::TearDown();
    }
    const int32_t* gameList() {
        chunkListForKind(kSaveGame, list);
        return list;
    }
    Seen seen;
    ChunkList list;
};

// Copies the raw bytes of the unit, map object and leader tables, so one comparison tells whether
// a replay brought all three back.
std::vector<uint8_t> unitsAndObjects() {
    std::vector<uint8_t> out;
    auto add = [&](const void* p, size_t n) {
        out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    add(gUnit, sizeof gUnit);
    add(gLoc, sizeof gLoc);
    add(gLeader, sizeof gLeader);
    return out;
}

TEST_F(RecorderTest, RecordSaveLoadAndReplayGiveTheSameState) {
    fillBattleState(21);
    for (int u = 0; u < tqz::kMaxUnits; ++u)
        gLoc[u].frame = 5; // every unit shows on the map, as in a battle
    // Side 0's turn.
    startRecording(0);
    ASSERT_EQ(gScenario.recordingSide, 0);
    gUnit[10].men = 3;
    recordUnit(10);
    placeMapObject(10, 7, 8);
    setRecorderHooks(true);
    waitMilliseconds(5);
    setRecorderHooks(false);
    recordShot(7, 8, 9, 9, 1, 2, 3, 4);
    recordPaneText(1, 5, 5, 14, "Tank 10 fires");
    recordSound(3);
    const UnitRec unit10 = gUnit[10];
    // Taken before side 1 touches unit 20. The replay of side 0's turn has to show the unit like
    // this, not with the men = 1 set below.
    const UnitRec unit20Before = gUnit[20];
    // Side 1's turn.
    startRecording(1);
    gUnit[20].men = 1;
    recordUnit(20);
    placeMapObject(20, 30, 31);
    recordSound(5);
    const std::vector<uint8_t> present = unitsAndObjects();

    ASSERT_TRUE(writeSaveFile(kSaveGame, 1, 0, gameList())) << lastSaveError();
    const std::vector<uint8_t> saved = wholeState();
    // Streams, saved globals and preferences are all wiped, so what matches after the load was not
    // simply left over. The preferences go back to the defaults that fillBattleState had set.
    freeAllRecorderStreams();
    clearChunks(gameList());
    setDefaultPreferences();
    ASSERT_TRUE(readSaveFile(kSaveGame, 1, 0, gameList())) << lastSaveError();
    EXPECT_TRUE(wholeState() == saved) << "the load differs from the save";
    ASSERT_TRUE(replayAvailable(1));

    const int32_t ownWrite = gRecChannel[1].writePos;
    ASSERT_TRUE(replayLastTurn(1));
    EXPECT_TRUE(unitsAndObjects() == present) << "the present state did not come back";
    EXPECT_EQ(gRecChannel[1].writePos, ownWrite) << "the playback was recorded again";
    EXPECT_TRUE(gRecChannel[1].recording);
    // Stream 2 belongs to neither side; no buffer may be left in it once the replay is over.
    EXPECT_EQ(gRecBuffer[2], nullptr);
    // Side 0's turn was seen as it happened: its unit changes in place, side 1's not yet.
    ASSERT_FALSE(seen.sounds.empty());
    EXPECT_EQ(seen.sounds.front(), 3);
    EXPECT_EQ(std::memcmp(&seen.unit10AtSound3, &unit10, sizeof unit10), 0);
    EXPECT_EQ(std::memcmp(&seen.unit20AtSound3, &unit20Before, sizeof unit10), 0);
    EXPECT_EQ(seen.shots, 1);
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_EQ(seen.texts[0], "Tank 10 fires");
}

TEST_F(RecorderTest, DamagedEventsEndThePlayback) {
    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 0, true));
    // These two write single pieces of an event, so a test can build one that the normal calls
    // would not produce. A pane text is the 4-byte type, four 2-byte numbers, a 2-byte text length
    // and then the text.
    auto raw16 = [](int16_t v) { recorderWrite(&v, 2); };
    auto raw32 = [](int32_t v) { recorderWrite(&v, 4); };

    // A text of -5 bytes.
    raw32(kRecPaneText);
    for (int16_t v : {1, 2, 3, 14})
        raw16(v);
    raw16(-5);
    recordSound(1);
    EXPECT_EQ(replayEvents(0, 100), 0);
    // The read position jumps to the end of the recording: after a damaged event the reader cannot
    // know where the next one starts, so sound 1 is given up too.
    EXPECT_EQ(gRecChannel[0].readPos, gRecChannel[0].writePos);
    EXPECT_TRUE(seen.sounds.empty());

    // A unit index past the table writes nothing.
    setRecorderPositions(0, 0, 0);
    recordUnit(1500);
    recordSound(2);
    // The count is 0 and not 1: sound 2 is intact, but it lies behind the bad unit event, where
    // playback has ended.
    EXPECT_EQ(replayEvents(0, 100), 0);

    // A recorded unit record with a link out of range is not written into the state.
    setRecorderPositions(0, 0, 0);
    UnitRec bad{};
    bad.inUse = 1;
    bad.leader = 5000;
    raw32(kRecUnit);
    raw16(4);
    recorderWrite(&bad, sizeof bad);
    EXPECT_EQ(replayEvents(0, 100), 0);
    // The record had inUse = 1, so a 0 here shows that no part of it was copied before the leader
    // link 5000 was refused.
    EXPECT_EQ(gUnit[4].inUse, 0);

    // An unknown type.
    setRecorderPositions(0, 0, 0);
    raw32(12);
    EXPECT_EQ(replayEvents(0, 100), 0);
    EXPECT_TRUE(seen.sounds.empty());
}

TEST_F(RecorderTest, LongTextsAreCutAndTheNextEventStillPlays) {
    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 0, true));
    const std::string text(200, 'x');
    recordPaneText(2, 0, 0, 14, text.c_str());
    recordSound(9);
    EXPECT_EQ(replayEvents(0, 100), 2);
    ASSERT_EQ(seen.texts.size(), 1u);
    // The 200 characters are cut to 119. Sound 9 still plays because the reader steps over exactly
    // as many text bytes as were stored.
    EXPECT_EQ(seen.texts[0], std::string(119, 'x'));
    EXPECT_EQ(seen.sounds, std::vector<int>{9});
}

TEST_F(RecorderTest, FullStreamSkipsPiecesAndPlaybackStopsAtTheCut) {
    // Three sounds fill 18 of the 20 bytes, and the 2 that remain cannot hold the 4-byte type of a
    // fourth.
    ASSERT_TRUE(allocRecorderStream(20, 0, true));
    recordSound(1); // 6 bytes
    recordSound(2); // 12
    recordSound(3); // 18
    recordSound(4); // does not fit: type skipped, then its 2-byte number fits
    EXPECT_EQ(gRecChannel[0].writePos, 18);
    recordViewOrigin(1, 2);
    EXPECT_LE(gRecChannel[0].writePos, 19);
    replayEvents(0, 100);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), seen.sounds);
    EXPECT_EQ(gRecChannel[0].readPos, gRecChannel[0].writePos);
}

TEST_F(RecorderTest, NothingIsRecordedWithoutRecorderOrDuringPlayback) {
    setRecorderAvailable(false);
    startRecording(0);
    EXPECT_EQ(gRecBuffer[0], nullptr);
    EXPECT_FALSE(replayAvailable(1));
    setRecorderAvailable(true);
    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 1, true));
    gReplayRunning = 1;
    recordSound(3);
    gReplayRunning = 0;
    EXPECT_EQ(gRecChannel[1].writePos, 0);
    pauseRecording(1);
    recordSound(3);
    EXPECT_EQ(gRecChannel[1].writePos, 0);
    // Waits are recorded only while the fire routine's hooks are in.
    resumeRecording(1);
    installRecorderStateHooks();
    waitMilliseconds(1);
    EXPECT_EQ(gRecChannel[1].writePos, 0);
    setRecorderHooks(true);
    waitMilliseconds(1);
    setRecorderHooks(false);
    // Only the second wait is in the stream, as 4 bytes of type and 4 of data.
    EXPECT_EQ(gRecChannel[1].writePos, 8);
}

TEST_F(RecorderTest, DescriptorWithoutItsDataLoadsAsNotAllocated) {
    fillBattleState(22);
    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 0, true));
    ASSERT_TRUE(allocRecorderStream(kRecorderStreamSize, 1, true));
    recordSound(1);
    ChunkList noData = {};
    std::memcpy(noData, gDefaultChunkList, sizeof noData);
    // Adds the stream descriptors but not the recorded data, so the file says that streams 0 and 1
    // are allocated and has no bytes for them.
    addChunkToList(kChunkRecChannel, noData);
    ASSERT_TRUE(writeSaveFile(kSaveGame, 2, 0, noData));
    ASSERT_TRUE(readSaveFile(kSaveGame, 2, 0, gameList())) << lastSaveError();
    EXPECT_FALSE(gRecChannel[0].allocated);
    EXPECT_FALSE(gRecChannel[1].allocated);
    EXPECT_FALSE(replayAvailable(1));
    recordSound(1); // harmless
}

} // namespace
