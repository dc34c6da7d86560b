#pragma once
// The map editor's MAP EDIT screen: the map, the tool palette and the editor's column of commands,
// the selection list, map clicks, and the automatic save to map slot 999 every five minutes.
#include <cstdint>

void runEditorMapScreen();

// A copy or cut has been made in this program run (the column then shows Paste).
extern uint8_t gEditorPasteShown;

// The automatic save: when the pass has no command (1 or less) and five minutes have passed on the
// multimedia clock since the last automatic save (unsigned difference, so a wrapped clock counts
// too), the command becomes QuickSave (346) and the time is taken.
inline constexpr uint32_t kAutoSaveIntervalMs = 300000;
inline constexpr int kQuickSaveCommand = 346;
int takeAutoSave(int command, uint32_t now, uint32_t* lastSave);

// The command to carry out in this pass: one chosen while an arrow-key scroll step is pending is
// dropped (0, no command; the automatic save too), ESC always passes.
int routeEditorCommand(int command, bool scrollPending);

// QuickSave: the map to map slot 999 and then its title; false when the map could not be written
// (the title is then not written either).
bool quickSaveMap();
// The height code the '*' key stores for a typed number (held to the codes the map knows).
int16_t clampHeightCode(int32_t typed);
