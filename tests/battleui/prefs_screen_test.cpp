// The preferences screen: steps and limits of every kind, number entries, the two-player lock and
// the map size.
#include "battleui/prefs_screen.h"

#include <gtest/gtest.h>

#include "shell/text.h"
#include "state/prefs.h"
#include "tests/battleui/deploy_state_fixture.h"
#include "tests/battleui/private_prefs_fixture.h"
#include "tests/support/shell/drawn_text.h"

namespace {

class PrefStepsTest : public deployfix::DeployStateTest {
  protected:
    void SetUp() override {
        DeployStateTest::SetUp();
        setDefaultPreferences();
    }
};

TEST_F(PrefStepsTest, StepsStopAtTheKindsLimits) {
    struct Step {
        int item, from, direction, want;
    };
    gPref[PREF_COUNTRY_EXP] = 0;
    for (Step s : {Step{20, 30, -1, 30}, Step{20, 250, 1, 250}, Step{20, 35, -1, 30}, Step{21, 100, 1, 110},
                   Step{26, 30, -1, 30}, Step{27, 118, 1, 120}, Step{17, 0, -1, 0}, Step{17, 4, 1, 4},
                   Step{19, 2, 1, 3}, Step{32, 15, -1, 10}, Step{32, 995, 1, 1000}, Step{38, -1, -1, -1},
                   Step{39, 50, 1, 50}, Step{33, 20, -1, 20}, Step{41, 200, 1, 200}, Step{41, 100, 1, 110}}) {
        gPref[preferenceEntry(s.item)] = static_cast<int16_t>(s.from);
        stepPreferenceItem(s.item, s.direction);
        EXPECT_EQ(gPref[preferenceEntry(s.item)], s.want) << "item " << s.item << " from " << s.from;
    }
}

TEST_F(PrefStepsTest, BattlePointsStepByTwoHundredFifty) {
    EXPECT_EQ(preferenceEntry(36), 80);
    EXPECT_EQ(preferenceEntry(37), 81);
    struct Step {
        uint16_t from;
        int direction;
        uint16_t want;
    };
    for (Step s : {Step{300, -1, 0}, Step{349, -1, 0}, Step{350, -1, 100}, Step{100, -1, 0},
                   Step{49900, 1, 50000}, Step{40000, 1, 40250}}) {
        gPref[80] = static_cast<int16_t>(s.from);
        stepPreferenceItem(36, s.direction);
        EXPECT_EQ(static_cast<uint16_t>(gPref[80]), s.want) << s.from;
    }
    for (auto [typed, want] :
         {std::pair{50, 0}, std::pair{100, 100}, std::pair{60000, 50000}, std::pair{0, 0}}) {
        enterPreferenceNumber(37, typed);
        EXPECT_EQ(static_cast<uint16_t>(gPref[81]), want) << typed;
    }
}

TEST_F(PrefStepsTest, NumberEntriesClampAndCancelToTheMinimum) {
    enterPreferenceNumber(20, -7999); // cancelled
    EXPECT_EQ(gPref[20], 30);
    enterPreferenceNumber(22, 400);
    EXPECT_EQ(gPref[22], 250);
    enterPreferenceNumber(32, 5);
    EXPECT_EQ(gPref[32], 10);
    enterPreferenceNumber(38, -50);
    EXPECT_EQ(gPref[38], -1);
    enterPreferenceNumber(39, 70);
    EXPECT_EQ(gPref[39], 50);
    // TRAINING on: TROOP QUALITY takes nothing.
    gPref[PREF_COUNTRY_EXP] = 1;
    gPref[26] = 70;
    enterPreferenceNumber(26, 100);
    stepPreferenceItem(26, 1);
    EXPECT_EQ(gPref[26], 70);
    gPref[PREF_COUNTRY_EXP] = 0;
    enterPreferenceNumber(26, 200);
    EXPECT_EQ(gPref[26], 120);
    togglePreferenceItem(12);
    EXPECT_EQ(gPref[12], 0);
    togglePreferenceItem(20); // not a switch
    EXPECT_EQ(gPref[20], 30);
}

TEST_F(PrefStepsTest, TheLockHoldsOnlyTheRealismItemsOfTwoHumanGames) {
    gSideControl = 2;
    EXPECT_TRUE(preferencesLocked(0));
    EXPECT_FALSE(preferencesLocked(1));
    gEditorMode = 1;
    EXPECT_FALSE(preferencesLocked(0));
    gEditorMode = 0;
    gSideControl = 1;
    EXPECT_FALSE(preferencesLocked(0));
    // MORALE (item 12), SEARCHING (20) step and entry, BATTLE POINTS (36); ANIMATION (6) is free.
    for (int id : {13, 121, 221, 1019, 137, 1035})
        EXPECT_TRUE(preferenceIdLocked(id, true)) << id;
    for (int id : {7, 118, 218, 9999})
        EXPECT_FALSE(preferenceIdLocked(id, true)) << id;
    EXPECT_FALSE(preferenceIdLocked(13, false));
}

TEST_F(PrefStepsTest, ColourPresetsSetTheSixInks) {
    useUnitListColours();
    const uint8_t want[6] = {243, 242, 241, 0, 118, 15};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(gTextColours[t].c[9], want[t]) << t;
    useMenuButtonColours();
    EXPECT_EQ(gTextColours[0].c[9], 11);
    EXPECT_EQ(gTextColours[1].c[9], 11);
    resetTextColours();
}

// The screen itself on the default data, with a preferences file of its own.
class PrefScreenTest : public deployfix::PrivatePrefsBattle {
  protected:
    void clickAt(int x, int y) {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        driver->queue({"move " + at, "idle 2", "click " + at, "idle 10"});
    }
};

// A game of two human players keeps the rule settings it was started with: the local file's values
// do not replace them, and their buttons do nothing; ANIMATION may still change.
TEST_F(PrefScreenTest, TwoHumanPlayersKeepTheGamesRules) {
    gSideControl = 2;
    setDefaultPreferences();
    ASSERT_TRUE(writePreferencesFile()); // the local file: MORALE on, SEARCHING 100
    gPref[PREF_MORALE] = 0;              // the game's rules
    gPref[PREF_SPOT0] = 150;
    const int16_t animation = gPref[PREF_ANIMATION];
    driver->queue({"idle 20"});
    clickAt(115 + 30, 414 + 14);    // MORALE
    clickAt(335 + 64 + 9, 77 + 10); // SEARCHING up
    clickAt(48 + 30, 285 + 14);     // ANIMATION
    driver->queue({"idle 5", "key ESC", "idle 5"});
    ASSERT_EQ(driver->run([] { runPreferencesScreen(0, 0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gPref[PREF_MORALE], 0);
    EXPECT_EQ(gPref[PREF_SPOT0], 150);
    EXPECT_EQ(gPref[PREF_ANIMATION], 1 - animation);
    EXPECT_TRUE(logged("GENERAL PREFERENCES"));

    // Unlocked (the deployment screen), the file's values come in and everything may change.
    driver->queue({"idle 20"});
    clickAt(115 + 30, 414 + 14);
    driver->queue({"idle 5", "key ESC", "idle 5"});
    ASSERT_EQ(driver->run([] { runPreferencesScreen(1, 0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gPref[PREF_SPOT0], 100); // the locked screen left the local file as it was
    EXPECT_EQ(gPref[PREF_MORALE], 0);  // file on, toggled off
}

TEST_F(PrefScreenTest, TheMapSizeAppliesOnlyWhenAsked) {
    setDefaultPreferences();
    gPref[PREF_MAP_WIDTH] = 60;
    gPref[PREF_MAP_HEIGHT] = 40;
    ASSERT_TRUE(writePreferencesFile());
    static int music = 0;
    gBattleUiHooks.musicSwitchChanged = [] { ++music; };
    driver->queue({"idle 20"});
    clickAt(520 + 64 + 9, 327 + 10); // MAP WIDTH up
    clickAt(48 + 30, 123 + 14);      // BATTLE FX
    driver->queue({"idle 5", "key ESC", "idle 5"});
    ASSERT_EQ(driver->run([] { runPreferencesScreen(1, 1); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("MAP WIDTH"));
    EXPECT_EQ(gMaxX, 70);
    EXPECT_EQ(gMaxY, 40);
    EXPECT_EQ(music, 1);
    driver->clearTextLog();
    gMaxX = 20;
    driver->queue({"idle 20", "key ESC", "idle 5"});
    ASSERT_EQ(driver->run([] { runPreferencesScreen(1, 0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(logged("MAP WIDTH"));
    EXPECT_EQ(gMaxX, 20);
    EXPECT_EQ(music, 1);
}

// The item names keep apart: the long ones ("MOVE & SHOOT" beside "TRAINING", "AI TANK HEAVY" at the
// general column's edge) neither touch a neighbour nor reach into the player column at 334.
TEST_F(PrefScreenTest, ItemNamesKeepApart) {
    setDefaultPreferences();
    ASSERT_TRUE(writePreferencesFile());
    shellfix::DrawnTextRecorder recorder;
    driver->queue({"idle 20", "key ESC", "idle 5"});
    ASSERT_EQ(driver->run([] { runPreferencesScreen(1, 1); }), SysScreenDriver::Outcome::Returned);
    std::vector<shellfix::TextBox> names;
    for (const char* name :
         {"BATTLE FX",      "OBJECTIVE FLAGS", "AI TANK HEAVY",   "SOUND FX",      "ID TAGS",
          "FAST ARTILLERY", "HEX-GRID",        "AUTO RALLY",      "HIDDEN FIRE",   "ANIMATION",
          "MOVE RADIUS",    "SOUND VOLUME",    "ANIMATION LEVEL", "MESSAGE DELAY", "BREAKDOWNS",
          "AMMO LIMIT",     "COMMAND",         "MORALE",          "SPOTTERS",      "MOVE & SHOOT",
          "MINES",          "TRAINING"}) {
        const shellfix::DrawnText* t = shellfix::findDrawn(recorder.drawn(), name);
        ASSERT_NE(t, nullptr) << name;
        names.push_back(shellfix::textBox(*t));
        if (t->y < 330) { // inside the general column's glass
            EXPECT_LE(names.back().x1, 330) << name;
        }
    }
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_FALSE(shellfix::boxesOverlap(names[a], names[b], 2))
                << "names " << a << " and " << b << " at x " << names[a].x0 << " and " << names[b].x0;
}

} // namespace
