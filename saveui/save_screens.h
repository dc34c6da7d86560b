#pragma once
// The slot screens of the save container: save lists for games, e-mail games, maps, scenarios and
// tournament games, the map load list, the scenario editor's list with its text preview, the rows
// of the main menu's lists, and the slot loaders that report a failed load.
#include <cstdint>

#include "shell/buttons.h"

// Services of the libraries above (e-mail security, front end, text pages); defaults do nothing.
struct SaveUiHooks {
    void (*updatePbemLedger)(int slot, int player, int loads, int quits);
    bool (*setP2InitialPassword)(); // false abandons a tournament save
    // One page of a text file in the rectangle from the offset; the next offset, 999999 at the end.
    int32_t (*drawTextFilePage)(const char* file, int x0, int y0, int x1, int y1, bool present,
                                int32_t offset);
    ButtonDrawHook rowDrawHook; // the main menu's row draw hook
};
// The slot loaders choose each side's icon set through gSaveHooks.assignSideIconSets.
extern SaveUiHooks gSaveUiHooks;

// The slot the battle driver saves an e-mail game to after each half turn.
extern int16_t gEmailSlot;

// Connects the recorder and the container to the toolkit: text-draw and frame hooks, pane clears,
// sounds, the recorder's availability, and the container's refusal message.
void installSaveUi();

bool loadSavedGameSlot(int slot, bool isEmail);
bool loadScenarioSlot(int slot);
bool loadTournamentSlot(int slot);
void showLoadFailedBox();
// A one-line message in the pop-up strip under the hint box for a second (until a key as well when
// untilKey); skipped when no pop-up pane is free.
void showStripMessage(const char* text, bool untilKey);
// The same strip, its text centred in (1, 1, 260, 12), kept until a key or a click.
void showStripMessageUntilKeyOrClick(const char* text);

// True when the game was written to a slot; false when the list was left without saving.
bool runSaveGameList(bool isEmail);
void runSaveMapList();
void runScenarioSaveList();
void runTournamentSaveList();
bool runLoadMapList();
bool runScenarioList();

// The rows of the main menu's lists: 0 saved games, 1 scenarios, 2 campaigns, 3 e-mail games,
// 4 tournament games.
void runLoadListPanel(ButtonListRec* list, int listKind, int first);

// The three pictures of a row of the picture strip (93 rows).
void pictureStripRow(int row, int out[3]);
