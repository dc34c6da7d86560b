#pragma once
// Whole-file reading into the memory pool and the data-file helpers. Every path is relative to the
// game folder and goes through the platform's resolver (case-insensitive, never outside the folder).
#include <cstdint>
#include <cstdio>
#include <string>

// The game folder: the current directory at start (every data path is built from it).
extern char gGameFolder[260];
void setGameFolder(const char* folder);

// The real path of a file under the game folder; false when missing or refused.
bool resolveGamePath(const char* rel, std::string* out);
// The real path for a file to be created under the game folder; false when refused.
bool resolveNewGamePath(const char* rel, std::string* out);

// Reads a whole file into buffer (capacity bytes; a larger file fails) or, when buffer is null, into a
// new pool block. Null when the file is missing, empty, cannot be read whole or no block is had.
void* readFileIntoPool(const char* path, void* buffer, int32_t capacity = 0);
int32_t fileSize(const char* path); // -1 when it cannot be opened

// The game's names for the same services.
void* readWholeFile(const char* name, void* buffer, int32_t capacity = 0);
int32_t dataFileSize(const char* name); // below 1 when missing
// Formats the name (bounded to 260 characters) and opens it for binary reading; null when missing.
std::FILE* openDataFile(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
