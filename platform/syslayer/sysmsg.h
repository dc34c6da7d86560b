#pragma once
// Window messages as the programs' window procedures expect them (Windows numbering).
#include <cstdint>

enum : uint32_t {
    SYS_WM_CLOSE = 0x0010,
    SYS_WM_KEYDOWN = 0x0100,
    SYS_WM_KEYUP = 0x0101,
    SYS_WM_CHAR = 0x0102,
    SYS_WM_TIMER = 0x0113,
    SYS_WM_MOUSEMOVE = 0x0200,
    SYS_WM_LBUTTONDOWN = 0x0201,
    SYS_WM_LBUTTONUP = 0x0202,
    SYS_WM_RBUTTONDOWN = 0x0204,
    SYS_WM_RBUTTONUP = 0x0205,
    SYS_WM_MBUTTONDOWN = 0x0207,
    SYS_WM_MBUTTONUP = 0x0208,
    SYS_WM_SOUND_FIRST = 1034, // end-of-media notice of sound channel n is 1034 + n, n = 0..20
    SYS_WM_SOUND_LAST = 1054,
};

using SysWndProc = intptr_t (*)(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Queue a message for the main window; safe to call from any thread (media threads post here).
void sysPostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
