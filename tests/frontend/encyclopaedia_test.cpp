// The encyclopaedia's list operations on a small hand-made file, and the encyclopaedia, its sort
// screen and the nation picker driven headless on the default data.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "frontend/encyclopaedia.h"
#include "frontend/nation_picker.h"
#include "frontend/purchase.h"
#include "frontend/unit_list.h"
#include "mapview/mapview.h"
#include "platform/syslayer/sys_test.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/unit_classes.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/screen_steps.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/frontend/menu_fixture.h"

namespace {

// ---- list operations on a file image held in the buffer ----

struct Type {
    // Years count from 1900, so 85 is 1985 and 39 is 1939. holdFile narrows each value except
    // index to one byte, so these must stay within 0 to 255.
    int index, nation, cls, fromMonth, fromYear, toMonth, toYear;
};

// Returns the class number of the nth member of a family, counting from 0, or -1 when there are
// too few. The short-circuit && lowers nth only on a class of the wanted family: with nth = 1 the
// first match turns it to 0 and the second is returned. Class 0 is never tried.
int classOfFamily(int family, int nth = 0) {
    for (int c = 1; c < 256; ++c)
        if (gClassFamily[size_t(c)] == family && nth-- == 0) return c;
    return -1;
}

// Builds a file image in gOobBuffer instead of reading one from disk. Clearing the buffer first
// leaves types that are not listed with nation 0, and setting gOobNation marks the image as
// belonging to the nation that the tests then ask for. Each field sits at a place worked out from
// the field and the type's index, so the list may come in any order.
void holdFile(int16_t nation, const std::vector<Type>& types) {
    std::memset(gOobBuffer, 0, kOobFileSize);
    gOobNation = nation;
    for (const Type& t : types) {
        gOobBuffer[oobl::at(oobl::kUnitNation, 1, t.index)] = uint8_t(t.nation);
        gOobBuffer[oobl::at(oobl::kUnitClass, 1, t.index)] = uint8_t(t.cls);
        gOobBuffer[oobl::at(oobl::kUnitFirstMonth, 1, t.index)] = uint8_t(t.fromMonth);
        gOobBuffer[oobl::at(oobl::kUnitFirstYear, 1, t.index)] = uint8_t(t.fromYear);
        gOobBuffer[oobl::at(oobl::kUnitLastMonth, 1, t.index)] = uint8_t(t.toMonth);
        gOobBuffer[oobl::at(oobl::kUnitLastYear, 1, t.index)] = uint8_t(t.toYear);
    }
}

// The tests work on global state: the buffer, the sort, the filter and the scenario date. It is
// therefore set before each test and the buffer and the two choices are put back afterwards.
class EncyclopaediaList : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameState();
        gEncyclopaediaSort = 0;
        gEncyclopaediaDateFilter = 0;
        // Class numbers are looked up in gClassFamily rather than written down, so the tests hold
        // for any numbering that has two armour classes, one carrier class and one invalid class.
        armour = classOfFamily(kFamilyArmour);
        armour2 = classOfFamily(kFamilyArmour, 1);
        carrier = classOfFamily(kFamilyCarrier);
        invalid = classOfFamily(kFamilyInvalid);
        // A failed search gives -1, which holdFile would store as class 255, so the set-up stops
        // here instead.
        ASSERT_GT(armour, 0);
        // The sort by family expects type 6 before types 3 and 8, which needs the second armour
        // class to have the higher number.
        ASSERT_GT(armour2, armour);
        ASSERT_GT(carrier, 0);
        ASSERT_GT(invalid, 0);
        // Nation 5's listed types are 2, 3, 5, 6 and 8; 1 belongs to another nation, 4 starts in 1939
        // and 7 ends in 2001.
        holdFile(5, {{1, 6, armour, 1, 80, 12, 100},
                     {2, 5, carrier, 6, 70, 12, 100},
                     {3, 5, armour2, 1, 85, 4, 90},
                     {4, 5, armour, 1, 39, 12, 100},
                     {5, 5, invalid, 3, 70, 12, 100},
                     {6, 5, armour, 1, 60, 12, 100},
                     {7, 5, armour, 1, 60, 12, 201},
                     {8, 5, armour2, 2, 70, 12, 100}});
        // June 1985 lies inside the window of each listed type, so a test that turns the date
        // filter on without changing the date loses none of them.
        gScenario.month = 6;
        gScenario.year = 85;
    }
    void TearDown() override {
        resetOobBuffer();
        gEncyclopaediaSort = 0;
        gEncyclopaediaDateFilter = 0;
    }
    int armour = 0, armour2 = 0, carrier = 0, invalid = 0;
};

// Runs the sort orders on the same image, two of them with the date filter on as well, and
// compares whole lists, so a wrong order and a wrong selection both fail.
TEST_F(EncyclopaediaList, SortsAndFilterAsChosen) {
    // armour < armour2 by class number; the carrier and family-0 classes may lie anywhere.
    std::vector<int16_t> byClass = {2, 3, 5, 6, 8};
    // The expected order is computed because the carrier and invalid class numbers are not known
    // here. A stable sort keeps types of one class in index order, so 3 comes before 8.
    std::stable_sort(byClass.begin(), byClass.end(), [&](int16_t a, int16_t b) {
        const int ca = gOobBuffer[oobl::at(oobl::kUnitClass, 1, a)],
                  cb = gOobBuffer[oobl::at(oobl::kUnitClass, 1, b)];
        return ca < cb;
    });
    struct Case {
        int16_t sort;
        uint8_t filter;
        std::vector<int16_t> expected;
    } cases[] = {
        {0, 0, {2, 3, 5, 6, 8}},
        {1, 0, byClass},
        // Families 1 then 2, each by class; the family-0 type drops out.
        {2, 0, {6, 3, 8, 2}},
        // First year, then first month: 60, 70/2, 70/3, 70/6, 85.
        {3, 0, {6, 8, 5, 2, 3}},
        // 6/1985 lies in every window, type 3's 1/1985 - 4/1990 too.
        {0, 1, {2, 3, 5, 6, 8}},
        {3, 1, {6, 8, 5, 2, 3}},
    };
    for (const Case& c : cases) {
        gEncyclopaediaSort = c.sort;
        gEncyclopaediaDateFilter = c.filter;
        int16_t list[1000];
        const int n = buildEncyclopaediaList(5, list);
        EXPECT_EQ(std::vector<int16_t>(list, list + n), c.expected)
            << "sort " << c.sort << " filter " << int(c.filter);
        // The returned count leaves out the closing -1, so the terminator stands at list[n], right
        // after the last type.
        EXPECT_EQ(list[n], -1);
    }
}

// The window is compared by month and both ends count as inside. Type 3 runs from 1/1985 to
// 4/1990: it is missing at 12/84, listed at 4/90 and gone again at 5/90.
TEST_F(EncyclopaediaList, DateFilterDropsTypesOutsideTheBattleDate) {
    struct Case {
        int month, year;
        std::vector<int16_t> expected;
    } cases[] = {
        {5, 70, {5, 6, 8}},       // type 2 starts in 6/1970
        {12, 84, {2, 5, 6, 8}},   // before type 3's 1/1985
        {4, 90, {2, 3, 5, 6, 8}}, // type 3's last month
        {5, 90, {2, 5, 6, 8}},
    };
    // The sort stays at 0 from SetUp, so the expected lists are in index order.
    gEncyclopaediaDateFilter = 1;
    for (const Case& c : cases) {
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year);
        int16_t list[1000];
        const int n = buildEncyclopaediaList(5, list);
        EXPECT_EQ(std::vector<int16_t>(list, list + n), c.expected) << c.month << "/" << c.year;
    }
}

// start and end bound a half-open range of 29 rows. Going forward from 0..29 in 50 rows would
// reach 58, so the page slides back to 21..50 and stays full. Going back from 31 gives 2..31,
// while from 30 the expected page is 0..29 and not 1..30.
TEST(EncyclopaediaPages, NextAndPreviousKeepTwentyNineRows) {
    struct Case {
        bool next;
        int count;
        int16_t start, end, wantStart, wantEnd;
    } cases[] = {
        {true, 100, 0, 29, 29, 58},  {true, 50, 0, 29, 21, 50}, // near the end: the last 29
        {true, 58, 0, 29, 29, 58},                              // exactly one more page
        {true, 60, 29, 58, 31, 60},  {false, 100, 58, 87, 29, 58}, {false, 100, 31, 60, 2, 31},
        {false, 100, 30, 59, 0, 29}, {false, 100, 29, 58, 0, 29},  {false, 100, 0, 29, 0, 29},
    };
    for (const Case& c : cases) {
        // Both functions change the range through pointers, so they work on copies and the case
        // keeps its values for the failure message.
        int16_t start = c.start, end = c.end;
        if (c.next)
            encyclopaediaNextPage(c.count, &start, &end);
        else
            encyclopaediaPreviousPage(&start, &end);
        EXPECT_EQ(start, c.wantStart) << c.next << " " << c.count << " " << c.start;
        EXPECT_EQ(end, c.wantEnd) << c.next << " " << c.count << " " << c.start;
    }
}

TEST(EncyclopaediaSortPhotos, FixedEntriesAndMenuPhotoRange) {
    EXPECT_EQ(gEncyclopaediaSortPhotos[0][0], 1);
    EXPECT_EQ(gEncyclopaediaSortPhotos[0][1], 11286);
    EXPECT_EQ(gEncyclopaediaSortPhotos[0][2], 11361);
    EXPECT_EQ(gEncyclopaediaSortPhotos[1][0], 11362);
    EXPECT_EQ(gEncyclopaediaSortPhotos[1][1], 11211);
    EXPECT_EQ(gEncyclopaediaSortPhotos[1][2], 11287);
    EXPECT_EQ(gEncyclopaediaSortPhotos[92][0], 11483);
    EXPECT_EQ(gEncyclopaediaSortPhotos[92][2], 11485);
    // Row 0 is left out because its first entry is 1, far below the range that the other rows keep
    // to.
    for (int i = 1; i < 93; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(gEncyclopaediaSortPhotos[i][k], 11211) << i;
            EXPECT_LE(gEncyclopaediaSortPhotos[i][k], 11485) << i;
        }
}

// ---- the screens on the default data ----

using shellfix::check;
using shellfix::press;

// The three predicates tell the screens apart by a pair of buttons being shown. Each scripted step
// names one as its condition, which matters because an id such as 199 is pressed on more than one
// screen.
bool onPicker() {
    return shellfix::buttonShown(1000) && shellfix::buttonShown(198);
}
bool onSortScreen() {
    return shellfix::buttonShown(100) && shellfix::buttonShown(51);
}
bool onEncyclopaedia() {
    return shellfix::buttonShown(55) && shellfix::buttonShown(204);
}

class EncyclopaediaScreens : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        // When the base class did not get started, the rest of the set-up is skipped.
        if (!started) return;
        std::filesystem::create_directories(shotsDir());
        // The screen tests rely on these values: nation 7 must be back when a screen restores side
        // 0, and 6/85 appears in the hint text.
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 11;
        gScenario.year = 85;
        gScenario.month = 6;
        gEncyclopaediaSort = 0;
        gEncyclopaediaDateFilter = 0;
    }
    void TearDown() override {
        gEncyclopaediaSort = 0;
        gEncyclopaediaDateFilter = 0;
        MenuScreenTest::TearDown();
    }
    void shot(const std::string& name, std::function<bool()> when) {
        shellfix::shot((shotsDir() / name).string(), when);
    }
};

// A press on a flag changes gScenario.nation at once, which the check between the two presses
// confirms. EXIT must then undo it and CONTINUE keep it, both in the stored nation and in the
// returned one.
TEST_F(EncyclopaediaScreens, PickerRestoresOnExitAndNeverReturnsNationZero) {
    struct Case {
        int button; // the nation pressed
        int close;  // 198 EXIT, 199 CONTINUE
        int want;
    } cases[] = {
        {38, 198, 7}, // East Germany, then EXIT: the nation at entry
        {38, 199, 36},
        {2, 199, 44}, // West Germany is always 44
    };
    for (const Case& c : cases) {
        gScenario.nation[0] = 7;
        // The steps are queued before the screen exists and are carried out while driver->run has
        // it open. The script therefore has to be complete before that call.
        shellfix::startSteps();
        press(c.button, onPicker);
        check([&] { EXPECT_EQ(gScenario.nation[0], pickerNationOfButton(c.button)); }, onPicker);
        press(c.close, onPicker);
        // No case wants 0, so a result that was never assigned fails the comparison.
        uint16_t result = 0;
        EXPECT_EQ(driver->run([&] { result = pickNation(0); }, 20000), SysScreenDriver::Outcome::Returned);
        EXPECT_EQ(result, c.want) << c.button << " " << c.close;
        EXPECT_EQ(gScenario.nation[0], c.want);
    }
    // The ids go beyond the grid's own buttons on purpose: even an id without a flag must not
    // yield nation 0.
    for (int id = 0; id < 100; ++id)
        EXPECT_NE(pickerNationOfButton(id), 0) << id;
}

// The last month of a nation's window still counts: buttons 26 and 73 are shown at 4/75 and hidden
// at 5/75.
TEST_F(EncyclopaediaScreens, PickerShowsTheNationsOfTheBattleDate) {
    struct Case {
        int month, year;
        std::vector<int> shown, hidden; // button ids
    } cases[] = {
        // Before 1946 no flag at all, only the current nation, EXIT and CONTINUE.
        {6, 44, {1000, 198, 199}, {2, 3, 9, 14, 25, 26, 73, 93}},
        // South Vietnam (24) and the Viet Cong (72) end in 4/1975; North Vietnam (23) stays.
        {5, 75, {25, 9, 14, 2}, {26, 73}},
        {4, 75, {25, 26, 73}, {}},
    };
    for (const Case& c : cases) {
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year);
        shellfix::startSteps();
        check(
            [&] {
                for (int id : c.shown)
                    EXPECT_TRUE(shellfix::buttonShown(id)) << id << " at " << c.month << "/" << c.year;
                for (int id : c.hidden)
                    EXPECT_FALSE(shellfix::buttonShown(id)) << id << " at " << c.month << "/" << c.year;
                // The hidden list holds only samples, so for 1944 the whole range of flag buttons
                // is swept.
                if (c.year == 44) {
                    for (int id = 2; id <= 93; ++id)
                        EXPECT_FALSE(shellfix::buttonShown(id)) << id;
                }
            },
            onPicker);
        if (c.month == 4) shot("nation_picker_player.png", onPicker);
        press(199, onPicker);
        // This run picks for side 1, while the test above covers side 0.
        EXPECT_EQ(driver->run([] { pickNation(1); }, 20000), SysScreenDriver::Outcome::Returned);
    }
}

// Queues one long visit: first page, sort screen, change of nation, back to the defaults, close.
// Nothing happens until driver->run near the end, so the checks describe the state at their point
// in the visit, not at the point where they are written.
TEST_F(EncyclopaediaScreens, BrowsesSortsChangesNationAndRestoresSideZero) {
    int firstCount = 0;
    shot("encyclopaedia.png", onEncyclopaedia);
    check(
        [&] {
            int16_t list[1000];
            firstCount = buildEncyclopaediaList(7, list);
            // NEXT shows only when a second page exists; PREVIOUS never on the first page.
            EXPECT_EQ(shellfix::buttonShown(201), firstCount > 29);
            EXPECT_FALSE(shellfix::buttonShown(202));
            EXPECT_TRUE(shellfix::buttonShown(102));
            EXPECT_EQ(gEncyclopaediaMode, 1);
            EXPECT_EQ(gHintPanelOn, 1);
            // Button 102 is the first row of the page and must carry the first type of the list
            // built with the same sort and filter.
            EXPECT_EQ(gButtonUnitType[102], list[0]);
        },
        onEncyclopaedia);
    press(204, onEncyclopaedia);
    shot("encyclopaedia_sort.png", onSortScreen);
    // The hint prints the stored year as it is, hence 85 and not 1985.
    check([] { EXPECT_STREQ(buttonHint(51), "Show ONLY units available at this scenario date (6/85)"); },
          onSortScreen);
    press(4, onSortScreen);  // DATE AVAIL
    press(51, onSortScreen); // CURRENT DATE
    check(
        [] {
            EXPECT_EQ(gEncyclopaediaSort, 3);
            EXPECT_EQ(gEncyclopaediaDateFilter, 1);
        },
        onSortScreen);
    // Leaves the sort screen with the choices kept; the next step already waits for the
    // encyclopaedia.
    press(9999, onSortScreen);
    press(55, onEncyclopaedia);
    press(13, onPicker); // Jordan, nation 11
    press(199, onPicker);
    check(
        [] {
            int16_t list[1000];
            // Sort 3 and the date filter are still in force here, so this list has the same order
            // as the one on screen. The assertion that follows keeps list[0] from being the
            // terminator.
            const int n = buildEncyclopaediaList(11, list);
            ASSERT_GT(n, 0);
            EXPECT_EQ(gButtonUnitType[102], list[0]);
            EXPECT_EQ(gOobNation, 11);
        },
        onEncyclopaedia);
    press(204, onEncyclopaedia);
    press(100, onSortScreen); // SET DEFAULTS leaves at once
    check(
        [] {
            EXPECT_EQ(gEncyclopaediaSort, 0);
            EXPECT_EQ(gEncyclopaediaDateFilter, 0);
        },
        onEncyclopaedia);
    press(199, onEncyclopaedia);

    EXPECT_EQ(driver->run([] { showEncyclopaedia(); }, 60000), SysScreenDriver::Outcome::Returned);
    // A check that never ran would pass unnoticed; an empty queue shows that each step found its
    // screen.
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    // firstCount is set only inside the first check, so this also proves that the check ran.
    EXPECT_GT(firstCount, 0);
    // Nation 11 was chosen on the way, yet closing must bring back nation 7, both in the scenario
    // and in the loaded order-of-battle data.
    EXPECT_EQ(gScenario.nation[0], 7);
    EXPECT_EQ(gOobNation, 7);
    EXPECT_EQ(gEncyclopaediaMode, 0);
    EXPECT_EQ(gHintPanelOn, 0);
    EXPECT_EQ(gPurchaseScreenActive, 0);
    EXPECT_EQ(gTypePanelX, 250);
    EXPECT_EQ(gTypePanelY, 180);
}

// Opens the sort screen directly, without the encyclopaedia around it. Year 120 stands for 2020
// and must appear with all three digits, not as 20.
TEST_F(EncyclopaediaScreens, SortScreenDateLineAndHintAfter2000) {
    gScenario.month = 12;
    gScenario.year = 120;
    gEncyclopaediaDateFilter = 1;
    check([] { EXPECT_STREQ(buttonHint(51), "Show ONLY units available at this scenario date (12/120)"); },
          onSortScreen);
    press(9999, onSortScreen);
    EXPECT_EQ(driver->run([] { showEncyclopaediaSortScreen(); }, 20000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    // The filter was on before the screen opened, so closing without pressing a choice must leave
    // it alone.
    EXPECT_EQ(gEncyclopaediaDateFilter, 1);
}

} // namespace
