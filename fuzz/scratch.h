#pragma once
// A scratch folder for fuzz targets whose readers take a path: made once per run, on a memory file
// system when there is one (the atomic writes sync every file), removed when the run ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

inline const std::string& fuzzScratchFolder() {
    // The name is kept in a plain array too: the exit handler runs after the string is destroyed.
    static char path[64];
    static const std::string made = [] {
        struct stat st;
        const bool shm = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0;
        std::snprintf(path, sizeof path, "%s/tqz-fuzz-XXXXXX", shm ? "/dev/shm" : "/tmp");
        if (!mkdtemp(path)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        });
        return std::string(path);
    }();
    return made;
}
