#pragma once
// Test hook: use `opener` instead of xdg-open, and run it even under TQZ_HEADLESS ("" restores).
#include <string>

void shellSetOpenerForTest(const std::string& opener);
