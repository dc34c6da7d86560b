// Map pictures of squads, teams and guns by the men left.
#include "tests/rules/move_fixture.h"

namespace {

class Icons : public MoveRulesTest {};

struct IconCase {
    const char* what;
    int cls, side, men;
    int frame, frame2;
};

// Each squad row steps three pictures per missing man: 12 men give 1000 + 3 = 1003, and the last
// man 1000 + 12 x 3 = 1036. More than 13 men count as 13.
TEST_F(Icons, CodesByMen) {
    gSideIconSet[1] = 4;
    const IconCase cases[] = {
        {"full squad", 67, 0, 13, 1000, -1},
        {"more than 13", 67, 0, 20, 1000, -1},
        {"one man less", 67, 0, 12, 1003, -1},
        {"last man", 67, 0, 1, 1036, -1},
        {"set 4", 67, 1, 10, 5509, -1},
        {"machine-gun team", 4, 0, 3, 1060, -1},
        {"anti-tank team", 2, 0, 3, 1042, -1},
        {"cavalry full", 3, 0, 9, 1051, -1},
        {"cavalry small", 3, 0, 3, 1057, -1},
        {"gun crew of one", 6, 0, 1, 100, 2809},
        {"gun crew of six", 6, 0, 6, 100, 2800},
        {"gun crew of ten", 6, 0, 10, 100, 2800},
        {"no men: second picture goes", 6, 0, 0, 100, -1},
        {"motorcycles keep theirs", 49, 0, 2, 100, 55},
        {"tanks keep theirs", 59, 0, 4, 100, 55},
    };
    for (const IconCase& c : cases) {
        int16_t u = unit(c.side, c.cls, 5, 5, 10, c.men);
        // A value no row expects as a new picture, so a second picture that is kept can be told
        // from one that is replaced or removed.
        gLoc[u].frame2 = 55;
        gLoc[u].hullDirection = 2;
        updateUnitIcon(u);
        EXPECT_EQ(+gLoc[u].frame, c.frame) << c.what;
        EXPECT_EQ(+gLoc[u].frame2, c.frame2) << c.what;
        // Only a gun that still has a crew is expected to turn its second picture with the hull.
        if (gClassFamily[c.cls] == kFamilyGun && c.men > 0) {
            EXPECT_EQ(+gLoc[u].turretDirection, 2) << c.what;
        }
        // Frees the hex, since each case puts its unit on (5, 5).
        deleteUnit(u);
    }
}

// An unknown set leaves the first picture alone but still removes the second, and an index that
// names no unit returns 0.
TEST_F(Icons, UnknownUniformSetAndBadIndexes) {
    gSideIconSet[0] = 9;
    int16_t u = unit(0, 2, 5, 5, 10, 3);
    gLoc[u].frame2 = 55;
    updateUnitIcon(u);
    EXPECT_EQ(+gLoc[u].frame, 100); // no picture of an unknown set is read
    EXPECT_EQ(+gLoc[u].frame2, -1);
    EXPECT_EQ(updateUnitIcon(-1), 0);
    EXPECT_EQ(updateUnitIcon(999), 0);
}

} // namespace
