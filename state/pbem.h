#pragma once
// E-mail game security: the counters block that travels in the e-mail file (chunk 55), the hidden
// ledger "DxScreens.dll" that keeps the same counters on each machine, the check made when an
// e-mail game is loaded, the report "PBEMPaths.txt", and the scrambler of e-mail and tournament
// files.
//
// Passwords are never kept as text. gEmail's two 10-byte password fields only say whether a
// password is set ("*" or empty); the salted, slow hash of each password lives in its own save
// chunk (kChunkPbemKeys), written with every file that carries gEmail. The players' game folders
// are kept the same way: the block holds a salted hash of each folder, never the folder's name.
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Saved records (little-endian, packed) ----

// What stands in a 256-byte folder field of the block: a salted hash of the folder name. The
// first byte stays 0, so read as a name the field is empty.
struct PbemFolderKey {
    char none;
    uint8_t kind; // 0 nothing recorded, 1 salted hash
    uint8_t salt[16];
    uint8_t hash[32];
    uint8_t unused[206];
};

// Chunk 55, 552 bytes.
struct PbemBlock {
    int32_t loads1;
    int32_t loads2;
    int32_t quits2;
    int32_t quits1;
    int32_t slot;
    int32_t presetForces;
    int32_t oobSum0;
    int32_t oobSum1;
    PbemFolderKey folder1;
    int32_t fails1;
    PbemFolderKey folder2;
    int32_t fails2;
};

// One player's password hash.
struct PbemPasswordKey {
    uint8_t salt[16];
    uint8_t hash[32];
};

// The password hashes, saved as chunk kChunkPbemKeys (100 bytes).
struct PbemKeys {
    uint8_t version; // 0 none yet, 1 argon2id with the interactive limits over the lower-cased text
    uint8_t reserved[3];
    PbemPasswordKey player[2];
};

static_assert(sizeof(PbemFolderKey) == 256);
static_assert(sizeof(PbemBlock) == 552);
static_assert(offsetof(PbemBlock, loads2) == 4);
static_assert(offsetof(PbemBlock, quits2) == 8);
static_assert(offsetof(PbemBlock, quits1) == 12);
static_assert(offsetof(PbemBlock, slot) == 16);
static_assert(offsetof(PbemBlock, presetForces) == 20);
static_assert(offsetof(PbemBlock, oobSum0) == 24);
static_assert(offsetof(PbemBlock, oobSum1) == 28);
static_assert(offsetof(PbemBlock, folder1) == 32);
static_assert(offsetof(PbemBlock, fails1) == 288);
static_assert(offsetof(PbemBlock, folder2) == 292);
static_assert(offsetof(PbemBlock, fails2) == 548);
static_assert(sizeof(PbemPasswordKey) == 48);
static_assert(sizeof(PbemKeys) == 100);
static_assert(offsetof(PbemKeys, player) == 4);

// The chunk id of the password hashes (ids 44..47 had no chunk before).
constexpr int32_t kChunkPbemKeys = 44;

constexpr int kPbemSlots = 250;
constexpr int kLedgerWords = 394;
constexpr int kLedgerRecordBytes = kLedgerWords * 4; // 1576
constexpr int32_t kLedgerFileBytes = kPbemSlots * kLedgerRecordBytes;
constexpr int kPbemPasswordMax = 9; // characters; the fields are 10 bytes
inline constexpr const char* kLedgerFileName = "DxScreens.dll";
inline constexpr const char* kPbemReportName = "PBEMPaths.txt";

struct PbemLedgerRec {
    int32_t w[kLedgerWords];
};
static_assert(sizeof(PbemLedgerRec) == kLedgerRecordBytes);

// The live counters; player 0 is player 1 (side 0), player 1 is player 2 (side 1).
struct PbemCounters {
    int32_t loads[2];
    int32_t quits[2];
    int32_t fails[2];
    int32_t oobSum[2];
};

extern PbemCounters gPbemCounters;
extern PbemFolderKey gPlayerFolder[2];
extern int32_t gPresetForces;
extern PbemBlock gPbemBlock; // the storage of chunk 55
extern PbemKeys gPbemKeys;   // the storage of chunk kChunkPbemKeys
extern PbemLedgerRec gLedgerRecord;
extern PbemLedgerRec gLedgerTable[kPbemSlots];

// The counters of a ledger record (the words they sit in are this build's own).
int32_t ledgerLoads(const PbemLedgerRec& r, int player);
int32_t ledgerQuits(const PbemLedgerRec& r, int player);
int32_t ledgerFails(const PbemLedgerRec& r, int player);
void setLedgerCounters(PbemLedgerRec* r, const int32_t loads[2], const int32_t quits[2],
                       const int32_t fails[2]);
// A fresh record of a slot: its marks, zero counters, random filler.
void initLedgerRecord(PbemLedgerRec* r, int slot);
bool ledgerRecordMarked(const PbemLedgerRec& r, int slot);
void fillLedgerFiller(PbemLedgerRec* r);

enum PbemResult : int {
    kPbemPassed = 0,
    kPbemCountsDiffer = 1,
    kPbemOob0Missing = 3,
    kPbemOob0Different = 4,
    kPbemOob1Different = 5,
    kPbemOob1Missing = 6,
    kPbemFolder1Changed = 7,
    kPbemFolder2Changed = 8,
    kPbemWrongSlot = 9,
    kPbemOpponentReloaded = 10,
    kPbemBasicMode = 998,
    kPbemUnknown = 999,
};
// The main menu's message for a result; null for 0 and 998.
const char* pbemResultMessage(int result);

// Registers the block and the password hashes with the save container and fills its scrambler
// and counter hooks. Called once at start-up (again is harmless).
void installPbemSecurity();
// Clears the live counters, the block, the hashes and the ledger records in memory.
void resetPbemSecurity();

// The nation names of the report and the status line (the front end owns the table).
using PbemNationNameFn = const char* (*)(int nation);
void setPbemNationNames(PbemNationNameFn fn);
const char* pbemNationName(int nation); // "" without a table

// ---- Passwords ----
bool pbemPasswordSet(int side);
bool pbemAnyPassword();
// Hashes the text (case folded, at most 9 characters; characters 32..122) into the keys and marks
// gEmail's field as set; an empty text clears the password. The caller wipes its own copy.
bool setPbemPassword(int side, const char* text);
void clearPbemPassword(int side);
// True when the text is the side's password, without regard to case.
bool pbemPasswordMatches(int side, const char* text);
// The debug commands and the forced battle results need the settings switch and a game
// without passwords.
bool cheatsAllowed();

// ---- Ledger ----
void createPbemLedger();
bool readLedgerRecord(int slot);
// Keeps the ledger in the given bytes in place of its file (null: the file again). The check then
// touches no file: the records are read from and written to the bytes the same way, the file's time
// is left alone and the e-mail game is not saved again.
void usePbemLedgerImage(std::string* image);
bool writeLedgerRecord(int slot);
void stampLedgerFileTime();
// The fixed last-write time of the ledger, nanoseconds since 1970.
int64_t ledgerFileTimeNs();

// ---- Counters ----
void updatePbemLedger(int slot, int player, int loads, int quits);
void restorePbemCounters(int slot);
int checkPbemSecurity(int slot);

// The sum of a nation's order-of-battle file as the block keeps it; false (and 1) when the file
// does not open.
bool orderOfBattleByteSum(int nation, int32_t* sum);

// Folder hashes: set a key for a folder, and compare one (without regard to case).
void setFolderKey(PbemFolderKey* key, const char* folder);
bool folderKeyMatches(const PbemFolderKey& key, const char* folder);

// The chunk list of an e-mail save: the default list plus 48, 49, 50, 55, 58 and the hashes.
void pbemEmailChunkList(int32_t* list);
// Adds the password hashes to a list that carries gEmail.
void addPbemChunks(int32_t* list);

// ---- Scrambling ----
uint8_t scrambleByte(uint8_t b, int32_t position, int slot);
// Scrambles (or unscrambles) the slot's file on disk through a ".new" file renamed over it.
bool scrambleSaveFile(int slot, bool tournament);

// ---- Text files in the game folder ----
bool truncateFile(const char* name);
bool appendToTextFile(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
