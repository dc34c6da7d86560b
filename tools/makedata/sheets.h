#pragma once
// Contact sheets of the built data, for looking at it: the palette as swatches, every font's
// characters, and the frames of the interface shape files, as PNG pictures.
#include <string>

namespace makedata {

// Reads the built files under gameDir and writes "palette.png", "font-<name>.png" and
// "shapes-<name>.png" into outDir. False with a message when a file cannot be read or written.
bool writeSheets(const std::string& gameDir, const std::string& fontDir, const std::string& outDir,
                 std::string* error);

} // namespace makedata
