// The e-mail campaign registry: its file, the slot helpers and the titles.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "campaign/pbem_registry.h"
#include "shell/datafile.h"
#include "state/state.h"
#include "state/titles.h"
#include "tests/support/state/state_fixtures.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so callers must check the size before they
// index into it.
std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PbemRegistry : public statefix::StateTest {
  protected:
    void SetUp() override {
        statefix::StateTest::SetUp();
        folder = statefix::makeEmptyGameFolder("pbemreg");
        setGameFolder(folder.string().c_str());
        // The table is a global, so it is zeroed here to keep slots filled by one test out of the
        // next.
        std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
    }
    fs::path registry() const { return folder / "PBEM GAMES" / "PBEMRegistry.dat"; }
    fs::path folder;
};

TEST_F(PbemRegistry, TheFileIsTheHeaderAndTheStreamAndReadsBackTheSameTable) {
    fillPbemSlotPlaceholders();
    gPbemRegistry[5].state = 3;
    // The copy is taken before the write, so it is independent of anything the write or the later
    // read does to the global table.
    std::vector<uint8_t> table(kPbemRegistryBytes);
    std::memcpy(table.data(), gPbemRegistry, table.size());
    ASSERT_EQ(writePbemRegistry(), 1); // the folder is made
    const auto first = fileBytes(registry());
    ASSERT_GT(first.size(), 110u);
    EXPECT_STREQ(reinterpret_cast<const char*>(first.data()), "WINTQZEV_PBEM_S_V1000");
    for (int k = 21; k < 40; ++k)
        EXPECT_EQ(first[size_t(k)], 0) << k;
    // The stream's length is stored low byte first at offsets 85 to 88, inside the filler. The
    // stream follows the 110-byte header, so a length of 500 would mean a file of 610 bytes.
    const int32_t length = int32_t(first[85] | first[86] << 8 | first[87] << 16 | first[88] << 24);
    EXPECT_EQ(first.size(), 110u + size_t(length));
    // Filler bytes run from 40 to 109 around the length field, and none of them may be 255.
    for (size_t k = 40; k < 110; ++k) {
        if (k < 85 || k >= 89) {
            EXPECT_LT(first[k], 255) << k;
        }
    }

    // Without this the comparison would pass even if the read restored nothing.
    std::memset(gPbemRegistry, 0, sizeof gPbemRegistry);
    ASSERT_EQ(readPbemRegistry(), 1);
    EXPECT_EQ(std::memcmp(gPbemRegistry, table.data(), table.size()), 0);

    // A second write of the same table differs only in the filler.
    ASSERT_EQ(writePbemRegistry(), 1);
    const auto second = fileBytes(registry());
    ASSERT_EQ(second.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
        if (k < 40 || (k >= 85 && k < 89) || k >= 110) {
            EXPECT_EQ(first[k], second[k]) << k;
        }
    }
}

// Creating the file counts as a successful read. Only the slot's state is reset, while text
// already in the table, here the player's name, survives.
TEST_F(PbemRegistry, AMissingFileIsCreatedWithEveryStateZero) {
    gPbemRegistry[0].state = 9;
    std::strcpy(gPbemRegistry[0].player1, "Kept");
    ASSERT_EQ(readPbemRegistry(), 1);
    EXPECT_TRUE(fs::exists(registry()));
    EXPECT_EQ(gPbemRegistry[0].state, 0);
    EXPECT_STREQ(gPbemRegistry[0].player1, "Kept");
}

TEST_F(PbemRegistry, DamagedFilesAreRefusedBeforeAnythingIsRead) {
    fillPbemSlotPlaceholders();
    std::string good;
    ASSERT_TRUE(buildPbemRegistryImage(&good));
    // Overwrites just the length field at offset 85 and leaves the stream intact, so a refusal can
    // only come from the length check.
    auto withLength = [&](int32_t n) {
        std::string s = good;
        std::memcpy(&s[85], &n, 4);
        return s;
    };
    // The magic is not compared on reading: an image with another first letter is still accepted.
    std::string otherMagic = good;
    otherMagic[0] = 'X';
    std::string badStream = good;
    // Offset 112 is the third byte of the stream. The header and its length stay valid, so the
    // damage shows only when the stream is unpacked.
    badStream[112] = char(badStream[112] ^ 0x5a);
    struct Case {
        const char* what;
        std::string bytes;
        uint8_t answer;
    } const cases[] = {
        {"valid", good, 1},
        {"another magic", otherMagic, 1},
        {"shorter than the header", good.substr(0, 60), 0},
        {"shorter than its length", good.substr(0, good.size() - 3), 0},
        {"length 0", withLength(0), 0},
        {"negative length", withLength(-20), 0},
        {"length past zlib's bound", withLength(1 << 30), 0},
        {"damaged stream", badStream, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pbemRegistryFromBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
                  c.answer)
            << c.what;
}

TEST_F(PbemRegistry, SlotHelpersAndTitles) {
    fillPbemSlotPlaceholders();
    PbemCampaignSlotRec slot{};
    EXPECT_EQ(copyPbemSlot(&slot, 0), 1);
    EXPECT_STREQ(slot.gameText, "The Game Text for Game 01");
    EXPECT_EQ(std::string(slot.player1), std::string(20, 'A'));
    EXPECT_EQ(std::string(slot.player2), std::string(20, 'B'));
    EXPECT_EQ(std::string(slot.comment1), std::string(40, 'c'));
    EXPECT_EQ(std::string(slot.comment2), std::string(40, '2'));
    // Slots run from 0 to 89, while the placeholder text counts from 1, so slot 89 is Game 90.
    // Index 90 and -1 are refused with 0.
    EXPECT_EQ(copyPbemSlot(&slot, 89), 1);
    EXPECT_STREQ(slot.gameText, "The Game Text for Game 90");
    for (int bad : {90, -1})
        EXPECT_EQ(copyPbemSlot(&slot, bad), 0) << bad;

    readPbemCampaignTitle(0);
    EXPECT_STREQ(gSaveTitle, "PBEM Campaign - 001 (empty)");
    readPbemCampaignTitle(89);
    EXPECT_STREQ(gSaveTitle, "PBEM Campaign - 090 (empty)");
    fs::create_directories(folder / "PBEM Games");
    // The comment file is numbered by the slot index itself, 004 for slot 4, unlike the "(empty)"
    // title, which shows the index plus one.
    std::ofstream(folder / "PBEM Games" / "PBEMCAMP004.cmt") << "Across the river";
    readPbemCampaignTitle(4);
    EXPECT_STREQ(gSaveTitle, "Across the river");
    gPbemRegistry[3].state = 2;
    // Clearing touches the states only; the slot's texts stay.
    clearPbemSlotStates();
    EXPECT_EQ(gPbemRegistry[3].state, 0);
    EXPECT_STREQ(gPbemRegistry[3].gameText, "The Game Text for Game 04");
}

} // namespace
