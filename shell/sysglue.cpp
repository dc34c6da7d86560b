/*
 * Connects the shell to the system layer, mostly by passing calls straight on. It keeps two small
 * tables of its own, timer callbacks by id and cursors by slot. Timers share one trampoline that
 * finds the callback by id, while cursor and icon files are test-read before use so that a bad one
 * can be replaced. Start-up also lends the system layer's picture functions to the media code.
 */
#include "shell/sysglue.h"

#include "platform/media/media.h"
#include "platform/syslayer/sys_test.h"
#include "platform/syslayer/syslayer.h"
#include "shell/buttons.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Entry 0 stays empty, because shellSetTimer refuses id 0.
ShellTimerProc gTimerProcs[16] = {};
SysCursor gCursors[3] = {0, 0, 0};

enum class IconFile { Missing, Damaged, Readable };

// A missing cursor or icon file only leaves its slot empty; one that is there but cannot be read
// is named in the log, and the system's own picture stands in for it.
IconFile iconFileState(const char* path, const char* what) {
    if (!path || !*path || access(path, F_OK) != 0) return IconFile::Missing;
    // The probe image is thrown away; only whether it can be read matters. Its size of 32 matches
    // the size asked for in the real load.
    SysIconImage probe;
    std::string why;
    if (sysReadIconFile(path, 32, &probe, &why)) return IconFile::Readable;
    std::fprintf(stderr, "%s file %s damaged: %s; the system's %s is used\n", what, path, why.c_str(), what);
    return IconFile::Damaged;
}

void timerTrampoline(void*, uint32_t, uintptr_t id, uint32_t) {
    // The empty-slot test lets a tick that arrives after shellKillTimer pass without a call.
    if (id < 16 && gTimerProcs[id]) gTimerProcs[id](static_cast<uint32_t>(id));
}

} // namespace

bool shellSysStartup(const char* caption, ShellExitCallback onExit) {
    if (!sysStartup(caption, onExit)) return false;
    // The intro picture is shown by the system layer, which owns the screen and the input.
    MediaIntroSink sink;
    // Reached only once the system layer has started, so a failed start installs no sink.
    sink.show = sysShowPicture;
    sink.pollEnd = sysPollPictureEnd;
    sink.hide = sysHidePicture;
    mediaSetIntroSink(sink);
    return true;
}

bool shellSysCreateMainWindow(const char* caption, const char* iconPath) {
    SysWindowClass cls;
    cls.style = 0x203;
    cls.proc = sysDefWindowProc;
    // Missing and damaged files both lead to an empty path here; the difference is only that a
    // damaged one is logged.
    cls.iconFile = iconFileState(iconPath, "icon") == IconFile::Readable ? iconPath : "";
    cls.iconSize = 32;
    cls.className = caption ? caption : "";
    return sysCreateMainWindow(cls) != nullptr;
}

void shellSysSetWindowProc(SysWndProc proc) {
    sysSetWindowProc(proc);
}
void shellSysShutdown() {
    sysShutdown();
}
int32_t shellSysOption(int32_t number, int32_t value) {
    return sysOption(number, value);
}
void shellSysOptionValue(int32_t value) {
    sysOptionValue(value);
}
void* shellMainWindow() {
    return sysMainWindow();
}
void shellServiceMessages() {
    refillLastKey();
    sysServiceMessages();
}
bool shellQuitRequested() {
    return sysWindowClosed();
}

// All four pointers are read through without a test, so none may be null.
void shellSetScreenSizes(int32_t* width, int32_t* height, int32_t* offsetX, int32_t* offsetY) {
    sysScreenSizes(*width, *height, *offsetX, *offsetY);
}

void shellScreenMetrics(int32_t* fullWidth, int32_t* fullHeight, int32_t* frameWidth) {
    *fullWidth = sysGetSystemMetrics(SYS_SM_CXFULLSCREEN);
    *fullHeight = sysGetSystemMetrics(SYS_SM_CYFULLSCREEN);
    *frameWidth = sysGetSystemMetrics(SYS_SM_CXFRAME);
}

bool shellSetTimer(uint32_t id, uint32_t periodMs, ShellTimerProc proc) {
    if (id == 0 || id >= 16) return false;
    // Stored before the timer starts, so that even the first tick finds its callback. Setting an
    // id again replaces the earlier callback; valid ids are 1 to 15.
    gTimerProcs[id] = proc;
    return sysSetTimer(id, periodMs, timerTrampoline) != 0;
}

void shellKillTimer(uint32_t id) {
    // The timer is stopped before its entry is cleared. Any id is passed on, but only ids below 16
    // have an entry to clear.
    sysKillTimer(id);
    if (id < 16) gTimerProcs[id] = nullptr;
}

void shellMessageBox(const char* caption, const char* text) {
    sysMessageBox(caption, text, SYS_MB_OK | SYS_MB_ICONERROR);
}

void shellLoadCursorFile(int slot, const char* path) {
    if (slot < 0 || slot >= 3) return;
    // Indexed by slot, so a damaged file in slot 1 is replaced by the cross and one in slot 2 by
    // the wait cursor.
    static constexpr int kSystemCursor[3] = {SYS_IDC_ARROW, SYS_IDC_CROSS, SYS_IDC_WAIT};
    switch (iconFileState(path, "cursor")) {
    case IconFile::Missing:
        gCursors[slot] = 0;
        break;
    case IconFile::Damaged:
        gCursors[slot] = sysLoadStandardCursor(kSystemCursor[slot]);
        break;
    case IconFile::Readable:
        gCursors[slot] = sysLoadCursorFile(path, 32);
        break;
    }
}

// Replaces whatever the slot held. The cursor is only stored here; shellSelectCursor has to be
// called to set it.
void shellUseSystemCross(int slot) {
    if (slot >= 0 && slot < 3) gCursors[slot] = sysLoadStandardCursor(SYS_IDC_CROSS);
}

void shellSelectCursor(int slot) {
    if (slot >= 0 && slot < 3) sysSetCursor(gCursors[slot]);
}

bool shellShiftKeyDown() {
    return sysAsyncKeyState(SYS_VK_SHIFT);
}

void shellLogText(int pane, int x, int y, int ink, const char* text) {
    sysLogText(pane, x, y, ink, text);
}
