#pragma once
// The main menu: the start screen and the hub of every game mode, and the exit screen.
#include <cstdint>

// Which slot list the menu shows.
enum MenuListKind : int16_t {
    kMenuSavedGames = 0,
    kMenuScenarios = 1,
    kMenuUserCampaigns = 2,
    kMenuEmailGames = 3,
    kMenuTournaments = 4,
};

// The menu's working state for one run; it lasts until EXIT.
struct MainMenuState {
    uint8_t redraw = 1;
    int16_t listKind = kMenuScenarios;
    uint8_t campaignMode = 0;
    int16_t firstSlot = 0;
    int16_t selectedRow = -1; // button id 500 + row, -1 none
    int32_t textOffset = 0;
    int32_t nextOffset = -1;
    int32_t cycleCounter = 0; // 0 saved games, 1 e-mail games, 2 tournaments
};

// The list-cycling button the menu offers for a cycle counter: 200, 8 or 9.
int16_t menuCycleButton(int32_t cycleCounter);
// A list or mode command (200, 201, 202, 8, 9, 205, 600, 601, 700, 701) applied to the state;
// false for any other id. The cycle counter wraps to 0 above 2.
bool applyMenuListCommand(MainMenuState& m, int id);
// The selection after a command: every id below 700 (but not -1) clears it; a row (500..549)
// then becomes the selection with its text from the start.
void applyMenuSelection(MainMenuState& m, int id);

// A loaded e-mail game goes through the security check only when a player has a password and the
// game is not in basic security (333).
bool pbemSecurityCheckNeeded();

// The menu; returns when the player chooses EXIT (after the exit screen) or the window closes.
void runMainMenu();
// "Closing Down" with a random closing quotation.
void showExitScreen();
// The colours of the menu's list rows (the slot lists' row draw hook).
struct ButtonRec;
void menuRowColours(ButtonRec* button);

// The state of no loaded game, as every rebuild of the menu sets it.
void resetToNoLoadedGame();
