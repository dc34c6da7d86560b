#pragma once
// A bench whose fixture makes its game folder in the working folder works in a temporary folder of
// its own and removes it at the end, so that no folder is left where the bench was started.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct BenchFolder {
    std::filesystem::path home = std::filesystem::current_path(), dir;
    explicit BenchFolder(const char* prefix) {
        std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (mkdtemp(name.data()) == nullptr) return;
        dir = name;
        std::filesystem::current_path(dir);
    }
    ~BenchFolder() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::current_path(home, ec);
        std::filesystem::remove_all(dir, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};
