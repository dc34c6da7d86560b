#pragma once
// Armour diagrams of unit types and units in play, and small pane helpers of the panels.
#include <cstdint>

// The armour met along a line at slope degrees: sqrt(a^2 + (a tan b)^2) + 0.5, truncated.
int16_t armourAtSlope(int16_t thickness, int16_t slope);

// Order-of-battle unit type `row` of the loaded nation's file (gOobBuffer).
void drawTypeArmourDiagram(int x, int y, int row);
void drawTypeArmourDiagramCompact(int x, int y, int row);
// kind 0 steel, 1 HEAT, 2 reactive armour.
void drawUnitArmourDiagram(int x, int y, int unit, bool useMapSprites, int kind);

void drawActionMenuFrame(int pane, int n, bool present);
void blackenPaneRect(int pane, int x0, int y0, int x1, int y1);
void shadePaneRect(int pane, int x0, int y0, int x1, int y1);
void refreshFullPane();
