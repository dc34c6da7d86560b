#pragma once
// The e-mail game password screens, the security status line of the orders phase and the e-mail
// auto-save. Passwords are typed into a masked editor (one asterisk per character) and go straight
// to the security module's hash; the typed text is wiped as soon as it has been used.
#include <cstdint>

// Set when a player abandons a screen with ESC and 'y'; the main menu reads it.
extern uint8_t gEndGameRequest;

// Fills the save screens' hooks (ledger update, tournament password) and the container's
// security hooks.
void installPbemUi();

// The masked line editor: at most maxLength - 1 characters (codes 32..122), Backspace deletes,
// Enter ends (1), ESC empties the text and ends (0); a closed window ends it as ESC does. Only
// asterisks are drawn, on a pane cleared to background. buffer holds maxLength bytes.
int inputMaskedText(int pane, char* buffer, int maxLength, int x, int y, int background);

// A side's password entry (the security menus): a framed pop-up with the prompt, the masked editor
// in the hint box; Enter with text sets the password, ESC or an empty entry clears it; the side's
// password-set byte becomes 1. False only when the password could not be stored.
bool editSidePassword(int side, const char* prompt);
// What a screen shows for a side's password: a fixed run of asterisks when one is set, else "".
const char* shownPassword(int side);

// Asks the side's player for the password before its turn or deployment; 1 when right.
uint8_t askPlayerPassword(int16_t side);
// Player 2's initial password of a tournament game: mode 0 while the scenario is saved, mode 1 at
// player 2's first turn. 1 when done, 0 when the player gave up.
uint8_t setP2InitialPassword(int16_t mode);
// The players' counters in the message pane (or the basic mode); waits for a key when asked,
// else for two seconds.
void showPbemSecurityStatus(bool waitForKey);
// Saves the e-mail game to its slot (gEmailSlot) when forced or when player 2 has a password.
void autoSavePbemGame(int16_t side, uint8_t force);
