/*
 * Checks the editor's reports line by line against a small file with known links, dates and
 * nations. A report reads the file and the shared name tables and returns its text as a list of
 * lines; the date check also hands over status and lines while it runs. The tests first change
 * records in the file, mostly numbers the fixture leaves free, and then run the report. Where the
 * whole output matters they compare every line in order, and elsewhere they count one exact line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "oobeditor/lib/oob_reports.h"
#include "oobeditor/lib/oob_vocab.h"
#include "tests/support/oobeditor/oob_fixtures.h"

using testing::ElementsAre;

namespace {

class OobReports : public ::testing::Test {
  protected:
    void SetUp() override {
        oobNames().nation[12] = "Foreignia";
        // Only these classes are named. Others print the missing-name text, which the tests with
        // classes 0 and 71 expect.
        oobNames().unitClass[1] = "Rifle";
        oobNames().unitClass[13] = "Tank";
        oobNames().unitClass[70] = "Seventy";
        f = std::make_unique<OobFile>();
        oobfix::makeSmallOob(*f, 5);
    }
    // Counts lines equal to the whole text, so a test can look for one finding without fixing the
    // order or the other lines.
    int count(const OobLines& lines, const std::string& s) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), s));
    }
    std::unique_ptr<OobFile> f;
};

} // namespace

TEST_F(OobReports, CheckUnitClass) {
    // Only units placed directly in a formation count. Formation 4 reaches tanks through formation
    // 2 and is not listed here.
    EXPECT_THAT(CheckUnitClassReport(*f, 13),
                ElementsAre("002  Tank Plt", "005  Air Mix", "2 formations found using UC 13"));
    EXPECT_THAT(CheckUnitClassReport(*f, 1),
                ElementsAre("001  Bn HQ *X3 CODE*", "003  Rifle Plt", "004  Mech Coy *X3 CODE*",
                            "3 formations found using UC 1"));
    EXPECT_EQ(UnitClassListLines()[1], "01 - Rifle");
}

TEST_F(OobReports, BrokenLinks) {
    OobFormation& bad = f->formations[6];
    bad.name = "Broken";
    bad.country = 12;
    // Slot values from 1000 up mean formation value - 1000, so 1000 is formation 0 and 2500 is
    // formation 1500; 7 is a plain unit number. The slots not listed become 0.
    bad.slot = {1003, 1012, 7, 1000, 2500, 1006};
    f->formations[6 + 1].name = "Foreign Plt";
    f->formations[7].country = 12;
    // Index 6 is slot 7. Formation 7 has a name and so exists, which is why it is reported for its
    // nation and not as missing.
    bad.slot[6] = 1007;
    // One finding can repeat. Formation 4 holds formations in three slots (1002, 1003, 1003), so
    // the formation 1 line about its slot 2 appears three times below.
    OobLines r = BrokenLinksReport(*f, "today");
    EXPECT_EQ(r.front(), "Started at today");
    EXPECT_EQ(r.back(), "Run completed");
    const std::string h = "Formation 6 - Broken - ";
    EXPECT_EQ(count(r, h + "Formation is not of this nationality ( is 12 )"), 1);
    EXPECT_EQ(count(r, h + "Formation in slot 1 or unit>1003"), 1);
    EXPECT_EQ(count(r, h + "Slot 2 Points to a non-existing formation 12"), 1);
    EXPECT_EQ(count(r, h + "Slot 3 Points to a non-existing unit 7"), 1);
    EXPECT_EQ(count(r, h + "Slot 4 Points to a non-existing formation 0"), 1);
    EXPECT_EQ(count(r, h + "Slot 5 Points to a non-existing formation 1500"), 1);
    EXPECT_EQ(count(r, h + "Slot 7 Points to a sub formation not of the parent nationality 7 Foreign Plt  "
                           "(is nation 12)"),
              1);
    // A sub-formation holding formations, and air mixed with ground off purchase page 5.
    EXPECT_EQ(count(r,
                    "Formation 1 - Bn HQ - Slot 2 points to sub formation 4 Mech Coy which itself contains "
                    "formations - ILLEGAL!"),
              3);
    const std::string mixed =
        "Formation 5 - Air Mix - Formation contains mixed air and ground units, but is NOT type "
        "5 purchase screen";
    EXPECT_EQ(count(r, mixed), 1);
    // Purchase page 5 is the one that may mix air and ground. The same formation passes on page 5
    // and is reported again on page 3.
    f->formations[5].buyPage = 5;
    EXPECT_FALSE(HasMixedAirAndGround(*f, 5, nullptr));
    f->formations[5].buyPage = 3;
    EXPECT_TRUE(HasMixedAirAndGround(*f, 5, nullptr));
}

TEST_F(OobReports, FinderLists) {
    // Record n is line n - 1, and blank units keep their line so that a position still gives the
    // record number.
    OobLines t = TemplateUnitListLines(*f);
    EXPECT_EQ(t[0], "001 - Rifle Squad - Template Unit ");
    EXPECT_EQ(t[5], "006 - T-55");
    EXPECT_EQ(t[6], "007 - ");
    EXPECT_EQ(t[7], "008 - HQ Section - Template Unit  (X3!)");
    EXPECT_THAT(TemplateUnitReport(*f, 8),
                ElementsAre("unit 8 HQ Section has an X3 Radio Code", "Used in Formation 1 Bn HQ",
                            "Used in Formation 4 Mech Coy"));
    // A unit without a name, use or radio code gives no lines at all, not even a heading.
    EXPECT_TRUE(TemplateUnitReport(*f, 7).empty());

    f->formations[6].name = "Boats";
    // Type 4 is accepted in the platoon list and marked invalid in the company list. Refused
    // records keep their line in both lists, so positions still match record numbers.
    f->formations[6].formationType = 4;
    f->formations[6].country = 5;
    f->formations[7].name = "Foreign";
    f->formations[7].formationType = 0;
    f->formations[7].country = 12;
    OobLines p = PlatoonListLines(*f);
    EXPECT_EQ(p[3], "004 - *INVALID*");
    EXPECT_EQ(p[5], "006 - Boats");
    EXPECT_EQ(p[6], "007 - Foreign - nation is 12!");
    // Formation 4 holds formation 3 in two slots but is named once here. The company report
    // further down lists the platoon once for each slot.
    EXPECT_THAT(PlatoonReport(*f, 3), ElementsAre("Platoon 3 Rifle Plt used in the following:",
                                                  "Used in Formation 4 Mech Coy of type 2 - Company"));
    OobLines c = CompanyListLines(*f);
    EXPECT_EQ(c[3], "004 - Mech Coy - Company");
    EXPECT_EQ(c[5], "006 - *INVALID*");

    // In this report 1000 is printed as a unit with a broken link, whereas the broken links report
    // calls it formation 0. Formation codes start at 1001 here.
    f->formations[4].slot[4] = 1000;
    f->formations[4].slot[5] = 45;
    // Unit 45 has no name, which makes the link broken. Giving it nation 5 keeps the wrong country
    // text out of its line.
    f->units[45].nation = 5;
    f->formations[4].slot[6] = 6;
    f->formations[4].slot[7] = 1007;
    EXPECT_THAT(CompanyReport(*f, 4),
                ElementsAre("Company 4 Mech Coy uses the following subordinate units or platoons:",
                            "Template Unit 8 HQ Section (class 1 Rifle)", "Formation 2 Tank Plt (Platoon)",
                            "Formation 3 Rifle Plt (Platoon)", "Formation 3 Rifle Plt (Platoon)",
                            "Template Unit 1000 BROKEN LINK!",
                            "Template Unit 45 BROKEN LINK! (class 0 " + std::string(kNoIniText) + ")",
                            "Template Unit 6 T-55 (class 13 Tank) Wrong Country! (12)",
                            "Formation 7 Foreign (Section) Wrong Country! (12)"));
}

TEST_F(OobReports, X3Dates) {
    OobLines r = X3DatesReport(*f);
    EXPECT_THAT(
        r,
        ElementsAre(" problem X3 template units in formations found:", "Formation 1 Bn HQ Slot 1 HQ Section",
                    " ==>  -- Unit start year (70) > formation start year (60)  -- Unit end year (90) < "
                    "Formation end year (120) ",
                    "Formation 4 Mech Coy Slot 1 HQ Section",
                    " ==>  -- Unit start year (70) > formation start year (60)  -- Unit end year (90) < "
                    "Formation end year (120) "));
    // Equal years compare the months.
    for (int i : {1, 4}) {
        // The HQ section serves from 3/1970 to 9/1990. Against 2/1970 to 9/1990 its start is one
        // month late and is reported, while the equal end months are not.
        f->formations[i].fromYear = 70;
        f->formations[i].fromMonth = 2;
        f->formations[i].toYear = 90;
        f->formations[i].toMonth = 9;
    }
    // Clearing the name is enough to drop a formation from the report, even though its slots are
    // still filled.
    f->formations[4].name = "";
    EXPECT_THAT(
        X3DatesReport(*f),
        ElementsAre(" problem X3 template units in formations found:", "Formation 1 Bn HQ Slot 1 HQ Section",
                    " ==>  -- Start years equal(70 }, but unit start month (3) > Formation start month (2)"));
}

TEST_F(OobReports, ClassAvailabilityAndDateGaps) {
    // This is the only unit of class 70, so the class exists from March to September 1970 and at
    // no other time.
    OobUnit& u = f->units[9];
    u.name = "Only 1970";
    u.classId = 70;
    u.firstYear = u.lastYear = 70;
    u.firstMonth = 3;
    u.lastMonth = 9;
    EXPECT_TRUE(ClassAvailableAt(*f, 70, 70, 6));
    EXPECT_FALSE(ClassAvailableAt(*f, 70, 71, 6));
    EXPECT_FALSE(ClassAvailableAt(*f, 70, 70, 10));

    // Formation 6 from 1/1940 uses the 1970 class: checked from 1946, stops at its first gap; the next
    // formation is still checked.
    OobFormation& g = f->formations[6];
    g.name = "Gappy";
    g.fromYear = 40;
    g.fromMonth = 1;
    g.toYear = 130;
    g.toMonth = 12;
    g.slot = {9};
    OobFormation& h = f->formations[7];
    // The copy brings the slot along, and the dates then become March to October 1970. The unit
    // ends in September, so the first gap is October.
    h = g;
    h.name = "Late";
    h.fromYear = 70;
    h.fromMonth = 3;
    h.toYear = 70;
    h.toMonth = 10;
    std::vector<std::string> status;
    OobLines r = FormationDateCheckReport(*f, [&](const std::string& s) { status.push_back(s); });
    EXPECT_EQ(r[0], "Checking gaps in formations");
    EXPECT_EQ(count(r, "Formation 6  Gappy - Slot 1 Seventy not available at date 1\\1946"), 1);
    EXPECT_EQ(count(r, "Formation 7  Late - Slot 1 Seventy not available at date 10\\1970"), 1);
    EXPECT_EQ(r[r.size() - 2], "============ run complete =========");
    EXPECT_NE(std::find(status.begin(), status.end(), "Checking 7 == Late"), status.end());
    // The fixture's own formations have units for their whole lives (units 60..120), except where the
    // X3 section (70..90) stands.
    EXPECT_EQ(count(r, "Formation 2  Tank Plt - Slot 1 Tank not available at date 1\\1946"), 0);
}

// Months as a file may hold them (0, or above 12) are answered like any other month, so they make no
// false gap and the formation's later gaps are still found; each line reaches the caller as it is found.
TEST_F(OobReports, DateCheckTakesEveryMonthAndReportsAsItGoes) {
    // Again the only unit of its class, available from 1/1960 to 12/2000.
    OobUnit& u = f->units[10];
    u.name = "Long Life";
    u.classId = 71;
    u.firstYear = 60;
    u.lastYear = 100;
    u.firstMonth = 1;
    u.lastMonth = 12;
    EXPECT_TRUE(ClassAvailableAt(*f, 71, 70, 0));
    EXPECT_TRUE(ClassAvailableAt(*f, 71, 80, 13));
    OobFormation& a = f->formations[8];
    a.name = "Odd Months";
    a.fromYear = 70;
    a.fromMonth = 0;
    a.toYear = 80;
    a.toMonth = 13;
    a.slot = {10};
    OobFormation& b = f->formations[9];
    b = a;
    b.name = "Too Long";
    // Years count from 1900, so 101 is 2001. The class ends with December 2000, which makes
    // January 2001 the first gap; the rest of 2001 is uncovered too but adds no further line.
    b.toYear = 101;
    b.toMonth = 12;
    std::vector<std::string> events;
    // Both callbacks write to one list, so the order between status and report lines is kept. The
    // prefix lets them be told apart afterwards.
    OobLines r = FormationDateCheckReport(
        *f, [&](const std::string& s) { events.push_back("status " + s); },
        [&](const std::string& l) { events.push_back(l); });
    EXPECT_EQ(std::count_if(r.begin(), r.end(),
                            [](const std::string& l) { return l.find("Odd Months") != l.npos; }),
              0);
    const std::string late = "Formation 9  Too Long - Slot 1 *NO INI FILE!* not available at date 1\\2001";
    EXPECT_EQ(count(r, late), 1);
    // Every line as it was found, in order: the gap comes right after its formation's status.
    std::vector<std::string> lines;
    for (const std::string& e : events)
        if (e.rfind("status ", 0) != 0) lines.push_back(e);
    // The lines handed over one by one must equal the returned report, headings and closing lines
    // included.
    EXPECT_EQ(lines, r);
    const auto at = std::find(events.begin(), events.end(), "status Checking 9 == Too Long");
    // The next entry is read below, so the test has to stop here if the status is missing or is
    // the last event.
    ASSERT_TRUE(at != events.end() && at + 1 != events.end());
    EXPECT_EQ(*(at + 1), late);
}

TEST_F(OobReports, UnitAndWeaponFinders) {
    EXPECT_THAT(FindUnitsReport(*f, 13), ElementsAre("Searching for Units of class 13 Tank",
                                                     "002 - Leopard 1  - Available 01/065 to 12/100 ",
                                                     "006 - T-55  - Available 01/060 to 12/110 "));
    EXPECT_EQ(FindUnitsReport(*f, 1)[2],
              "008 - HQ Section  - Available 03/070 to 09/090 *has X3 Radio Code*");
    EXPECT_THAT(ForeignUnitsReport(*f),
                ElementsAre("Foreign uints found:",
                            "Unit 006 -  T-55 (class 13 Tank) is assigned to nation 12 Foreignia"));
    EXPECT_EQ(WeaponUserListLines(*f)[2], "003 - 105mm L7");
    EXPECT_THAT(WeaponUsersReport(*f, 3),
                ElementsAre("users of weapon ID 3 105mm L7:", "002 - Leopard 1 : 1", "006 - T-55 : 1"));
    // Weapon classes are listed from 1, so class 13 is at index 12. The unit class list starts at
    // 0 and has class 1 at index 1.
    EXPECT_EQ(WeaponClassListLines()[12], "013 - Anti Tank Guided Missile");
    EXPECT_THAT(WeaponsByClassReport(*f, 13), ElementsAre("Weapons of weapon Class 13:", "004 - Milan"));
}
