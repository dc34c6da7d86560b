#pragma once
// The battle screens' fixed information areas: the battle status line and the selected unit's
// summary in the message pane, the brief unit pop-up and the statistics box over the map, and the
// unit-type panels of the order-of-battle screens. The type panels read the nation's file already
// loaded in gOobBuffer. The flag markers beside the units are refreshUnitFlagMarkers
// (mapview/mapview.h).
#include <cstdint>

// Turn (or, in the scenario editor, the location), visibility and length at the right of the
// message pane; the message pane stays current. Nothing is presented.
void drawBattleStatusLine();
// The unit's summary in the message pane (blank for none or a hidden enemy); a target that is gone
// or out of sight is dropped. Presents when `present` is non-zero.
void drawUnitSummaryPanel(int16_t unit, uint8_t present);
// A pop-up box of the unit over the map, until a key or click; the key I opens the data sheet.
void showBriefUnitInfo(int16_t unit);
// The type panel of order-of-battle unit `oobIndex` at gTypePanelX, gTypePanelY of the current
// pane; `side` negative shows the plain cost, else the side's purchase cost; `headerInk` 0 picks the
// encyclopaedia's ink 13 for the ammunition heading.
void drawUnitTypePanel(int16_t oobIndex, int16_t side, int16_t headerInk);
void drawAircraftTypePanel(int16_t oobIndex);
// The statistics box of a unit in play over the map, until a key or click.
void drawUnitStatsPanel(int16_t unit);

// The movement class names "Foot" .. "Air" of MovementClass 0..7 ("" beyond).
const char* movementClassName(int movementClass);

// Fills the status line's entries of the shell (hex and unit details, the mouse cursor over the
// map, the hovered unit-type panel, the map switch, the unit sounds) and the map-view entries of
// the movement rules (centring on a unit, clearing the overlay) with the battle screens' own, and
// tells the map display and the rules whether the scenario editor runs the screens (gEditorMode).
void installBattlePanels();
