#pragma once
// The frame most front-end screens open with.
#include <cstdint>

// Makes the battle button list the only active list and opens it at (listX, listY) with no title,
// after the panel panes are placed, the interface shape set is loaded and the backdrop drawn over
// the whole screen, and the hint box and hints are reset. Answers the play area's origin.
void openLcdScreen(const char* shapes, const char* backdrop, int listX, int listY, int32_t* ox, int32_t* oy);

// The battle menus' backdrop: the battle shape set loaded, its LCD picture drawn over the screen,
// the battle button list opened again at (listX, listY) as the only active list, the table ink 14.
void showMenuBackdrop(int listX, int listY);
