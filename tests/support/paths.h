#pragma once
#include <string>

// The source tree (for checked-in fixtures) and the built installation folder.
std::string testSourceDir();
std::string testGameDir();
