#pragma once
// Harness switches read from the environment once (see README: running without a display).
#include <cstdint>
#include <string>

bool envHeadless();           // TQZ_HEADLESS=1
bool envFast();               // TQZ_FAST=1: waits run on the virtual clock
std::string envInputScript(); // TQZ_INPUT, "" when unset
std::string envTextLog();     // TQZ_TEXTLOG, "" when unset
bool envSeed(uint32_t* seed); // TQZ_SEED, false when unset
