#pragma once
// The game's process shell: start-up order, the main window procedure, the main run and shutdown.
#include <cstdint>

inline constexpr const char* kGameCaption = "The Tolm Studio's WinTQZEV";

extern void* gMainWindow;
extern uint8_t gSystemLayerClosed;

// The start-up both programs share, in order: media, system metrics, the current directory as the
// program's folder, the settings, the system layer, cursors, screen size, layout and surfaces, the
// main window; then the program's own step after the window, its window procedure, its run, and
// the shutdown. Returns 0 in every case.
struct ProgramShell {
    const char* caption = nullptr;
    void (*readSettings)() = nullptr;
    intptr_t (*windowProc)(void*, uint32_t, uintptr_t, intptr_t) = nullptr;
    void (*afterWindow)() = nullptr; // may be empty
    void (*run)() = nullptr;
};
int runProgramShell(const ProgramShell& p);

// The entry: start-up, run, shutdown. Returns the process's exit code (0).
int gameMain();
void runGame();
intptr_t mainWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// The input part both programs' window procedures share: keys, mouse and the sound channels'
// notices. An arrow key's key-down adds one pending scroll step, or with `oneStepAtMost` leaves at
// most one pending (a held key then never queues more).
intptr_t shellInputWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                              bool oneStepAtMost);
void exitCallback();
void shutDownSystemLayer();
void shutDownMedia();
void startIdleTimer();
void stopTimers();
void releaseScreenResources();
void showErrorBox(const char* caption, const char* text);
// What the start-up initialisation of the game state does when no front end fills its hook.
void defaultInitGameState();

// The intro picture and the picture animation entry points of the text screens.
int playIntroCutscene(const char* file);
int startPictureAnimation(int picture, int a, int b, int x, int y);
int pollPictureAnimation(int picture, int handle);
void stopPictureAnimation();
