/*
 * Pins down the unit class tables, which are indexed by class number 0 to 255, and the predicates
 * that sort classes and weapon kinds. Spot checks cover entries whose columns seem to disagree, a
 * sweep bounds every row, and the last test probes set membership and out-of-range input.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "state/unit_classes.h"

TEST(UnitClasses, VocabularyEdgeCases) {
    EXPECT_STREQ(gUnitClassName[0], "Fortifications");
    EXPECT_STREQ(gUnitClassName[216], "No Unit - ERROR!");
    // The trailing space is part of the stored name, and the comparison is exact.
    EXPECT_STREQ(gUnitClassName[228], "COIN Scout ");
    EXPECT_STREQ(gUnitClassName[126], "Gun APC");
    EXPECT_STREQ(gUnitClassName[255], "Mortar");
    EXPECT_EQ(gClassFamily[216], 0);
    EXPECT_EQ(gClassMovement[216], kMoveInvalid);
    // Family does not determine movement: these infantry classes move on wheels.
    for (int c : {49, 187, 188}) {
        EXPECT_EQ(gClassFamily[c], kFamilyInfantry) << c;
        EXPECT_EQ(gClassMovement[c], kMoveWheeled) << c;
    }
    EXPECT_EQ(gClassFamily[167], kFamilySoftTransport);
    EXPECT_EQ(gClassMovement[167], kMoveAllTerrain);
    EXPECT_TRUE(isSkiClass(167));
    // Class 0 is a real entry, so zero cannot serve as a "no class" marker; 216 does that.
    EXPECT_EQ(gClassFamily[0], kFamilyArmour);
    EXPECT_EQ(gClassArmoured[0], 1);
    EXPECT_EQ(gClassMovement[0], kMoveFoot);
    EXPECT_TRUE(classInSet(kSetCarrier, 0));
}

TEST(UnitClasses, EveryClassButOneHasAFamily) {
    for (int c = 0; c < 256; ++c) {
        // Class 216 has family 0, which would fail the lower bound below.
        if (c == 216) continue;
        EXPECT_GE(gClassFamily[c], 1) << c;
        EXPECT_LE(gClassFamily[c], 7) << c;
        EXPECT_LE(gClassMovement[c], 7) << c;
        EXPECT_NE(gUnitClassName[c], nullptr);
    }
}

TEST(UnitClasses, SetsAndWeaponKinds) {
    for (int c : {53, 203, 204, 205, 221, 222})
        EXPECT_TRUE(isHelicopterClass(c)) << c;
    EXPECT_FALSE(isHelicopterClass(44));
    EXPECT_TRUE(isEngineerClass(36));
    EXPECT_FALSE(isEngineerClass(1));
    EXPECT_TRUE(classInSet(kSetFootAndAir, 68));  // infantry family
    EXPECT_TRUE(classInSet(kSetFootAndAir, 254)); // support family
    EXPECT_FALSE(classInSet(kSetFootAndAir, 13));
    // 300 lies past the last class, 255, and must give false.
    EXPECT_FALSE(classInSet(kSetAircraft, 300));
    EXPECT_STREQ(weaponKindName(13), "Anti Tank Guided Missile");
    EXPECT_STREQ(weaponKindName(0), "Unknown Class");
    EXPECT_STREQ(weaponKindName(22), "Unknown Class");
    EXPECT_TRUE(isGuidedWeaponKind(20));
    EXPECT_TRUE(isAntiAirWeaponKind(19));
    EXPECT_TRUE(isIncendiaryWeaponKind(18));
    EXPECT_FALSE(isIncendiaryWeaponKind(7));
}
