#pragma once
// Small queries and view operations over the battle map and the unit records that the battle
// screens and the computer player share: stepping through a side's units in formation order,
// centring on a unit, the move-radius overlay, the victory-hex flags, pruning a seen list and the
// placement test. The hex counters (findUnitAtHex, countUnitsAtHex, countAllUnitsAtHex) and the
// flag markers (refreshUnitFlagMarkers) live with the map view (mapview/mapview.h).
#include <cstdint>

// The next unit of the side in formation and place order, wrapping to lower formations; the given
// unit (which may be negative) when none qualifies. With `all` every unit in use of the side counts,
// otherwise only those fit to take orders.
int16_t nextUnitOfSide(int16_t unit, int16_t side, uint8_t all);
// The previous unit of the unit's side (the owner of its map object), or the unit itself.
int16_t previousUnitOfSide(int16_t unit);
// The lowest-index unit of the side's next formation on the map (wrapping), or the unit itself.
int16_t nextFormationHeadUnit(int16_t unit);
// Cursor and view to the unit's hex (a carrier off the map: its passenger's), when that lies
// inside the map's inner area; otherwise nothing.
void centreMapOnUnit(int16_t unit);
// Every overlay byte of the map cleared (nothing dark, nothing marked).
void clearHexOverlay();
// Shows or hides the 21 victory-objective flags as the OBJECTIVE FLAGS preference says (flipped
// first with `toggle`); the view is centred on the cursor hex, presented with `redraw`.
void showVictoryHexFlags(uint8_t redraw, uint8_t toggle);
// Drops from the observer's seen list the units that are gone, hidden or out of sight. Returns
// gUnitCount.
int16_t pruneSeenList(int16_t observer);
// The hex may take wire or a placed unit: inside the border, no wire, mine, unit or building, and
// dry or crossed by a bridge or road.
bool isHexFreeForPlacement(int16_t x, int16_t y);
