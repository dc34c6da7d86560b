/*
 * Keeps the table of nations with limited dates and answers whether a nation exists at a given
 * month and year. A lookup finds the window, the availability test compares a date with it, and
 * the two clamps run that test on both nations of gScenario before they change anything. Callers
 * step the date first and clamp afterwards.
 */
#include "frontend/nation_dates.h"

#include "state/state.h"

namespace {

struct Window {
    int16_t nation, firstMonth, firstYear, lastMonth, lastYear;
};

// The nations that do not exist over the whole of 1946..2020. The one table of the game: the date
// clamps, the nation grids and the campaigns' windows all read it.
constexpr Window kWindows[] = {
    {4, 5, 48, 12, 120},   {5, 7, 54, 12, 120},   {18, 8, 47, 12, 120}, {19, 2, 48, 12, 120},
    {20, 9, 48, 12, 120},  {23, 1, 48, 12, 120},  {24, 1, 48, 4, 75},   {25, 8, 47, 12, 120},
    {36, 10, 49, 9, 90},   {44, 5, 49, 12, 120},  {47, 8, 60, 12, 120}, {50, 11, 54, 12, 120},
    {51, 1, 93, 12, 120},  {56, 11, 75, 12, 120}, {57, 3, 92, 12, 120}, {60, 6, 91, 12, 120},
    {61, 10, 60, 12, 120}, {62, 8, 60, 12, 120},  {67, 1, 56, 12, 120}, {70, 11, 90, 12, 120},
    {72, 12, 46, 4, 75},   {75, 5, 80, 12, 120},  {76, 11, 67, 4, 90},  {78, 1, 63, 12, 120},
    {79, 8, 91, 12, 120},  {81, 9, 74, 12, 120},  {86, 1, 48, 4, 80},   {88, 7, 60, 12, 120},
    {89, 4, 64, 12, 120},  {90, 10, 62, 12, 120},
};

// A nation without a row gets 1/46 to 12/120, so the lookup has no failure result, even for a
// number that names no nation.
Window windowOf(int16_t nation) {
    for (const Window& w : kWindows)
        if (w.nation == nation) return w;
    return Window{nation, 1, 46, 12, 120};
}

bool bothAvailable() {
    return isNationAvailableAt(gScenario.nation[0], gScenario.month, gScenario.year) &&
           isNationAvailableAt(gScenario.nation[1], gScenario.month, gScenario.year);
}

} // namespace

void getNationDateRange(int16_t nation, int16_t& firstMonth, int16_t& firstYear, int16_t& lastMonth,
                        int16_t& lastYear) {
    const Window w = windowOf(nation);
    firstMonth = w.firstMonth;
    firstYear = w.firstYear;
    lastMonth = w.lastMonth;
    lastYear = w.lastYear;
}

// The month counts only in the first and last year of the window. Nation 24 runs from 1/48 to
// 4/75: 12/60 and 4/75 pass, 5/75 fails.
bool isNationAvailableAt(int16_t nation, int16_t month, int16_t year) {
    const Window w = windowOf(nation);
    if (year > w.lastYear || year < w.firstYear) return false;
    if (year == w.firstYear && month < w.firstMonth) return false;
    if (year == w.lastYear && month > w.lastMonth) return false;
    return true;
}

// The year stays as it is. With nations 5 (from 7/54) and 50 (from 11/54) in year 54 and the month
// stepped up to 3, low becomes 7 and 11 and the month moves to 11.
void clampBattleMonthToNations(uint8_t toFirst) {
    if (bothAvailable()) return;
    int16_t low[2], high[2];
    for (int s = 0; s < 2; ++s) {
        const Window w = windowOf(gScenario.nation[s]);
        low[s] = 1;
        high[s] = 12;
        // A nation whose window starts and ends in the one year is held by its first month only.
        if (gScenario.year == w.firstYear)
            low[s] = w.firstMonth;
        else if (gScenario.year == w.lastYear)
            high[s] = w.lastMonth;
    }
    const int16_t month =
        toFirst == 1 ? (low[0] > low[1] ? low[0] : low[1]) : (high[0] < high[1] ? high[0] : high[1]);
    gScenario.month = static_cast<uint8_t>(month);
}

void clampBattleDateToNations(uint8_t toStart) {
    if (bothAvailable()) return;
    const Window a = windowOf(gScenario.nation[0]);
    const Window b = windowOf(gScenario.nation[1]);
    int16_t month, year;
    if (toStart == 1) {
        // Months compare only within one year. When the first years differ, the later year brings
        // its own month: nations 4 (5/48) and 5 (7/54) give 7/54.
        if (a.firstYear == b.firstYear) {
            year = a.firstYear;
            month = a.firstMonth > b.firstMonth ? a.firstMonth : b.firstMonth;
        } else {
            const Window& later = a.firstYear > b.firstYear ? a : b;
            year = later.firstYear;
            month = later.firstMonth;
        }
    } else {
        // The mirror case: nations 24 (4/75) and 36 (9/90) give 4/75.
        if (a.lastYear == b.lastYear) {
            year = a.lastYear;
            month = a.lastMonth < b.lastMonth ? a.lastMonth : b.lastMonth;
        } else {
            const Window& earlier = a.lastYear < b.lastYear ? a : b;
            year = earlier.lastYear;
            month = earlier.lastMonth;
        }
    }
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year);
}
