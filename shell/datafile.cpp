/*
 * Finds files under the game folder and reads them whole, either into the caller's buffer or into
 * a new pool block. Paths go through the platform resolver first, and files are opened by the real
 * path it returns. setGameFolder must therefore come before reads that are not meant for the
 * current directory.
 */
#include "shell/datafile.h"

#include "platform/win/path.h"
#include "shell/pool.h"

#include <cstdarg>
#include <cstring>
#include <vector>

char gGameFolder[260] = ".";

void setGameFolder(const char* folder) {
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder && *folder ? folder : ".");
}

bool resolveGamePath(const char* rel, std::string* out) {
    if (!rel || !*rel) return false;
    return winResolvePath(gGameFolder, rel, out);
}

bool resolveNewGamePath(const char* rel, std::string* out) {
    if (!rel || !*rel) return false;
    return winResolveNewPath(gGameFolder, rel, out);
}

namespace {

std::FILE* openResolved(const char* rel) {
    std::string real;
    if (!resolveGamePath(rel, &real)) return nullptr;
    return std::fopen(real.c_str(), "rb");
}

// Measures by seeking to the end, then goes back to the start so that the caller can read at once.
long sizeOfOpen(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long n = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return n;
}

} // namespace

int32_t fileSize(const char* path) {
    std::FILE* f = openResolved(path);
    if (!f) return -1;
    long n = sizeOfOpen(f);
    std::fclose(f);
    if (n < 0 || n > INT32_MAX) return -1;
    return static_cast<int32_t>(n);
}

void* readFileIntoPool(const char* path, void* buffer, int32_t capacity) {
    std::FILE* f = openResolved(path);
    if (!f) return nullptr;
    long n = sizeOfOpen(f);
    // The headroom of kPoolOverhead keeps size plus overhead within 32 bits. A buffer smaller than
    // the file is refused before anything is written to it.
    if (n <= 0 || n > INT32_MAX - kPoolOverhead || (buffer && n > capacity)) {
        std::fclose(f);
        return nullptr;
    }
    void* target = buffer ? buffer : poolAlloc(static_cast<int32_t>(n));
    if (!target) {
        std::fclose(f);
        return nullptr;
    }
    size_t got = std::fread(target, 1, static_cast<size_t>(n), f);
    std::fclose(f);
    if (got != static_cast<size_t>(n)) {
        // After a short read a block taken here is given back, while the caller's buffer stays the
        // caller's.
        if (!buffer) poolFree(target);
        return nullptr;
    }
    return target;
}

void* readWholeFile(const char* name, void* buffer, int32_t capacity) {
    return readFileIntoPool(name, buffer, capacity);
}

int32_t dataFileSize(const char* name) {
    return fileSize(name);
}

std::FILE* openDataFile(const char* pattern, ...) {
    char name[260];
    va_list ap;
    va_start(ap, pattern);
    std::vsnprintf(name, sizeof name, pattern, ap);
    va_end(ap);
    return openResolved(name);
}
