/*
 * Finds, reads and writes files for the rest of the library and reports failures as return values.
 * A lookup by oobFindNoCase yields a path in the spelling found on disk, which the reader or
 * writer can then open. Reading is capped by the caller, and writing is left to the platform's
 * atomic writer, with a text for the user when it fails.
 */
#include "oobeditor/lib/oob_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

#include "platform/win/files.h"

namespace fs = std::filesystem;

namespace {

// Folds A to Z only, so the result does not depend on the locale and other bytes must match
// exactly.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::string oobJoin(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string oobFindNoCase(const std::string& folder, const std::string& name) {
    std::error_code ec;
    std::string exact = oobJoin(folder, name);
    if (fs::is_regular_file(exact, ec)) return exact;
    std::string want = lower(name);
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    // The error_code forms keep a missing or unreadable folder from throwing: ec ends the loop and
    // the result is "". A folder with the wanted name is passed over and the search goes on.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (lower(it->path().filename().string()) != want) continue;
        if (it->is_regular_file(ec)) return oobJoin(folder, it->path().filename().string());
    }
    return "";
}

OobIo oobReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return errno == ENOENT ? OobIo::NotFound : OobIo::ReadError;
    // Read in pieces: the limit is a cap, not the size of every buffer (pictures and icons are small).
    uint8_t chunk[1 << 16];
    for (;;) {
        // With a cap of 100000 bytes the first piece asks for 65536 and the second for 34464, so
        // `out` cannot grow past the cap.
        const size_t want = std::min(sizeof chunk, maxBytes - out.size());
        const size_t got = want ? std::fread(chunk, 1, want, f.get()) : 0;
        if (std::ferror(f.get())) {
            out.clear();
            return OobIo::ReadError;
        }
        out.insert(out.end(), chunk, chunk + got);
        if (got < want) return OobIo::Ok;
        // A full buffer alone does not show whether the file ends here, so one more byte is tried.
        if (out.size() == maxBytes) return std::fgetc(f.get()) != EOF ? OobIo::TooLarge : OobIo::Ok;
    }
}

bool oobWriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* why) {
    // The platform writer keeps the file's mode and refuses a read-only file, which a plain rename
    // over it would silently replace.
    errno = 0;
    if (winWriteFileAtomic(path, std::string_view(static_cast<const char*>(data), size))) return true;
    // Saved at once, because the stat call below may overwrite errno.
    const int err = errno;
    if (why) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
            *why = "the file is read-only";
        else
            *why = std::strerror(err ? err : EIO);
    }
    return false;
}
