// Nation availability windows and the two clamps that keep a battle's date where both its nations
// exist.
#include <gtest/gtest.h>

#include "frontend/battle_setup.h"
#include "frontend/nation_dates.h"
#include "frontend/nation_picker.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class DateLimits : public statefix::StateTest {};

constexpr int16_t kEastGermany = 36;
constexpr int16_t kFullWindow = 12; // U.S.Army

void setDate(int16_t n0, int16_t n1, int month, int year) {
    gScenario.nation[0] = static_cast<uint8_t>(n0);
    gScenario.nation[1] = static_cast<uint8_t>(n1);
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year);
}

TEST_F(DateLimits, WindowsIncludeBothEnds) {
    struct Case {
        int16_t nation;
        int month, year;
        bool available;
    } cases[] = {
        {kEastGermany, 10, 49, true},
        {kEastGermany, 9, 90, true},
        {kEastGermany, 9, 49, false},
        {kEastGermany, 10, 90, false},
        {24, 4, 75, true},
        {24, 5, 75, false},
        {0, 1, 46, true},
        {0, 12, 120, true},
        {91, 1, 46, true},
        {99, 12, 120, true},
        {51, 12, 92, false},
        {51, 1, 93, true},
    };
    setDate(kFullWindow, kFullWindow, 7, 80);
    for (const Case& c : cases) {
        EXPECT_EQ(isNationAvailableAt(c.nation, static_cast<int16_t>(c.month), static_cast<int16_t>(c.year)),
                  c.available)
            << c.nation << " " << c.month << "/" << c.year;
        EXPECT_EQ(gScenario.month, 7); // the battle date is left as it was
        EXPECT_EQ(gScenario.year, 80);
    }
    int16_t fm = 0, fy = 0, lm = 0, ly = 0;
    getNationDateRange(76, fm, fy, lm, ly); // South Yemen
    EXPECT_EQ(fm, 11);
    EXPECT_EQ(fy, 67);
    EXPECT_EQ(lm, 4);
    EXPECT_EQ(ly, 90);
    getNationDateRange(0, fm, fy, lm, ly);
    EXPECT_EQ(fm, 1);
    EXPECT_EQ(fy, 46);
    EXPECT_EQ(lm, 12);
    EXPECT_EQ(ly, 120);
}

// East Germany (10/1949..9/1990) against a nation of the full window, stepped as the set-up
// screen steps: the clamps wrap past one end of the common window onto the other.
TEST_F(DateLimits, StepsPastTheCommonWindowWrapAround) {
    setDate(kEastGermany, kFullWindow, 11, 49); // a year step down from 11/1950
    clampBattleDateToNations(0);
    EXPECT_EQ(gScenario.month, 11);
    EXPECT_EQ(gScenario.year, 49);
    gScenario.year = 48; // a second step down
    clampBattleDateToNations(0);
    EXPECT_EQ(gScenario.month, 9);
    EXPECT_EQ(gScenario.year, 90);
    gScenario.year = 91; // a step up from there
    clampBattleDateToNations(1);
    EXPECT_EQ(gScenario.month, 10);
    EXPECT_EQ(gScenario.year, 49);

    gScenario.month = 9; // a month step down from 10/1949
    clampBattleMonthToNations(0);
    EXPECT_EQ(gScenario.month, 12);
    EXPECT_EQ(gScenario.year, 49);
    gScenario.month = 1; // a month step up from 12/1949, wrapped by the screen
    clampBattleMonthToNations(1);
    EXPECT_EQ(gScenario.month, 10);
    EXPECT_EQ(gScenario.year, 49);
}

// Croatia exists from June 1991: Previous Decade from 6/1995 against the U.S.Army wraps to the
// common window's end, where the grid shows both nations' flags.
TEST_F(DateLimits, CroatiasWindowServesTheClampAndTheGrid) {
    constexpr int16_t kCroatia = 60;
    int16_t fm, fy, lm, ly;
    getNationDateRange(kCroatia, fm, fy, lm, ly);
    EXPECT_EQ(fm, 6);
    EXPECT_EQ(fy, 91);
    EXPECT_EQ(lm, 12);
    EXPECT_EQ(ly, 120);
    setDate(kCroatia, kFullWindow, 6, 95);
    int choice = 2, gridPlayer = 0, bits = 2;
    applySetupCommand(237, &choice, &gridPlayer, &bits); // Previous Decade
    EXPECT_EQ(gScenario.month, 12);
    EXPECT_EQ(gScenario.year, 120);
    EXPECT_TRUE(isNationAvailableAt(kCroatia, gScenario.month, gScenario.year));
    EXPECT_TRUE(pickerNationShown(kCroatia));
    EXPECT_TRUE(pickerNationShown(kFullWindow));
    // A month before its window opens, neither the grid nor the clamp takes Croatia.
    setDate(kCroatia, kFullWindow, 5, 91);
    EXPECT_FALSE(pickerNationShown(kCroatia));
    EXPECT_FALSE(isNationAvailableAt(kCroatia, 5, 91));
}

TEST_F(DateLimits, ClampsOfTheSecondSideAndEqualYears) {
    // Both windows start in 1948: the later first month wins; both end in 2020: the earlier last.
    setDate(19, 20, 1, 48); // N.Korea 2/1948, S.Korea 9/1948
    clampBattleDateToNations(1);
    EXPECT_EQ(gScenario.month, 9);
    EXPECT_EQ(gScenario.year, 48);
    // The earlier last date of two: Viet Cong 4/1975 against Rhodesia 4/1980.
    setDate(86, 72, 6, 78);
    clampBattleDateToNations(0);
    EXPECT_EQ(gScenario.month, 4);
    EXPECT_EQ(gScenario.year, 75);
    // A date both nations allow is never changed, whichever clamp runs.
    setDate(kFullWindow, kFullWindow, 1, 46);
    clampBattleDateToNations(1);
    clampBattleMonthToNations(0);
    EXPECT_EQ(gScenario.month, 1);
    EXPECT_EQ(gScenario.year, 46);
}

// Rhodesia ends in 4/1980 and Zimbabwe begins in 5/1980: no date suits both, and each clamp ends
// at once on a date one of them still lacks.
TEST_F(DateLimits, WindowsThatDoNotMeetGiveADateAndNoLoop) {
    setDate(86, 75, 6, 79);
    clampBattleDateToNations(1);
    EXPECT_EQ(gScenario.month, 5);
    EXPECT_EQ(gScenario.year, 80);
    EXPECT_FALSE(isNationAvailableAt(86, gScenario.month, gScenario.year));
    clampBattleDateToNations(0);
    EXPECT_EQ(gScenario.month, 4);
    EXPECT_EQ(gScenario.year, 80);
    clampBattleMonthToNations(1); // 1980 is Rhodesia's last year and Zimbabwe's first
    EXPECT_EQ(gScenario.month, 5);
}

} // namespace
