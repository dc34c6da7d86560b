#pragma once
// Pieces of the system layer shared between its source files.
#include "platform/syslayer/sys_test.h"
#include "platform/syslayer/syslayer.h"

#include <SDL.h>

namespace sysi {

bool videoStarted();  // SDL video is up (between sysStartup and sysShutdown)
SDL_Window* window(); // the main window, nullptr before it exists
bool headless();      // TQZ_HEADLESS

// present.cpp
void presentAttach(SDL_Window* window); // renderer and texture for a new main window
void presentDetach();                   // before the window goes
void presentRefresh();                  // shows the last frame again (expose, resize)
void presentReset();                    // a new session: no frame, no display mode
void presentSetVsync(bool on);
void presentSetAccelerated(bool on);
// Maps a window position to screen pixels with the current window size and screen size.
void mapWindowPoint(int wx, int wy, int* sx, int* sy);
void setWindowSizeOverride(int w, int h);
void applyDisplayModeToWindow();

// cursors.cpp
void cursorsVideoUp();   // re-applies the current cursor and a pending window icon
void cursorsVideoDown(); // frees the SDL cursors (handles stay valid)

// syslayer.cpp: SDL event to window messages (also used for the keys of input scripts).
void convertEvent(const SDL_Event& e);
int32_t lastScreenWidth();
int32_t lastScreenHeight();

} // namespace sysi
