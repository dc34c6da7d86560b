// The system layer's core: start-up, the main window, the message queue and its service, timers,
// input-script replay, options, metrics, key state, the text log and shutdown.
#include "platform/syslayer/input_script.h"
#include "platform/syslayer/sys_internal.h"

#include "platform/gfx/gfx_core.h"
#include "platform/win/clock.h"
#include "platform/win/env.h"
#include "platform/win/files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace {

// Not a window message: asks the service to close the window (wParam 1 = forced, whatever the
// window procedure does with WM_CLOSE).
constexpr uint32_t kCloseRequest = 0xFFFF0001u;
// A queue nobody services must not grow without end (media threads keep posting).
constexpr size_t kMaxQueued = 100000;
// One service dispatches at most this many messages, so a procedure that posts to itself on every
// message cannot hold the program inside one service.
constexpr int kMaxDispatchPerService = 20000;
// Shorter periods, zero included, are raised to this, which also keeps the division by the period
// in fireTimers valid.
constexpr uint32_t kMinTimerPeriod = 10;

struct QueuedMsg {
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
};

// due is a winTimeGetTime value, not a delay. seq changes each time the timer is set, so
// fireTimers can tell a reset timer from the one it collected under the same id.
struct Timer {
    uintptr_t id;
    uint32_t period;
    SysTimerProc proc;
    uint32_t due;
    uint64_t seq;
};

// State of the layer without a lock of its own. What other threads may touch, the queue and the
// key table, sits outside under separate mutexes.
struct Core {
    bool started = false;
    bool videoUp = false;
    // Set once by endProcess. From then on services do nothing, until the next sysStartup clears
    // it.
    bool closed = false;
    // How a close is agreed: sysDefWindowProc sets it when a close message reaches it, and
    // dispatch reads it after the window procedure returns.
    bool defaultClose = false;
    SysExitCallback exitCallback = nullptr;
    std::string caption;
    SDL_Window* window = nullptr;
    SysWndProc proc = nullptr;
    uint64_t services = 0;
    std::function<void()> observer;
    // Timers
    std::vector<Timer> timers;
    uint64_t timerSeq = 0;
    // Options
    std::map<int32_t, int32_t> options;
    int32_t lastOptionValue = 0;
    // Script replay
    std::deque<SysScriptCommand> script;
    // Stays true after the last command is taken, so that feedScript can tell a finished script
    // from none at all and close the window.
    bool scriptActive = false;
    bool closeAtScriptEnd = true;
    int idleLeft = 0;
    int queuedLines = 0; // lines queued by sysQueueInputLine, for messages
    // Mouse buttons held, for the MK_ bits of mouse messages.
    uint32_t mouseButtons = 0;
    int mouseX = 0, mouseY = 0;
    // Screen size of the last sysScreenSizes call: the window's first size.
    int32_t screenW = 640, screenH = 480;
    // Metric overrides of tests (-1: default).
    int32_t cxFull = -1, cyFull = -1, cxFrame = -1;
};

Core& core() {
    static Core c;
    return c;
}

// The queue is the one piece other threads touch.
std::mutex gQueueMutex;
std::deque<QueuedMsg> gQueue;

// Key state for sysAsyncKeyState: bit 0 down, bit 1 pressed since the last query.
std::mutex gKeyMutex;
std::array<uint8_t, 256> gKeyState{};

// When the queue is full the new message is dropped and those already waiting are kept.
void postInternal(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    if (gQueue.size() >= kMaxQueued) return;
    gQueue.push_back({msg, wParam, lParam});
}

// Copies the message out and releases the lock before it is dispatched, so a window procedure can
// post without deadlock.
bool popMessage(QueuedMsg* out) {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    if (gQueue.empty()) return false;
    *out = gQueue.front();
    gQueue.pop_front();
    return true;
}

bool queueEmpty() {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    return gQueue.empty();
}

// Pressing sets both bits; releasing clears just bit 0. A quick tap between two queries therefore
// leaves 2 and is still seen once.
void noteKey(uint32_t vk, bool down) {
    if (vk > 0xFF) return;
    std::lock_guard<std::mutex> lock(gKeyMutex);
    if (down)
        gKeyState[vk] = 3;
    else
        gKeyState[vk] &= static_cast<uint8_t>(~1u);
}

// ---- Keys -------------------------------------------------------------------------------------

uint32_t vkFromKeycode(SDL_Keycode k) {
    // SDL's letter codes are lowercase ASCII while virtual keys use uppercase: SDLK_c becomes 'C',
    // 0x43.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + static_cast<uint32_t>(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + static_cast<uint32_t>(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return SYS_VK_F1 + static_cast<uint32_t>(k - SDLK_F1);
    // Keypad 1 to 9 run in sequence, so keypad 5 gives 0x65. Keypad 0 follows 9 in SDL's order and
    // has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + static_cast<uint32_t>(k - SDLK_KP_1);
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return SYS_VK_RETURN;
    case SDLK_ESCAPE:
        return SYS_VK_ESCAPE;
    case SDLK_BACKSPACE:
        return SYS_VK_BACK;
    case SDLK_TAB:
        return SYS_VK_TAB;
    case SDLK_SPACE:
        return SYS_VK_SPACE;
    case SDLK_LEFT:
        return SYS_VK_LEFT;
    case SDLK_UP:
        return SYS_VK_UP;
    case SDLK_RIGHT:
        return SYS_VK_RIGHT;
    case SDLK_DOWN:
        return SYS_VK_DOWN;
    case SDLK_PAGEUP:
        return SYS_VK_PRIOR;
    case SDLK_PAGEDOWN:
        return SYS_VK_NEXT;
    case SDLK_END:
        return SYS_VK_END;
    case SDLK_HOME:
        return SYS_VK_HOME;
    case SDLK_INSERT:
        return SYS_VK_INSERT;
    case SDLK_DELETE:
        return SYS_VK_DELETE;
    case SDLK_PAUSE:
        return SYS_VK_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return SYS_VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return SYS_VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return SYS_VK_MENU;
    case SDLK_KP_0:
        return 0x60;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        // Zero means no virtual key; convertEvent then posts no key message.
        return 0;
    }
}

// The character a key-down gives by itself (the keys that send no text input): what the message
// translation of the platform makes of them.
int charOfKeyDown(SDL_Keycode k, uint16_t mod) {
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 0x0D;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    default:
        break;
    }
    // Ctrl with a letter gives 1 to 26, so Ctrl+C is 3. With Alt held as well it gives nothing
    // here, leaving such combinations to text input.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && k >= SDLK_a && k <= SDLK_z) return 1 + (k - SDLK_a);
    return 0;
}

// Joins the buttons held, as tracked by convertEvent, with Shift and Ctrl from SDL's modifier
// state.
uint32_t mkBits(uint16_t mod) {
    uint32_t w = core().mouseButtons;
    if (mod & KMOD_SHIFT) w |= SYS_MK_SHIFT;
    if (mod & KMOD_CTRL) w |= SYS_MK_CONTROL;
    return w;
}

// Decodes UTF-8 text input into characters 1..255; others are dropped (the programs use one byte).
void postTextInput(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (s[i] && i < SDL_TEXTINPUTEVENT_TEXT_SIZE) {
        uint32_t cp = 0;
        int len = 1;
        unsigned char c = s[i];
        // The lead byte gives the length and its first bits, and each later byte adds six. C3 A9
        // gives (3 << 6) | 0x29 = 0xE9, which is posted; E2 82 AC gives 0x20AC, which is above
        // 0xFF and dropped.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            // A stray continuation byte or invalid lead byte is passed over alone.
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            // The closing zero fails this test too, so a sequence cut short does not read past the
            // end of the text.
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Steps one byte, not the announced length, so a valid character right after a broken
            // lead is still decoded.
            ++i;
            continue;
        }
        i += static_cast<size_t>(len);
        // Control characters are left out because charOfKeyDown supplies those of Enter, Tab,
        // Backspace and the rest; taking them here could post one twice.
        if (cp >= 0x20 && cp <= 0xFF && cp != 0x7F) postInternal(SYS_WM_CHAR, cp, 1);
    }
}

// ---- Script replay ----------------------------------------------------------------------------

void requestClose(bool forced) {
    postInternal(kCloseRequest, forced ? 1 : 0, 0);
}

// Sends key-down, text and key-up through convertEvent, the same path as real keys, so scripts
// also update the key state and get the same messages.
void emitScriptKey(const SysScriptKey& key) {
    SDL_Event e;
    // Fields not set below must read as zero, such as the repeat flag. In the text event the zeros
    // also end the one-character string.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key.keycode;
    e.key.keysym.mod = key.mod;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key.keycode);
    sysi::convertEvent(e);
    if (key.text) {
        SDL_Event t;
        std::memset(&t, 0, sizeof t);
        t.type = SDL_TEXTINPUT;
        t.text.text[0] = key.text;
        sysi::convertEvent(t);
    }
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    sysi::convertEvent(e);
}

// Runs when a service finds the queue empty and takes one command at a time, so a command's
// messages are dispatched before the next command is read.
void feedScript() {
    Core& c = core();
    // An idle count of 3 uses its own service and sets idleLeft to 2; the next two calls end here
    // and the one after reads the following command.
    if (c.idleLeft > 0) {
        --c.idleLeft;
        return;
    }
    if (c.script.empty()) {
        // Clearing scriptActive makes the close a single request. If closing at the end is off,
        // the flag stays on and the program keeps running.
        if (c.scriptActive && c.closeAtScriptEnd) {
            c.scriptActive = false;
            requestClose(true);
        }
        return;
    }
    SysScriptCommand cmd = std::move(c.script.front());
    c.script.pop_front();
    switch (cmd.kind) {
    case SysScriptCommand::Key:
    case SysScriptCommand::Text:
        for (const SysScriptKey& k : cmd.keys)
            emitScriptKey(k);
        break;
    case SysScriptCommand::Move:
        // Script positions are screen pixels already, so they do not pass through mapWindowPoint
        // as real mouse events do.
        c.mouseX = cmd.x;
        c.mouseY = cmd.y;
        postInternal(SYS_WM_MOUSEMOVE, c.mouseButtons, sysMakePointParam(cmd.x, cmd.y));
        break;
    case SysScriptCommand::Click: {
        c.mouseX = cmd.x;
        c.mouseY = cmd.y;
        intptr_t pt = sysMakePointParam(cmd.x, cmd.y);
        uint32_t bit = cmd.right ? SYS_MK_RBUTTON : SYS_MK_LBUTTON;
        // The move comes first so the program sees the pointer arrive. The down message carries
        // the button's own bit and the up message does not; the record of held buttons is
        // unchanged.
        postInternal(SYS_WM_MOUSEMOVE, c.mouseButtons, pt);
        postInternal(cmd.right ? SYS_WM_RBUTTONDOWN : SYS_WM_LBUTTONDOWN, c.mouseButtons | bit, pt);
        postInternal(cmd.right ? SYS_WM_RBUTTONUP : SYS_WM_LBUTTONUP, c.mouseButtons, pt);
        break;
    }
    case SysScriptCommand::Idle:
        // This service is the first of the n empty ones.
        c.idleLeft = cmd.count > 0 ? cmd.count - 1 : 0;
        break;
    case SysScriptCommand::Shot: {
        std::string err;
        // The shot is the last presented frame, written at once. A failure is reported and the
        // script goes on.
        if (!sysSaveScreenshot(cmd.file, &err))
            std::fprintf(stderr, "input script line %d: shot %s failed: %s\n", cmd.line, cmd.file.c_str(),
                         err.c_str());
        break;
    }
    case SysScriptCommand::Quit:
        // Drops the remaining commands and closes whatever closeAtScriptEnd says.
        c.script.clear();
        c.scriptActive = false;
        requestClose(true);
        break;
    }
}

// A bad line is reported by number and left out; the lines after it still run.
void appendScriptLine(const std::string& line, int lineNo) {
    SysScriptCommand cmd;
    std::string err;
    SysScriptParse r = sysParseScriptLine(line, &cmd, &err);
    if (r == SysScriptParse::Bad) {
        std::fprintf(stderr, "input script line %d ignored: %s\n", lineNo, err.c_str());
        return;
    }
    if (r == SysScriptParse::Skip) return;
    cmd.line = lineNo;
    core().script.push_back(std::move(cmd));
}

// ---- Dispatch ---------------------------------------------------------------------------------

void endProcess() {
    Core& c = core();
    if (c.closed) return;
    // Set before the callback, so a close arriving while it runs returns above and the callback is
    // not called twice.
    c.closed = true;
    c.scriptActive = false;
    c.script.clear();
    c.idleLeft = 0;
    if (c.exitCallback) c.exitCallback();
}

// Without a window procedure the default one gets the message, so a close request still ends the
// program.
void callProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    Core& c = core();
    void* wnd = c.window;
    if (c.proc)
        c.proc(wnd, msg, wParam, lParam);
    else
        sysDefWindowProc(wnd, msg, wParam, lParam);
}

void dispatch(const QueuedMsg& m) {
    Core& c = core();
    // The program may refuse by not passing the close message to sysDefWindowProc; the flag then
    // stays false. A forced request, with wParam 1, ends the run in either case.
    if (m.msg == kCloseRequest) {
        c.defaultClose = false;
        callProc(SYS_WM_CLOSE, 0, 0);
        if (c.defaultClose || m.wParam) endProcess();
        c.defaultClose = false;
        return;
    }
    callProc(m.msg, m.wParam, m.lParam);
    // A close message the program posts itself comes this way, and ends the run once it reaches
    // the default procedure.
    if (c.defaultClose) {
        c.defaultClose = false;
        endProcess();
    }
}

// The signed view of the unsigned difference survives the clock's wrap: due 0xFFFFFFF0 and now
// 0x10 differ by 32, so the timer is due. It holds while the two are less than 2^31 ms apart.
bool dueNow(uint32_t due, uint32_t now) {
    return static_cast<int32_t>(now - due) >= 0;
}

void fireTimers() {
    Core& c = core();
    if (c.timers.empty()) return;
    uint32_t now = winTimeGetTime();
    // Works on copies, because a timer procedure may add, reset or remove timers and so move the
    // elements of c.timers.
    std::vector<Timer> due;
    for (const Timer& t : c.timers)
        if (dueNow(t.due, now)) due.push_back(t);
    std::sort(due.begin(), due.end(), [now](const Timer& a, const Timer& b) {
        uint32_t la = now - a.due, lb = now - b.due; // the longer overdue goes first
        // Equal lateness falls back on the order in which the timers were set, so runs are
        // repeatable.
        if (la != lb) return la > lb;
        return a.seq < b.seq;
    });
    for (const Timer& d : due) {
        if (c.closed) return;
        // A procedure may have killed or reset this timer meanwhile.
        auto it = std::find_if(c.timers.begin(), c.timers.end(),
                               [&](const Timer& t) { return t.id == d.id && t.seq == d.seq; });
        // Looked up again by id and seq. A timer killed or set anew by an earlier procedure in
        // this pass does not fire for its old due time.
        if (it == c.timers.end()) continue;
        // With period 100, due 1000 and now 1250, late is 250 and due moves by 3 periods to 1300:
        // one call, and the original rhythm is kept.
        uint32_t late = now - it->due;
        it->due += (late / it->period + 1) * it->period; // missed periods are not caught up
        // Taken out before the call, since the procedure may change c.timers and leave the
        // iterator invalid. Due has moved already, so a reset made by the procedure is not
        // overwritten.
        SysTimerProc proc = it->proc;
        uintptr_t id = it->id;
        // A timer with its own procedure skips the window procedure; both ways run directly,
        // without passing through the queue.
        if (proc)
            proc(c.window, SYS_WM_TIMER, id, now);
        else
            callProc(SYS_WM_TIMER, id, 0);
    }
}

void pumpSdl() {
    if (!core().videoUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        sysi::convertEvent(e);
}

FILE* gTextLog = nullptr;
bool gTextLogTried = false;
bool gTextLogCapture = false;
std::vector<std::string> gCapturedLog;

FILE* textLogFile() {
    // The environment is looked at once. Without this flag a file that cannot be opened would be
    // tried again, and reported, for every logged line.
    if (!gTextLogTried) {
        gTextLogTried = true;
        std::string path = envTextLog();
        if (!path.empty()) {
            gTextLog = std::fopen(path.c_str(), "w");
            if (!gTextLog) std::fprintf(stderr, "text log %s cannot be opened\n", path.c_str());
        }
    }
    return gTextLog;
}

} // namespace

// ---- The picture's own input --------------------------------------------------------------------

bool sysPollPictureEnd() {
    // For use while a picture is up. It empties SDL's queue itself, so keys and clicks made then
    // do not reach the program as messages.
    if (!core().videoUp) return false;
    bool end = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            // The loop runs on after a match, so events queued behind the ending key are consumed
            // as well.
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE || k == SDLK_SPACE) end = true;
            break;
        }
        // A mouse click does not end the picture: only the three keys and closing the window do.
        case SDL_QUIT:
            // Also queued as a normal close, so the program gets its close message at the next
            // service.
            requestClose(false);
            end = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                requestClose(false);
                end = true;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                sysi::presentRefresh();
            }
            break;
        default:
            break;
        }
    }
    return end;
}

// ---- Shared with the other files ----------------------------------------------------------------

namespace sysi {

bool videoStarted() {
    return core().videoUp;
}
SDL_Window* window() {
    return core().window;
}
bool headless() {
    return envHeadless();
}
int32_t lastScreenWidth() {
    return core().screenW;
}
int32_t lastScreenHeight() {
    return core().screenH;
}

// The one place where SDL events become queued messages. Nothing here calls the window procedure;
// that waits for the dispatch in sysServiceMessages.
void convertEvent(const SDL_Event& e) {
    Core& c = core();
    switch (e.type) {
    case SDL_QUIT:
        requestClose(false);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            requestClose(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            presentRefresh();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        uint16_t mod = e.key.keysym.mod;
        // Scripted keys carry Shift just as a modifier, with no Shift key event of their own, so
        // its state is taken from here as well.
        if (mod & KMOD_SHIFT) noteKey(SYS_VK_SHIFT, true);
        uint32_t vk = vkFromKeycode(k);
        if (vk) {
            noteKey(vk, true);
            // The low word is a repeat count of 1 and bits 16 to 23 hold the scan code: code 4
            // gives 0x00040001. Auto-repeat adds bit 30, key already down.
            intptr_t lp = 1 | (static_cast<intptr_t>(e.key.keysym.scancode & 0xFF) << 16);
            if (e.key.repeat) lp |= static_cast<intptr_t>(1) << 30;
            postInternal(SYS_WM_KEYDOWN, vk, lp);
        }
        // Posted right behind its key-down so that the order holds. Printable characters come
        // separately, as SDL text input.
        int ch = charOfKeyDown(k, mod);
        if (ch) postInternal(SYS_WM_CHAR, static_cast<uintptr_t>(ch), 1);
        break;
    }
    case SDL_KEYUP: {
        uint32_t vk = vkFromKeycode(e.key.keysym.sym);
        // Shift counts as up when its own key is released or when the modifier is gone, which
        // undoes what a scripted shifted key set.
        if (vk == SYS_VK_SHIFT || !(e.key.keysym.mod & KMOD_SHIFT)) noteKey(SYS_VK_SHIFT, false);
        if (vk) {
            noteKey(vk, false);
            // Bits 30 and 31 mark a release: the key was down and is now going up.
            intptr_t lp = 1 | (static_cast<intptr_t>(e.key.keysym.scancode & 0xFF) << 16) |
                          (static_cast<intptr_t>(3) << 30);
            postInternal(SYS_WM_KEYUP, vk, lp);
        }
        break;
    }
    case SDL_TEXTINPUT:
        postTextInput(e.text.text);
        break;
    case SDL_MOUSEMOTION: {
        // SDL can also report touches as mouse events; those are left out here and for buttons.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mapWindowPoint(e.motion.x, e.motion.y, &c.mouseX, &c.mouseY);
        postInternal(SYS_WM_MOUSEMOVE, mkBits(static_cast<uint16_t>(SDL_GetModState())),
                     sysMakePointParam(c.mouseX, c.mouseY));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        uint32_t bit = 0, msg = 0;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            bit = SYS_MK_LBUTTON;
            msg = down ? SYS_WM_LBUTTONDOWN : SYS_WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            bit = SYS_MK_RBUTTON;
            msg = down ? SYS_WM_RBUTTONDOWN : SYS_WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            bit = SYS_MK_MBUTTON;
            msg = down ? SYS_WM_MBUTTONDOWN : SYS_WM_MBUTTONUP;
            break;
        default:
            // Other buttons leave without touching the held bits or posting anything.
            return;
        }
        // Updated before mkBits reads it, so a down message includes its own button and an up
        // message does not.
        if (down)
            c.mouseButtons |= bit;
        else
            c.mouseButtons &= ~bit;
        mapWindowPoint(e.button.x, e.button.y, &c.mouseX, &c.mouseY);
        postInternal(msg, mkBits(static_cast<uint16_t>(SDL_GetModState())),
                     sysMakePointParam(c.mouseX, c.mouseY));
        break;
    }
    default:
        break;
    }
}

} // namespace sysi

// ---- Public calls -------------------------------------------------------------------------------

void sysPostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // The close request is the layer's own code; posted from outside with wParam 1, it would end
    // the run whatever the window procedure says.
    if (msg == kCloseRequest) return;
    postInternal(msg, wParam, lParam);
}

bool sysStartup(const char* caption, SysExitCallback exitCallback) {
    Core& c = core();
    // The caption and callback are taken over even when the layer is running already; the rest
    // happens once until sysShutdown.
    c.caption = caption ? caption : "";
    c.exitCallback = exitCallback;
    if (c.started) return true;
    if (envHeadless()) {
        // The drivers must be chosen before SDL starts video. Setting the environment too, with
        // overwrite on, replaces any driver named there.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Selects nearest-pixel scaling, so whole-number scales keep hard pixel edges. SDL reads this
    // when a texture is created, so it comes before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "the window system cannot be started: %s\n", SDL_GetError());
        return false;
    }
    c.started = true;
    c.videoUp = true;
    // Clears what a previous run left behind. Options, screen sizes and timers are untouched here,
    // so values set before start-up hold.
    c.closed = false;
    c.defaultClose = false;
    c.services = 0;
    c.mouseButtons = 0;
    sysi::presentReset();
    // From here on the graphics core has this layer's functions for showing frames and changing
    // the mode.
    gfxSetPresentSink(&sysPresentFrame);
    gfxSetDisplayModeSink(&sysSetDisplayMode);
    std::string script = envInputScript();
    if (!script.empty() && !sysLoadInputScript(script)) {
        std::fprintf(stderr, "input script %s cannot be read; the window closes at once\n", script.c_str());
        c.scriptActive = true; // an empty script: the run ends at the first service
    }
    sysi::cursorsVideoUp();
    return true;
}

bool sysIsStarted() {
    return core().started;
}

void* sysCreateMainWindow(const SysWindowClass& cls) {
    Core& c = core();
    if (!c.started) return nullptr;
    // One main window at a time: a second call returns the existing one and ignores cls.
    if (c.window) return c.window;
    uint32_t flags = SDL_WINDOW_RESIZABLE | (envHeadless() ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* w = SDL_CreateWindow(c.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     c.screenW, c.screenH, flags);
    if (!w) {
        std::fprintf(stderr, "the main window cannot be made: %s\n", SDL_GetError());
        return nullptr;
    }
    // Stored before the calls below, because applyDisplayModeToWindow finds the window through
    // sysi::window().
    c.window = w;
    c.proc = cls.proc;
    SDL_SetWindowMinimumSize(w, 320, 240);
    // The renderer comes before the display mode, which redraws at its end and needs one to draw
    // with.
    sysi::presentAttach(w);
    sysi::applyDisplayModeToWindow();
    if (!cls.iconFile.empty()) sysSetWindowIconFile(cls.iconFile, cls.iconSize);
    sysi::cursorsVideoUp();
    // Without text input SDL sends no SDL_TEXTINPUT events, and printable characters would not
    // arrive.
    SDL_StartTextInput();
    return w;
}

void* sysMainWindow() {
    return core().window;
}

void sysSetWindowProc(SysWndProc proc) {
    core().proc = proc;
}

// Just records that the close was accepted. The exit callback runs later, in dispatch, after the
// window procedure has returned.
intptr_t sysDefWindowProc(void*, uint32_t msg, uintptr_t, intptr_t) {
    if (msg == SYS_WM_CLOSE) core().defaultClose = true;
    return 0;
}

void sysServiceMessages() {
    Core& c = core();
    if (!c.started || c.closed) return;
    // Counted before the observer runs, so the observer sees a number that includes this service,
    // even if it ends the run by throwing.
    ++c.services;
    if (c.observer) c.observer();
    pumpSdl();
    // Checked after SDL's events are in, so real input and posted messages go ahead of the script.
    if (queueEmpty()) feedScript();
    QueuedMsg m;
    // Messages posted while dispatching are handled in this same loop, up to the limit; the rest
    // wait for the next service.
    for (int n = 0; n < kMaxDispatchPerService && !c.closed && popMessage(&m); ++n)
        dispatch(m);
    // Timers come last and are skipped once the window is closed.
    if (!c.closed) fireTimers();
}

int32_t sysOption(int32_t n, int32_t value) {
    Core& c = core();
    c.options[n] = value;
    // Option 3 acts on the current renderer at once; option 7 is used when the next renderer is
    // created. Other numbers are just stored.
    if (n == 3) sysi::presentSetVsync(value != 0);
    if (n == 7) sysi::presentSetAccelerated(value != 0);
    return value;
}

void sysOptionValue(int32_t value) {
    core().lastOptionValue = value;
}
int32_t sysLastOptionValue() {
    return core().lastOptionValue;
}

void sysShutdown() {
    Core& c = core();
    if (!c.started) return;
    // The renderer goes first, then cursors and window, and SDL's video last, since each of them
    // depends on it.
    sysi::presentDetach();
    sysi::cursorsVideoDown();
    if (c.window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(c.window);
        c.window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    c.videoUp = false;
    c.started = false;
    // The next run starts without this run's procedure, timers or script. closed is left alone, so
    // sysWindowClosed still answers after shutdown.
    c.proc = nullptr;
    c.timers.clear();
    c.script.clear();
    c.scriptActive = false;
    c.idleLeft = 0;
    c.observer = nullptr;
    c.mouseButtons = 0;
    {
        // Messages still waiting would otherwise be dispatched to the next run's window.
        std::lock_guard<std::mutex> lock(gQueueMutex);
        gQueue.clear();
    }
    {
        std::lock_guard<std::mutex> lock(gKeyMutex);
        gKeyState.fill(0);
    }
}

void sysScreenSizes(int32_t& width, int32_t& height, int32_t& xOffset, int32_t& yOffset) {
    int32_t w = std::clamp(width, kSysMinScreenWidth, kSysMaxScreenWidth);
    int32_t h;
    // A height at or below the minimum means none was chosen, and it is derived from the width.
    if (height > kSysMinScreenHeight) {
        h = std::clamp(height, kSysMinScreenHeight, kSysMaxScreenHeight);
    } else {
        switch (w) {
        case 800:
            h = 600;
            break;
        case 1024:
            h = 768;
            break;
        case 1152:
            h = 864;
            break;
        case 1280:
            h = 1024;
            break;
        case 1600:
            h = 1280;
            break;
        default:
            // Other widths get a 4:3 height: 1440 gives 1080 before clamping. The listed 1280 and
            // 1600 differ from that rule, with 1024 where 4:3 would give 960 and 1280 where it
            // would give 1200.
            h = std::clamp(w * 3 / 4, kSysMinScreenHeight, kSysMaxScreenHeight);
            break;
        }
    }
    width = w;
    height = h;
    // The extra space over a 640 x 480 layout: 800 x 600 gives 160 and 120.
    xOffset = w - 640;
    yOffset = h - 480;
    // Kept as the size of a window created later and as the fallback screen size in
    // mapWindowPoint.
    core().screenW = w;
    core().screenH = h;
}

uintptr_t sysSetTimer(uintptr_t id, uint32_t periodMs, SysTimerProc proc) {
    // Zero is the failure result, so it cannot serve as an id.
    if (id == 0) return 0;
    Core& c = core();
    uint32_t period = std::max(periodMs, kMinTimerPeriod);
    uint32_t due = winTimeGetTime() + period;
    for (Timer& t : c.timers)
        if (t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = due;
            // Setting an existing id restarts it in place. The new number makes a fireTimers pass
            // under way skip the copy it took earlier.
            t.seq = ++c.timerSeq;
            return id;
        }
    c.timers.push_back({id, period, proc, due, ++c.timerSeq});
    return id;
}

bool sysKillTimer(uintptr_t id) {
    Core& c = core();
    auto it = std::find_if(c.timers.begin(), c.timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it == c.timers.end()) return false;
    c.timers.erase(it);
    return true;
}

bool sysAsyncKeyState(uint32_t vk) {
    if (vk > 0xFF) return false;
    std::lock_guard<std::mutex> lock(gKeyMutex);
    bool r = gKeyState[vk] != 0;
    // Clears the pressed-since bit and keeps the down bit. A held key goes from 3 to 1 and stays
    // true; after a tap, 2 becomes 0 and the next query is false.
    gKeyState[vk] &= 1;
    return r;
}

int32_t sysGetSystemMetrics(int index) {
    Core& c = core();
    // Test overrides come first and skip SDL altogether; zero is a valid override, negative means
    // none.
    if (index == SYS_SM_CXFULLSCREEN && c.cxFull >= 0) return c.cxFull;
    if (index == SYS_SM_CYFULLSCREEN && c.cyFull >= 0) return c.cyFull;
    if ((index == SYS_SM_CXFRAME || index == SYS_SM_CYFRAME) && c.cxFrame >= 0) return c.cxFrame;
    // Headless: a 2560 x 1440 desktop with a 40-pixel task bar, so that every supported screen size
    // fits a window unclamped and scripted runs get the size they ask for.
    int32_t screenW = 2560, screenH = 1440, usableW = 2560, usableH = 1400;
    if (!envHeadless()) {
        // The metrics are read before the layer starts, so video may have to be opened for them.
        bool opened = false;
        // Video opened here is closed again below; video that was already up stays up.
        if (!c.videoUp) opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (c.videoUp || opened) {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
                screenW = mode.w;
                screenH = mode.h;
            }
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
                usableW = r.w;
                usableH = r.h;
            } else {
                // Without usable bounds from SDL, a 40-pixel task bar is assumed.
                usableW = screenW;
                usableH = screenH - 40;
            }
        }
        if (opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    constexpr int32_t kCaption = 23; // a maximised window's title bar
    switch (index) {
    case SYS_SM_CXSCREEN:
        return screenW;
    case SYS_SM_CYSCREEN:
        return screenH;
    case SYS_SM_CXFULLSCREEN:
        return usableW;
    case SYS_SM_CYFULLSCREEN:
        // The headless desktop gives 1400 - 23 = 1377.
        return std::max(0, usableH - kCaption);
    case SYS_SM_CXFRAME:
    case SYS_SM_CYFRAME:
        return 4;
    default:
        return 0;
    }
}

void sysLogText(int pane, int x, int y, int ink, const char* text) {
    FILE* f = textLogFile();
    if (!f && !gTextLogCapture) return;
    char head[64];
    std::snprintf(head, sizeof head, "%d %d %d %d ", pane, x, y, ink);
    std::string line = head;
    for (const char* p = text ? text : ""; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        // Line breaks are written as a backslash and a letter, and other control characters as
        // '?', so one call makes exactly one line in the log.
        if (ch == '\n')
            line += "\\n";
        else if (ch == '\r')
            line += "\\r";
        else if (ch < 0x20)
            line += '?';
        else
            line += static_cast<char>(ch);
    }
    if (f) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        // Flushed on each line, so the log is complete up to the last call even if the program
        // ends abruptly.
        std::fflush(f);
    }
    if (gTextLogCapture) gCapturedLog.push_back(std::move(line));
}

// Asking may itself open the file named by the environment, since it goes through textLogFile.
bool sysTextLogEnabled() {
    return textLogFile() != nullptr || gTextLogCapture;
}

// ---- Test hooks ---------------------------------------------------------------------------------

void sysSetSystemMetricsForTest(int32_t cxFullScreen, int32_t cyFullScreen, int32_t cxFrame) {
    Core& c = core();
    c.cxFull = cxFullScreen;
    c.cyFull = cyFullScreen;
    c.cxFrame = cxFrame;
}

void sysQueueInputLine(const std::string& line) {
    Core& c = core();
    // The counter rises for skipped and bad lines as well, so messages name the line as the caller
    // counted it.
    appendScriptLine(line, ++c.queuedLines);
    // Set even when the line was blank or bad; with nothing else queued, the run then ends at the
    // next feed if closing at the end is on.
    c.scriptActive = true;
}

bool sysLoadInputScript(const std::string& path) {
    std::string data;
    if (!winReadFile(path, &data, 16u << 20)) return false;
    Core& c = core();
    int lineNo = 0;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        // The last line may lack its newline. "a\nb" gives two lines, and a newline at the very
        // end adds no empty third one.
        if (end == std::string::npos) end = data.size();
        appendScriptLine(data.substr(pos, end - pos), ++lineNo);
        pos = end + 1;
    }
    c.scriptActive = true;
    return true;
}

size_t sysPendingInputLines() {
    return core().script.size();
}
void sysSetCloseAtScriptEnd(bool close) {
    core().closeAtScriptEnd = close;
}
void sysSetServiceObserver(std::function<void()> observer) {
    core().observer = std::move(observer);
}
uint64_t sysServiceCount() {
    return core().services;
}
bool sysWindowClosed() {
    return core().closed;
}

bool sysSetTextLogFile(const std::string& path) {
    if (gTextLog) std::fclose(gTextLog);
    gTextLog = nullptr;
    // Marks the environment as dealt with, so a later logged line does not open its file over this
    // choice, even when path is empty.
    gTextLogTried = true;
    if (path.empty()) return true;
    gTextLog = std::fopen(path.c_str(), "w");
    return gTextLog != nullptr;
}

void sysSetTextLogCapture(bool on) {
    gTextLogCapture = on;
    // Cleared on every call, so read the captured lines before turning capture off.
    gCapturedLog.clear();
}

std::vector<std::string> sysCapturedTextLog() {
    return gCapturedLog;
}

void sysSetWindowSizeForTest(int width, int height) {
    if (core().window) SDL_SetWindowSize(core().window, width, height);
    // The override lets mapWindowPoint use the new size without asking SDL. It lasts until a
    // display mode is applied or the window is detached.
    sysi::setWindowSizeOverride(width, height);
}
