#include <gtest/gtest.h>
#include "tests/support/paths.h"

TEST(Build, InstallationFolderExists) { EXPECT_FALSE(testGameDir().empty()); }
