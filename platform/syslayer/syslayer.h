#pragma once
// The system layer: process start, the main window and its message service, timers, the screen
// sizes, system metrics, message boxes, cursors, the window icon and the drawn-text log. The window
// runs on SDL2; the programs see Windows-style messages (sysmsg.h) delivered to their window
// procedure at the points where they service the queue. Everything here runs on the window thread
// except sysPostMessage (sysmsg.h), which any thread may call.
#include "platform/gfx/gfx_core.h"
#include "platform/syslayer/sysmsg.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- Process start, main window, message service, shutdown --------------------------------------

// Called when the process is to end (the main window was closed). A program's callback shuts the
// layer down and ends the process with code 0.
using SysExitCallback = void (*)();

// Starts the layer (SDL video, the present and display-mode sinks of the graphics layer, the
// input script of TQZ_INPUT). False when the window system cannot be started.
bool sysStartup(const char* caption, SysExitCallback exitCallback);
bool sysIsStarted();

// The main window's class record.
struct SysWindowClass {
    uint32_t style = 0;        // class style bits (kept; closing is always by the exit callback)
    SysWndProc proc = nullptr; // receives the window's messages until sysSetWindowProc replaces it
    std::string iconFile;      // ".ico" file shown as the window icon; "" = none
    int iconSize = 32;
    std::string className;
};

// Creates the one main window (size: the last sysScreenSizes result, 640 x 480 before any). Returns
// the window handle, nullptr on failure. A second call returns the existing window.
void* sysCreateMainWindow(const SysWindowClass& cls);
void* sysMainWindow();
// Hands the window's messages to a new procedure.
void sysSetWindowProc(SysWndProc proc);
// The default handling: WM_CLOSE closes the window, which ends the process through the exit
// callback once the current message returns. Every other message: nothing, 0.
intptr_t sysDefWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Dispatches every pending message (input, posted notices, due timers) to the window procedure and
// returns; never blocks. Under TQZ_INPUT it feeds the next script line when the queue is empty.
void sysServiceMessages();

// Options of the layer: option 3 is present with vertical sync (0 off), option 7 use an accelerated
// renderer in windowed mode. Each call returns the value now in effect for the option; other
// numbers are stored and returned unchanged.
int32_t sysOption(int32_t n, int32_t value);
// Records a value the program hands back (no effect on the layer).
void sysOptionValue(int32_t value);
int32_t sysLastOptionValue();

// Releases the window, the renderer, the cursors and SDL video; drops pending messages and timers.
// Safe to call more than once; later calls do nothing until the next sysStartup.
void sysShutdown();

// ---- Screen sizes -------------------------------------------------------------------------------

constexpr int32_t kSysMinScreenWidth = 640;
constexpr int32_t kSysMinScreenHeight = 480;
constexpr int32_t kSysMaxScreenWidth = 1600;
constexpr int32_t kSysMaxScreenHeight = 1280;

// Screen size for a requested width and height, and where the 640 x 480 play area lies on it. The
// width is clamped to 640..1600. A height above 480 is clamped to 480..1280; a height of 480 or
// less with a wider screen takes the standard height of that width (800 x 600, 1024 x 768,
// 1152 x 864, 1280 x 1024, 1600 x 1280, else 3/4 of the width), since the settings give only the
// width. The offsets are width - 640 and height - 480, so the whole-screen pane
// (0, 0, xOffset + 640, yOffset + 480) is the screen. Asking again with the result gives the same.
void sysScreenSizes(int32_t& width, int32_t& height, int32_t& xOffset, int32_t& yOffset);

// ---- Timers -------------------------------------------------------------------------------------

using SysTimerProc = void (*)(void* window, uint32_t msg, uintptr_t id, uint32_t timeMs);

// Sets (or resets) timer id with a period in milliseconds on the clock of platform/win (virtual
// under TQZ_FAST). When due, the message service calls proc, or without proc dispatches WM_TIMER
// (wParam = id) to the window procedure; at most one tick per timer per service, missed periods
// are not caught up. Returns id (non-zero), 0 for id 0.
uintptr_t sysSetTimer(uintptr_t id, uint32_t periodMs, SysTimerProc proc);
bool sysKillTimer(uintptr_t id); // false when no such timer

// ---- Keys and mouse -----------------------------------------------------------------------------

enum : uint32_t {
    SYS_VK_BACK = 0x08,
    SYS_VK_TAB = 0x09,
    SYS_VK_RETURN = 0x0D,
    SYS_VK_SHIFT = 0x10,
    SYS_VK_CONTROL = 0x11,
    SYS_VK_MENU = 0x12,
    SYS_VK_PAUSE = 0x13,
    SYS_VK_ESCAPE = 0x1B,
    SYS_VK_SPACE = 0x20,
    SYS_VK_PRIOR = 0x21,
    SYS_VK_NEXT = 0x22,
    SYS_VK_END = 0x23,
    SYS_VK_HOME = 0x24,
    SYS_VK_LEFT = 0x25,
    SYS_VK_UP = 0x26,
    SYS_VK_RIGHT = 0x27,
    SYS_VK_DOWN = 0x28,
    SYS_VK_INSERT = 0x2D,
    SYS_VK_DELETE = 0x2E,
    SYS_VK_F1 = 0x70, // F1..F12 = 0x70..0x7B
};

// wParam bits of the mouse messages.
enum : uint32_t {
    SYS_MK_LBUTTON = 0x01,
    SYS_MK_RBUTTON = 0x02,
    SYS_MK_SHIFT = 0x04,
    SYS_MK_CONTROL = 0x08,
    SYS_MK_MBUTTON = 0x10,
};

// lParam of a mouse message: x in the low 16 bits, y in the high 16 bits (screen pixels).
inline intptr_t sysMakePointParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                 static_cast<uint32_t>(x & 0xFFFF));
}
inline int sysParamX(intptr_t lParam) {
    return static_cast<int>(static_cast<uint32_t>(lParam) & 0xFFFF);
}
inline int sysParamY(intptr_t lParam) {
    return static_cast<int>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

// True when the key (a VK code) is down now or was pressed since the last query for it.
bool sysAsyncKeyState(uint32_t vk);

// ---- System metrics -----------------------------------------------------------------------------

enum : int {
    SYS_SM_CXSCREEN = 0,
    SYS_SM_CYSCREEN = 1,
    SYS_SM_CXFULLSCREEN = 16, // client width of a maximised window
    SYS_SM_CYFULLSCREEN = 17, // client height of a maximised window
    SYS_SM_CXFRAME = 32,      // width of a sizing window frame
    SYS_SM_CYFRAME = 33,
};
// Under TQZ_HEADLESS fixed values (2560 x 1440 screen, 2560 x 1377 client, 4-pixel frames) unless a
// test overrides them (sys_test.h). Unknown indexes give 0.
int32_t sysGetSystemMetrics(int index);

// ---- Message boxes ------------------------------------------------------------------------------

enum : uint32_t {
    SYS_MB_OK = 0x00,
    SYS_MB_OKCANCEL = 0x01,
    SYS_MB_YESNOCANCEL = 0x03,
    SYS_MB_YESNO = 0x04,
    SYS_MB_RETRYCANCEL = 0x05,
    SYS_MB_ICONERROR = 0x10,
    SYS_MB_ICONQUESTION = 0x20,
    SYS_MB_ICONWARNING = 0x30,
    SYS_MB_ICONINFORMATION = 0x40,
    SYS_MB_DEFBUTTON2 = 0x100,
    SYS_MB_DEFBUTTON3 = 0x200,
};
enum : int {
    SYS_IDOK = 1,
    SYS_IDCANCEL = 2,
    SYS_IDRETRY = 4,
    SYS_IDYES = 6,
    SYS_IDNO = 7,
};

// Shows a modal box and returns the button chosen. Under TQZ_HEADLESS (or without a display) the
// text goes to stderr and the default button is returned, unless an answerer is installed.
int sysMessageBox(const char* caption, const char* text, uint32_t flags);
// The button a box with these flags gives when it is just confirmed.
int sysMessageBoxDefaultButton(uint32_t flags);
using SysMessageBoxAnswerer =
    std::function<int(const std::string& caption, const std::string& text, uint32_t flags)>;
// Installs a function that answers every box (tests); an empty function restores the default.
void sysSetMessageBoxAnswerer(SysMessageBoxAnswerer answerer);

// ---- Cursors and icons --------------------------------------------------------------------------

// One picture out of a ".cur" or ".ico" file: straight (not premultiplied) ARGB, rows top down.
struct SysIconImage {
    int width = 0;
    int height = 0;
    int hotX = 0; // cursor hot spot (0 for icons)
    int hotY = 0;
    std::vector<uint32_t> argb;
};

// Picks the entry nearest to wantSize (the largest depth among equals) and decodes it: BMP payloads
// of 1, 4, 8, 24 or 32 bits with their AND mask, or PNG payloads. Every size, offset and count is
// checked against the data; false with a message in *error on anything that does not fit.
bool sysParseIconFile(const uint8_t* data, size_t size, int wantSize, SysIconImage* out, std::string* error);
bool sysReadIconFile(const std::string& path, int wantSize, SysIconImage* out, std::string* error);

// A cursor handle; 0 is "no cursor" (selecting it hides the pointer).
using SysCursor = intptr_t;
enum : int {
    SYS_IDC_ARROW = 32512,
    SYS_IDC_WAIT = 32514,
    SYS_IDC_CROSS = 32515,
};
// Loads a ".cur" file as a cursor; 0 when the file is missing or bad (nothing is reported).
SysCursor sysLoadCursorFile(const std::string& path, int size);
// One of the system's own cursors (SYS_IDC_*); 0 for unknown ids.
SysCursor sysLoadStandardCursor(int id);
void sysSetCursor(SysCursor cursor);
SysCursor sysCurrentCursor();
// The window icon from a ".ico" file; false when missing or bad (the window keeps its icon).
bool sysSetWindowIconFile(const std::string& path, int size);

// ---- Drawn-text log (TQZ_TEXTLOG) ---------------------------------------------------------------

// Appends "pane x y ink text" to the text log when one is open (TQZ_TEXTLOG or sys_test.h); line
// breaks in the text are written as "\n". The toolkit calls it for every string it draws.
void sysLogText(int pane, int x, int y, int ink, const char* text);
bool sysTextLogEnabled();

// ---- Present (the graphics layer's sinks) --------------------------------------------------------

// The present sink: 8-bit pixels (pitch = width) through the 256-entry RGB palette to the window.
// With `changed`, only that part may differ from the previous call's pixels (GfxPresentSink).
void sysPresentFrame(const uint8_t* pixels, int width, int height, const uint8_t* palette768,
                     const GfxRect* changed = nullptr);
// The display-mode sink: screen size and windowed flag; full screen is the desktop's full screen.
bool sysSetDisplayMode(int width, int height, bool windowed);

// The last presented frame as RGB (3 bytes a pixel, pitch = width * 3), nullptr before the first
// present. Valid until the next present.
const uint8_t* sysLastFrameRgb(int& width, int& height);
// Writes the last presented frame as a PNG file (platform/image).
bool sysSaveScreenshot(const std::string& path, std::string* error = nullptr);

// A full-screen picture over the frame (the intro): RGB, 3 bytes a pixel, pitch width * 3, scaled
// to fill the window with its shape kept. False when there is no window to show it in. Hiding it
// shows the frame again.
bool sysShowPicture(const uint8_t* rgb, int width, int height);
void sysHidePicture();
// Services the input while a picture is shown, and only for it: true when ENTER, ESC, the space bar
// or a mouse button asks to end it, or the window is being closed (the close still reaches the
// window procedure later).
bool sysPollPictureEnd();
