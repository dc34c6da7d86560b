#pragma once
// Small file helpers of the order-of-battle library: letter-case-blind lookup inside one folder,
// bounded whole-file reads and atomic writes (temporary file renamed over the old one).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class OobIo { Ok, NotFound, TooLarge, ReadError };

// folder + "/" + name ("" folder gives the name alone).
std::string oobJoin(const std::string& folder, const std::string& name);
// The path of the entry of `folder` whose name equals `name` without regard to letter case (an exact
// match first); "" when there is none or it is not a regular file.
std::string oobFindNoCase(const std::string& folder, const std::string& name);
// Reads at most maxBytes; TooLarge (with the first maxBytes in `out`) when the file holds more.
OobIo oobReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);
// The file's mode is kept; a read-only file is refused (`why`: "the file is read-only").
bool oobWriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* why = nullptr);
