/*
 * Checks pause lengths, the map-border test, the hint table and the status line that shows hints.
 * The first tests swap functions into gShellHooks and reset it at both ends, so no replaced hook
 * reaches another test. The status-line test needs a started shell: SetUp builds a button list and
 * its hints, hoverAt runs one pass of polling and drawing, and the screen driver's text log tells
 * what was drawn.
 */
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

namespace {

int16_t gDelayPref = 0;
int16_t delayPref(int index) {
    return index == kPrefDelay ? gDelayPref : defaultPrefValue(index);
}

TEST(Pauses, MessageScaledAndLongPauses) {
    resetShellHooks();
    gShellHooks.prefValue = delayPref;
    // The results follow 250 * (delay + 1) + adjust: 2 with 100 gives 750 + 100 = 850. Delays of 7
    // and -1 count as 1, giving 500, and 0 with -300 stops at the floor of 20.
    struct Case {
        int16_t delay;
        int32_t adjust, message;
    } cases[] = {{0, 0, 250},  {1, 0, 500},   {4, 0, 1250}, {7, 0, 500},
                 {-1, 0, 500}, {0, -300, 20}, {2, 100, 850}};
    for (const Case& c : cases) {
        gDelayPref = c.delay;
        gSettings.delayAdjust = c.adjust;
        EXPECT_EQ(messagePauseMs(), c.message) << c.delay << " " << c.adjust;
    }
    gSettings.delayAdjust = 0;
    gDelayPref = 4;
    EXPECT_EQ(longPauseMs(), 833);
    // A negative setting counts as 0 here, not as 1 as in messagePauseMs: 166 is a third of 500,
    // and the setting 4 above gives five thirds, 833.
    gDelayPref = -3;
    EXPECT_EQ(longPauseMs(), 166);
    gDelayPref = 2;
    EXPECT_EQ(scaledPauseMs(10), 30);
    resetShellHooks();
}

void mapOf(int* w, int* h) {
    *w = 10;
    *h = 12;
}

TEST(Hints, OffMapOrBorder) {
    resetShellHooks();
    gShellHooks.mapSize = mapOf;
    // On the 10 by 12 map the last column is 9 and the last row 11, and both belong to the border.
    EXPECT_TRUE(isOffMapOrBorder(0, 5));
    EXPECT_TRUE(isOffMapOrBorder(9, 5));
    EXPECT_TRUE(isOffMapOrBorder(5, 11));
    EXPECT_TRUE(isOffMapOrBorder(-1, 5));
    EXPECT_FALSE(isOffMapOrBorder(1, 1));
    resetShellHooks();
}

TEST(Hints, TableKeepsOneEntryPerIdAndCutsTexts) {
    clearButtonHints();
    setButtonHint(5, "first %d", 1);
    setButtonHint(7, "%s", std::string(300, 'h').c_str());
    setButtonHint(5, "second");
    EXPECT_STREQ(buttonHint(5), "second");
    EXPECT_EQ(std::string(buttonHint(7)).size(), 99u);
    EXPECT_EQ(gHintsUsed, 2);
    for (int id = 100; id < 100 + kHintCount; ++id)
        setButtonHint(id, "x");
    EXPECT_EQ(buttonHint(100 + kHintCount - 1), nullptr); // the table was full
    // An id already in the table can still change its text when no slot is left.
    setButtonHint(5, "changed");
    EXPECT_STREQ(buttonHint(5), "changed");
    clearButtonHints();
}

struct StatusLine : ::testing::Test {
    SysScreenDriver driver;
    ButtonListRec list;
    void SetUp() override {
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("hints")), 0);
        gCurrentPane = kPaneScreen;
        openButtonList(&list, 0, 0, -1, "");
        addClickArea(&list, 2, 100, 100, 150, 150);
        addClickArea(&list, 2, 200, 100, 250, 150); // same id, same hint
        addClickArea(&list, 3, 300, 100, 350, 150);
        setActiveButtonList(&list);
        clearButtonHints();
        setButtonHint(2, "Two");
        setButtonHint(3, "%s", "");
    }
    void TearDown() override { shellfix::stopShell(); }
    void hoverAt(int x, int y) {
        gMouseX = x;
        gMouseY = y;
        pollButtons(true);
        updateStatusLine(0, false);
    }
    int hintDraws() {
        int n = 0;
        for (const auto& l : driver.textLog())
            if (l.find("Two") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(StatusLine, SameHintIsNotRedrawnAndAnEmptyHintClearsTheBox) {
    driver.clearTextLog();
    hoverAt(110, 110);
    EXPECT_EQ(hintDraws(), 1);
    EXPECT_EQ(gShownHintId, 2);
    hoverAt(110, 110); // not moved
    hoverAt(210, 110); // another button with the same id
    EXPECT_EQ(hintDraws(), 1);
    // Plants a colour in the hint pane, so that reading 0 later proves the box was wiped.
    gfxWritePixel(paneFor(kPaneHint), 2, 2, 77);
    hoverAt(310, 110); // a button whose hint is empty
    EXPECT_EQ(gShownHintId, -1);
    EXPECT_EQ(gfxReadPixel(paneFor(kPaneHint), 2, 2), 0);
}

} // namespace
