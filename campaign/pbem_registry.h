#pragma once
// The e-mail campaign registry "PBEM GAMES/PBEMRegistry.dat": a 110-byte header and the table of
// 90 campaign slots packed with zlib; and the slot title files "PBEM Games/PBEMCAMP%.3d.cmt".
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kPbemCampaignSlots = 90;
constexpr int kPbemSlotBytes = 169;
constexpr int kPbemRegistryBytes = kPbemCampaignSlots * kPbemSlotBytes; // 15210
constexpr int kPbemRegistryHeaderBytes = 110;
extern const char kPbemRegistryMagic[]; // "WINTQZEV_PBEM_S_V1000"

#pragma pack(push, 1)
struct PbemCampaignSlotRec {
    int32_t state; // 0 = empty game
    char gameText[41];
    char player1[21];
    char player2[21];
    char comment1[41];
    char comment2[41];
};
struct PbemRegistryHeader {
    char magic[40];
    uint8_t filler1[45];
    int32_t packedLength;
    uint8_t filler2[21];
};
#pragma pack(pop)
static_assert(sizeof(PbemCampaignSlotRec) == kPbemSlotBytes);
static_assert(sizeof(PbemRegistryHeader) == kPbemRegistryHeaderBytes);
static_assert(offsetof(PbemRegistryHeader, packedLength) == 85);

extern PbemCampaignSlotRec gPbemRegistry[kPbemCampaignSlots];
extern PbemRegistryHeader gPbemRegistryHeader;

// The registry file, read into and written from gPbemRegistry. A missing file is first written with
// every state 0 (its folder made when missing). 1 on success, 0 on failure.
uint8_t readPbemRegistry();
uint8_t writePbemRegistry();
uint8_t loadPbemRegistry();
uint8_t savePbemRegistry();
// The reader on a file already in memory: the packed length is checked (above 0, at most zlib's
// bound for the table and within the bytes given) before anything is read.
uint8_t pbemRegistryFromBytes(const uint8_t* data, size_t n);
// The writer's bytes, header and packed table; false when the table would not pack into 15210 bytes.
bool buildPbemRegistryImage(std::string* out);

void clearPbemSlotStates();
void fillPbemSlotPlaceholders();
uint8_t copyPbemSlot(PbemCampaignSlotRec* destination, int32_t slot);
// The shared title buffer (gSaveTitle) gets the slot's title file, or "PBEM Campaign - %.3d
// (empty)" with slot + 1.
void readPbemCampaignTitle(int16_t slot);
