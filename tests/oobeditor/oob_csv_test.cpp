/*
 * Checks the CSV dump of an OOB file, first as text built in memory, then as files written by the
 * dump functions and by the oobtool program run through the shell. The fixture gives each test a
 * fresh file for nation 5 and sets that nation's name in the table behind oobNames(), which lives
 * outside the file. The dumped text is cut into rows by splitLines and into columns by fields, so
 * the column numbers used below count from 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_vocab.h"
#include "tests/support/oobeditor/oob_fixtures.h"
#include "tests/support/paths.h"

namespace {

// Splits on CR LF and fails the running test if the last line lacks it.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        EXPECT_NE(e, std::string::npos) << "line not ended by CR LF";
        // EXPECT_NE does not stop the loop. Without this break, npos + 2 would wrap to 1 and the
        // scan would start over endlessly.
        if (e == std::string::npos) break;
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

// A comma ends a field, so "a,b," and "a,b" both give two fields, while an empty field before a
// closing comma is kept. Quotes have no special meaning here.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Binary mode leaves the line endings as they are on disk. A file that cannot be opened gives an
// empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class OobCsv : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before every test because the long-field test replaces this shared name.
        oobNames().nation[5] = "Testland";
        f = std::make_unique<OobFile>();
        oobfix::makeSmallOob(*f, 5);
    }
    std::unique_ptr<OobFile> f;
};

} // namespace

TEST_F(OobCsv, FileNames) {
    EXPECT_EQ(CsvUnitFileName(5), "obatDUMP05unit.csv");
    EXPECT_EQ(CsvWeaponFileName(5), "obatDUMP05wpns.csv");
    EXPECT_EQ(CsvFormationFileName(5), "obatDUMP05fmns.csv");
    EXPECT_EQ(CsvUnitFileName(12), "obatDUMP12unit.csv");
}

TEST_F(OobCsv, UnitFileHeaderRowsAndFieldCounts) {
    std::vector<std::string> lines = splitLines(CsvUnitsText(*f));
    // One heading plus records 1 to 999, so the row index equals the record number.
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(fields(lines[0]).size(), 75u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 16), "Picture (LBM) ID"); // no comma after the last heading
    for (size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(fields(lines[i]).size(), 75u) << "row " << i;
        ASSERT_EQ(lines[i].back(), ',');
    }
    // Record 7 is unused but still gets a full row, with placeholders for its name and picture, so
    // the row numbering has no gaps.
    std::vector<std::string> empty = fields(lines[7]);
    EXPECT_EQ(empty[0], "5");
    EXPECT_EQ(empty[1], "Testland");
    EXPECT_EQ(empty[2], "7");
    EXPECT_EQ(empty[3], "XUNUSEDX");
    EXPECT_EQ(empty[74], "-");
    std::vector<std::string> tank = fields(lines[2]);
    EXPECT_EQ(tank[3], "Leopard 1");
    EXPECT_EQ(tank[7], "120"); // cost
    // The weapon columns repeat every seven: the name of weapon 1 is in column 30 and that of
    // weapon 2 in column 37.
    EXPECT_EQ(tank[29], "3");  // weapon 1
    EXPECT_EQ(tank[30], "105mm L7");
    EXPECT_EQ(tank[33], "5");   // HEAT rounds
    EXPECT_EQ(tank[34], "10");  // sabot rounds
    EXPECT_EQ(tank[37], "");    // weapon 2 has no name
    EXPECT_EQ(tank[51], "10");  // steel hull front
    EXPECT_EQ(tank[61], "13");  // HEAT turret front
    EXPECT_EQ(tank[73], "69");  // icon
    EXPECT_EQ(tank[74], "123"); // picture
}

TEST_F(OobCsv, WeaponAndFormationFiles) {
    std::vector<std::string> w = splitLines(CsvWeaponsText(*f));
    ASSERT_EQ(w.size(), 250u);
    // Unlike the unit heading, this one ends in a comma; fields counts 16 either way.
    EXPECT_EQ(w[0].back(), ',');
    for (const std::string& line : w)
        ASSERT_EQ(fields(line).size(), 16u) << line;
    EXPECT_EQ(w[3], "5,Testland,3,105mm L7,6,105,52,20,21,40,20,10,20,15,45,38,");

    f->formations[4].expMod = -10;
    // Slot k puts its code in column 15 + 2k and its description in 16 + 2k, so these two codes
    // are checked through columns 24 and 26. Neither 1000 nor 2500 names a formation, and their
    // descriptions must stay empty.
    f->formations[4].slot[4] = 1000;
    f->formations[4].slot[5] = 2500;
    std::vector<std::string> fm = splitLines(CsvFormationsText(*f));
    ASSERT_EQ(fm.size(), 1000u);
    for (const std::string& line : fm)
        ASSERT_EQ(fields(line).size(), 35u) << line;
    std::vector<std::string> h = fields(fm[0]);
    EXPECT_EQ(h[15], "Subunit 01");
    EXPECT_EQ(h[16], "Description1");
    EXPECT_EQ(h[33], "Subunit 10");
    EXPECT_EQ(h[34], "Description");
    std::vector<std::string> coy = fields(fm[4]);
    EXPECT_EQ(coy[3], "Mech Coy");
    EXPECT_EQ(coy[6], "Company");
    EXPECT_EQ(coy[13], "-10");
    EXPECT_EQ(coy[16], "[HQ Section]");
    EXPECT_EQ(coy[17], "1002");
    EXPECT_EQ(coy[18], "Tank Plt");
    EXPECT_EQ(coy[24], ""); // code 1000: no description
    EXPECT_EQ(coy[26], ""); // beyond 1999
    EXPECT_EQ(coy[34], ""); // empty slot 10
}

// A dump written over an earlier text is the dump itself; a field longer than the writer's line
// buffer comes out whole.
TEST_F(OobCsv, ADumpOverAnEarlierTextAndAVeryLongField) {
    std::string text = "earlier text";
    CsvFormationsText(*f, &text);
    EXPECT_EQ(text, CsvFormationsText(*f));
    const std::string longName(5000, 'n');
    oobNames().nation[5] = longName;
    // The string still holds the formation dump, so the count of 250 rows also shows that the old
    // text was replaced.
    CsvWeaponsText(*f, &text);
    std::vector<std::string> w = splitLines(text);
    ASSERT_EQ(w.size(), 250u);
    EXPECT_EQ(w[3], "5," + longName + ",3,105mm L7,6,105,52,20,21,40,20,10,20,15,45,38,");
    EXPECT_EQ(fields(w[7]).size(), 16u);
}

TEST_F(OobCsv, DumpAllWritesEveryNationAndLeavesTheLastLoaded) {
    std::string dir = oobfix::makeTempFolder("csvall");
    // The gap at 3 shows that missing nations are skipped rather than ending the run.
    for (int n : {1, 2, 4})
        oobfix::writeSmallOob(dir, n);
    std::vector<std::string> progress, messages;
    // The result counts nations dumped. Each one is loaded into the same object, replacing the
    // fixture's nation 5, so nation 4 remains at the end.
    EXPECT_EQ(DumpAllObatCsv(*f, dir, &messages, [&](const std::string& s) { progress.push_back(s); }), 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(progress.back(), "Processing OOB Number 4");
    EXPECT_EQ(f->nation, 4);
    for (const char* name : {"obatDUMP01unit.csv", "obatDUMP02wpns.csv", "obatDUMP04fmns.csv"})
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir + "/obatDUMP03unit.csv"));

    // A file that cannot be written is reported and the others are still written.
    std::filesystem::create_directory(dir + "/obatDUMP07wpns.csv");
    // Here the result counts files: two of the three are written.
    EXPECT_EQ(DumpObatCsv(*f, 7, dir, &messages), 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Unable to open csv output file " + dir + "/obatDUMP07wpns.csv");
}

TEST_F(OobCsv, OobtoolDumpsAndWritesCsvFiles) {
    std::string dir = oobfix::makeTempFolder("tool");
    std::string file = oobfix::writeSmallOob(dir, 5);
    const std::string tool = testGameDir() + "/oobtool";
    ASSERT_TRUE(std::filesystem::exists(tool));
    std::string out = dir + "/dump.txt";
    // The quotes keep paths with spaces together, and a zero status means the tool succeeded.
    ASSERT_EQ(std::system(("\"" + tool + "\" dump \"" + file + "\" > \"" + out + "\"").c_str()), 0);
    std::string text = readText(out);
    EXPECT_NE(text.find("Leopard 1"), std::string::npos);
    EXPECT_NE(text.find("105mm L7"), std::string::npos);
    EXPECT_NE(text.find("Mech Coy"), std::string::npos);
    // The csv command is run from inside the folder because its output is expected in the current
    // directory.
    ASSERT_EQ(std::system(("cd \"" + dir + "\" && \"" + tool + "\" csv obat005.obf > /dev/null").c_str()), 0);
    EXPECT_EQ(readText(dir + "/obatDUMP05unit.csv").substr(0, 10), "Nation ID,");
    EXPECT_TRUE(std::filesystem::exists(dir + "/obatDUMP05wpns.csv"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/obatDUMP05fmns.csv"));
    // A missing input must give a nonzero exit status, so scripts can detect it.
    EXPECT_NE(std::system(("\"" + tool + "\" dump \"" + dir + "/missing.obf\" 2> /dev/null").c_str()), 0);
}
