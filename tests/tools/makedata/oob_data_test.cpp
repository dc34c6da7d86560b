// The default order-of-battle files as built into the game folder: the editor's database checks find
// nothing, every unit is priced, the game's reader accepts each nation, and the pick lists name
// formations that exist. Also the source compiler's own refusals.
#include "tests/support/default_oob.h"
#include "tests/support/paths.h"

#include "oobeditor/lib/oob_checks.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_reports.h"
#include "platform/win/files.h"
#include "platform/win/path.h"
#include "state/oob_tables.h"
#include "tools/makedata/desc_texts.h"
#include "tools/makedata/oob_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// Every nation of the nation grid has its order of battle.
const int kNations[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
                        39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
                        58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                        77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};

// Gives the full path of one nation's file in either set, the default one lying a folder deeper.
// Nation 5 gives "game data/oobs/obat005.obf", since %.3d pads with zeros. A failed lookup has to
// be a non-fatal EXPECT because ASSERT cannot be used in a function that returns a value; the
// caller's own read then decides whether its test stops.
std::string oobPath(int nation, bool defaultSet) {
    char rel[96];
    std::snprintf(rel, sizeof(rel), "game data/oobs/%sobat%.3d.obf", defaultSet ? "default oobs/" : "",
                  nation);
    std::string real;
    EXPECT_TRUE(winResolvePath(testGameDir(), rel, &real)) << rel;
    return real;
}

// The test parameter is the nation number, which serves both as the file number and as the nation
// expected in the unit records.
class DefaultOob : public ::testing::TestWithParam<int> {};

// Reads the working file, not the default copy, and runs the editor's reports and rules over it.
// The other loading test proves the two copies equal, so the findings hold for both.
TEST_P(DefaultOob, PassesTheDatabaseChecks) {
    const int nation = GetParam();
    auto f = std::make_unique<OobFile>();
    std::string why;
    ASSERT_EQ(oobReadPath(*f, oobPath(nation, false), static_cast<uint16_t>(nation), &why), OobStatus::Ok)
        << why;

    // A report without broken links is exactly two lines long. The ASSERT comes first so that
    // links[1], the line printed on failure, exists.
    OobLines links = BrokenLinksReport(*f, "now");
    ASSERT_GE(links.size(), 2u);
    EXPECT_EQ(links.size(), 2u) << links[1];

    // A finding is recognised by its first word: rfind with position 0 matches only at the start
    // of the line, so headings and other text pass.
    for (const std::string& l : FormationDateCheckReport(*f))
        EXPECT_NE(l.rfind("Formation ", 0), 0u) << l;
    // One line is this report's length when it has nothing to list.
    EXPECT_EQ(X3DatesReport(*f).size(), 1u);

    // Formation 1 is the battalion HQ for every battle date; no other formation has that type.
    const OobFormation& hq = f->formations[1];
    EXPECT_EQ(hq.formationType, 5);
    EXPECT_EQ(hq.buyPage, 10);
    // Years in the records count from 1900, so 46 is 1946 and 120 is 2020. The start may be
    // earlier than 1946 but not later, or the first battle dates would have no HQ.
    EXPECT_LE(hq.fromYear, 46);
    EXPECT_EQ(hq.toYear, 120);
    int formations = 0;
    for (int i = 1; i <= oobl::kMaxFormation; ++i) {
        const OobFormation& fm = f->formations[i];
        // A blank name marks an unused record. Such records are skipped and not counted, so gaps
        // in the numbering are allowed.
        if (oobTrim(fm.name).empty()) continue;
        ++formations;
        SCOPED_TRACE("formation " + std::to_string(i) + " " + fm.name);
        if (i != 1) {
            EXPECT_NE(fm.formationType, 5);
        }
        // The rule check takes its values as text, so the type and all ten slots are turned into
        // strings, empty slots included.
        std::array<std::string, 10> slots;
        for (int s = 0; s < 10; ++s)
            slots[s] = std::to_string(fm.slot[s]);
        std::vector<OobMessage> msgs;
        EXPECT_TRUE(CheckFormationRules(*f, std::to_string(fm.formationType), slots, &msgs));
    }
    // A floor on the number of named formations, so that a nearly empty file cannot pass merely
    // because the loop found little to check.
    EXPECT_GE(formations, 40);

    // The records the rules create units from, and the class rules of every unit.
    EXPECT_EQ(f->units[246].classId, 42);
    EXPECT_EQ(f->units[247].classId, 41);
    EXPECT_EQ(f->units[249].classId, 54);
    int units = 0;
    for (int i = 1; i <= oobl::kMaxUnit; ++i) {
        const OobUnit& u = f->units[i];
        if (oobTrim(u.name).empty()) continue;
        ++units;
        SCOPED_TRACE("unit " + std::to_string(i) + " " + u.name);
        EXPECT_EQ(u.nation, nation);
        std::array<std::string, 4> w;
        for (int k = 0; k < 4; ++k) {
            w[k] = std::to_string(u.weapon[k]);
            // Weapon number 0 means an empty slot. Any other number has to lead to a weapon record
            // with a name.
            if (u.weapon[k]) {
                EXPECT_FALSE(oobTrim(f->weapons[u.weapon[k]].name).empty());
            }
        }
        std::vector<OobMessage> msgs;
        EXPECT_TRUE(CheckUnitWeapons(*f, std::to_string(u.classId), w, &msgs));
        // The return value alone is not enough here: a unit that is accepted but draws a message
        // also fails.
        EXPECT_TRUE(msgs.empty());
        // Only a red mark fails the test; any other colour the editor gives the field is accepted.
        EXPECT_NE(SmokeDischargerMark(std::to_string(u.classId), std::to_string(u.smokeDischargers)).edit,
                  OobColour::Red);
        EXPECT_NE(EwMark(std::to_string(u.classId), std::to_string(u.ew)).edit, OobColour::Red);
        // Priced by the cost model: crews and assault boats are free, everything else 2..999.
        if (u.classId == 42 || u.classId == 54) {
            EXPECT_EQ(u.cost, 0);
        } else {
            EXPECT_GE(u.cost, 2);
            EXPECT_LE(u.cost, 999);
        }
        EXPECT_TRUE(makedata::defaultPhotoExists(u.picture));
    }
    // The minimum depends on the nation, unlike the fixed floor for formations above.
    EXPECT_GE(units, defaultOobMinimumUnits(nation));
}

// Loads the nation through the game's own reader, then compares the two files on disk byte for
// byte. The folder has to be set before the load, and the buffer is reset on both sides so that
// the nations do not share loaded data.
TEST_P(DefaultOob, LoadsInTheGameAndMatchesTheDefaultSet) {
    const int nation = GetParam();
    setGameFolder(testGameDir());
    resetOobBuffer();
    const uint8_t* buf = loadNationOob(static_cast<int16_t>(nation));
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(gOobNation, nation);
    std::string a, b;
    ASSERT_TRUE(winReadFile(oobPath(nation, false), &a));
    ASSERT_TRUE(winReadFile(oobPath(nation, true), &b));
    // The size is checked apart from the comparison, because two files cut short in the same way
    // would still be equal.
    EXPECT_EQ(a.size(), oobl::kFileSize);
    EXPECT_EQ(a, b);
    resetOobBuffer();
}

// The pick lists: one set for every enemy, windows that cover 1946..2020 without a gap, and
// purchase tables of 146 lines naming formations of the nation.
TEST_P(DefaultOob, PickListsNameExistingFormations) {
    const int nation = GetParam();
    auto f = std::make_unique<OobFile>();
    ASSERT_EQ(oobReadPath(*f, oobPath(nation, false), static_cast<uint16_t>(nation)), OobStatus::Ok);
    // False if either the path lookup or the read fails, so the ASSERTs on it cover a missing file
    // as well as an unreadable one.
    auto read = [&](const char* name, std::string* text) {
        std::string real;
        return winResolvePath(testGameDir(), std::string("game data/picklists/") + name, &real) &&
               winReadFile(real, text);
    };
    char name[64];
    std::string sets;
    // For nation 5 this is PK200500.dat. It holds 99 set numbers, and all of them have to be 1,
    // which is why only set 1 is opened below.
    std::snprintf(name, sizeof(name), "PK2%3.3d00.dat", nation);
    ASSERT_TRUE(read(name, &sets));
    std::istringstream ss(sets);
    int set = 0, lines = 0;
    while (ss >> set) {
        ++lines;
        EXPECT_EQ(set, 1);
    }
    EXPECT_EQ(lines, 99);
    std::string windows;
    // The last digits are the set number, so set 1 of nation 5 is PK005001.dat. Its first line is
    // from month, from year, to month, to year and table number.
    std::snprintf(name, sizeof(name), "PK%3.3d001.dat", nation);
    ASSERT_TRUE(read(name, &windows));
    std::istringstream ws(windows);
    int fm = 0, fy = 0, tm = 0, ty = 0, table = 0;
    ASSERT_TRUE(ws >> fm >> fy >> tm >> ty >> table);
    // Month and year are folded into one number so that one comparison covers both: 1/1946 is 1 *
    // 1000 + 46 = 1046, and 12/2020 is 12 * 1000 + 120 = 12120. One window with these ends leaves
    // no room for a gap.
    EXPECT_EQ(fm * 1000 + fy, 1046);
    EXPECT_EQ(tm * 1000 + ty, 12120);
    std::string values;
    // The table number comes from the window just read, so this also proves that the window points
    // to a file that exists. Nation 5 with table 1 gives P0050001.dat.
    std::snprintf(name, sizeof(name), "P%3.3d%4.4d.dat", nation, table);
    ASSERT_TRUE(read(name, &values));
    std::vector<int> file;
    std::istringstream vs(values);
    int v = 0;
    while (vs >> v)
        file.push_back(v);
    ASSERT_EQ(file.size(), 146u);
    std::array<int, 146> slot{};
    for (int line = 0; line < 146; ++line)
        slot[makedata::purchaseSlotOfFileLine(line)] = file[line];
    // A sample of the formation slots: the line group, cheap fallback, main group, recce, air.
    for (int s : {1, 2, 8, 9, 10, 16, 27, 28, 37, 88, 90, 111, 140, 142}) {
        SCOPED_TRACE("slot " + std::to_string(s));
        // This has to be an ASSERT, because the value is used as an index into the formations on
        // the next line and 0 names none.
        ASSERT_GT(slot[s], 0);
        EXPECT_FALSE(oobTrim(f->formations[slot[s]].name).empty());
    }
}

// Runs the three tests above once for each of the 92 nations.
INSTANTIATE_TEST_SUITE_P(Nations, DefaultOob, ::testing::ValuesIn(kNations));

// ---- the source compiler

const char* kGood = R"(nation 5
weapon 1 "Rifle" class=1 wh=1 hekill=5 acc=7 range=10
unit 1 "HQ" class=55 icon=45 pic=65 crew=5 speed=6 w1=1:40 rof=4
unit 2 "Squad" class=1 icon=45 pic=56 crew=9 speed=6 w1=1:40 rof=4 from=1946/1 to=1970/12
unit 3 "Squad" like=2 from=1971/1 to=2020/12
unit 10 "Tank" class=59 icon=0 pic=1 crew=4 speed=16 w1=1:10 rof=3 armour=20,8,4,20,8,6,2 from=1946/1 to=1980/6
unit 246 "Boat" class=42 icon=37 pic=38 crew=3 speed=6
unit 247 "Barge" class=41 icon=39 pic=40 crew=3 speed=6
unit 249 "Crew" class=54 icon=45 pic=65 crew=3 speed=6 w1=1:10 rof=2
form 1 "HQ" type=5 page=10 slots=1
form 2 "Section" type=0 page=3 slots=2
form 3 "Platoon" type=1 page=3 slots=2,2,2
form 4 "Company" type=2 page=3 slots=1,F3,F3,F2
pickset 1
window set=1 from=1946/1 to=2020/12 table=1
table 1 1=3 8=2
)";

// Follows one small source through parsing, encoding and the pick list files. The image is read
// only after buildOobImage has written it.
TEST(OobSource, CompilesCopiesAndEncodes) {
    makedata::OobSource src;
    std::string why;
    ASSERT_TRUE(makedata::parseOobSource(kGood, &src, &why)) << why;
    makedata::buildOobImage(src);
    const OobFile& f = src.file;
    // Unit 3 gives only a name, like=2 and its dates, so its weapon and 40 rounds can only have
    // come from unit 2.
    EXPECT_EQ(f.units[3].weapon[0], 1);
    EXPECT_EQ(f.units[3].rounds[0][0], 40);
    EXPECT_EQ(f.units[3].firstYear, 71);
    // The source gives a summer icon only; winter is 100 higher and desert 200 higher, so icon 0
    // becomes 100 and 200.
    EXPECT_EQ(f.units[10].winterIcon, 100);
    EXPECT_EQ(f.units[10].desertIcon, 200);
    EXPECT_EQ(f.units[10].lastMonth, 6);
    // A slot holds a unit number as it stands, and a formation as 1000 plus its number, so F3 is
    // stored as 1003.
    EXPECT_EQ(f.formations[4].slot[1], 1003);
    EXPECT_EQ(f.image[oobl::at(oobl::kFormType, 1, 4)], 2);
    // Slots are two bytes wide in the image, so adding 2 to the start of formation 4's slots
    // reaches the second one, the F3 checked above.
    EXPECT_EQ(oobGet16(f.image.data() + oobl::at(oobl::kFormSlot, oobl::kFormSlotW, 4) + 2), 1003);
    EXPECT_EQ(oobGet16(f.image.data() + oobl::at(oobl::kUnitCost, oobl::kWord, 1)), 50); // an HQ is 50
    EXPECT_GT(f.units[10].cost, f.units[2].cost);
    EXPECT_EQ(f.units[249].cost, 0);
    // A gap: the tank ends 6/1980, so a tank platoon to 2020 fails the date check.
    EXPECT_TRUE(makedata::checkOobSource(src).empty());

    // The purchase table goes out in the file's order: slot 54 is value 58 of the file.
    src.tables[1][54] = 7;
    auto files = makedata::pickListFiles(src);
    // The three files come in a fixed order: the set list, the windows of set 1, then table 1.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].first, "game data/picklists/PK200500.dat");
    EXPECT_EQ(files[1].second, "1 46 12 120 1\n");
    std::istringstream in(files[2].second);
    std::vector<int> v;
    int x = 0;
    while (in >> x)
        v.push_back(x);
    ASSERT_EQ(v.size(), 146u);
    EXPECT_EQ(v[57], 7);
    // Slot 1 sits at index 1 while slot 54 sits at index 57, so the file order is not the slot
    // order moved by a fixed amount.
    EXPECT_EQ(v[1], 3);
}

// Adds one faulty line to the good source per case, so the finding can be traced to that line. A
// company holding F4, itself a company, is refused, and a table entry of 77 names a formation that
// was not defined.
TEST(OobSource, ChecksFindGapsLinksAndClassErrors) {
    struct Case {
        const char* extra;
        const char* finding;
    } cases[] = {
        {"form 5 \"Tank Plt\" type=1 page=1 slots=10,10", "not available at date"},
        {"form 6 \"Bad Coy\" type=2 page=3 slots=1,F4", "cannot be a COMPANY"},
        {"form 7 \"Dangling\" type=2 page=3 slots=1,F99", "non-existing formation"},
        {"form 8 \"Second HQ\" type=5 page=10 slots=1", "battalion HQ"},
        {"unit 20 \"Smoky\" class=1 icon=45 pic=56 crew=9 speed=6 w1=1:40 rof=4 sd=2", "smoke dischargers"},
        {"unit 21 \"Odd Icon\" class=59 icon=70 pic=1 crew=4 speed=16 w1=1:10 rof=3", "icon 70"},
        {"unit 22 \"Jammy\" class=1 icon=45 pic=56 crew=9 speed=6 w1=1:40 rof=4 ew=2", "EW"},
        {"table 1 16=77", "formation 77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        makedata::OobSource src;
        std::string why;
        // These lines have to parse: the faults belong to checkOobSource, not to the parser. Even
        // a reference to the undefined F99 gets through parsing, whereas an undefined unit in a
        // slot is refused there.
        ASSERT_TRUE(makedata::parseOobSource(std::string(kGood) + c.extra + "\n", &src, &why)) << why;
        makedata::buildOobImage(src);
        std::vector<std::string> faults = makedata::checkOobSource(src);
        bool found = false;
        // The expected text may be part of any finding. One bad line can cause several, and the
        // others do not matter.
        for (const std::string& l : faults)
            found = found || l.find(c.finding) != std::string::npos;
        EXPECT_TRUE(found) << (faults.empty() ? std::string("no findings") : faults[0]);
    }
}

// Compares the whole message, so its wording and line number are both fixed. In the quote case the
// text goes on to a further line, which shows that a quote must close on the line it opens and
// that the error is reported there.
TEST(OobSource, RefusesBadLinesWithTheLineNumber) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"weapon 1 \"x\" class=1\n", "line 1: the first record must be \"nation\""},
        {"nation 5\nunit 1 \"A name far too long\" class=1\n", "line 2: name must have 1..15 characters"},
        {"nation 5\nunit 1 \"A\" class=1 w1=9\n", "line 2: weapon 9 is not defined"},
        {"nation 5\nweapon 250 \"W\" class=1\n", "line 2: number out of range 1..249"},
        {"nation 5\nunit 1 \"A\" move=10\n", "line 2: bad value \"10\" for move"},
        {"nation 5\nunit 1 \"A\" from=1980/1 to=1970/1\n", "line 2: unit ends before it starts"},
        {"nation 5\nform 1 \"F\" type=1 slots=3\n", "line 2: slot names unit 3, not defined above"},
        {"nation 5\nunit 1 \"A\" like=2\n", "line 2: like names no unit defined above"},
        {"nation 5\nunit 1 \"A\nx\n", "line 2: unclosed quote"},
        // Description paragraphs may not hold the text pages' layout marks.
        {"nation 5\nunit 1 \"A\" text=\"one*two\"\n", "line 2: bad value \"one*two\" for text"},
        {"nation 5\nunit 1 \"A\" text=\"snake_case\"\n", "line 2: bad value \"snake_case\" for text"},
        {"nation 5\nunit 1 \"A\"\nform 1 \"F\" slots=1 text=\"and so on..\"\n",
         "line 3: bad value \"and so on..\" for text"},
    };
    for (const Case& c : cases) {
        makedata::OobSource src;
        std::string why;
        EXPECT_FALSE(makedata::parseOobSource(c.text, &src, &why)) << c.text;
        EXPECT_EQ(why, c.why);
    }
}

// ---- the description pages

TEST(OobSource, DescriptionPagesTakeTheAuthoredParagraph) {
    const std::string authored = "The first of its name, it served with distinction in every war.";
    // Unit 11 copies the tank and adds its own paragraph, and unit 12 copies unit 11 without one.
    // The platoon ends in 6/1980, the month the tanks leave service.
    const std::string text =
        std::string(kGood) + "unit 11 \"Tank B\" like=10 text=\"" + authored + "\"\n" +
        "unit 12 \"Tank C\" like=11\n" +
        "form 5 \"Tank Plt\" type=1 page=1 slots=10,11 to=1980/6 text=\"Short-lived.\"\n";
    makedata::OobSource src;
    std::string why;
    ASSERT_TRUE(makedata::parseOobSource(text, &src, &why)) << why;
    // Class names are looked up by class number, so the list is filled with a placeholder and only
    // the classes that matter here get names.
    std::vector<std::string> classes(256, "Unused");
    classes[59] = "Main Battle Tank";
    classes[1] = "Infantry";

    bool fits = false;
    const std::string tank = makedata::unitDescription(src, 10, classes, &fits);
    EXPECT_TRUE(fits);
    EXPECT_EQ(tank.rfind("Tank - Main Battle Tank.*", 0), 0u) << tank;
    EXPECT_NE(tank.find("In service Jan 1946 to Jun 1980."), std::string::npos) << tank;
    // The seven armour values of the source, 20,8,4,20,8,6,2, are split in order: three for the
    // hull, three for the turret and the last for the top.
    EXPECT_NE(tank.find("hull 20/8/4, turret 20/8/6, top 2."), std::string::npos) << tank;
    // Range 10 is shown as 500 m, so one unit of range is 50 m. The 10 rounds come from w1=1:10.
    EXPECT_NE(tank.find("- Rifle: range 10 (500 m), 10 rounds."), std::string::npos) << tank;
    EXPECT_NE(tank.find("Tanks give the force"), std::string::npos) << tank;
    const std::string own = makedata::unitDescription(src, 11, classes, &fits);
    EXPECT_TRUE(fits);
    EXPECT_NE(own.find(authored), std::string::npos) << own;
    // The authored paragraph replaces the standard one for the class; it is not added to it.
    EXPECT_EQ(own.find("Tanks give the force"), std::string::npos) << own;
    // `like` copies the record, not the paragraph.
    EXPECT_NE(makedata::unitDescription(src, 12, classes).find("Tanks give the force"), std::string::npos);
    // A paragraph that cannot fit the unit sheet is reported, not cut.
    src.unitText[11] = std::string(40, 'x');
    // Makes the paragraph 640 characters long: 40 to start with and 40 times 15 more.
    for (int k = 0; k < 40; ++k)
        src.unitText[11] += " and more words";
    makedata::unitDescription(src, 11, classes, &fits);
    EXPECT_FALSE(fits);

    const std::string plt = makedata::formationDescription(src, 5, classes);
    EXPECT_EQ(plt.rfind("Tank Plt**", 0), 0u) << plt;
    EXPECT_NE(plt.find("1. Tank (Main Battle Tank), leading the platoon."), std::string::npos) << plt;
    EXPECT_NE(plt.find("Short-lived."), std::string::npos) << plt;
    // A company names what its sub-formations bring, and what its type does not take.
    src.file.formations[4].slot[4] = 1004;
    // 1004 in the fifth slot makes the company contain itself. The page names it as not taken and
    // does not list its contents. Platoon 3 has unit 2 in three slots, shown as "Squad x3", while
    // section 2's slots=2 means unit 2 once, not two units.
    const std::string coy = makedata::formationDescription(src, 4, classes);
    EXPECT_NE(coy.find("2. Platoon, a platoon: Squad x3."), std::string::npos) << coy;
    EXPECT_NE(coy.find("4. Section, a section: Squad."), std::string::npos) << coy;
    EXPECT_NE(coy.find("5. Company, a company (not taken into a formation of this type)."), std::string::npos)
        << coy;

    // Nation and record number are each padded to three digits. Units start with et and formations
    // with ft, so equal numbers do not clash.
    EXPECT_EQ(makedata::unitTextPath(5, 12), "game data/text/et005012.txt");
    EXPECT_EQ(makedata::formationTextPath(12, 45), "game data/text/ft012045.txt");
}

} // namespace
