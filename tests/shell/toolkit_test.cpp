/*
 * Drives button lists and keyboard input by sending messages to mainWindowProc and checking what
 * pollButtons returns. A key press lands in gLastKey or waits behind it in a queue, arrow keys
 * also bump gScrollKeys, and a poll turns a key or click into a button id, 9999 for Escape or -1
 * for nothing. A list must be opened, filled and made active before it is polled. The last test
 * runs a whole screen loop from a script instead.
 */
#include "platform/syslayer/syslayer.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Starts a shell for each test and stops it afterwards. Tests that touch gScrollKeys or
// gMapScrollerActive clear them themselves, as SetUp does not.
struct Toolkit : ::testing::Test {
    SysScreenDriver driver;
    ButtonListRec list;
    void SetUp() override {
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("toolkit")), 0);
        driver.setWindowProc(mainWindowProc);
        driver.clearTextLog();
        gCurrentPane = kPaneScreen;
    }
    void TearDown() override { shellfix::stopShell(); }
    // Sends a key-down and then its character, as Windows does. A ch of 0 leaves the character
    // out, which suits arrow keys, since they produce none.
    void press(uint32_t vk, int ch) {
        mainWindowProc(nullptr, SYS_WM_KEYDOWN, vk, 0);
        if (ch) mainWindowProc(nullptr, SYS_WM_CHAR, static_cast<uintptr_t>(ch), 0);
    }
};

TEST_F(Toolkit, EscapeGivesNineNineNineNineWithoutAnyButton) {
    openButtonList(&list, 0, 0, -1, "TITLE");
    setActiveButtonList(&list);
    press(0x1B, 27);
    EXPECT_EQ(pollButtons(true), 9999);
    // The poll consumed the key, so the next one finds nothing.
    EXPECT_EQ(gLastKey, 0);
    EXPECT_EQ(pollButtons(true), -1);
    closeButtonList(&list);
}

TEST_F(Toolkit, ArrowKeyDownBumpsItsCounterAndRecordsItsCode) {
    // The order matches the indexes of gScrollKeys: 0 right, 1 left, 2 up, 3 down.
    const uint32_t vk[4] = {0x27, 0x25, 0x26, 0x28}; // right, left, up, down
    for (int i = 0; i < 4; ++i) {
        // Without this the previous arrow would still sit unread in gLastKey and the new code
        // would wait behind it.
        flushKeys();
        press(vk[i], 0);
        EXPECT_EQ(gScrollKeys[i], 1);
        EXPECT_EQ(gLastKey, static_cast<int16_t>(vk[i]));
    }
    press('B', 'b');                                 // a letter is seen as its character
    EXPECT_EQ(gLastKey, static_cast<int16_t>(0x28)); // still unread: the press waits its turn
    // Zero marks the key as read; refillLastKey then brings up the next waiting one.
    gLastKey = 0;
    refillLastKey();
    EXPECT_EQ(gLastKey, 'b');
    for (auto& k : gScrollKeys)
        k = 0;
}

TEST_F(Toolkit, KeysTypedAheadWaitInOrderAndAFullQueueDropsWholePresses) {
    flushKeys();
    // 300 presses unread: the first goes to gLastKey, 256 wait, the rest are dropped whole (a
    // dropped key-down's character must not replace the key still unread).
    for (int i = 0; i < 300; ++i) {
        const int ch = 'a' + i % 26;
        press(static_cast<uint32_t>('A' + i % 26), ch);
    }
    std::string got;
    // Refills only when gLastKey is empty and stops when it stays empty. The cap of 400 ends the
    // loop even if the queue never ran dry.
    for (int i = 0; i < 400 && (gLastKey != 0 || (refillLastKey(), gLastKey != 0)); ++i) {
        got += static_cast<char>(gLastKey);
        gLastKey = 0;
    }
    std::string expected;
    // One key in gLastKey plus 256 waiting makes 257; the last one kept is i = 256, and 256 % 26 =
    // 22 gives 'w'.
    for (int i = 0; i < 257; ++i)
        expected += static_cast<char>('a' + i % 26);
    EXPECT_EQ(got, expected);
}

TEST_F(Toolkit, FirstButtonWithAHotKeyOwnsIt) {
    GfxShape shape = gResidentShapes[kShapeMenubut1];
    openButtonList(&list, 0, 0, -1, "");
    addShapeButtonWithKey(&list, 5, 10, 10, shape, 0, 'q', "FIRST");
    addShapeButtonWithKey(&list, 6, 10, 40, shape, 0, 'q', "SECOND");
    setActiveButtonList(&list);
    // A capital Q matches the hot key 'q', and of the two buttons sharing it the one added first
    // wins.
    press('Q', 'Q');
    EXPECT_EQ(pollButtons(true), 5);
    closeButtonList(&list);
}

TEST_F(Toolkit, ArrowKeysNeverChooseAndDoNotSwallowLaterKeysWithoutAScroller) {
    GfxShape shape = gResidentShapes[kShapeMenubut1];
    openButtonList(&list, 0, 0, -1, "");
    addShapeButtonWithKey(&list, 7, 10, 10, shape, 0, '(', "PAREN");
    addShapeButtonWithKey(&list, 8, 10, 40, shape, 0, 'x', "EXIT");
    setActiveButtonList(&list);
    press(0x28, 0); // DOWN: its key code is the '(' character
    EXPECT_EQ(gScrollKeys[3], 1);
    // The arrow's code 0x28 equals '(', yet button 7 is not chosen.
    EXPECT_EQ(pollButtons(true), -1);
    press('X', 'x');
    EXPECT_EQ(pollButtons(true), 8);

    // With a map scroller the counter stays until the scroller takes it.
    gMapScrollerActive = 1;
    press(0x28, 0);
    press('X', 'x');
    // The pending DOWN count holds back the hot key, so the poll gives -1 although x was pressed.
    EXPECT_EQ(pollButtons(true), -1);
    gScrollKeys[3] = 0; // the scroll step
    press('X', 'x');
    EXPECT_EQ(pollButtons(true), 8);
    gMapScrollerActive = 0;
    closeButtonList(&list);
}

TEST_F(Toolkit, ClicksChoosePositiveIdsOnlyAndPollWithoutConsumeKeepsThem) {
    openButtonList(&list, 0, 0, -1, "TITLE\n");
    addTextButtonAt(-3, 100, 100, &list, "TEXT ONLY");
    addClickArea(&list, 0, 200, 200, 240, 240);
    addClickArea(&list, 12, 300, 300, 340, 340);
    setActiveButtonList(&list);
    // The move comes first so that the pointer already lies over the target when the button goes
    // down.
    auto click = [&](int x, int y) {
        mainWindowProc(nullptr, SYS_WM_MOUSEMOVE, 0, sysMakePointParam(x, y));
        mainWindowProc(nullptr, SYS_WM_LBUTTONDOWN, 1, sysMakePointParam(x, y));
    };
    click(105, 105);
    EXPECT_EQ(pollButtons(true), -1);
    click(210, 210);
    EXPECT_EQ(pollButtons(true), -1);
    EXPECT_EQ(gHoveredId, 0); // id 0 can be hovered
    click(310, 310);
    // Without consuming, the poll reports -1 but still updates the hovered id and leaves the click
    // for the next poll, which returns it once.
    EXPECT_EQ(pollButtons(false), -1);
    EXPECT_EQ(gHoveredId, 12);
    EXPECT_EQ(pollButtons(true), 12);
    EXPECT_EQ(pollButtons(true), -1);
    closeButtonList(&list);
}

TEST_F(Toolkit, TextButtonsSizeAndCutTheirLabels) {
    openButtonList(&list, 0, 0, -1, "");
    std::string longText(90, 'a');
    addTextButtonWithId(20, &list, "%s", longText.c_str());
    ButtonRec* b = findButton(&list, 20);
    ASSERT_NE(b, nullptr);
    // The label is cut to 79 characters, but the width still counts all 90: 8 * 90 + 6 = 726.
    EXPECT_EQ(std::string(b->label).size(), 79u);
    EXPECT_EQ(b->x1 - b->x0, 8 * 90 + 6); // fixed width counts every character
    EXPECT_EQ(b->y1 - b->y0, 10 + 6);
    // Takes the id after the last one used, here 21 after 20.
    EXPECT_TRUE(addNumberedTextButton(&list, "NEXT"));
    EXPECT_NE(findButton(&list, 21), nullptr);
    closeButtonList(&list);
}

TEST_F(Toolkit, TwentyListsAtMost) {
    static ButtonListRec lists[21];
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(openButtonList(&lists[i], 0, 0, -1, ""), 0);
    EXPECT_EQ(openButtonList(&lists[20], 0, 0, -1, ""), -1);
    EXPECT_FALSE(addNumberedTextButton(&lists[20], "X"));
    // Drops all twenty open lists at once, in place of closing each. The records are static, so
    // they are cleared too, or a repeated run would start with old contents.
    resetButtonToolkit();
    for (auto& l : lists)
        l = ButtonListRec{};
}

TEST_F(Toolkit, ScriptedScreenLoopEndsOnItsHotKey) {
    GfxShape shape = gResidentShapes[kShapeMenubut1];
    int chosen = -1;
    // The pointer rests on button ONE without a click, so only the key z makes a choice.
    driver.queue({"move 12 12", "idle 2", "key z"});
    auto screen = [&] {
        ButtonListRec l;
        openButtonList(&l, 0, 0, -1, "");
        addShapeButtonWithKey(&l, 3, 10, 10, shape, 0, 0, "ONE");
        addShapeButtonWithKey(&l, 4, 10, 40, shape, 0, 'z', "DONE");
        setActiveButtonList(&l);
        // Button 3 keeps the screen open; any other id ends the loop, so the check for 4 below
        // also shows that nothing else ended it.
        while (chosen == -1 || chosen == 3) {
            updateScreen();
            int id = pollButtons(true);
            if (id != -1) chosen = id;
        }
        closeButtonList(&l);
    };
    // Returned means the screen function ended by itself.
    EXPECT_EQ(driver.run(screen), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(chosen, 4);
    EXPECT_TRUE(driver.textLogHas("DONE"));
}

} // namespace
