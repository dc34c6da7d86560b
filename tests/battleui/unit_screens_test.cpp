// The roster, the unit information screen and the unit data sheet on the default battle: the
// roster paged and a unit picked; weapons, names and a helicopter's altitude changed on the
// information screen; the data sheet of the tank's type. Screenshots go to <build>/shots/.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/data_sheet.h"
#include "battleui/roster.h"
#include "battleui/unit_info.h"
#include "platform/gfx/gfx.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "tests/battleui/screens_fixture.h"
#include "tests/support/shell/drawn_text.h"

namespace {

TEST(DataSheetTexts, ReactiveArmourAndWeaponNotes) {
    char text[64];
    // The four values lie on both sides of the limit: 7, 0 and 10 print as plain numbers, while 13
    // is above 10 and prints as A followed by 13 - 10 = 3.
    const uint8_t era[4] = {13, 7, 0, 10};
    formatEraBlocks(text, sizeof text, era, 4);
    EXPECT_STREQ(text, " A3   7   0   10 \n") << "13 is advanced armour of level 3; 10 is plain";
    struct Case {
        int kind;
        const char* note;
    } notes[] = {{13, "ATGM"}, {20, "TA-ATGM"},    {21, "DC-ATGM"},  {12, "SAM"},
                 {16, "ARM"},  {17, "PGM"},        {15, "MINELETS"}, {14, "BOMBLETS"},
                 {4, "AAA"},   {19, "AUTOCANNON"}, {3, ""},          {0, ""}};
    // Kinds without a note must give an empty string and not a null pointer, since EXPECT_STREQ
    // treats the two as different.
    for (const Case& c : notes)
        EXPECT_STREQ(weaponKindNote(c.kind), c.note) << "kind " << c.kind;
}

// lastShown counts from 0. The expected starts equal the smaller of lastShown and lines - 25, but
// at least 0: for 24 of 60 that is min(24, 35) = 24, for 48 of 60 min(48, 35) = 35, and for 10 of
// 11 the -14 becomes 0.
TEST(RosterPages, NextShowsTheLastLineAgainButNeverLessThanAPage) {
    struct Case {
        int lastShown, lines, start;
    } cases[] = {
        {24, 30, 5},  // 30 units: the second page shows the last 25, from the sixth
        {24, 60, 24}, // 60 units: 25..49
        {48, 60, 35}, // then 36..60
        {10, 11, 0},  // never before the first line
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextRosterPageStart(static_cast<int16_t>(c.lastShown), static_cast<int16_t>(c.lines)),
                  c.start)
            << c.lastShown << " of " << c.lines;
}

class UnitScreens : public screensfix::ScreensTest {
  protected:
    // Each heading starts past the end of the one before it, in the font the screens leave current.
    void expectHeadingsApart(const std::vector<std::string>& headings) const {
        // Written as i + 1 < size so that an empty list does not wrap the unsigned size below
        // zero. A heading missing from the log has a negative x, and the ASSERT then leaves this
        // helper only, not the test that called it.
        for (size_t i = 0; i + 1 < headings.size(); ++i) {
            const int a = driver->textLogX(headings[i]), b = driver->textLogX(headings[i + 1]);
            ASSERT_GE(a, 0) << headings[i];
            EXPECT_GT(b, a + textWidth(headings[i].c_str()))
                << headings[i] << " runs into " << headings[i + 1];
        }
    }
    // `n` rifle sections of side 0 in one formation (the section is the first), named "Sec 1".. .
    std::vector<int16_t> sections(int n) {
        const int16_t f = allocateFormation(0);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a vector.
        EXPECT_GE(f, 0);
        gForm[f].inUse = 1;
        gForm[f].side = 0;
        gForm[f].leadUnit = units.section;
        std::vector<int16_t> out{units.section};
        for (int i = 1; i < n; ++i) {
            const int16_t u = allocateUnit(0);
            EXPECT_GE(u, 0);
            gUnit[u] = gUnit[units.section];
            gLoc[u] = gLoc[units.section];
            // A new unit may get an index at or past the present count. The count is raised to
            // cover it, or loops that stop at gUnitCount would miss the unit.
            if (gUnitCount <= u) gUnitCount = static_cast<int16_t>(u + 1);
            out.push_back(u);
        }
        // This has to come after the copying, because every copy starts with the formation, place
        // and name of the first section. The names count from 1 while the places count from 0.
        for (int i = 0; i < n; ++i) {
            gUnit[out[i]].formation = f;
            gUnit[out[i]].formPlace = static_cast<uint8_t>(i);
            std::snprintf(gUnit[out[i]].name, sizeof gUnit[out[i]].name, "Sec %d", i + 1);
        }
        gUnit[units.tank].formation = -1; // the tank stays out of the roster
        return out;
    }
};

TEST_F(UnitScreens, RosterOfSixtyUnitsPagesAndPicksARoutedUnitButNoAbandonedOne) {
    const std::vector<int16_t> s = sections(60);
    gUnit[s[2]].status = kStatusRouted;
    gUnit[s[3]].status = kStatusAbandoned;
    bool firstPage = false, secondPage = false, thirdPage = false, prevBack = false, noNextAtEnd = false;
    // A unit's button number is its index plus one. The comparison works both ways: a line missing
    // from the page fails, and so does a line shown outside from..to.
    auto shows = [&](int from, int to) {
        for (int i = 0; i < 60; ++i)
            if (shellfix::buttonShown(s[i] + 1) != (i + 1 >= from && i + 1 <= to)) return false;
        return true;
    };
    // The start value -2 differs from the roster's own "nothing picked" answer of -1, so a result
    // that was never assigned cannot pass for one.
    int16_t picked = -2;
    // The recorder has to exist before the roster runs, because the heading positions checked at
    // the end come from what it saw being drawn.
    shellfix::DrawnTextRecorder recorder;
    ASSERT_TRUE(play([&] { picked = runUnitRoster(0, 1); }, {
                                                                [&] {
                                                                    shot("roster-page1.png");
                                                                    // Button 1001 turns to the next page and 1000 to the
                                                                    // previous one. On the first page only the former
                                                                    // may be shown, on the last page the former is gone.
                                                                    firstPage = shows(1, 25) &&
                                                                                shellfix::buttonShown(1001) &&
                                                                                !shellfix::buttonShown(1000);
                                                                    press(1001);
                                                                },
                                                                [&] {
                                                                    secondPage = shows(25, 49);
                                                                    press(1001);
                                                                },
                                                                [&] {
                                                                    shot("roster-page3.png");
                                                                    // The second page ended at index 48, and a full page
                                                                    // of 25 must still fit into 60 lines, so the third
                                                                    // starts at index 35. Units 36 to 49 are therefore
                                                                    // shown a second time.
                                                                    thirdPage = shows(36, 60);
                                                                    noNextAtEnd =
                                                                        !shellfix::buttonShown(1001);
                                                                    press(1000);
                                                                },
                                                                [&] {
                                                                    // Going back from the third page leads to units 1 to
                                                                    // 25, not to the 25 to 49 that were shown just
                                                                    // before.
                                                                    prevBack = shows(1, 25);
                                                                    // The press must leave the roster open, as the next
                                                                    // step still has to pick the routed unit from the
                                                                    // same page.
                                                                    press(s[3] + 1); // abandoned: ignored
                                                                },
                                                                [&] { press(s[2] + 1); },
                                                            }));
    EXPECT_TRUE(firstPage);
    EXPECT_TRUE(secondPage);
    EXPECT_TRUE(thirdPage);
    EXPECT_TRUE(noNextAtEnd);
    EXPECT_TRUE(prevBack);
    EXPECT_EQ(picked, s[2]);
    EXPECT_TRUE(logged("Status"));
    EXPECT_TRUE(logged("Sec 1"));
    // Each column heading ends before the next begins.
    const char* heads[] = {"ID", "Name", "Status", "Move", "Shots", "Sup",
                           "HE", ":",    "AP",     "Dam",  "Exp",   "Mor"};
    for (size_t h = 0; h + 1 < std::size(heads); ++h) {
        const shellfix::DrawnText* a = shellfix::findDrawn(recorder.drawn(), heads[h]);
        const shellfix::DrawnText* b = shellfix::findDrawn(recorder.drawn(), heads[h + 1]);
        // Both headings must have been found before their boxes are compared, since findDrawn's
        // result is dereferenced on the next line.
        ASSERT_TRUE(a && b) << heads[h];
        EXPECT_FALSE(shellfix::boxesOverlap(shellfix::textBox(*a), shellfix::textBox(*b), 2)) << heads[h];
    }
}

TEST_F(UnitScreens, RosterWithoutPickingAndUnitsOffTheMap) {
    const std::vector<int16_t> s = sections(25);
    bool hinted = true, next = true;
    int16_t picked = -2;
    // With 0 as the second argument the roster is for reading only: its lines carry no hint, a
    // press on one is ignored, and closing it gives -1.
    ASSERT_TRUE(play([&] { picked = runUnitRoster(0, 0); }, {
                                                                [&] {
                                                                    next = shellfix::buttonShown(1001);
                                                                    hinted = buttonHint(s[0] + 1) != nullptr;
                                                                    press(s[0] + 1); // ignored
                                                                },
                                                                [&] { press(9999); },
                                                            }));
    EXPECT_FALSE(next) << "exactly 25 units: one page";
    EXPECT_FALSE(hinted);
    EXPECT_EQ(picked, -1);
    gUnit[s[4]].offMap = 1;
    // Picking is allowed this time, so the refusal comes from the offMap flag alone. No closing
    // press is queued: unlike the press on an abandoned unit, this one ends the roster, with -1.
    ASSERT_TRUE(play([&] { picked = runUnitRoster(0, 1); }, {[&] { press(s[4] + 1); }}));
    EXPECT_EQ(picked, -1) << "a unit off the map cannot be gone to";
}

TEST_F(UnitScreens, InformationScreenTogglesAWeaponRenamesAndShowsTheDataSheet) {
    const int16_t tank = units.tank;
    UnitRec& r = gUnit[tank];
    ASSERT_GE(r.weaponSlot[0], 0);
    // The screen returns false although a weapon is switched off and the name changed during the
    // visit. In the helicopter test below it returns true after a change of altitude.
    ASSERT_TRUE(play([&] { EXPECT_FALSE(runUnitInfoScreen(tank)); },
                     {
                         [&] {
                             shot("unit-info.png");
                             press(10);
                         },
                         [&] {
                             EXPECT_EQ(r.weaponReady[0], 0);
                             press(1);
                             // These keys are only queued here and run after this step has
                             // finished, which is why the name is looked at in the next step.
                             driver->queue({"idle 10", "key Q", "idle 2", "key ESC", "idle 5"});
                         },
                         [&] {
                             EXPECT_EQ(std::string(r.name), "") << "ESC empties the line and so the name";
                             press(51);
                         },
                         [&] {
                             // The sheet has no buttons: the keys go in with the press.
                             press(25);
                             // The wait gives the sheet time to be drawn before the screenshot.
                             // SPACE has to come last because any key closes the sheet.
                             driver->queue("idle 30");
                             shot("data-sheet.png");
                             key("SPACE");
                         },
                         [&] { press(9999); },
                     },
                     40000));
    EXPECT_TRUE(logged("(Click on this screen or press any key to exit)"));
    EXPECT_TRUE(logged("Chieftain Mk5 "));
    EXPECT_TRUE(logged("Ammo loadout:"));
    EXPECT_TRUE(logged("Armour Hull (Steel)"));
    EXPECT_TRUE(logged("Anti-HEAT Armour"));
    EXPECT_TRUE(logged("Unit Class: "));
    EXPECT_TRUE(logged("CHQ Link     "));
    EXPECT_EQ(gUnit[tank].weaponReady[0], 0);
    // The tank's sheet, the longest kind, ends above the exit line at y 445 of the screen pane.
    int costY = -1;
    for (const std::string& line : driver->textLog()) {
        int pane = 0, x = 0, y = 0;
        // A log line begins with the pane, x and y of the text. If the cost was drawn more than
        // once, the last position is the one that stays.
        if (line.find("Cost (at exp=70)") != std::string::npos &&
            std::sscanf(line.c_str(), "%d %d %d", &pane, &x, &y) == 3)
            costY = y;
    }
    // Without this check a missing cost line would leave costY at -1 and the limit below would
    // pass without having tested anything.
    ASSERT_GE(costY, 0);
    EXPECT_LE(costY + gfxFontLineHeight(fontByName("font1")), 445);
    // The weapon headings stand apart in the screen's font.
    expectHeadingsApart({"SABOT", "HEAT", "Range\\n\\n"});
}

TEST_F(UnitScreens, TheDescriptionStartsBelowTheArmourRowsThatReachItsColumns) {
    // GB's order of battle: a tank (HEAT and ERA rows, smoke dischargers) and a headquarters (no
    // armour table): the text box moves down for the first only.
    ASSERT_NE(loadNationOob(7), nullptr);
    auto unitNamed = [](const char* name) {
        // The comparison stops at the length of the wanted name, so it matches the first entry
        // that begins with it. Entries count from 1, and -1 means that none matched.
        for (int i = 1; i <= oobl::kMaxUnit; ++i)
            if (std::strncmp(reinterpret_cast<const char*>(gOobBuffer + oobl::kUnitName + oobl::kNameLen * i),
                             name, std::strlen(name)) == 0)
                return static_cast<int16_t>(i);
        // The type is spelled out because a lambda without a declared return type needs the same
        // type from each of its return statements.
        return int16_t{-1};
    };
    const int lineHeight = gfxFontLineHeight(fontByName("font1"));
    struct Case {
        const char* unit;
        bool moved;
    } cases[] = {{"Challenger 2", true}, {"Bn HQ", false}};
    for (const Case& c : cases) {
        const int16_t i = unitNamed(c.unit);
        ASSERT_GT(i, 0) << c.unit;
        // The log is emptied for each unit; rows left from the tank would otherwise count towards
        // the headquarters' lowest row.
        driver->clearTextLog();
        drawUnitDataSheet(i, 7);
        int lastRow = -1; // the bottom of the lowest sheet row that reaches x 220
        for (const std::string& line : driver->textLog()) {
            int pane = 0, x = 0, y = 0, ink = 0;
            char text[200] = {};
            // A line needs at least pane, x, y and ink to be used; its text may be empty. Rows
            // that start above y 250 cannot meet the description box, whose normal top is there.
            if (std::sscanf(line.c_str(), "%d %d %d %d %199[^\n]", &pane, &x, &y, &ink, text) < 4 ||
                pane != kPaneScreen || y < 250)
                continue;
            std::string shown = text;
            for (bool more = true; more;) { // trailing blanks, and line breaks (the log writes \n)
                more = false;
                // Blanks and written line breaks can alternate at the end, so both are tried again
                // until neither is found. Left in, they would make the row seem wider than its
                // visible text.
                if (!shown.empty() && shown.back() == ' ') shown.pop_back(), more = true;
                if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\\n") == 0)
                    shown.resize(shown.size() - 2), more = true;
            }
            // The width is measured in the fixed-width mode, then the flag goes back to 0 so that
            // later text is not affected by it.
            gFixedWidth = 1;
            const int right = x + textWidth(shown.c_str());
            gFixedWidth = 0;
            // Only rows reaching past x 220 can run into the box. The limit at y 440 keeps the
            // exit line at the foot of the sheet from being taken for an armour row.
            if (right > 220 && y < 440) lastRow = std::max(lastRow, y + lineHeight);
        }
        // The pane rectangles share one coordinate system, while the logged y counts from the top
        // of the screen pane. Subtracting that pane's top makes the two comparable.
        const int top = gPaneRects[kPanePicture][1] - gPaneRects[kPaneScreen][1];
        if (c.moved) {
            // This guards the next check: if no row reached the box, lastRow would still be -1 and
            // any top would be accepted.
            EXPECT_GT(lastRow, 250) << c.unit << ": its armour rows reach into the box";
            EXPECT_GE(top, lastRow) << c.unit;
        } else {
            EXPECT_EQ(top, 250) << c.unit;
        }
        EXPECT_TRUE(logged("Armour Turret (ERA)") == c.moved) << c.unit;
    }
}

TEST_F(UnitScreens, EnemyUnitsShowNoDetailsAndCrewUnitsKeepTheirName) {
    const int16_t t72 = units.t72;
    placeMapObject(t72, 9, 9);
    ASSERT_TRUE(play([&] { runUnitInfoScreen(t72); }, {[&] {
                         // For an enemy the rename button is missing, but button 25 for the data
                         // sheet of its type is still offered.
                         EXPECT_FALSE(shellfix::buttonShown(1));
                         EXPECT_TRUE(shellfix::buttonShown(25));
                         press(9999);
                     }}));
    UnitRec& crew = gUnit[units.section];
    // An oobIndex of 249 is what makes this section count as a crew here. If the rename prompt
    // opened after all, the "z" below would go into it and alter the name.
    crew.oobIndex = 249;
    const std::string name = crew.name;
    ASSERT_TRUE(play([&] { runUnitInfoScreen(units.section); }, {
                                                                    [&] {
                                                                        press(1);
                                                                        key("z");
                                                                    },
                                                                    [&] { press(9999); },
                                                                }));
    EXPECT_EQ(std::string(crew.name), name);
}

TEST_F(UnitScreens, HelicopterAltitudeCostsAndLanding) {
    // The rifle section plays the helicopter: class 53 and the airUnit flag are set on its record
    // in each round of the loop.
    const int16_t h = units.section;
    // Button 100 climbs and 200 descends; altitude 0 is landed, 1 low and 2 high. Taking off costs
    // half of the 40 points, so used goes from 0 to 20. With 31 of 40 used, 9 are left, one short
    // of the 10 for a climb. In the last row 255 + 1 would wrap to 0 in a byte, so used must stay
    // at 255.
    struct Case {
        const char* what;
        int turn, altitude, allowance, used, button;
        bool woods;
        int wantAltitude, wantUsed, wantMoved;
        bool changed;
    } cases[] = {
        {"take-off in play costs half", 3, 0, 40, 0, 100, false, 1, 20, 1, true},
        {"low to high costs 10", 3, 1, 40, 20, 100, false, 2, 30, 1, true},
        {"9 points left: no climb", 3, 1, 40, 31, 100, false, 1, 31, 0, true},
        {"high to low costs 1", 3, 2, 40, 20, 200, false, 1, 21, 1, true},
        {"landing uses all that is left", 3, 1, 40, 12, 200, false, 0, 40, 1, true},
        {"no landing over woods", 3, 1, 40, 12, 200, true, 1, 12, 0, false},
        {"before the battle: free", 0, 0, 40, 0, 100, false, 1, 0, 0, true},
        {"a full movement byte does not wrap", 3, 2, 255, 255, 200, false, 1, 255, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRec& r = gUnit[h];
        r.unitClass = 53;
        r.airUnit = 1;
        r.altitude = static_cast<int16_t>(c.altitude);
        r.moveAllowance = static_cast<uint8_t>(c.allowance);
        r.moveUsed = static_cast<uint8_t>(c.used);
        // Set to 0 for each row because the same unit is used throughout; wantMoved then tells
        // whether this one press counted as a move.
        r.hexesMoved = 0;
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        BlockRec& b = gBlock[hexIndex(gLoc[h].x, gLoc[h].y)];
        // Only the tree bit of the hex under the unit is changed. It must also be cleared, since
        // the rows after the woods case use the same hex again.
        b.terrainFlags = c.woods ? (b.terrainFlags | kTerTrees) : (b.terrainFlags & ~uint32_t(kTerTrees));
        bool changed = false;
        ASSERT_TRUE(play([&] { changed = runUnitInfoScreen(h); },
                         {
                             [&] {
                                 if (c.woods) shot("unit-info-helicopter.png");
                                 press(c.button);
                             },
                             [&] {
                                 // The added wait leaves the refusal message on the screen for a
                                 // while before the closing press.
                                 if (c.woods) driver->queue("idle 40");
                                 press(9999);
                             },
                         },
                         40000));
        EXPECT_EQ(r.altitude, c.wantAltitude);
        EXPECT_EQ(r.moveUsed, c.wantUsed);
        EXPECT_EQ(r.hexesMoved, c.wantMoved);
        // The flag does not simply mirror the altitude: the climb refused for lack of points still
        // returns true, the landing refused over woods returns false.
        EXPECT_EQ(changed, c.changed);
        if (c.woods) {
            EXPECT_TRUE(logged("<<<YOU CANNOT LAND HERE>>>"));
        }
    }
}

} // namespace
