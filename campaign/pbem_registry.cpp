/*
 * Holds the table of campaign slots in memory and moves it to and from one zlib-packed file.
 * Saving builds the whole image, header first and packed table after it, before the file is
 * written. Loading reads a bounded number of bytes and leaves the checks and unpacking to
 * pbemRegistryFromBytes. Both directions work on the globals gPbemRegistry and
 * gPbemRegistryHeader, from which the menu takes its copies through copyPbemSlot.
 */
#include "campaign/pbem_registry.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "platform/win/files.h"
#include "platform/win/path.h"
#include "shell/datafile.h"
#include "state/random.h"
#include "state/titles.h"

const char kPbemRegistryMagic[] = "WINTQZEV_PBEM_S_V1000";
PbemCampaignSlotRec gPbemRegistry[kPbemCampaignSlots];
PbemRegistryHeader gPbemRegistryHeader;

namespace {
constexpr const char* kRegistryName = "PBEM GAMES/PBEMRegistry.dat";

// Each byte takes one random draw, so building one image uses 45 + 21 = 66 draws for the two
// filler fields.
void fillRandom(uint8_t* p, int n) {
    for (int k = 0; k < n; ++k) {
        const int16_t draw = randomBelow(255);
        p[k] = uint8_t(draw);
    }
}

// Zeroing the field and copying at most cap - 1 bytes leaves a terminator in place: a text of 25
// characters put into a 21-byte field is cut to 20.
void putText(char* field, size_t cap, const std::string& text) {
    std::memset(field, 0, cap);
    std::memcpy(field, text.data(), text.size() < cap - 1 ? text.size() : cap - 1);
}
} // namespace

bool buildPbemRegistryImage(std::string* out) {
    std::string packed(kPbemRegistryBytes, '\0');
    // compress reads this as the room available and replaces it with the packed size, which then
    // goes into the header and limits the append.
    uLongf length = kPbemRegistryBytes;
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &length,
                 reinterpret_cast<const Bytef*>(gPbemRegistry), kPbemRegistryBytes) != Z_OK)
        return false;
    PbemRegistryHeader& h = gPbemRegistryHeader;
    std::memset(h.magic, 0, sizeof h.magic);
    // The size includes the terminator, so 22 of the 40 bytes are copied and the rest stay zero
    // from the memset.
    std::memcpy(h.magic, kPbemRegistryMagic, sizeof kPbemRegistryMagic);
    fillRandom(h.filler1, sizeof h.filler1);
    h.packedLength = int32_t(length);
    fillRandom(h.filler2, sizeof h.filler2);
    out->assign(reinterpret_cast<const char*>(&h), sizeof h);
    out->append(packed.data(), length);
    return true;
}

uint8_t writePbemRegistry() {
    std::string image;
    if (!buildPbemRegistryImage(&image)) return 0;
    std::string real;
    if (!resolveNewGamePath(kRegistryName, &real)) return 0;
    winCreateDirectories(winPathFolder(real));
    return winWriteFileAtomic(real, image) ? 1 : 0;
}

uint8_t pbemRegistryFromBytes(const uint8_t* data, size_t n) {
    if (n < sizeof(PbemRegistryHeader)) return 0;
    std::memcpy(&gPbemRegistryHeader, data, sizeof gPbemRegistryHeader);
    const int32_t length = gPbemRegistryHeader.packedLength;
    // Checked before anything is taken: a stream of the table never packs past zlib's bound.
    if (length <= 0 || uLong(length) > compressBound(kPbemRegistryBytes)) return 0;
    // The first test guarantees at least 110 bytes, so this subtraction cannot wrap: 300 bytes
    // read leave 190 for the stream.
    if (n - sizeof(PbemRegistryHeader) < size_t(length)) return 0;
    // Passing the table's size as the room stops uncompress from writing past gPbemRegistry; a
    // stream that unpacks to more is an error.
    uLongf out = kPbemRegistryBytes;
    if (uncompress(reinterpret_cast<Bytef*>(gPbemRegistry), &out, data + sizeof(PbemRegistryHeader),
                   uLong(length)) != Z_OK)
        return 0;
    return 1;
}

uint8_t readPbemRegistry() {
    std::string real;
    if (!resolveGamePath(kRegistryName, &real)) {
        // A missing file is created and its path resolved again, so a first start goes through the
        // same reading code as later ones.
        clearPbemSlotStates();
        if (!writePbemRegistry()) return 0;
        if (!resolveGamePath(kRegistryName, &real)) return 0;
    }
    std::FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return 0;
    // The file is the header and at most zlib's bound of packed bytes; anything past it is not read.
    std::string bytes(sizeof(PbemRegistryHeader) + compressBound(kPbemRegistryBytes), '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return pbemRegistryFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), got);
}

uint8_t loadPbemRegistry() {
    return readPbemRegistry();
}

uint8_t savePbemRegistry() {
    return writePbemRegistry();
}

void clearPbemSlotStates() {
    for (auto& slot : gPbemRegistry)
        slot.state = 0;
}

void fillPbemSlotPlaceholders() {
    clearPbemSlotStates();
    for (int n = 0; n < kPbemCampaignSlots; ++n) {
        PbemCampaignSlotRec& s = gPbemRegistry[n];
        s.state = 0;
        char text[64];
        std::snprintf(text, sizeof text, "The Game Text for Game %2.2d", n + 1);
        putText(s.gameText, sizeof s.gameText, text);
        putText(s.player1, sizeof s.player1, std::string(20, 'A'));
        putText(s.player2, sizeof s.player2, std::string(20, 'B'));
        putText(s.comment1, sizeof s.comment1, std::string(40, 'c'));
        putText(s.comment2, sizeof s.comment2, std::string(40, '2'));
    }
}

// A slot outside 0..89 returns 0 and leaves the destination as it was.
uint8_t copyPbemSlot(PbemCampaignSlotRec* destination, int32_t slot) {
    if (slot < 0 || slot >= kPbemCampaignSlots) return 0;
    std::memcpy(destination, &gPbemRegistry[slot], sizeof *destination);
    return 1;
}

void readPbemCampaignTitle(int16_t slot) {
    std::memset(gSaveTitle, 0, kTitleSize);
    if (std::FILE* f = openDataFile("PBEM Games/PBEMCAMP%.3d.cmt", slot)) {
        uint8_t bytes[kTitleSize];
        const size_t got = std::fread(bytes, 1, kTitleSize, f);
        std::fclose(f);
        titleFromBytes(gSaveTitle, bytes, got);
    }
    // The buffer was zeroed first, so a zero first byte covers both a missing file and an empty
    // title. Slot 4 looks for PBEMCAMP004.cmt but is shown as "PBEM Campaign - 005 (empty)".
    if (gSaveTitle[0] == 0 && slot >= 0 && slot < kPbemCampaignSlots)
        std::snprintf(gSaveTitle, kTitleSize, "PBEM Campaign - %.3d (empty)", slot + 1);
}
