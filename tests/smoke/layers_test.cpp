// The game's libraries depend on none of the tools: no source file of a game folder includes a
// header from a tool's folder (the tools may include the game's headers, never the other way).
#include <gtest/gtest.h>

#include "tests/support/paths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(Layers, GameLibrariesIncludeNoToolHeader) {
    const fs::path src = testSourceDir();
    const char* gameFolders[] = {"platform",   "shell",    "state",    "saveui",   "terrain",
                                 "mapview",    "rules",    "mapgen",   "battleui", "ai",
                                 "mapscreens", "frontend", "campaign", "game"};
    const char* toolFolders[] = {"oobeditor/", "costcalc/", "valuna/", "launcher/", "mapeditor/", "tools/"};
    std::vector<std::string> found;
    int scanned = 0;
    for (const char* folder : gameFolders) {
        std::error_code ec;
        if (!fs::is_directory(src / folder, ec)) continue;
        for (fs::recursive_directory_iterator it(src / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++scanned;
            std::ifstream in(it->path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (line.rfind("#include \"", 0) != 0) continue;
                for (const char* tool : toolFolders)
                    if (line.compare(10, std::string(tool).size(), tool) == 0)
                        found.push_back(fs::relative(it->path(), src).string() + ":" + std::to_string(n) +
                                        " " + line);
            }
        }
    }
    ASSERT_GT(scanned, 0) << "no game source found under " << src;
    EXPECT_TRUE(found.empty()) << found.front();
}
