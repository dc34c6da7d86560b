// The game's own readers of order-of-battle files, save titles and user campaign names. An
// order-of-battle file loads or is refused; units equipped from a loaded file leave a state that
// passes the saved-state checks. Titles and names always end inside their buffers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/packed_image.h"
#include "fuzz/scratch.h"
#include "shell/datafile.h"
#include "shell/pool.h"
#include "state/oob_tables.h"
#include "state/save_validate.h"
#include "state/state.h"
#include "state/titles.h"

namespace {

bool init() {
    initMemoryPool(20000000);
    const std::string& root = fuzzScratchFolder();
    for (const char* sub : {"game data/oobs", "saved games", "maps", "campaigns"})
        std::filesystem::create_directories(root + "/" + sub);
    setGameFolder(root.c_str());
    setGameFolder(root);
    return true;
}

void orderOfBattle(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> image(kOobFileSize);
    const std::span<const uint8_t> bytes = fuzzWholeImage(data, size, image);
    resetGameState();
    resetOobBuffer();
    if (!takeNationOobImage(7, bytes.data(), bytes.size(), "obat007.obf")) return;
    for (int k = 0; k < 8; ++k) {
        const int16_t u = allocateUnit(static_cast<int16_t>(k & 1));
        if (u < 0) std::abort();
        gUnit[u].inUse = 1;
        gUnit[u].oobNation = 7;
        gUnit[u].oobIndex = static_cast<uint16_t>(1 + (size > 1 ? (data[k % 2] * 131 + k * 97) % 999 : k));
        equipUnitFromType(u, 1, static_cast<int16_t>(k & 1));
        copyTypeArmourToUnit(u);
        (void)unitScoreValue(u, static_cast<int16_t>(k));
    }
    rebuildAllUnitTypes(1);
    // Equipping writes the units alone (the rest is the reset state): their records are what the
    // saved-state checks would refuse. The whole-state walk (some 115,000 records) cost two thirds
    // of every input.
    std::string why;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && !validUnitRecord(gUnit[u], &why)) {
            std::fprintf(stderr, "unit %d refused after equipping: %s\n", u, why.c_str());
            std::abort();
        }
}

void titles(const uint8_t* data, size_t size) {
    titleFromBytes(gSaveTitle, data, size);
    titleFromBytes(gMapTitle, data, size);
    readTournamentTitle(9); // missing: the empty title
    for (const char* t : {gSaveTitle, gMapTitle, gTournamentTitle})
        if (std::memchr(t, 0, kTitleSize) == nullptr) std::abort();
    char name[40];
    userCampaignNameFromBytes(data, size, name, sizeof name);
    if (std::memchr(name, 0, sizeof name) == nullptr) std::abort();
    readUserCampaignName(6, name, sizeof name); // missing
    if (name[0] != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 1 || size > 400000) return 0;
    if (data[0] == 'T')
        titles(data + 1, size - 1);
    else
        orderOfBattle(data, size);
    return 0;
}
