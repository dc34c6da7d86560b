#pragma once
// Hooks of the system layer for tests and the headless screen driver. Not for the programs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Overrides the three metrics the screen layout reads; a negative value restores its default.
void sysSetSystemMetricsForTest(int32_t cxFullScreen, int32_t cyFullScreen, int32_t cxFrame);

// Input lines in the syntax of TQZ_INPUT scripts, appended after what is queued already.
void sysQueueInputLine(const std::string& line);
// Loads a script file as TQZ_INPUT would; false when it cannot be read (then nothing is queued).
bool sysLoadInputScript(const std::string& path);
// Lines still waiting (idle services count as the line they came from).
size_t sysPendingInputLines();
// Whether the end of the script closes the window (the default, so scripted runs end). The screen
// driver turns it off and ends a run with its own cap instead.
void sysSetCloseAtScriptEnd(bool close);

// Called at the start of every message service, before anything is dispatched. The screen driver
// counts services here and may end a run by throwing.
void sysSetServiceObserver(std::function<void()> observer);
uint64_t sysServiceCount();
// True once the window was closed (the exit callback has been called).
bool sysWindowClosed();

// Opens (or with "" closes) the text log file, replacing TQZ_TEXTLOG; the file is truncated.
bool sysSetTextLogFile(const std::string& path);
// Keeps every logged line in memory as well (cleared when turned on).
void sysSetTextLogCapture(bool on);
std::vector<std::string> sysCapturedTextLog();

// The present step's palette-to-texel conversion on the caller's buffers (texels: 32-bit ARGB rows
// of pitch bytes). scalarOnly keeps to the plain loop on a machine that has the wide one.
void sysConvertFrameForTest(const uint8_t* pixels, int width, int height, const uint8_t* palette768,
                            uint8_t* texels, int pitch, bool scalarOnly);

// Sets the main window's size in window coordinates, as a user resizing it would.
void sysSetWindowSizeForTest(int width, int height);

// Where a screen of scrW x scrH is drawn in a window of winW x winH: the largest integer scale that
// fits, or a smaller fractional scale when even 1:1 does not fit, centred (letterboxed).
struct SysViewport {
    int x = 0, y = 0, w = 0, h = 0;
};
SysViewport sysComputeViewport(int winW, int winH, int scrW, int scrH);
// A window position mapped to screen pixels, clamped to the screen.
void sysWindowToScreen(const SysViewport& vp, int scrW, int scrH, int wx, int wy, int* sx, int* sy);
