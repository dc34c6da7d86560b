#pragma once
// A scratch game folder for the shell's fuzz targets: made once per run, the input written into it as
// the file a reader expects.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "fuzz/scratch.h"

namespace fuzzdir {

inline const std::string& folder() {
    static const std::string made = [] {
        const std::string f = fuzzScratchFolder();
        for (const char* sub :
             {"/game data", "/game data/sounds", "/game data/text", "/game data/names", "/game data/ranks"})
            mkdir((f + sub).c_str(), 0755);
        return f;
    }();
    return made;
}

inline void writePath(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline void write(const std::string& rel, const uint8_t* data, size_t size) {
    writePath(folder() + "/" + rel, data, size);
}

} // namespace fuzzdir
