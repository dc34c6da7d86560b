#pragma once
// The save container: one file format for saved games, scenarios, maps, campaign nodes, e-mail
// and tournament games. A 20-byte header, then one record per global of the state block
// {i32 id, i32 stored length, u8 packed flag, bytes}, optionally run-length packed.
//
// Loading reads the whole file into a staging copy of the state, checks it, and only then
// replaces the globals; a refused or broken file leaves the running game exactly as it was.
// Saving builds the file in memory and replaces the old file through a temporary file.
#include <cstddef>
#include <cstdint>
#include <string>

enum SaveKind : int16_t {
    kSaveGame = 1,         // "saved games/TqSv%3.3d.dat"
    kSaveScenario = 2,     // "scenarios/tqscn%3.3d.dat"
    kSaveMap = 3,          // "maps/tqmap%2.2d.dat"
    kSaveCampaignNode = 4, // "campaigns/C%.3ds%.3d.dat"
    kSaveCampaignMap = 5,  // the same file, its map only
    kSaveEmail = 6,        // "PBEM Games/TqEml%.3d.dat"
    kSaveTournament = 7,   // "Tournaments/TqTScn%3.3d.dat"
};

struct SaveChunkDesc {
    int32_t id;   // 1..58, 0 = empty entry
    void* data;   // the global's storage
    int32_t size; // bytes; -2 = not written this time (recorder data chunks)
    const char* name;
};

constexpr int kSaveChunkSlots = 59;
constexpr int32_t kPackBufferSize = 6000000;
constexpr int32_t kPackLimit = 5999999; // a packed form may not pass this many bytes
constexpr int32_t kRecorderChunkCap = 6000000;
constexpr int32_t kPbemBlockSize = 552;
constexpr int32_t kPbemKeysSize = 100; // chunk 44: the players' password hashes
constexpr int32_t kSaveHeaderSize = 20;
constexpr int32_t kOldSaveHeaderSize = 12;
constexpr int32_t kSaveRecordHeadSize = 9;
constexpr int kSaveMaxRecords = 59;
// Larger files are refused unread: every chunk whole plus both recordings is about 17 MB.
constexpr int64_t kSaveMaxFileBytes = 64ll << 20;
extern const char kSaveMagic[16]; // "TQTTS_SAVE_V100"

// Chunk ids with a meaning of their own.
enum : int32_t {
    kChunkPref = 41,
    kChunkRecChannel = 48,
    kChunkRecStream0 = 49,
    kChunkRecStream1 = 50,
    kChunkEmail = 33,
    kChunkPbemKeysSlot = 44,
    kChunkPbemBlock = 55,
    kChunkPbemMode = 58,
};

extern SaveChunkDesc gSaveChunks[kSaveChunkSlots];

// Chunk lists: 59 ids in file order, 0 = empty entry.
using ChunkList = int32_t[kSaveChunkSlots];
extern const ChunkList gDefaultChunkList;
extern const ChunkList gMapChunkList;         // maps, saving and loading
extern const ChunkList gCampaignMapChunkList; // a campaign node's map, loading
// The list a kind uses when the caller names no special one: the default list, with the recorder
// chunks for saved games, and also the e-mail block and mode for e-mail games.
void chunkListForKind(int kind, int32_t out[kSaveChunkSlots]);

int findSaveChunk(int32_t id); // index into gSaveChunks, -1 when unknown
bool addChunkToList(int32_t id, int32_t* list);
bool chunkInList(int32_t id, const int32_t* list);

// Points a chunk at another global of the same size (the e-mail security block registers its
// record as chunk 55). Only chunk 55 may be moved; false for others or for a wrong size.
bool registerSaveChunk(int32_t id, void* data, int32_t size);
// The bytes chunk 55 stands for (a private block until the e-mail security registers its own).
uint8_t* pbemBlockBytes();

// File names (relative to the game folder). False for an unknown kind.
bool buildSaveFileName(char* out, size_t cap, int kind, int slot, int node);

// Run-length packing. packBytes writes the packed form of n bytes into out (capacity cap) and
// returns its length, or -1 when it would pass kPackLimit or cap bytes.
int32_t packBytes(const uint8_t* src, int32_t n, uint8_t* out, int32_t cap);
// The bytes to store for a chunk: the packed form in gPackBuffer when it is shorter, else data.
const uint8_t* packChunk(int32_t* length, uint8_t* packed, const uint8_t* data);
// Expands stored bytes into dst, at most cap bytes; returns the bytes produced.
int32_t unpackChunk(const uint8_t* src, int32_t srcLen, uint8_t* dst, int32_t cap);
extern uint8_t* gPackBuffer; // exists only while a file is written
void releasePackBuffer();

// 20 (current header), 12 (older header) or -1 (missing, short or foreign).
int saveHeaderLength(const char* name);
int saveHeaderLengthOf(const uint8_t* bytes, size_t n);
bool isSaveFileScrambled(const char* name);

void prepareRecorderChunks();
void releaseRecorderForLoad();

// Why the last read or write failed ("" after a success); the message shown names the file.
const char* lastSaveError();

bool writeSaveFile(int kind, int slot, int node, const int32_t* list);
bool readSaveFile(int kind, int slot, int node, const int32_t* list);

// The same on an explicit file name (relative to the game folder) and on bytes in memory. The
// memory form runs the whole load (checks and commit) except the after-load steps of the kind.
bool writeSaveFileNamed(const char* name, int kind, const int32_t* list);
bool buildSaveImage(int kind, const int32_t* list, std::string* out);
bool loadSaveImage(const uint8_t* bytes, size_t n, int kind, const int32_t* list, const char* name);

// Calls into the e-mail security and the front end, filled by those libraries at start-up.
struct SaveHooks {
    // A save refused by the password rule: show the message and wait for a key.
    void (*refuseSave)(const char* message);
    // The scrambler of e-mail and tournament files: one byte at its file position, for a slot.
    // Its own inverse. Applied in memory, so a secured file never reaches the disk in the clear;
    // without it those files are written plain and scrambled ones cannot be read.
    uint8_t (*scrambleByte)(uint8_t b, int32_t position, int slot);
    // The e-mail counters taken from the loaded block.
    void (*restorePbemCounters)(int slot);
    // Each side's infantry icon set chosen again (campaign nodes).
    void (*assignSideIconSets)();
};
extern SaveHooks gSaveHooks;
void resetSaveHooks();
