#pragma once
// The common availability window of a campaign's four nations, and whether a window covers a
// campaign's dates. Months 1..12, years after 1900 (46..120), both ends of a window included.
#include <cstdint>

struct DateWindow {
    int16_t firstMonth, firstYear, lastMonth, lastYear;
};

// The latest first date and the earliest last date of the four nations' windows. It can be empty
// (first after last) when the windows do not overlap.
void getCommonDateWindow(const int16_t nations[4], int16_t& firstMonth, int16_t& firstYear,
                         int16_t& lastMonth, int16_t& lastYear);
DateWindow commonDateWindow(const int16_t nations[4]);

// True when the campaign lies inside the window: only its start is tested against the window's
// first date and only its end against the last date.
bool nationCoversCampaignDates(int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                               int16_t startMonth, int16_t startYear, int16_t endMonth, int16_t endYear);

// The e-mail campaign set-up asks this before a date change, always with both flags set; with
// both set every date is allowed. Otherwise the change must lie inside the four nations' window.
bool isCampaignDateChangeAllowed(const int16_t nations[4], int16_t startMonth, int16_t startYear,
                                 int16_t endMonth, int16_t endYear, uint8_t startChecked, uint8_t endChecked);
