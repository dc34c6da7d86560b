// Cursor and icon files come from the data folder; the parser must refuse any damage cleanly.
#include "platform/syslayer/syslayer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SysIconImage image;
    std::string error;
    sysParseIconFile(data, size, 32, &image, &error);
    return 0;
}
