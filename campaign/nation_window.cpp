/*
 * Intersects the availability windows of four nations and tests a campaign's dates against the
 * result. isCampaignDateChangeAllowed gets the common window from commonDateWindow, then hands its
 * four numbers to nationCoversCampaignDates, which reads no shared state.
 */
#include "campaign/nation_window.h"

#include "frontend/nation_dates.h"

void getCommonDateWindow(const int16_t nations[4], int16_t& firstMonth, int16_t& firstYear,
                         int16_t& lastMonth, int16_t& lastYear) {
    DateWindow w[4];
    for (int i = 0; i < 4; ++i)
        getNationDateRange(nations[i], w[i].firstMonth, w[i].firstYear, w[i].lastMonth, w[i].lastYear);
    // Starting from the widest years means a nation's window can only narrow the result, never
    // stretch it past 46..120.
    firstYear = 46;
    lastYear = 120;
    for (const DateWindow& d : w) {
        if (d.firstYear > firstYear) firstYear = d.firstYear;
        if (d.lastYear < lastYear) lastYear = d.lastYear;
    }
    firstMonth = 1;
    lastMonth = 12;
    // The years must be settled before this pass, because a month counts only if its window sets
    // the winning year. With first dates 5/50 and 3/52 the result is 3/52; the later month 5
    // belongs to an earlier year.
    for (const DateWindow& d : w) {
        if (d.firstYear == firstYear && d.firstMonth > firstMonth) firstMonth = d.firstMonth;
        if (d.lastYear == lastYear && d.lastMonth < lastMonth) lastMonth = d.lastMonth;
    }
}

DateWindow commonDateWindow(const int16_t nations[4]) {
    DateWindow w{};
    getCommonDateWindow(nations, w.firstMonth, w.firstYear, w.lastMonth, w.lastYear);
    return w;
}

bool nationCoversCampaignDates(int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                               int16_t startMonth, int16_t startYear, int16_t endMonth, int16_t endYear) {
    if (startYear < firstYear || endYear > lastYear) return false;
    // Months decide only in a boundary year: against a first date of 5/50, a start of 2/50 fails
    // and 2/51 passes.
    if (startYear == firstYear && startMonth < firstMonth) return false;
    if (endYear == lastYear && endMonth > lastMonth) return false;
    return true;
}

bool isCampaignDateChangeAllowed(const int16_t nations[4], int16_t startMonth, int16_t startYear,
                                 int16_t endMonth, int16_t endYear, uint8_t startChecked,
                                 uint8_t endChecked) {
    if (startChecked && endChecked) return true;
    const DateWindow w = commonDateWindow(nations);
    return nationCoversCampaignDates(w.firstMonth, w.firstYear, w.lastMonth, w.lastYear, startMonth,
                                     startYear, endMonth, endYear);
}
