// The message service: key and character order, mouse mapping, timers on the virtual clock,
// input scripts, posted notices, closing, screen sizes, metrics and message boxes.
#include "platform/syslayer/input_script.h"
#include "platform/syslayer/sys_test.h"
#include "platform/syslayer/syslayer.h"
#include "platform/win/clock.h"
#include "platform/win/clock_test.h"
#include "tests/support/platform/syslayer/screen_driver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Msgs = std::vector<SysDriverMessage>;

// Only the messages a window procedure acts on: key-downs, characters and button presses.
Msgs keysAndChars(const Msgs& in) {
    Msgs out;
    // Mouse and other messages are dropped, so a test can compare keyboard messages by position.
    for (const SysDriverMessage& m : in)
        if (m.msg == SYS_WM_KEYDOWN || m.msg == SYS_WM_CHAR || m.msg == SYS_WM_KEYUP) out.push_back(m);
    return out;
}

// One script line and the complete list of keyboard messages it must produce, in order.
struct KeyCase {
    const char* line;
    std::vector<std::pair<uint32_t, uintptr_t>> expected; // (message, wParam)
};

TEST(SysKeys, KeyDownThenCharacterInOrder) {
    // The key code ignores case while the character keeps it: 'Q' gives 0x51 and 'Q'. "?" shares
    // no number between the two, with key code 0xBF and its own character code.
    const KeyCase cases[] = {
        {"key a", {{SYS_WM_KEYDOWN, 0x41}, {SYS_WM_CHAR, 'a'}, {SYS_WM_KEYUP, 0x41}}},
        {"key Q", {{SYS_WM_KEYDOWN, 0x51}, {SYS_WM_CHAR, 'Q'}, {SYS_WM_KEYUP, 0x51}}},
        {"key 7", {{SYS_WM_KEYDOWN, 0x37}, {SYS_WM_CHAR, '7'}, {SYS_WM_KEYUP, 0x37}}},
        {"key ENTER", {{SYS_WM_KEYDOWN, 0x0D}, {SYS_WM_CHAR, 0x0D}, {SYS_WM_KEYUP, 0x0D}}},
        {"key ESC", {{SYS_WM_KEYDOWN, 0x1B}, {SYS_WM_CHAR, 0x1B}, {SYS_WM_KEYUP, 0x1B}}},
        {"key BACKSPACE", {{SYS_WM_KEYDOWN, 0x08}, {SYS_WM_CHAR, 0x08}, {SYS_WM_KEYUP, 0x08}}},
        {"key SPACE", {{SYS_WM_KEYDOWN, 0x20}, {SYS_WM_CHAR, ' '}, {SYS_WM_KEYUP, 0x20}}},
        {"key ?", {{SYS_WM_KEYDOWN, 0xBF}, {SYS_WM_CHAR, '?'}, {SYS_WM_KEYUP, 0xBF}}},
        // Arrows and function keys type nothing.
        {"key LEFT", {{SYS_WM_KEYDOWN, 0x25}, {SYS_WM_KEYUP, 0x25}}},
        {"key UP", {{SYS_WM_KEYDOWN, 0x26}, {SYS_WM_KEYUP, 0x26}}},
        {"key RIGHT", {{SYS_WM_KEYDOWN, 0x27}, {SYS_WM_KEYUP, 0x27}}},
        {"key DOWN", {{SYS_WM_KEYDOWN, 0x28}, {SYS_WM_KEYUP, 0x28}}},
        {"key F12", {{SYS_WM_KEYDOWN, 0x7B}, {SYS_WM_KEYUP, 0x7B}}},
    };
    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The record is static and shared by the drivers, so it still holds the previous case's
        // messages.
        SysScreenDriver::clearMessages();
        d.queue(c.line);
        d.service();
        Msgs got = keysAndChars(SysScreenDriver::messages());
        // The sizes must agree before the loop, which indexes both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].msg, c.expected[i].first) << i;
            EXPECT_EQ(got[i].wParam, c.expected[i].second) << i;
        }
    }
}

TEST(SysKeys, RealKeyboardEventsTakeTheSamePath) {
    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    // SDL reports a key press and the text it types as two events, so the test pushes both. The
    // count of two messages below shows that the key-down adds no character of its own.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_b;
    SDL_PushEvent(&e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.text[0] = 'b';
    SDL_PushEvent(&t);
    d.service();
    Msgs got = keysAndChars(SysScreenDriver::messages());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, SYS_WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, 0x42u);
    EXPECT_EQ(got[1].msg, SYS_WM_CHAR);
    EXPECT_EQ(got[1].wParam, uintptr_t('b'));
    // The shift test sees a key that was pressed since the last query once after it is let go.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    d.service();
    // The first query still reports the press although the key is up again, and uses it up, so the
    // second answers false.
    EXPECT_TRUE(sysAsyncKeyState(0x42));
    EXPECT_FALSE(sysAsyncKeyState(0x42));
}

TEST(SysMouse, WindowPositionsMapBackToScreenPixels) {
    // Integer scale with letterbox bars: 640 x 480 in 1400 x 1000 is drawn x2 at (60, 20).
    SysViewport vp = sysComputeViewport(1400, 1000, 640, 480);
    EXPECT_EQ(vp.x, 60);
    EXPECT_EQ(vp.y, 20);
    EXPECT_EQ(vp.w, 1280);
    EXPECT_EQ(vp.h, 960);
    // A window smaller than the screen shrinks it, keeping the aspect.
    SysViewport small = sysComputeViewport(800, 800, 1600, 1280);
    EXPECT_EQ(small.w, 800);
    EXPECT_EQ(small.h, 640);
    EXPECT_EQ(small.y, 80);
    int sx = 0, sy = 0;
    // The small viewport starts at (0, 80) and shows the screen at half size, so x = 400 * 2 = 800
    // and y = (400 - 80) * 2 = 640.
    sysWindowToScreen(small, 1600, 1280, 400, 400, &sx, &sy);
    EXPECT_EQ(sx, 800);
    EXPECT_EQ(sy, 640);

    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    sysSetWindowSizeForTest(1400, 1000);
    // Window position and expected screen pixel, with the picture at (60, 20) drawn twice as
    // large. (61, 21) still falls in pixel 0, since 1 / 2 rounds down; (1339, 979) is 1279 / 2 =
    // 639 and 959 / 2 = 479, the last pixel.
    struct Case {
        int wx, wy, sx, sy;
    } cases[] = {
        {60, 20, 0, 0},       {61, 21, 0, 0}, {62, 22, 1, 1},       {1339, 979, 639, 479},
        {700, 500, 320, 240}, {5, 5, 0, 0},   {1399, 999, 639, 479}}; // the bars clamp to the screen's edges
    for (const Case& c : cases) {
        SysScreenDriver::clearMessages();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = c.wx;
        e.button.y = c.wy;
        SDL_PushEvent(&e);
        d.service();
        const Msgs& m = SysScreenDriver::messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].msg, SYS_WM_LBUTTONDOWN);
        EXPECT_EQ(sysParamX(m[0].lParam), c.sx) << c.wx;
        EXPECT_EQ(sysParamY(m[0].lParam), c.sy) << c.wy;
        EXPECT_TRUE(m[0].wParam & SYS_MK_LBUTTON);
    }
}

std::vector<uintptr_t> gFired; // window-procedure ticks as their id, timer-procedure ticks as id + 100
// Adds 100 to the id, so gFired shows which of the two ways a tick took.
void recordTimer(void*, uint32_t msg, uintptr_t id, uint32_t) {
    if (msg == SYS_WM_TIMER) gFired.push_back(id + 100);
}
intptr_t timerWindowProc(void*, uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == SYS_WM_TIMER) gFired.push_back(wParam);
    return 0;
}

// Timers are checked inside sysServiceMessages against the virtual clock, so nothing fires until
// the test advances the time and services again.
TEST(SysTimers, FireInOrderByPeriodAndStopWhenKilled) {
    winForceVirtualClockForTest(1);
    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    d.setWindowProc(&timerWindowProc);
    gFired.clear();
    EXPECT_EQ(sysSetTimer(8, 1000, nullptr), 8u);
    EXPECT_EQ(sysSetTimer(1, 300, nullptr), 1u);
    // With a procedure of its own, timer 5 bypasses the window procedure and shows up as 105.
    EXPECT_EQ(sysSetTimer(5, 500, &recordTimer), 5u);
    d.service();
    EXPECT_TRUE(gFired.empty()); // nothing is due before its first period
    winAdvanceVirtualClock(300);
    d.service();
    EXPECT_EQ(gFired, (std::vector<uintptr_t>{1}));
    // At 1000: timer 5 (due at 500) is the longest overdue, then 1 (due at 600), then 8.
    winAdvanceVirtualClock(700);
    d.service();
    EXPECT_EQ(gFired, (std::vector<uintptr_t>{1, 105, 1, 8}));
    d.service(); // no time passed: nothing more
    EXPECT_EQ(gFired.size(), 4u);
    EXPECT_TRUE(sysKillTimer(1));
    EXPECT_FALSE(sysKillTimer(1));
    gFired.clear();
    // Both remaining timers last fired at 1000. At 2000 timer 5 has been due since 1500 and timer
    // 8 since just now, so 5 comes first.
    winAdvanceVirtualClock(1000); // timer 5 missed two periods: one tick, no catching up
    d.service();
    EXPECT_EQ(gFired, (std::vector<uintptr_t>{105, 8}));
    d.service();
    EXPECT_EQ(gFired.size(), 2u);
    // Zero is not a usable id; the return value 0 means that no timer was set.
    EXPECT_EQ(sysSetTimer(0, 100, nullptr), 0u);
    winForceVirtualClockForTest(-1);
}

TEST(SysScript, ParsesCommandsAndRefusesBadLines) {
    SysScriptCommand c;
    std::string err;
    // The trailing \r, as in a file with Windows line ends, must not become part of the last word.
    EXPECT_EQ(sysParseScriptLine("click 10 20 right\r", &c, &err), SysScriptParse::Command);
    EXPECT_EQ(c.kind, SysScriptCommand::Click);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 20);
    EXPECT_TRUE(c.right);
    EXPECT_EQ(sysParseScriptLine("text Hi there!", &c, &err), SysScriptParse::Command);
    // One key per character, the space included: "Hi there!" has nine.
    ASSERT_EQ(c.keys.size(), 9u);
    EXPECT_EQ(c.keys[2].text, ' ');
    EXPECT_EQ(c.keys[8].text, '!');
    EXPECT_EQ(sysParseScriptLine("idle 5", &c, &err), SysScriptParse::Command);
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(sysParseScriptLine("shot out/a b.png", &c, &err), SysScriptParse::Command);
    EXPECT_EQ(c.file, "out/a b.png");
    EXPECT_EQ(sysParseScriptLine("  # a comment", &c, &err), SysScriptParse::Skip);
    EXPECT_EQ(sysParseScriptLine("", &c, &err), SysScriptParse::Skip);
    const char* badLines[] = {"jump 1 2",
                              "key",
                              "key NOSUCH",
                              "key F13",
                              "move 1",
                              "move x y",
                              "move -1 5",
                              "move 1 2 3",
                              "click 1 2 middle",
                              "idle",
                              "idle -3",
                              "idle 99999999999",
                              "shot",
                              "quit now",
                              "text",
                              "text caf\xc3\xa9"};
    for (const char* l : badLines) {
        // Cleared each time, so an error text from the line before cannot pass for this one's.
        err.clear();
        EXPECT_EQ(sysParseScriptLine(l, &c, &err), SysScriptParse::Bad) << l;
        EXPECT_FALSE(err.empty()) << l;
    }
}

// A line is played when a service finds the queue empty, so a screen sees the effect of one line
// before the next arrives.
TEST(SysScript, ReplaysOneLinePerEmptyServiceAndClosesAtTheEnd) {
    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    std::string path = ::testing::TempDir() + "sys_script.txt";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        // Of the five lines the unknown command is dropped and the blank one skipped, which leaves
        // three commands.
        std::fputs("move 10 20\nbogus line\nidle 2\n\nclick 30 40\n", f);
        std::fclose(f);
    }
    ASSERT_TRUE(sysLoadInputScript(path));
    d.closeAtEnd(true);
    EXPECT_EQ(sysPendingInputLines(), 3u); // the bad line is dropped with a message
    int services = 0;
    // The loop has no exit of its own: the run ends inside sysServiceMessages, when the close is
    // handled. That last call does not return, so services is not raised for it and stays at 4.
    auto screen = [&] {
        for (;;) {
            sysServiceMessages();
            ++services;
        }
    };
    EXPECT_EQ(d.run(screen, 100), SysScreenDriver::Outcome::WindowClosed);
    // move, idle x2, click, then the service that finds the script ended.
    EXPECT_EQ(services, 4);
    const Msgs& m = SysScreenDriver::messages();
    // One message from the move, three from the click and the closing one; idle lines add none.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].msg, SYS_WM_MOUSEMOVE);
    EXPECT_EQ(sysParamX(m[0].lParam), 10);
    EXPECT_EQ(sysParamY(m[0].lParam), 20);
    // A click first moves the pointer to its place, then presses and releases.
    EXPECT_EQ(m[1].msg, SYS_WM_MOUSEMOVE);
    EXPECT_EQ(m[2].msg, SYS_WM_LBUTTONDOWN);
    EXPECT_EQ(sysParamX(m[2].lParam), 30);
    EXPECT_EQ(sysParamY(m[2].lParam), 40);
    EXPECT_EQ(m[3].msg, SYS_WM_LBUTTONUP);
    EXPECT_EQ(m[4].msg, SYS_WM_CLOSE);
    EXPECT_TRUE(sysWindowClosed());
    EXPECT_FALSE(sysLoadInputScript(::testing::TempDir() + "no_such_script.txt"));
}

TEST(SysScript, ServiceCapEndsAScreenThatNeverReturns) {
    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    auto screen = [] {
        for (;;)
            sysServiceMessages();
    };
    // The driver breaks off after 50 services. This outcome is separate from a closed window, as
    // the next check shows.
    EXPECT_EQ(d.run(screen, 50), SysScreenDriver::Outcome::ServiceCap);
    EXPECT_FALSE(sysWindowClosed());
}

TEST(SysQueue, NoticesPostedFromOtherThreadsArriveInOrder) {
    SysScreenDriver d;
    ASSERT_TRUE(d.started());
    std::thread t([] {
        for (uint32_t n = 0; n <= 20; ++n)
            sysPostMessage(SYS_WM_SOUND_FIRST + n, n, 0);
    });
    // Joining before the service makes sure that the 21 notices are queued, so a missing one is
    // lost and not merely late.
    t.join();
    d.service();
    const Msgs& m = SysScreenDriver::messages();
    ASSERT_EQ(m.size(), 21u);
    for (uint32_t n = 0; n <= 20; ++n)
        EXPECT_EQ(m[n].msg, SYS_WM_SOUND_FIRST + n);
}

int gExitCalls = 0;
void countExit() {
    ++gExitCalls;
}
// Answers each message with 0 and never hands it to sysDefWindowProc, so the default closing does
// not take place.
intptr_t swallowClose(void*, uint32_t msg, uintptr_t, intptr_t) {
    return msg == SYS_WM_CLOSE ? 0 : 0;
}

TEST(SysClose, ClosingTheWindowEndsThroughTheExitCallbackOnce) {
    // Ends whatever an earlier test may have left running, because this one starts the layer by
    // itself with its own exit callback.
    sysShutdown();
    gExitCalls = 0;
    ASSERT_TRUE(sysStartup("close test", &countExit));
    SysWindowClass cls;
    // The default procedure turns the close message into the exit callback; that is the path
    // tested first.
    cls.proc = &sysDefWindowProc;
    ASSERT_NE(sysCreateMainWindow(cls), nullptr);
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    sysServiceMessages();
    EXPECT_EQ(gExitCalls, 1);
    EXPECT_TRUE(sysWindowClosed());
    SDL_PushEvent(&e);
    sysServiceMessages(); // after the close nothing is dispatched any more
    EXPECT_EQ(gExitCalls, 1);
    sysShutdown();
    sysShutdown(); // a second shutdown does nothing

    // A procedure that keeps WM_CLOSE for itself keeps the window open.
    gExitCalls = 0;
    // Starting again after a shutdown must give a fresh layer in which the window no longer counts
    // as closed, or the second half would prove nothing.
    ASSERT_TRUE(sysStartup("close test", &countExit));
    cls.proc = &swallowClose;
    ASSERT_NE(sysCreateMainWindow(cls), nullptr);
    SDL_PushEvent(&e);
    sysServiceMessages();
    EXPECT_EQ(gExitCalls, 0);
    sysShutdown();
}

TEST(SysScreenSizes, SizesKeepTheWholeScreenPaneOnTheScreen) {
    // Width and height asked for, then those expected. Widths are held between 640 and 1600. At
    // height 480 a wider screen gets a height to match: 1000 becomes 750 and 1024 becomes 768,
    // three quarters of the width, while 1280 becomes 1024, four fifths. A height such as 600 at
    // width 1024 is kept.
    struct Case {
        int32_t w, h, ew, eh;
    } cases[] = {{640, 480, 640, 480},   {800, 480, 800, 600},     {1024, 480, 1024, 768},
                 {1152, 480, 1152, 864}, {1280, 480, 1280, 1024},  {1600, 480, 1600, 1280},
                 {300, 100, 640, 480},   {5000, 5000, 1600, 1280}, {1000, 480, 1000, 750},
                 {1024, 600, 1024, 600}};
    for (const Case& c : cases) {
        // The offsets start at -7, a value none of the cases yields, so one left unset is noticed.
        int32_t w = c.w, h = c.h, xo = -7, yo = -7;
        sysScreenSizes(w, h, xo, yo);
        EXPECT_EQ(w, c.ew) << c.w;
        EXPECT_EQ(h, c.eh) << c.w;
        // The offsets are the room left beyond a 640 x 480 screen, so they are zero at the
        // smallest size.
        EXPECT_EQ(xo, w - 640);
        EXPECT_EQ(yo, h - 480);
        int32_t w2 = w, h2 = h, xo2 = 0, yo2 = 0; // asking again with the result gives the same
        sysScreenSizes(w2, h2, xo2, yo2);
        EXPECT_EQ(w2, w);
        EXPECT_EQ(h2, h);
    }
}

TEST(SysMetricsAndBoxes, HeadlessValuesOverridesAndAnswerer) {
    // Every supported screen size fits a headless window unclamped.
    EXPECT_GT(sysGetSystemMetrics(SYS_SM_CXFULLSCREEN), kSysMaxScreenWidth + 8);
    EXPECT_GT(sysGetSystemMetrics(SYS_SM_CYFULLSCREEN), kSysMaxScreenHeight);
    EXPECT_EQ(sysGetSystemMetrics(SYS_SM_CXFRAME), 4);
    sysSetSystemMetricsForTest(1280, 1000, 4);
    EXPECT_EQ(sysGetSystemMetrics(SYS_SM_CXFULLSCREEN), 1280);
    EXPECT_EQ(sysGetSystemMetrics(SYS_SM_CYFULLSCREEN), 1000);
    sysSetSystemMetricsForTest(-1, -1, -1);
    // An unknown metric gives 0.
    EXPECT_EQ(sysGetSystemMetrics(999), 0);

    EXPECT_EQ(sysMessageBoxDefaultButton(SYS_MB_OK | SYS_MB_ICONERROR), SYS_IDOK);
    // The default flag counts buttons from the left, so the second of Yes and No is No.
    EXPECT_EQ(sysMessageBoxDefaultButton(SYS_MB_YESNO | SYS_MB_DEFBUTTON2), SYS_IDNO);
    EXPECT_EQ(sysMessageBoxDefaultButton(SYS_MB_YESNOCANCEL | SYS_MB_DEFBUTTON3), SYS_IDCANCEL);
    // A box with a single button has no third one, so the default falls back to OK.
    EXPECT_EQ(sysMessageBoxDefaultButton(SYS_MB_OK | SYS_MB_DEFBUTTON3), SYS_IDOK);
    // Without a display or an answerer the box does not wait; it returns its default button, here
    // Yes as the first.
    EXPECT_EQ(sysMessageBox("Caption", "headless box", SYS_MB_YESNO), SYS_IDYES);
    std::string seen;
    sysSetMessageBoxAnswerer([&](const std::string& cap, const std::string& text, uint32_t) {
        seen = cap + "|" + text;
        return SYS_IDNO;
    });
    EXPECT_EQ(sysMessageBox("Save", "Overwrite?", SYS_MB_YESNO), SYS_IDNO);
    EXPECT_EQ(seen, "Save|Overwrite?");
    // The answerer holds a reference to the local string seen, so it must be removed before this
    // test returns.
    sysSetMessageBoxAnswerer(nullptr);
}

TEST(SysTextLog, LinesCarryPanePositionInkAndText) {
    std::string path = ::testing::TempDir() + "sys_textlog.txt";
    ASSERT_TRUE(sysSetTextLogFile(path));
    // The capture in memory is separate from the file, and the test compares both with the same
    // two lines.
    sysSetTextLogCapture(true);
    // A line break inside the text is logged as a backslash and an n, so an entry stays on one
    // line.
    sysLogText(3, 12, 40, 14, "MISSION\n");
    sysLogText(1, 25, 90, 10, "Turn  5");
    ASSERT_TRUE(sysSetTextLogFile(""));
    EXPECT_EQ(sysCapturedTextLog(),
              (std::vector<std::string>{"3 12 40 14 MISSION\\n", "1 25 90 10 Turn  5"}));
    sysSetTextLogCapture(false);
    // Read back only after the log has been switched away from this path, so that its lines are
    // written out.
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_TRUE(f);
    char buf[256] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "3 12 40 14 MISSION\\n\n1 25 90 10 Turn  5\n");
}

} // namespace
