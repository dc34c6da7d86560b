#pragma once
// File services of the platform the programs were written for, on real paths (see path.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WinFindData {
    std::string name; // without folder
    bool directory = false;
    bool hidden = false; // names that begin with '.'
    uint64_t size = 0;
    int64_t mtimeNs = 0; // modification time, nanoseconds since 1970
};

// FindFirstFile-like search of one folder: '*' any run, '?' one character, without regard to case;
// "*.*" and "*" match every name. "." and ".." are never returned. Sorted by name without regard
// to case, so the order does not depend on the file system. A missing folder gives an empty list.
std::vector<WinFindData> winFindFiles(const std::string& folder, std::string_view pattern);
// The same for a pattern that ends a path ("folder/obat*.obf").
std::vector<WinFindData> winFindFilesPath(const std::string& folderAndPattern);
bool winMatchPattern(std::string_view pattern, std::string_view name);

// Copies a whole file through a temporary file renamed over the target; keeps the modification
// time. failIfExists refuses an existing target. A read-only target is refused.
bool winCopyFile(const std::string& from, const std::string& to, bool failIfExists);

bool winFileExists(const std::string& path); // a file or folder
bool winIsDirectory(const std::string& path);
bool winIsRegularFile(const std::string& path);
bool winFileSize(const std::string& path, uint64_t* size);
bool winGetFileTime(const std::string& path, int64_t* mtimeNs);
bool winSetFileTime(const std::string& path, int64_t mtimeNs);
bool winCreateDirectory(const std::string& path);   // one level; false when it exists already
bool winCreateDirectories(const std::string& path); // every missing level; true when it exists
bool winDeleteFile(const std::string& path);

// Reads a whole file (up to maxBytes; larger files fail) and writes one atomically (temporary
// file in the same folder, then rename). Shared by the readers and writers of the programs.
bool winReadFile(const std::string& path, std::string* data, uint64_t maxBytes = 256u << 20);
bool winWriteFileAtomic(const std::string& path, std::string_view data);
// Plain words for the errno a failed write left ("the disk is full", ...).
const char* winWriteFailureReason(int err);
