// The e-mail campaign registry: any file gives an answer and never a read past its bytes; a table
// that was read packs again and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "campaign/pbem_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!pbemRegistryFromBytes(data, size)) return 0;
    static uint8_t table[kPbemRegistryBytes];
    std::memcpy(table, gPbemRegistry, sizeof table);
    std::string image;
    if (!buildPbemRegistryImage(&image)) return 0; // a table that will not pack is refused
    if (!pbemRegistryFromBytes(reinterpret_cast<const uint8_t*>(image.data()), image.size())) std::abort();
    if (std::memcmp(table, gPbemRegistry, sizeof table) != 0) std::abort();
    return 0;
}
