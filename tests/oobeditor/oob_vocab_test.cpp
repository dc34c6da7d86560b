/*
 * Checks the small text rules beneath the editor: cleaning and clamping typed numbers, naming
 * coded values, and building and reading pick lists. Typed text is cleaned first, then read as a
 * number, then clamped, and a failed read gives no value. Names are either fixed or looked up in
 * tables filled from settings. A pick list is filled for one kind of value, and PickResult turns a
 * chosen line into the number to store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "oobeditor/lib/oob_vocab.h"
#include "tests/support/oobeditor/oob_fixtures.h"

TEST(OobVocab, DigitsOnlyAndClampTextToRange) {
    EXPECT_EQ(DigitsOnly("12a3"), "123");
    EXPECT_EQ(DigitsOnly("abc"), "0");
    EXPECT_EQ(DigitsOnly(""), "0");
    EXPECT_EQ(DigitsOnly("-5"), "-5");

    struct Case {
        int lo, hi;
        const char* text;
        const char* want; // nullptr: no number
    };
    // "1-2" keeps its minus and so is no number, while " 4 2 " loses its spaces and reads as 42.
    // Empty text becomes "0" and is then raised to 1 by the range 1 to 12. Eleven nines do not fit
    // an int and give no value, not the upper limit.
    const Case cases[] = {
        {0, 255, "300", "255"},   {1, 12, "0", "1"},        {-25, 25, "-30", "-25"},
        {0, 120, "x", "0"},       {1, 12, "", "1"},         {0, 255, "7", "7"},
        {0, 999, "0099", "99"},   {0, 255, " 4 2 ", "42"},  {0, 255, "-", nullptr},
        {0, 255, "1-2", nullptr}, {0, 255, "--5", nullptr}, {0, 255, "99999999999", nullptr},
        {-25, 25, "-0", "0"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = ClampTextToRange(c.lo, c.hi, c.text);
        if (c.want) {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(*got, c.want) << c.text;
        } else {
            EXPECT_FALSE(got.has_value()) << c.text;
        }
    }
}

TEST(OobVocab, FixedVocabulariesAndDefaults) {
    EXPECT_EQ(MoveClassName(1), "UNKNOWN");
    EXPECT_EQ(MoveClassName(4), "Track");
    EXPECT_EQ(BuyPageName(7), "Unknown");
    EXPECT_EQ(BuyPageName(10), "Battalion HQ.");
    EXPECT_EQ(WeaponClassName(0), "Unknown Class");
    EXPECT_EQ(WeaponClassName(21), "Multi-Charge ATGM");
    EXPECT_EQ(FormationTypeName(3), "2nd Rate Co");
    EXPECT_EQ(FormationTypeName(6), "Unknown");
    EXPECT_EQ(NationName(0), "Unknown");
    EXPECT_EQ(NationName(100), "Unknown");
    // Nation 50 is in range but has no name loaded, so it gets the missing settings text. Numbers
    // outside the table, such as 0 and 100, are "Unknown".
    EXPECT_EQ(NationName(50), kNoIniText);
}

TEST(OobVocab, NameTablesFillFromSettingsLookup) {
    // The lookup gets a section and a key with an unpadded number. An empty answer stores the
    // missing settings text.
    oobFillNameTables([](const std::string& section, const std::string& key) -> std::optional<std::string> {
        if (section == "NationNames" && key == "obat5") return "Testland";
        if (section == "UnitClassNames" && key == "UnitClass13") return "Main Battle Tank";
        return std::nullopt;
    });
    EXPECT_EQ(NationName(5), "Testland");
    EXPECT_EQ(NationName(6), kNoIniText);
    EXPECT_EQ(UnitClassName(13), "Main Battle Tank");
    EXPECT_EQ(UnitClassName(0), kNoIniText);
}

TEST(OobVocab, PickListLinesAndResults) {
    auto f = std::make_unique<OobFile>();
    oobfix::makeSmallOob(*f, 5);
    PickList units = FillPickList(PickUnit, *f, 0);
    EXPECT_EQ(units.caption, "Pick List : Unit");
    ASSERT_EQ(units.lines.size(), 1000u);
    EXPECT_EQ(units.lines[0], "000 - NO UNIT");
    EXPECT_EQ(units.lines[2], "002 - Leopard 1");
    EXPECT_EQ(units.lines[7], "007 - ");
    EXPECT_EQ(PickResult(units, 12, false), 12);
    // With the last argument true the choice is dropped and -2 comes back, which differs from 0,
    // the valid choice of no unit.
    EXPECT_EQ(PickResult(units, 12, true), -2);
    EXPECT_EQ(PickResult(units, 0, false), 0);

    PickList types = FillPickList(PickFormationType, *f, 0);
    ASSERT_EQ(types.lines.size(), 5u);
    EXPECT_EQ(types.lines[4], "04 - Naval");
    EXPECT_EQ(FillPickList(PickUnitWeapon, *f, 0).lines[0], "000 - NO WEAPON IN SLOT");
    EXPECT_EQ(FillPickList(PickBuyPage, *f, 0).lines[10], "10 - Battalion HQ.");

    // Companies may not become sub-formations; a 2nd Rate Co takes sections only.
    PickList forms = FillPickList(PickFormation, *f, 2);
    EXPECT_EQ(forms.lines[4], std::string("004 - ") + InvalidChoiceText);
    EXPECT_EQ(forms.lines[2], "002 - Tank Plt");
    EXPECT_EQ(PickResult(forms, 4, false), 0);
    EXPECT_EQ(PickResult(forms, 4, true), 0);
    EXPECT_EQ(PickResult(forms, 2, false), 2);
    EXPECT_EQ(FillPickList(PickFormation, *f, 3).texts[2], InvalidChoiceText);

    // A list filled again over another is the list a fresh fill gives.
    PickList reused = units;
    for (PickKind kind : {PickBuyPage, PickFormation, PickUnit}) {
        FillPickList(kind, *f, 3, &reused);
        const PickList fresh = FillPickList(kind, *f, 3);
        EXPECT_EQ(reused.caption, fresh.caption);
        EXPECT_EQ(reused.lines, fresh.lines);
        EXPECT_EQ(reused.texts, fresh.texts);
    }
    // Padding is a minimum width: 1000 is not cut to three digits, and a negative nation keeps its
    // sign before two digits.
    EXPECT_EQ(PickLine(PickUnit, 1000, "x"), "1000 - x");
    EXPECT_EQ(PickLine(PickNation, -5, "x"), "-05 - x");
}
