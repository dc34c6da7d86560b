/*
 * Checks how OOB files are read and saved: which bytes a load and save may change, how names map
 * to files, and what remains when either step fails. The round-trip test prepares a raw image,
 * writes it without the library's writer, and compares the saved result byte by byte with a copy
 * holding only the permitted changes. The failure tests check both sides, the records in memory
 * after a refused read and the file on disk after a refused save. Each test that touches the disk
 * works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_io.h"
#include "tests/support/oobeditor/oob_fixtures.h"

using namespace oobl;

namespace {

// The limit lies ten bytes above the expected size, so a file slightly too long need not pass as
// correct. The read's result is dropped, so a caller that depends on success must check the size.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::vector<uint8_t> out;
    oobReadWholeFile(path, kFileSize + 10, out);
    return out;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the next read.
void writeBytes(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

std::unique_ptr<OobFile> newFile() {
    return std::make_unique<OobFile>();
}

} // namespace

TEST(OobFile, FileNamesHaveThreeDigits) {
    EXPECT_EQ(ObatFileNameOf(1), "obat001.obf");
    EXPECT_EQ(ObatFileNameOf(12), "obat012.obf");
    EXPECT_EQ(ObatFileNameOf(99), "obat099.obf");
}

// Reading and writing back changes nothing but what the tidy and clamp rules name; undecoded bytes
// (entry 0, the reserved and slope columns, the unread regions) survive repeated loads and saves.
TEST(OobFile, RoundTripKeepsBytesApartFromTidyAndClamp) {
    std::string dir = oobfix::makeTempFolder("rt");
    auto f = newFile();
    oobfix::makeSmallOob(*f, 5);
    // Fills the undecoded bytes with a pattern derived from 77; the check after the saves must use
    // the same number.
    oobfix::patternUndecoded(*f, 77);
    // A 15-character name, signed modifiers, leading/trailing blanks and out-of-range dates.
    uint8_t* b = f->image.data();
    // Only the 15 letters are copied, without the literal's terminator, so the full name must be
    // read back without relying on one.
    std::memcpy(b + at(kUnitName, kNameLen, 10), "ABCDEFGHIJKLMNO", 15);
    // Nine bytes: two blanks, Pad, two blanks, a zero and Z. Reading stops at the zero and trims
    // the blanks, leaving "Pad".
    std::memcpy(b + at(kUnitName, kNameLen, 11), "  Pad  \0Z", 9); // byte after zero is dropped
    b[at(kUnitNation, 1, 11)] = 3;
    // Years are clamped to 1 through 120, so 0 becomes 1 and 200 becomes 120.
    b[at(kUnitFirstYear, 1, 10)] = 0;
    b[at(kUnitLastYear, 1, 10)] = 200;
    b[at(kUnitLastMonth, 1, 10)] = 0;
    b[at(kUnitFirstMonth, 1, 10)] = 13;
    b[at(kUnitNation, 1, 10)] = 5;
    // Modifiers are signed bytes: 231 - 256 = -25.
    b[at(kFormExpMod, 1, 2)] = 231; // -25
    b[at(kFormMorMod, 1, 2)] = 25;
    // A zero here becomes 12, whereas the zero in the unit's last month above becomes 1.
    b[at(kFormToMonth, 1, 2)] = 0;
    // Empty unit 20 and formation 20 of this nation with stray dates.
    b[at(kUnitNation, 1, 20)] = 5;
    // An unnamed record of the file's own nation is reset on loading: its nation returns to 0 and
    // its dates to the defaults.
    b[at(kUnitFirstYear, 1, 20)] = 77;
    b[at(kUnitLastMonth, 1, 20)] = 7;
    b[at(kFormCountry, 1, 20)] = 5;
    b[at(kFormToMonth, 1, 20)] = 4;
    // An empty unit slot of another nation keeps its values.
    b[at(kUnitNation, 1, 21)] = 9;
    b[at(kUnitFirstYear, 1, 21)] = 77;
    b[at(kUnitFirstMonth, 1, 21)] = 7;
    b[at(kUnitLastYear, 1, 21)] = 78;
    b[at(kUnitLastMonth, 1, 21)] = 8;
    std::vector<uint8_t> original(f->image.begin(), f->image.end());
    // Writing the raw image keeps the irregular values on disk for ReadObatFile to handle.
    writeBytes(dir + "/obat005.obf", original);

    auto g = newFile();
    ASSERT_EQ(ReadObatFile(*g, dir, 5), OobStatus::Ok);
    EXPECT_EQ(g->units[10].name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(g->units[11].name, "Pad");
    EXPECT_EQ(g->formations[2].expMod, -25);
    EXPECT_EQ(g->units[20].nation, 0);
    EXPECT_EQ(g->formations[20].country, 0);
    // Repeated passes expose a value that shifts a little on each save, which a single round trip
    // could miss.
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(WriteObatFile(*g, 5, dir), OobStatus::Ok);
        ASSERT_EQ(ReadObatFile(*g, dir, 5), OobStatus::Ok);
    }
    std::vector<uint8_t> after = readBytes(dir + "/obat005.obf");
    ASSERT_EQ(after.size(), kFileSize);
    EXPECT_TRUE(oobfix::undecodedMatches(after.data(), 77));

    // Starts from the original, so a byte not listed below must come back unchanged. That includes
    // unit 21, whose nation 9 protects it from the reset.
    std::vector<uint8_t> expect = original;
    auto set = [&](uint32_t o, uint8_t v) { expect[o] = v; };
    set(at(kUnitFirstYear, 1, 10), 1);
    set(at(kUnitLastYear, 1, 10), 120);
    set(at(kUnitLastMonth, 1, 10), 1);
    set(at(kUnitFirstMonth, 1, 10), 12);
    // The tidied name is moved to the start and the rest of its 15 bytes cleared: "Pad" followed
    // by twelve zeros.
    for (int k = 0; k < 15; ++k)
        expect[at(kUnitName, kNameLen, 11) + k] = k < 3 ? "Pad"[k] : 0;
    set(at(kFormToMonth, 1, 2), 12);
    set(at(kUnitNation, 1, 20), 0);
    set(at(kUnitFirstYear, 1, 20), 1);
    set(at(kUnitLastMonth, 1, 20), 1);
    set(at(kFormCountry, 1, 20), 0);
    set(at(kFormToMonth, 1, 20), 12);
    // Other empty slots were already written tidied by the fixture; compare byte by byte.
    for (uint32_t o = 0; o < kFileSize; ++o)
        ASSERT_EQ(after[o], expect[o]) << "offset " << o;
}

TEST(OobFile, FixtureRecordsDecode) {
    std::string dir = oobfix::makeTempFolder("fx");
    // The fixture returns the path it wrote, and an empty one means failure.
    ASSERT_FALSE(oobfix::writeSmallOob(dir, 7).empty());
    auto f = newFile();
    ASSERT_EQ(ReadObatFile(*f, dir, 7), OobStatus::Ok);
    EXPECT_TRUE(f->loaded);
    EXPECT_EQ(f->fileName, "obat007.obf");
    EXPECT_EQ(f->units[2].name, "Leopard 1");
    EXPECT_EQ(f->units[2].armour[kArmourHeat][kFaceTF], 13);
    EXPECT_EQ(f->units[2].reservedA, 7);
    EXPECT_EQ(f->units[2].desertIcon, 71);
    EXPECT_EQ(f->weapons[3].sabotPen, 45);
    // Slots are indexed from 0, so this is the second one; 1002 refers to formation 2.
    EXPECT_EQ(f->formations[4].slot[1], 1002);
    EXPECT_EQ(f->comment, "Test file");
}

TEST(OobFile, MissingWrongSizeAndFailedWritesLeaveStateAndReport) {
    std::string dir = oobfix::makeTempFolder("bad");
    oobfix::writeSmallOob(dir, 5);
    auto f = newFile();
    ASSERT_EQ(ReadObatFile(*f, dir, 5), OobStatus::Ok);
    std::string msg;
    // A failed read must leave the loaded nation 5 untouched, since the user may still be editing
    // it.
    EXPECT_EQ(ReadObatFile(*f, dir, 6, &msg), OobStatus::NotFound);
    EXPECT_EQ(msg, "Unable to find obat006.obf");
    EXPECT_EQ(f->nation, 5);
    EXPECT_EQ(f->units[2].name, "Leopard 1");

    std::vector<uint8_t> bytes = oobfix::smallOobBytes(6);
    // One byte short and one byte long are both refused: the size must match exactly.
    bytes.resize(kFileSize - 1);
    writeBytes(dir + "/obat006.obf", bytes);
    EXPECT_EQ(ReadObatFile(*f, dir, 6, &msg), OobStatus::WrongSize);
    EXPECT_NE(msg.find("size"), std::string::npos);
    bytes.resize(kFileSize + 1);
    writeBytes(dir + "/obat006.obf", bytes);
    EXPECT_EQ(ReadObatFile(*f, dir, 6, &msg), OobStatus::WrongSize);
    EXPECT_EQ(f->nation, 5);
    EXPECT_EQ(f->fileName, "obat005.obf");

    // The missing folder is not created; the save fails and explains itself in the message.
    EXPECT_EQ(WriteObatFile(*f, 5, dir + "/no/such/folder", &msg), OobStatus::WriteError);
    EXPECT_FALSE(msg.empty());
}

TEST(OobFile, SaveAsKeepsTheWholeNameAndFindsFilesInAnyCase) {
    std::string dir = oobfix::makeTempFolder("as");
    auto f = newFile();
    oobfix::makeSmallOob(*f, 5);
    ASSERT_EQ(WriteObatFileAs(*f, "obat005-copy-two.obf", dir), OobStatus::Ok);
    EXPECT_EQ(f->fileName, "obat005-copy-two.obf");
    EXPECT_TRUE(std::filesystem::exists(dir + "/obat005-copy-two.obf"));
    // A name with a path part is refused, as it would place the file outside the chosen folder.
    EXPECT_EQ(WriteObatFileAs(*f, "../x.obf", dir), OobStatus::BadName);
    // The standard name is lower case, so finding this file needs a search that ignores case. The
    // records inside belong to nation 5, yet loading it as 8 succeeds.
    std::filesystem::rename(dir + "/obat005-copy-two.obf", dir + "/OBAT008.OBF");
    EXPECT_TRUE(ObatFileExists(dir, 8));
    auto g = newFile();
    EXPECT_EQ(ReadObatFile(*g, dir, 8), OobStatus::Ok);
}

// A save keeps the file's mode; a read-only file is refused with its name and stays as it was.
TEST(OobFile, SavesKeepTheModeAndRefuseReadOnlyFiles) {
    namespace fs = std::filesystem;
    std::string dir = oobfix::makeTempFolder("mode");
    const std::string path = oobfix::writeSmallOob(dir, 5);
    auto f = newFile();
    ASSERT_EQ(ReadObatFile(*f, dir, 5), OobStatus::Ok);
    f->units[2].name = "Leopard 2";

    // The mode is set explicitly so that the save has a known one to carry over.
    fs::permissions(path, fs::perms(0640));
    ASSERT_EQ(WriteObatFile(*f, 5, dir), OobStatus::Ok);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));

    const std::vector<uint8_t> before = readBytes(path);
    fs::permissions(path, fs::perms(0444));
    // The name is changed again so that a save wrongly let through would alter the bytes compared
    // below.
    f->units[2].name = "Leopard 3";
    std::string msg;
    EXPECT_EQ(WriteObatFile(*f, 5, dir, &msg), OobStatus::WriteError);
    EXPECT_EQ(msg, "Unable to save " + path + ": the file is read-only");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));
    EXPECT_EQ(readBytes(path), before);
    // Counts the folder's entries: only the original may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temporary left
    fs::permissions(path, fs::perms(0644));
    fs::remove_all(dir);
}
