#pragma once
// The ENCYCLOPAEDIA of a nation's unit types, its sort selection screen and the list operations
// both share.
#include <array>
#include <cstdint>

// The sort chosen on the sort screen (0 file order, 1 class, 2 family then class, 3 first date) and
// the date filter (1: only types available at the battle date). Kept until the program ends.
extern int16_t gEncyclopaediaSort;
extern uint8_t gEncyclopaediaDateFilter;

// Three photo numbers per entry that decorate the sort screen.
extern const std::array<std::array<int16_t, 3>, 93> gEncyclopaediaSortPhotos;

// In-place operations on `count` order-of-battle unit indexes of the loaded file (-1 empty).
// The filter keeps, in order, the types available at the battle date and returns their count;
// the rest become -1. The family sort drops types of family 0 the same way.
int filterTypesByDate(int16_t* list, int count);
void sortTypesByClass(int16_t* list, int count);
void sortTypesByFamily(int16_t* list, int count);
void sortTypesByDate(int16_t* list, int count);

// The listing of the nation's unit types as the screen builds it: the indexes in `list` (1000 places)
// and their count.
int buildEncyclopaediaList(int16_t nation, int16_t* list);
// NEXT and PREVIOUS on the page bounds.
void encyclopaediaNextPage(int count, int16_t* pageStart, int16_t* pageEnd);
void encyclopaediaPreviousPage(int16_t* pageStart, int16_t* pageEnd);

void showEncyclopaedia();
void showEncyclopaediaSortScreen();
