// The user campaign file, the editor's choices and the player's small rules.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "campaign/core_reset.h"
#include "campaign/user_campaign.h"
#include "campaign/user_campaign_editor.h"
#include "shell/datafile.h"
#include "state/hooks.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Drives the user campaign's editor, file reader and small rules without a screen. A test opens
// the editor, passes button ids to choose(), and then looks at the global record gUserCampaign,
// which the editor and the reader both fill, or at the bytes of the saved file. Numbers the editor
// would ask the player for come from this queue instead, so they must be queued before the button
// that asks. The fixture gives each test an empty game folder, so a file exists only if the test
// made it.
std::deque<int32_t> sTyped;
// Takes the place of the number prompt. An empty queue returns false and leaves the value
// untouched, so a prompt the test did not expect gets no number.
bool typed(const char*, int32_t* value) {
    if (sTyped.empty()) return false;
    *value = sTyped.front();
    sTyped.pop_front();
    return true;
}

// A file that cannot be opened gives an empty vector, so callers must check the size before they
// index into it.
std::vector<uint8_t> fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts four bytes together, lowest first: E8 03 00 00 gives 1000. The bytes are widened to
// unsigned before the shift so that a high top byte does not shift into a sign bit. The caller
// must make sure that at + 3 lies inside the vector.
int32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                   uint32_t(b[at + 3]) << 24);
}

class UserCampaign : public statefix::StateTest {
  protected:
    void SetUp() override {
        statefix::StateTest::SetUp();
        folder = statefix::makeEmptyGameFolder("ucamp");
        setGameFolder(folder.string().c_str()); // the data-file readers' folder too
        installUserCampaignRecord();
        // The queue is a global and outlives a test, so numbers left over from one would answer
        // the next one's prompts.
        sTyped.clear();
        editor.askNumber = typed;
    }
    std::filesystem::path folder;
    UserCampaignEditor editor;
};

// The offsets pin the file layout. Support points start at 108937 and take four bytes for each of
// 999 nodes, and 108937 + 999 * 4 = 112933 is where the buy points start. Moving or resizing a
// field of the record breaks these checks and the reading of files already saved.
TEST_F(UserCampaign, ANewCampaignSavedUnchangedIsTheWholeRecordWithItsDefaults) {
    editor.open(7, 5);
    editor.choose(10);
    const auto b = fileBytes(std::filesystem::path(folder) / "campaigns" / "ucamp007.dat");
    ASSERT_EQ(b.size(), 140905u);
    EXPECT_EQ(b[0], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[1]), "A Campaign With No Name");
    EXPECT_EQ(b[35], 5);                      // the player's nation
    EXPECT_EQ(le32(b, 112933), 1000);         // node 0 buy points
    EXPECT_EQ(le32(b, 108937), 100);          // node 0 support points
    EXPECT_EQ(le32(b, 112933 + 4), 0);        // node 1 untouched
    EXPECT_EQ(b[122923] | b[122924] << 8, 0); // OPEN core
}

std::string sNotice;
void notice(const char* message) {
    sNotice = message;
}

TEST_F(UserCampaign, ASaveThatFailsIsReported) {
    // The temporary stream closes at the end of this statement, so a plain file named campaigns is
    // in place before the save needs a folder of that name.
    std::ofstream(folder / "campaigns") << "a file where the folder should be";
    editor.notify = notice;
    sNotice.clear();
    editor.open(3, 5);
    editor.choose(10);
    EXPECT_EQ(sNotice, "Error: Unable to save this campaign");
}

// Numbers are held to 0 to 1000. Three digits are the least width, not a limit, so 1000 is written
// with four.
TEST_F(UserCampaign, NumbersPastTheEndsAreHeldAndNameTheRightFile) {
    char name[64];
    userCampaignFileName(name, sizeof name, 1000);
    EXPECT_STREQ(name, "campaigns/ucamp1000.dat");
    userCampaignFileName(name, sizeof name, 5000);
    EXPECT_STREQ(name, "campaigns/ucamp1000.dat");
    userCampaignFileName(name, sizeof name, -3);
    EXPECT_STREQ(name, "campaigns/ucamp000.dat");
}

// The rows share one record that is not reset between them, so their order counts: when button 60
// gets -1, the level already stands at 9000 from the row before. Points may be negative, while
// links stop at 0 and air strikes at -1.
TEST_F(UserCampaign, PromptsStoreTheHeldValues) {
    struct Case {
        int id;
        int32_t typed;
        int32_t stored;
    } const cases[] = {
        {300, 1200, 1000},    {300, -5, 1000},    {900, 12, 12},                 // links of node 0
        {1100, 60000, 50000}, {1100, -300, -300},                                // buy points
        {1200, 70000, 50000}, {1200, -9, -9},                                    // support points
        {1300, 75, 50},       {1300, -9, -1},     {1300, -1, -1},                // air strikes
        {60, 9500, 9000},     {60, -1, 9000},     {64, 10000, 9999}, {64, 0, 0}, // levels, divisor
    };
    editor.open(1, 3);
    for (const Case& c : cases) {
        sTyped = {c.typed};
        editor.choose(c.id);
        // A new id in the table needs its own line below; without one this stays 0 and the row is
        // compared with that.
        int32_t got = 0;
        const UserCampaignRec& r = gUserCampaign;
        if (c.id == 300) got = r.nodeNext[0][0];
        if (c.id == 900) got = r.nodeNext[0][4];
        if (c.id == 1100) got = r.nodeBuyPoints[0];
        if (c.id == 1200) got = r.nodeSupportPoints[0];
        if (c.id == 1300) got = r.nodeAirStrikes[0];
        if (c.id == 60) got = r.marginalLossLevel;
        if (c.id == 64) got = r.buyPointDivisor;
        EXPECT_EQ(got, c.stored) << c.id << " typed " << c.typed;
    }
}

TEST_F(UserCampaign, ASelectedNodeFillsEveryLinkClickedAndPagesStopAtTheLast) {
    editor.open(1, 3);
    editor.choose(51);            // page 25
    // The button's row is added to the page's first node: 25 + 12 = 37. The link buttons below
    // work alike, so row 1 is node 26.
    editor.choose(1000 + 12 - 0); // row 12 of page 25: node 37
    EXPECT_EQ(editor.selection, 37);
    editor.choose(300 + 1);
    editor.choose(700 + 1);
    editor.choose(900 + 1);
    EXPECT_EQ(gUserCampaign.nodeNext[26][0], 37);
    EXPECT_EQ(gUserCampaign.nodeNext[26][2], 37);
    EXPECT_EQ(gUserCampaign.nodeNext[26][4], 37);
    EXPECT_EQ(editor.selection, 37); // kept for further links
    // Button 50 makes the end of the campaign the selection, so the next link clicked stores 1000
    // without asking for a number.
    editor.choose(50);
    editor.choose(400);
    EXPECT_EQ(gUserCampaign.nodeNext[25][1], 1000);
    for (int k = 0; k < 60; ++k)
        editor.choose(51);
    // The last page starts at 999 - 25 = 974, not at a multiple of 25, and paging back from there
    // gives 949.
    EXPECT_EQ(editor.page, 974);
    editor.choose(52);
    EXPECT_EQ(editor.page, 949);
}

TEST_F(UserCampaign, ClickingALinkedNameDeletesOnlyTheLink) {
    editor.open(1, 3);
    UserCampaignRec& r = gUserCampaign;
    std::strcpy(r.nodeName[2], "Hill 203");
    r.nodeLinked[2] = 1;
    r.nodeYear[2] = 73;
    r.nodeBuyPoints[2] = 800;
    r.nodeAirStrikes[2] = 4;
    for (int k = 0; k < 5; ++k)
        r.nodeNext[2][k] = int16_t(3 + k);
    // Button 202 is row 2 of the first page. What it does depends on the name: with one it clears
    // the name, the linked mark and the five links, and without one it starts link mode.
    editor.choose(202);
    EXPECT_EQ(r.nodeName[2][0], 0);
    EXPECT_EQ(r.nodeLinked[2], 0);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(r.nodeNext[2][k], 0);
    EXPECT_EQ(r.nodeYear[2], 73);
    EXPECT_EQ(r.nodeBuyPoints[2], 800);
    EXPECT_EQ(r.nodeAirStrikes[2], 4);
    EXPECT_EQ(editor.linkNode, -1);
    editor.choose(202); // no name now: link mode for node 2
    EXPECT_EQ(editor.linkNode, 2);
}

TEST_F(UserCampaign, TheReaderStopsAtTheRecordAndBoundsWhatItTakes) {
    std::filesystem::create_directories(folder / "campaigns");
    std::vector<uint8_t> big(140905 + 5000, 'x'); // no terminators, links 0x7878 = 30840
    big[0] = 0;
    {
        // The inner block closes the stream, so all bytes are on disk before the reader opens the
        // file.
        std::ofstream out(folder / "campaigns" / "ucamp004.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(big.data()), std::streamsize(big.size()));
    }
    ASSERT_TRUE(readUserCampaignFile(4));
    // The names come without a terminator, so the reader has to end each one inside its 32 bytes,
    // which leaves 31 characters.
    EXPECT_EQ(std::strlen(gUserCampaign.campaignName), 31u);
    EXPECT_EQ(std::strlen(gUserCampaign.nodeName[998]), 31u);
    EXPECT_EQ(gUserCampaign.nodeNext[0][0], 1000); // past the editor's range: ends the campaign
    // This is the record's last byte, 122925 + 17979 = 140904, so the read went all the way to the
    // end.
    EXPECT_EQ(gUserCampaign.reserved122925[17979], 'x');
    EXPECT_EQ(gUserCampaign.nodeMissions[3][1], 0); // no such mission: an assault
    // The node's battle is held to what the battle header and the nation tables can take.
    EXPECT_EQ(gUserCampaign.nodeYear[7], 120);
    EXPECT_EQ(gUserCampaign.nodeOpponent[7], 99);
    EXPECT_EQ(gUserCampaign.nodeVisibility[7], 99);
    EXPECT_EQ(gUserCampaign.nodeTurnLimit[7], 98);
    EXPECT_EQ(gUserCampaign.nodeAirStrikes[7], 50);
    // ...and from below (every field -1).
    std::vector<uint8_t> low(sizeof(UserCampaignRec), 0xff);
    // The bytes go straight to the decoder, without a file. An air strike count of -1 is in range
    // and stays, while the other fields checked here are raised to their lowest value.
    userCampaignFromBytes(low.data(), low.size());
    EXPECT_EQ(gUserCampaign.nodeYear[3], 46);
    EXPECT_EQ(gUserCampaign.nodeOpponent[3], 0);
    EXPECT_EQ(gUserCampaign.nodeVisibility[3], 1);
    EXPECT_EQ(gUserCampaign.nodeTurnLimit[3], 0);
    EXPECT_EQ(gUserCampaign.nodeAirStrikes[3], -1);

    // A file shorter than the record is refused by name, not played as a campaign that ends early;
    // a missing one leaves a zeroed record.
    for (const size_t length : {size_t{0}, size_t{6}, sizeof(UserCampaignRec) - 1}) {
        std::vector<uint8_t> cut(big.begin(), big.begin() + std::ptrdiff_t(length));
        // memcpy is needed because the text starts with a zero byte, where a string copy would
        // stop. It puts a readable name at offset 1, so the empty name expected below shows that a
        // refused file leaves nothing of itself in the record.
        if (length >= 6) std::memcpy(cut.data(), "\0Short", 6);
        {
            std::ofstream out(folder / "campaigns" / "ucamp005.dat", std::ios::binary);
            out.write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
        }
        EXPECT_FALSE(readUserCampaignFile(5)) << length;
        EXPECT_EQ(gUserCampaign.campaignName[0], 0);
        EXPECT_NE(std::string(lastStateMessage()).find("campaigns/ucamp005.dat is cut short"),
                  std::string::npos)
            << lastStateMessage();
    }
    EXPECT_FALSE(readUserCampaignFile(6));
    EXPECT_EQ(gUserCampaign.campaignName[0], 0);
}

// A start location outside 0 to 249 becomes 999 instead of the nearest valid one, whereas a month
// is held to 1 to 12. Node 999 is one past the last node and gives month 1.
TEST_F(UserCampaign, StartLocationsAndMonthsAreCheckedBeforeUse) {
    UserCampaignRec& r = gUserCampaign;
    struct Case {
        int16_t location;
        uint16_t used;
    } const locations[] = {{0, 0}, {12, 12}, {249, 249}, {250, 999}, {-4, 999}, {30000, 999}};
    for (const Case& c : locations) {
        r.startLocation = c.location;
        EXPECT_EQ(userCampaignStartLocation(r), c.used) << c.location;
    }
    const int16_t months[][2] = {{0, 1}, {1, 1}, {12, 12}, {13, 12}, {-7, 1}};
    for (const auto& m : months) {
        r.nodeMonth[5] = m[0];
        EXPECT_EQ(userNodeMonth(r, 5), m[1]) << m[0];
    }
    EXPECT_EQ(userNodeMonth(r, 999), 1);
}

TEST_F(UserCampaign, TextFilesAndTheirFallbacks) {
    char name[64];
    userCampaignTextName(name, sizeof name, 7, 12, 5);
    EXPECT_STREQ(name, "campaigns/U007i012.txt");
    // The text index is the battle result plus 2, so results -2 to 2 take 0 to 4 and the
    // introduction is 5.
    userCampaignTextName(name, sizeof name, 7, 3, 2 + 2); // decisive victory
    EXPECT_STREQ(name, "campaigns/U007e003.txt");
    userCampaignTextName(name, sizeof name, 7, 3, 9); // held to the introduction
    EXPECT_STREQ(name, "campaigns/U007i003.txt");
    EXPECT_STREQ(userCampaignFallbackText(0), "scenarios/scendd.txt");
    EXPECT_STREQ(userCampaignFallbackText(2), "scenarios/scendrw.txt");
    EXPECT_STREQ(userCampaignFallbackText(4), "scenarios/scendv.txt");
    EXPECT_EQ(userCampaignFallbackText(5), nullptr);
    // Neither file there: the text answers go on at once, Exit or not.
    EXPECT_EQ(showUserCampaignText(7, 3, 4, "Go On", 1), 1);
}

// Node 0's points win over the preference when they are not zero; their sign is dropped and they
// are held to 65535. The preference is read as unsigned 16 bits, so -15536 means 65536 - 15536 =
// 50000.
TEST_F(UserCampaign, CorePointsOfANewCampaign) {
    struct Case {
        int32_t nodeZero;
        int16_t pref;
        uint16_t points;
    } const cases[] = {{1000, 0, 1000}, {-2500, 0, 2500},   {0, 300, 300},     {0, 0, 0},
                       {800, 300, 800}, {-70000, 0, 65535}, {0, -15536, 50000}};
    for (const Case& c : cases)
        EXPECT_EQ(userCampaignCorePoints(c.nodeZero, c.pref), c.points) << c.nodeZero << " " << c.pref;
}

// The hooks take no argument and find the node through gScenario. Unlike the core points, a
// negative amount keeps its sign here.
TEST_F(UserCampaign, TheNodePointsHooksReadTheCurrentNode) {
    gUserCampaign.nodeBuyPoints[4] = -700;
    gUserCampaign.nodeSupportPoints[4] = 250;
    gScenario.userCampaignNode = 4;
    gCampNum = 3;
    EXPECT_EQ(userNodeBuyPoints(), -700);
    EXPECT_EQ(userNodeSupportPoints(), 250);
    gScenario.userCampaignNode = 999; // the end mark names no node
    EXPECT_EQ(userNodeBuyPoints(), 0);
}

TEST_F(UserCampaign, AMissingCampaignFileStopsThePlayerBeforeAnythingChanges) {
    // Nation 9 and campaign number 0 are markers: a run that changed either before it missed the
    // file would show below.
    gScenario.nation[1] = 9;
    gCampNum = 0;
    runUserCampaign(7);
    EXPECT_EQ(gCampNum, 0);
    EXPECT_EQ(gScenario.nation[1], 9);
    EXPECT_EQ(gUserCampaign.campaignName[0], 0);
}

} // namespace
