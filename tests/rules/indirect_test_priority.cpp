// A hex is a priority target of a side when an active entry of that side's list holds it: any of
// the ten entries, both coordinates, the entry switched on, the side's own list only.
#include <gtest/gtest.h>

#include "rules/indirect.h"
#include "tests/rules/indirect_fixture.h"

namespace {

class PriorityTargetTest : public indfix::IndirectTest {};

TEST_F(PriorityTargetTest, OnlyAnActiveEntryOfTheSidesListHoldingTheHexCounts) {
    struct Case {
        const char* what;
        int16_t side, x, y;
        bool want;
    };
    for (auto& list : gPri)
        for (PriorityTargetRec& p : list)
            p = {0, 0, 0, 0};
    gPri[0][0] = {1, 0, 5, 6};
    gPri[0][4] = {0, 0, 7, 8}; // switched off
    gPri[0][9] = {1, 0, 30, 31};
    gPri[1][2] = {1, 0, 12, 13};
    const Case cases[] = {
        {"the first entry", 0, 5, 6, true},
        {"the last entry", 0, 30, 31, true},
        {"an entry switched off", 0, 7, 8, false},
        {"x alone", 0, 5, 7, false},
        {"y alone", 0, 4, 6, false},
        {"the other side's entry", 0, 12, 13, false},
        {"the other side's own", 1, 12, 13, true},
        {"no such side", 2, 5, 6, false},
        {"no such side below", -1, 5, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPriorityTarget(c.side, c.x, c.y), c.want) << c.what;
}

} // namespace
