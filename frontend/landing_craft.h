#pragma once
// Landing craft for a side that assaults from the sea: its land units get craft of its own order of
// battle, free of charge, and are loaded into them before the line-up.
#include <cstdint>

void offerLandingCraftPurchase(int16_t side);

// Classes that never need a craft (besides aircraft).
bool needsNoLandingCraft(int cls);
