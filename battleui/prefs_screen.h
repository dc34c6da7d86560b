#pragma once
// The preferences screen: the 42 items of gPref on one screen (switches, levels, per-side values,
// battle points and air sorties, the map size), and the button colour presets of the text tables.
#include <cstdint>

// Runs until EXIT or ESC and writes the preferences file. With `unlocked` 0 the realism items are
// locked in a game of two human players outside the editor; with `applyMapSize` the map size items
// show and set gMaxX and gMaxY on leaving.
void runPreferencesScreen(uint8_t unlocked, uint8_t applyMapSize);

// The item steps as the screen's buttons run them (no lock test): decrease (-1) or increase (+1),
// a typed number (-7999 = cancelled) for a number entry, and a switch toggle.
void stepPreferenceItem(int item, int direction);
void enterPreferenceNumber(int item, int32_t answer);
void togglePreferenceItem(int item);
// The gPref entry of an item (items 36 and 37 keep theirs in entries 80 and 81).
int preferenceEntry(int item);
// True when a button id must be ignored on a locked screen.
bool preferenceIdLocked(int id, bool locked);
// The screen is locked: not unlocked, both sides human and not the editor.
bool preferencesLocked(uint8_t unlocked);

// The button colour presets: each sets the ink of the six text colour tables.
void useEditorButtonColours();
void useGeneratorButtonColours();
void useUnitListColours();
void useMenuButtonColours();
void useFirstColumnColours();
void useSecondColumnColours();
void useThirdColumnColours();
void useSlotListColours();
