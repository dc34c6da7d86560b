// The editor's icon family is the game's class family: one table, read by both.
#include <gtest/gtest.h>

#include "oobeditor/lib/oob_icons.h"
#include "state/class_family.h"

TEST(OobIconFamily, FamiliesOfTheClassTable) {
    // One class of each family and the edges of the class table, by hand from the family table.
    struct Case {
        int cls, family;
    } const cases[] = {
        {0, 1},   {253, 1}, {23, 2}, {251, 2}, {5, 3},  {255, 3}, {1, 4},   {49, 4}, {187, 4},
        {188, 4}, {218, 4}, {2, 5},  {254, 5}, {26, 6}, {56, 6},  {167, 6}, {10, 7}, {211, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gClassFamily[c.cls], c.family) << c.cls;
        EXPECT_EQ(ClassIconFamily(c.cls), c.family) << c.cls;
    }
    // "No Unit - ERROR!" has no family; the editor counts it, and classes past the table, as 1.
    EXPECT_EQ(gClassFamily[216], kFamilyInvalid);
    EXPECT_EQ(ClassIconFamily(216), 1);
    EXPECT_EQ(ClassIconFamily(256), 1);
    for (int c = 0; c < 256; ++c) {
        if (c == 216) continue;
        EXPECT_EQ(ClassIconFamily(c), gClassFamily[c]) << c;
    }
}
