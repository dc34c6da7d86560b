#pragma once
// The map editor's process shell: its entry, run sequence, window procedure, the reading of the
// game settings file and the start-up reset of the editor's state.
#include <cstdint>

inline constexpr const char* kEditorCaption = "The Tolm Studios Map Editor";

// The entry: start-up, run, shutdown; 0 in every case.
int editorMain();
void runEditor();
intptr_t editorWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
// The settings the editor reads from "game data\ZIDEDAVI.INI" (the "graphics", "screen" and
// "debug" keys, then the "game" keys), with its own defaults and limits.
void readEditorSettings();
void readEditorGameSettings();
void initEditorState();
// The editor's entries of the libraries' hook tables (after the game libraries' own installers).
void installEditorHooks();
