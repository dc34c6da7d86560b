#pragma once
// The game's process shell: start-up order, the main window procedure, the main run and shutdown.
#include <cstdint>

inline constexpr const char* kGameCaption = "The Tolm Studio's WinTQZEV";

extern void* gMainWindow;
extern uint8_t gSystemLayerClosed;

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
