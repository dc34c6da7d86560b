#pragma once
// The rank title of a leader as the battle screens print it.
#include "state/state.h"

// Its title (up to 9 characters; "" when the rank or its nation is outside the table). One
// static buffer, overwritten by each call.
const char* rankTitleText(const LeaderRec& leader);
