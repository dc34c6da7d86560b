#pragma once
// The map editor's main menu: climate, date and nations that govern the edit screen's ground and
// tools, the preferences, loading a map and the map edit screen.
#include <cstdint>

void runEditorMainMenu();
// The editor plays no music: a changed music switch stops the music channel.
void applyEditorMusicSwitch();

// The menu's steps, as its buttons run them.
uint8_t nextEditorSeason(uint8_t season); // the climate button: summer -> desert -> winter -> summer
void stepEditorMonth(int delta);          // +1 or -1 with wrap 1..12
void stepEditorYear(int delta);           // +-1 or +-10 with wrap 46..120
// The date plate's text ("%s 19%d" up to 1999, "%s 20%.2d" from 2000).
void formatEditorDate(char* out, int cap, uint8_t month, uint8_t year);
// The picture table: 93 rows of three picture numbers.
inline constexpr int kMenuPictureRows = 93;
int16_t menuPicture(int row, int k); // 0 outside the table
// The two rows the menu shows: r1 drawn, then r2 drawn until it differs.
void drawMenuPictureRows(int* r1, int* r2);
