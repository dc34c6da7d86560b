#pragma once
// One page of 25 scenario slots drawn into the user campaign editor's open button list: a text
// button (id 500 + row) for each slot, and PREVIOUS (600) and NEXT (601).
#include <cstdint>

// listKind: 1 scenarios (the only kind the editor asks for). first: the page's first slot.
void showSlotListPage(int16_t listKind, int16_t first);
