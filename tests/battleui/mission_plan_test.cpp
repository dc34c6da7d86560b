// The mission planning screen on the default battle: an artillery mission planned, shifted and
// landed at the end of the turn; missions planned before the battle; the air lists and their
// pages; the air zones; the direct-fire hex picker. Screenshots go to <build>/shots/mission-*.png.
#include <cstring>

#include <gtest/gtest.h>

#include "battleui/mission_plan.h"
#include "battleui/screen_util.h"
#include "rules/endturn.h"
#include "rules/fire_state.h"
#include "rules/indirect.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "tests/battleui/screens_fixture.h"
#include "tests/support/shell/drawn_text.h"

namespace {

// The eight zones form a ring, so 7 and 0 are neighbours. The chosen zone stands; the other moves
// only if it is the same or next to it, and then to the opposite side, four further modulo 8.
// Entry 3 against exit 2 gives exit (3 + 4) % 8 = 7. Both zones are globals, so each row sets them
// before the call.
TEST(AirZones, ChoosingOneZoneMovesTheOtherAwayWhenTheyMeetOrTouch) {
    struct Case {
        int entry, exit;
        bool chooseEntry;
        int zone, wantEntry, wantExit;
    } cases[] = {
        {2, 2, true, 3, 3, 7},  // the exit zone 2 touches the new entry 3: it moves opposite
        {1, 5, false, 1, 5, 1}, // the exit chosen on the entry zone: the entry moves to 5
        {2, 6, true, 1, 1, 6},  // far apart: nothing moves
        {0, 4, true, 7, 7, 4},  // the exit 4 does not touch 7
        {7, 3, false, 0, 4, 0}, // exit 0 next to entry 7 (modulo 8)
    };
    for (const Case& c : cases) {
        gAirEntryZone = static_cast<int16_t>(c.entry);
        gAirExitZone = static_cast<int16_t>(c.exit);
        if (c.chooseEntry)
            chooseAirEntryZone(static_cast<int16_t>(c.zone));
        else
            chooseAirExitZone(static_cast<int16_t>(c.zone));
        EXPECT_EQ(gAirEntryZone, c.wantEntry) << c.entry << "/" << c.exit << " choose " << c.zone;
        EXPECT_EQ(gAirExitZone, c.wantExit) << c.entry << "/" << c.exit << " choose " << c.zone;
    }
    gAirEntryZone = 2;
    gAirExitZone = 6;
}

// The cost of a shift has two parts, one from the year and one from the planner. The year part is
// 1 in 1985, 2 in 1930 and 4 before 1925; a planner that is neither an observer nor one of the
// classes treated like it adds 1. The year is held as an offset from 1900.
TEST(MissionShift, DelayGrowsByTheEraAndThePlannerAndStaysInAByte) {
    resetGameState();
    gUnitCount = 2;
    gUnit[0].inUse = gUnit[1].inUse = 1;
    struct Case {
        int year, plannerClass, state, want;
    } cases[] = {
        {85, 63, 10, 11},   // a Forward Observer in 1985: +1
        {85, 20, 10, 12},   // any other planner: +1 more
        {30, 50, 0, 2},     // a Light Aircraft in 1930: +2
        {20, 57, 0, 4},     // an FO vehicle before 1925: +4
        {20, 20, 253, 255}, // never past 255
    };
    for (const Case& c : cases) {
        gScenario.year = static_cast<uint8_t>(c.year);
        gUnit[1].unitClass = static_cast<uint8_t>(c.plannerClass);
        EXPECT_EQ(shiftedMissionState(static_cast<uint8_t>(c.state), 1), c.want)
            << "year " << c.year << " class " << c.plannerClass;
    }
}

// A radio comes first: without one even a forward observer is refused. With the preference off a
// radio is enough; with it on, the unit needs place 0, an observer's class or a suitable assault.
// The second row would be refused with the preference on, as the row for no assault shows.
TEST(MissionPlanners, WhoMayPlanFireMissions) {
    resetGameState();
    gUnitCount = 3;
    struct Case {
        const char* what;
        int radio, place, cls, spottersPref, mission0, mission1;
        bool want;
    } cases[] = {
        {"no radio", 0, 0, 63, 1, 1, 1, false},
        {"preference off", 1, 3, 20, 0, 1, 1, true},
        {"formation HQ", 1, 0, 20, 1, 1, 1, true},
        {"forward observer", 1, 3, 63, 1, 1, 1, true},
        {"side 0 assaults", 1, 3, 20, 1, 0, 1, true},
        {"neither assaults", 1, 3, 20, 1, 1, 2, false},
        {"side 1 assaults, landing barge", 1, 3, 41, 1, 1, 0, true},
        {"side 1 assaults, rifle squad", 1, 3, 20, 1, 1, 0, false},
    };
    // Unit 2 is reused, and each row writes all the fields it depends on, so no row inherits a
    // value from the one before.
    for (const Case& c : cases) {
        UnitRec& u = gUnit[2];
        u.inUse = 1;
        u.radio = static_cast<uint8_t>(c.radio);
        u.formPlace = static_cast<uint8_t>(c.place);
        u.unitClass = static_cast<uint8_t>(c.cls);
        gPref[13] = static_cast<int16_t>(c.spottersPref);
        gScenario.mission[0] = static_cast<uint8_t>(c.mission0);
        gScenario.mission[1] = static_cast<uint8_t>(c.mission1);
        EXPECT_EQ(canPlanFireMissions(2), c.want) << c.what;
    }
    // With a count of 3 the last valid index is 2, so index 3 is the first that must be turned
    // away.
    EXPECT_FALSE(canPlanFireMissions(3)) << "past gUnitCount";
}

// The list belongs to a side and holds ten hexes. Choosing a hex that is already in it removes it,
// which must also free its slot: the ten additions that follow fill columns 10 to 19, and the last
// of them would not fit if the first hex still took up room.
TEST(PriorityTargets, ToggleOnOffAndAFullList) {
    resetGameState();
    gActiveSide = 0;
    gCursorX = 5;
    gCursorY = 6;
    togglePriorityTarget(0);
    EXPECT_TRUE(isPriorityTarget(0, 5, 6));
    EXPECT_EQ(gPri[0][0].shown, 1);
    togglePriorityTarget(0);
    EXPECT_FALSE(isPriorityTarget(0, 5, 6)) << "the same hex again switches it off";
    for (int i = 0; i < 10; ++i) {
        gCursorX = static_cast<int16_t>(10 + i);
        togglePriorityTarget(0);
    }
    // This is the eleventh hex. It is dropped without displacing an older one, as the check of
    // column 19 confirms.
    gCursorX = 40;
    togglePriorityTarget(0);
    EXPECT_FALSE(isPriorityTarget(0, 40, 6)) << "a full list ignores a new hex";
    EXPECT_TRUE(isPriorityTarget(0, 19, 6));
    EXPECT_FALSE(isPriorityTarget(1, 19, 6)) << "one list per side";
}

// The tests run the real planning screen with scripted input. play() takes the call that opens the
// screen and a list of steps that press buttons, click hexes or check the state in between; "x"
// leaves the screen. A button's number is a base plus the unit's index, so 2000 + b orders the
// battery's bombardment, 4000 + b cancels it and 6000 + b shifts it.
class MissionScreen : public screensfix::ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A screen that did not start leaves nothing to set up, so the unit records are not
        // touched.
        if (!started) return;
        // Side 1 plans: the squad on the hill spots for the off-map battery.
        gActiveSide = 1;
        gDisplaySide = 1;
        gUnit[units.squad].targetX = 0;
        gUnit[units.squad].targetY = 0;
        // With this preference off any unit with a radio may plan, so the squad needs no
        // observer's class or headquarters place.
        gPref[13] = 0;
        gPref[PREF_FAST_ART] = 1;
    }
    int16_t battery() const { return units.battery; }
};

// The third number is the right limit: the text must end by 111, which leaves 4 pixels before the
// next label at 115. A smaller font is used only if the current one does not fit, and the current
// font is restored afterwards, so later text is not affected.
TEST_F(MissionScreen, ALabelThatWouldRunIntoTheNextTakesTheSmallFont) {
    // "Air Entry and Exit" stands at x 12 and "Clear dark hexes" at x 115 on the planning screen.
    selectFont(gDefaultFont);
    const GfxFont before = gCurrentFont;
    const char* label = "Air Entry and Exit";
    ASSERT_GT(12 + textWidth(label), 115) << "the default font is wide enough to need it";
    printTextWithin(12, 365, 111, label);
    EXPECT_LE(gTextX + 4, 115) << "the label ends before the next one";
    EXPECT_EQ(gCurrentFont.data, before.data) << "the font in use is kept";
    printTextWithin(12, 365, 111, "Hex"); // room enough: the font in use
    EXPECT_EQ(gTextX, 12 + textWidth("Hex"));
}

// The battery begins with a mission from the default battle. The steps cancel it, choose (8, 6),
// order the bombardment, shift it by one hex to (9, 6) and leave. After that turns are ended until
// the shells land. Values that later steps overwrite, such as the first delay, are copied out
// while the screen is running.
TEST_F(MissionScreen, ArtilleryMissionPlannedShiftedAndLandedAtTheEndOfTheTurn) {
    const int16_t b = battery(), squad = units.squad;
    UnitRec& r = gUnit[b];
    int delay = -1;
    bool bombardPressed = false;
    ASSERT_TRUE(play([&] { EXPECT_EQ(runMissionPlanning(squad, 1), 2000); },
                     {
                         [&] {
                             shot("mission-bombard-list.png");
                             // The battery already fires on the section: its bombard button is pressed.
                             const ButtonRec* bb = findButton(&gBattleButtons, 2000 + b);
                             bombardPressed = bb && bb->state == 2;
                             press(4000 + b);
                         },
                         [&] {
                             EXPECT_EQ(r.order, kOrderNone) << "cancelled";
                             EXPECT_EQ(r.targetX, 0) << "a mission that never fired forgets its hex";
                             click(8, 6);
                         },
                         [&] {
                             EXPECT_EQ(gUnit[squad].targetX, 8);
                             press(2000 + b);
                         },
                         [&] {
                             EXPECT_EQ(r.order, kOrderBombard);
                             // The delay has to be read before the shift, which adds to it; the
                             // checks after the screen compare both values.
                             delay = r.missionState;
                             press(6000 + b);
                         },
                         [&] {
                             shot("mission-shift.png");
                             click(11, 10); // 3 hexes or more away: ignored
                             click(9, 6);
                         },
                         [&] {
                             shot("mission-shifted.png");
                             key("x");
                         },
                     }));
    // The message lists the fields of the battery and the squad that may explain why the button
    // was not pressed.
    EXPECT_TRUE(bombardPressed) << "offMapSupport " << int(r.offMapSupport) << " side " << int(r.side)
                                << " moved " << int(r.hexesMoved) << " carried " << r.carriedBy << " status "
                                << int(r.status) << " reinforce " << int(r.reinforceTurn) << " owner "
                                << gLoc[squad].owner;
    EXPECT_TRUE(logged("BOMBARD"));
    EXPECT_TRUE(logged("Spotting unit is "));
    EXPECT_EQ(r.order, kOrderBombard);
    EXPECT_EQ(r.targetX, 9);
    EXPECT_EQ(r.targetY, 6);
    EXPECT_EQ(r.spotterUnit, squad);
    ASSERT_GE(delay, 0);
    EXPECT_EQ(delay, artilleryResponseTime(b, squad, 0)) << "a new mission waits the response time";
    // The 2 is made up of 1 for the year and 1 for a planner who is not a forward observer.
    EXPECT_EQ(r.missionState, delay + 2) << "1985, a squad as planner: a shift costs 2 sixths";
    EXPECT_EQ(gLoc[tqz::kLocMissionBase + b].x, -1) << "the markers go with the screen";

    // The end of side 0's turns land side 1's mission once its time has run down.
    gLastImpactX = gLastImpactY = -1;
    for (int turn = 0; turn < 4 && gLastImpactX < 0; ++turn) {
        driver->run([] { endSideTurn(0); });
        resetUnitsForNewTurn(1);
    }
    EXPECT_GE(gLastImpactX, 0) << "the bombardment landed";
    // The shells may stray, so the impact is accepted within 3 hexes of the target and not only on
    // it.
    EXPECT_LE(hexDistance(gLastImpactX, gLastImpactY, 9, 6), 3) << "near the shifted hex";
}

// On turn 0 a mission gets its time from the planned turn and not from the response time: turn 3
// at 6 sixths a turn gives a mission state of 18, which the list shows as 3.0. The test also
// checks that the captions and the list's rows keep within their space.
TEST_F(MissionScreen, BeforeTheBattleMissionsTakeThePlannedTurnAndKeepTheirMark) {
    const int16_t b = battery(), squad = units.squad;
    UnitRec& r = gUnit[b];
    gScenario.currentTurn = 0;
    r.order = kOrderNone;
    r.targetX = r.targetY = 0;
    r.rateOfFire = 1; // the planning mark 1 must not count as its one shot
    gPlannedBombardTurn = 0;
    gUnit[squad].targetX = 8;
    gUnit[squad].targetY = 6;
    int stopped = -1, rowEnd = -1, glassEnd = -1;
    // The recorder must exist before the screen opens, because the captions checked at the end are
    // drawn while the steps run.
    shellfix::DrawnTextRecorder recorder;
    ASSERT_TRUE(play([&] { runMissionPlanning(squad, 1); },
                     {
                         [&] {
                             // Forty-five presses from 0 must stop at 42, and 39 presses down then
                             // leave turn 3. Without the upper limit the result would be 6.
                             for (int i = 0; i < 45; ++i)
                                 press(9000); // up to 42 and no further
                         },
                         [&] {
                             stopped = gPlannedBombardTurn;
                             for (int i = 0; i < 39; ++i)
                                 press(9001);
                         },
                         [&] { press(2000 + b); },
                         [&] {
                             shot("mission-before-battle.png");
                             // If the row has no such button rowEnd stays -1, and the assertion
                             // after the screen reports it.
                             if (const ButtonRec* last = findButton(&gBattleButtons, 7000 + b))
                                 rowEnd = last->x1;
                             // Subtracting the pane's left edge turns its right edge into a
                             // position inside the pane; the 4 keeps clear of the frame.
                             glassEnd = gPaneRects[kPaneRight][2] - gPaneRects[kPaneRight][0] - 4;
                             press(7); // the target hex becomes a priority target
                         },
                         [&] { press(77); }, // SPOTTERS
                         [&] { press(77); }, // AIRBORNE: the default battle has no transports
                         [&] {
                             shot("mission-airborne-empty.png");
                             key("x");
                         },
                     },
                     60000));
    EXPECT_EQ(stopped, 42);
    EXPECT_EQ(gPlannedBombardTurn, 3);
    EXPECT_TRUE(logged("Bombardment Turn: 3"));
    // The captions over the button row keep apart, the priority target's among them.
    {
        const auto& drawn = recorder.drawn();
        std::vector<shellfix::TextBox> boxes;
        for (const char* caption :
             {"Air Entry and Exit", "Clear dark hexes", "Priority target hex", "Switch to:"}) {
            const shellfix::DrawnText* t = shellfix::findDrawn(drawn, caption);
            ASSERT_NE(t, nullptr) << caption;
            boxes.push_back(shellfix::textBox(*t));
        }
        // Each pair is compared once, six pairs for four captions, and a gap of 2 is asked for
        // between the boxes.
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t c = a + 1; c < boxes.size(); ++c)
                EXPECT_FALSE(shellfix::boxesOverlap(boxes[a], boxes[c], 2))
                    << "captions " << a << " and " << c;
        // The battery's row, its time (18 sixths), the planned turn and the empty list's notice end
        // on the lists' glass.
        ASSERT_GT(rowEnd, 0);
        EXPECT_LE(rowEnd, glassEnd);
        for (const char* text : {"3.0", "Bombardment Turn: 3", "NO AIR TRANSPORT UNITS AVAILABLE!"}) {
            const shellfix::DrawnText* t = shellfix::findDrawn(drawn, text);
            ASSERT_NE(t, nullptr) << text;
            EXPECT_LE(shellfix::textBox(*t).x1, glassEnd) << text;
        }
    }
    EXPECT_EQ(r.order, kOrderBombard) << "drawing the list again kept the planned mission";
    EXPECT_EQ(r.missionState, 18);
    // The planning mark is still there, and although the battery has a rate of fire of 1 the
    // mission was not dropped when the list was drawn again.
    EXPECT_EQ(r.rangingCount, 1);
    EXPECT_TRUE(isPriorityTarget(1, 8, 6));
    // The planned turn is a global that outlives the test, so it is set back to 0.
    gPlannedBombardTurn = 0;
}

// Of 27 aircraft 25 qualify, more than the 21 rows of a page. The pages overlap by one row: the
// first shows fit[0] to fit[20], and the second starts again with fit[20] and runs to fit[24].
TEST_F(MissionScreen, AirLandingListPagesAndSkipsDamagedAndLateAircraft) {
    // 25 transport aircraft of side 1 that qualify, one damaged and one still to arrive.
    const int16_t squad = units.squad;
    gUnit[squad].targetX = 8;
    gUnit[squad].targetY = 6;
    std::vector<int16_t> planes;
    for (int i = 0; i < 27; ++i) {
        const int16_t u = allocateUnit(1);
        ASSERT_GE(u, 0);
        // Copying the battery's record gives the aircraft usable values for the fields not set
        // below. Its order, class and carrier are then replaced, so that no aircraft enters the
        // list with the battery's mission.
        gUnit[u] = gUnit[units.battery];
        UnitRec& p = gUnit[u];
        p.unitClass = 61;
        p.order = kOrderNone;
        p.offMap = 1;
        p.airUnit = 1;
        p.carriedBy = -1;
        std::snprintf(p.name, sizeof p.name, "Plane %d", i + 1);
        if (i == 3) p.lossPoints = 5;
        if (i == 7) p.reinforceTurn = 4;
        planes.push_back(u);
        // The count must reach past the new index, or loops that run up to gUnitCount would not
        // see the aircraft.
        if (gUnitCount <= u) gUnitCount = static_cast<int16_t>(u + 1);
    }
    gScenario.currentTurn = 0;
    gPlannedEntryTurn = 1;
    // Each flag starts with the opposite of what is expected, so a step that never runs makes the
    // test fail.
    bool damagedListed = true, lateListed = true, nextShown = false, firstShown = true, lastOnPage1 = false;
    bool twentyFirstTop = false;
    std::vector<int16_t> fit;
    // This keeps the same order as planes without the damaged and the late one, so positions in
    // fit match the rows of the list.
    for (int i = 0; i < 27; ++i)
        if (i != 3 && i != 7) fit.push_back(planes[i]);
    ASSERT_TRUE(play([&] { runMissionPlanning(squad, 1); },
                     {
                         [&] { press(77); }, // SPOTTERS
                         [&] {
                             EXPECT_TRUE(logged("NO SPOTTER PLANES AVAILABLE!"));
                             press(77); // AIRBORNE
                         },
                         [&] {
                             shot("mission-airborne.png");
                             damagedListed = shellfix::buttonShown(1000 + planes[3]);
                             lateListed = shellfix::buttonShown(1000 + planes[7]);
                             nextShown = shellfix::buttonShown(8001);
                             firstShown = shellfix::buttonShown(8000);
                             lastOnPage1 = shellfix::buttonShown(1000 + fit[20]);
                             press(2000 + fit[0]);
                         },
                         [&] { press(8001); },
                         [&] {
                             twentyFirstTop = shellfix::buttonShown(1000 + fit[20]) &&
                                              !shellfix::buttonShown(1000 + fit[19]) &&
                                              shellfix::buttonShown(1000 + fit[24]) &&
                                              shellfix::buttonShown(8000);
                             key("x");
                         },
                     }));
    EXPECT_FALSE(damagedListed);
    EXPECT_FALSE(lateListed);
    EXPECT_TRUE(nextShown);
    EXPECT_FALSE(firstShown);
    EXPECT_TRUE(lastOnPage1) << "a page holds 21 rows";
    EXPECT_TRUE(twentyFirstTop) << "the next page starts with the 21st";
    EXPECT_EQ(gUnit[fit[0]].order, kOrderBombard);
    // One turn is 6 sixths, so entry turn 1 gives 6. The aircraft also takes over the two zones
    // currently set.
    EXPECT_EQ(gUnit[fit[0]].missionState, 6) << "arrives in entry turn 1";
    EXPECT_EQ(gUnit[fit[0]].airEntryZone, gAirEntryZone);
    EXPECT_EQ(gUnit[fit[0]].airExitZone, gAirExitZone);
}

// With the second argument 0 the screen only picks a hex for direct fire. Leaving it returns 2000;
// a click stores the hex as the tank's target and returns its distance, here 4 hexes from (1, 9)
// to (5, 9).
TEST_F(MissionScreen, DirectFireHexPickerReturnsTheRangeOrLeaves) {
    gActiveSide = 0;
    gDisplaySide = 0;
    const int16_t tank = units.tank;
    gUnit[units.t72].unitClass = 50; // a Light Aircraft without a rate of fire
    gUnit[units.t72].rateOfFire = 0;
    int16_t left = 0, range = 0;
    ASSERT_TRUE(play([&] { left = runMissionPlanning(tank, 0); }, {[&] { key("x"); }}));
    EXPECT_EQ(left, 2000);
    // The rate of fire was set to 0 above, so the 9 can only come from opening the screen, even
    // though no hex was picked.
    EXPECT_EQ(gUnit[units.t72].rateOfFire, 9) << "opening the screen gives spotter planes their passes";
    ASSERT_TRUE(play([&] { range = runMissionPlanning(tank, 0); }, {[&] {
                         shot("mission-fire-picker.png");
                         click(5, 9);
                     }}));
    EXPECT_EQ(range, hexDistance(1, 9, 5, 9));
    EXPECT_EQ(gUnit[tank].targetX, 5);
    EXPECT_EQ(gUnit[tank].targetY, 9);
}

} // namespace
