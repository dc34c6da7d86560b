#pragma once
// The few system-layer and media services the shell uses, under the shell's own names, so that the
// toolkit does not depend on how the platform spells them.
#include <cstdint>

#include "platform/syslayer/sysmsg.h"

using ShellTimerProc = void (*)(uint32_t id);
using ShellExitCallback = void (*)();

// Start-up, window and shutdown.
bool shellSysStartup(const char* caption, ShellExitCallback onExit);
bool shellSysCreateMainWindow(const char* caption, const char* iconPath);
void shellSysSetWindowProc(SysWndProc proc);
void shellSysShutdown();
int32_t shellSysOption(int32_t number, int32_t value);
void shellSysOptionValue(int32_t value);
void* shellMainWindow();

// Non-blocking service of pending messages (input, timers, sound notices).
void shellServiceMessages();
// True once the main window was closed: every loop then ends.
bool shellQuitRequested();
// The screen-size library: may change all four.
void shellSetScreenSizes(int32_t* width, int32_t* height, int32_t* offsetX, int32_t* offsetY);
// System metrics: full-screen client width and height, window frame width.
void shellScreenMetrics(int32_t* fullWidth, int32_t* fullHeight, int32_t* frameWidth);

bool shellSetTimer(uint32_t id, uint32_t periodMs, ShellTimerProc proc);
void shellKillTimer(uint32_t id);

void shellMessageBox(const char* caption, const char* text);

// Cursors: 0 arrow, 1 gunsight, 2 hourglass. A missing file leaves the slot empty; a damaged one
// gives the system's own cursor for the slot, with a line in the log.
void shellLoadCursorFile(int slot, const char* path);
void shellUseSystemCross(int slot);
void shellSelectCursor(int slot);

bool shellShiftKeyDown();

// The text log of the harness: every string drawn, with pane, position and ink.
void shellLogText(int pane, int x, int y, int ink, const char* text);
