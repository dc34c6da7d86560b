/*
 * Exercises the table of nation names: filling it from an INI file in the game folder, listing it
 * for a picker, and reading or setting single records by id. Reading names covers ids 1 to 90,
 * while a record can be set up to id 99.
 */
#include "launcher/nations.h"
#include "tests/platform/win/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(Nations, WithoutTheEditorsFileAllNinetyAreUnused) {
    TempDir d;
    NationTables t;
    t.ReadNationNames(d.path());
    std::vector<NationListItem> items = t.FillNationList();
    ASSERT_EQ(items.size(), 90u);
    // List positions count from 0 and ids from 1, so item 89 carries id 90.
    for (int i = 0; i < 90; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)].caption, "Unused");
        EXPECT_EQ(items[static_cast<size_t>(i)].id, i + 1);
    }
    NationDataStruct rec;
    ASSERT_TRUE(t.GetNationRecord(90, &rec));
    EXPECT_EQ(rec.secondId, 90);
    rec.name = "keep";
    // A lookup outside the table returns false and leaves the caller's record as it was.
    EXPECT_FALSE(t.GetNationRecord(91, &rec));
    EXPECT_EQ(rec.name, "keep");
}

TEST(Nations, NamesFromTheEditorsFile) {
    TempDir d;
    // Section and key match without regard to case, and the blanks around "=" are not part of the
    // name.
    d.write("Gelvorn/RUROD.INI", "[nationnames]\nobat1=Alpha\nOBAT2 = Beta Land\nobat90=Last\nobat91=Hidden\n"
                                 "obat3=" +
                                     std::string(3000, 'n') + "\n");
    NationTables t;
    t.ReadNationNames(d.path());
    EXPECT_EQ(t.NationTable(1).name, "Alpha");
    EXPECT_EQ(t.NationTable(2).name, "Beta Land");
    // The 3000-character name is cut to 2047 characters.
    EXPECT_EQ(t.NationTable(3).name.size(), 2047u);
    EXPECT_EQ(t.NationTable(4).name, "Unused");
    EXPECT_EQ(t.NationTable(90).name, "Last");
    EXPECT_EQ(t.FillNationList().size(), 90u); // 91 is never read
}

TEST(Nations, RecordIdsOutsideTheTable) {
    NationTables t;
    // An id above the table gives -321, zero or a negative one gives -123, and an accepted one is
    // returned itself, as 99 is below.
    EXPECT_EQ(t.SetNationRecord(100, true, "x", 1, 0), -321);
    EXPECT_EQ(t.SetNationRecord(0, true, "x", 1, 0), -123);
    EXPECT_EQ(t.SetNationRecord(-5, true, "x", 1, 0), -123);
    // The refused calls must not have added a record.
    EXPECT_TRUE(t.FillNationList().empty());
    EXPECT_EQ(t.SetNationRecord(99, true, "Ninety-nine", 4, 17), 99);
    NationDataStruct rec;
    ASSERT_TRUE(t.GetNationRecord(99, &rec));
    EXPECT_EQ(rec.name, "Ninety-nine");
    EXPECT_EQ(rec.secondId, 4);
    std::vector<NationListItem> items = t.FillNationList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 99);
}

} // namespace
