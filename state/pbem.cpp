/*
 * Keeps a play-by-mail save and a separate ledger file in step, so that their counters differ when
 * a turn was loaded or quit without the save knowing. Updates raise the live counters and copy
 * them to the save block and the ledger; the check restores them from the block and compares them
 * with the ledger, then compares file sums and folders. gLedgerRecord is shared working space that
 * ledger reads and writes replace, so values needed later must be copied out first. Passwords and
 * folders are kept as salted hashes.
 */
#include "state/pbem.h"

#include <sodium.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <bit>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/files.h"
#include "shell/datafile.h"
#include "shell/settings.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/state.h"

// The live values. copyLiveToBlock carries them into gPbemBlock for saving, and
// restorePbemCounters brings them back.
PbemCounters gPbemCounters;
PbemFolderKey gPlayerFolder[2];
int32_t gPresetForces;
PbemBlock gPbemBlock;
PbemKeys gPbemKeys;
PbemLedgerRec gLedgerRecord;
// Working copy of the whole ledger while writeLedgerRecord rewrites it.
PbemLedgerRec gLedgerTable[kPbemSlots];

namespace {

// ---- Ledger layout: where the counters and the slot marks sit ----
constexpr int kWordLoads[2] = {23, 97};
constexpr int kWordQuits[2] = {151, 212};
constexpr int kWordFails[2] = {277, 349};
// The nine positions here and above must differ and stay below kLedgerWords. Moving a mark makes
// the records of existing ledgers fail the mark test and lose their counters.
constexpr int kMarkWords[3] = {3, 188, 390};
// 2001-08-24 12:00:00 UTC: every write and read leaves the ledger with this time.
constexpr int64_t kLedgerTimeSeconds = 998654400;

// The marks depend on the slot, so a record copied to another slot is not accepted there. Mark 0
// of slot 5 is 0x2B8E0005, and the last mark of slot 2 is 0x7FFF0000 - 262. The unsigned
// arithmetic makes any wrap well defined.
int32_t markValue(int i, int slot) {
    const uint32_t s = static_cast<uint32_t>(slot);
    switch (i) {
    case 0:
        return static_cast<int32_t>(0x2B8E0000u | s);
    case 1:
        return static_cast<int32_t>((s * 40503u) ^ 0x51ED270Bu);
    default:
        return static_cast<int32_t>(0x7FFF0000u - s * 131u);
    }
}

// The words that keep their values when the filler is drawn again.
constexpr int kFixedWords[] = {kWordLoads[0], kWordLoads[1], kWordQuits[0], kWordQuits[1], kWordFails[0],
                               kWordFails[1], kMarkWords[0], kMarkWords[1], kMarkWords[2]};

// Fills every other word from noise (kLedgerWords values).
void fillFiller(PbemLedgerRec* r, const uint32_t* noise) {
    // The copy below covers the whole record, so the counters and marks are set aside and put back
    // afterwards.
    int32_t kept[std::size(kFixedWords)];
    for (size_t i = 0; i < std::size(kFixedWords); ++i)
        kept[i] = r->w[kFixedWords[i]];
    std::memcpy(r->w, noise, sizeof r->w);
    for (size_t i = 0; i < std::size(kFixedWords); ++i)
        r->w[kFixedWords[i]] = kept[i];
}

void writeMarks(PbemLedgerRec* r, int slot) {
    for (int i = 0; i < 3; ++i)
        r->w[kMarkWords[i]] = markValue(i, slot);
}

bool validSlot(int slot) {
    return slot >= 0 && slot < kPbemSlots;
}

bool ensureSodium() {
    // The static runs the set-up once. sodium_init returns 1 when the library was already set up
    // and a negative number on failure, hence the test for 0 or more.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

PbemNationNameFn sNationName = nullptr;

// Filler noise. The system's source gives 256 bytes a call and a ledger write fills 250 records, so
// the noise comes from a stream keyed once a run from that source, a fresh key for every draw.
void drawNoise(uint32_t* out, size_t words) {
    static unsigned char master[crypto_generichash_KEYBYTES];
    static uint64_t draws = 0;
    // The key is drawn on the first call. The counter is raised before it is hashed, so the first
    // draw uses 1 and each later draw gets a different seed.
    if (draws++ == 0) {
        ensureSodium();
        randombytes_buf(master, sizeof master);
    }
    unsigned char seed[randombytes_SEEDBYTES];
    crypto_generichash(seed, sizeof seed, reinterpret_cast<const unsigned char*>(&draws), sizeof draws,
                       master, sizeof master);
    // Stretches the short seed to the full length asked for, so the system's source is not called
    // again.
    randombytes_buf_deterministic(out, words * sizeof *out, seed);
    sodium_memzero(seed, sizeof seed);
}
std::string* sLedgerImage = nullptr; // the ledger kept in memory in place of its file

// ---- Folder and password hashing ----

// Folder names compare without regard to case or the kind of separator, and without a trailing one.
std::string foldFolder(const char* folder) {
    // A null folder is treated as an empty name.
    std::string s = folder ? folder : "";
    for (char& c : s) {
        if (c == '\\') c = '/';
        // The cast matters: tolower is undefined for the negative values that a plain char can
        // hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Stops at one character, so a lone "/" survives. "C:\Games\Old\" becomes "c:/games/old".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// The salt is passed as the hash's key, so one folder hashes differently under different salts.
// The name must already be folded by foldFolder.
void folderHash(const std::string& folded, const uint8_t salt[16], uint8_t out[32]) {
    ensureSodium();
    crypto_generichash(out, 32, reinterpret_cast<const unsigned char*>(folded.data()), folded.size(), salt,
                       16);
}

// Upper and lower case count as the same, and characters beyond kPbemPasswordMax are ignored.
// Returns false when the library is not ready or the hash fails, for instance for want of memory.
bool hashPassword(const char* text, const uint8_t salt[crypto_pwhash_SALTBYTES], uint8_t out[32]) {
    if (!ensureSodium()) return false;
    char folded[kPbemPasswordMax + 1] = {};
    size_t n = 0;
    for (; text && text[n] && n < static_cast<size_t>(kPbemPasswordMax); ++n)
        folded[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[n])));
#ifdef TQZ_FUZZ_BUILD
    // Fuzz runs hash on every input: the same hash at the library's lowest limits.
    const unsigned long long ops = crypto_pwhash_OPSLIMIT_MIN;
    const size_t mem = crypto_pwhash_MEMLIMIT_MIN;
#else
    // These limits are not stored with the hash, so changing them makes passwords already saved
    // stop matching.
    const unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
#endif
    const int r = crypto_pwhash(out, 32, folded, n, salt, ops, mem, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(folded, sizeof folded);
    return r == 0;
}

char* passwordField(int side) {
    return side == 0 ? gEmail.password1 : gEmail.password2;
}

// ---- Files ----

std::FILE* openGameFile(const char* name, const char* mode, bool create) {
    // Null stands both for a path that does not resolve and for a file that does not open.
    std::string real;
    if (!(create ? resolveNewGamePath(name, &real) : resolveGamePath(name, &real))) return nullptr;
    return std::fopen(real.c_str(), mode);
}

// The words are little-endian on disk, as in memory here.
static_assert(std::endian::native == std::endian::little);

// Turns up to one record's bytes into r. With filler false, a rejected record keeps zeros in its
// other words, which suits writeLedgerRecord because it draws filler for the whole table
// afterwards.
void recordFromBytes(PbemLedgerRec* r, const uint8_t* p, size_t n, int slot, bool filler = true) {
    std::memset(r, 0, sizeof *r);
    const size_t take = n < sizeof r->w ? n : sizeof r->w;
    // With 10 bytes left, 8 are copied, which is two words; the rest of the record stays zero.
    std::memcpy(r->w, p, take - take % 4); // whole words only
    // A record cut short, damaged or written for another slot holds no counters.
    if (ledgerRecordMarked(*r, slot)) return;
    if (filler) {
        initLedgerRecord(r, slot);
    } else {
        std::memset(r, 0, sizeof *r);
        writeMarks(r, slot);
    }
}

void recordToBytes(const PbemLedgerRec& r, std::string* out) {
    out->append(reinterpret_cast<const char*>(r.w), sizeof r.w);
}

// Returns a reference, so the same helper serves both saving into the block and restoring from it.
int32_t& liveBlockLoads(int p) {
    return p == 0 ? gPbemBlock.loads1 : gPbemBlock.loads2;
}
int32_t& liveBlockQuits(int p) {
    return p == 0 ? gPbemBlock.quits1 : gPbemBlock.quits2;
}
int32_t& liveBlockFails(int p) {
    return p == 0 ? gPbemBlock.fails1 : gPbemBlock.fails2;
}

// Copies everything restorePbemCounters reads back. The block's slot is not touched here;
// updatePbemLedger sets it in phase 6.
void copyLiveToBlock() {
    for (int p = 0; p < 2; ++p) {
        liveBlockLoads(p) = gPbemCounters.loads[p];
        liveBlockQuits(p) = gPbemCounters.quits[p];
        liveBlockFails(p) = gPbemCounters.fails[p];
    }
    gPbemBlock.presetForces = gPresetForces;
    gPbemBlock.oobSum0 = gPbemCounters.oobSum[0];
    gPbemBlock.oobSum1 = gPbemCounters.oobSum[1];
    gPbemBlock.folder1 = gPlayerFolder[0];
    gPbemBlock.folder2 = gPlayerFolder[1];
}

// Only a hash of each folder is kept, so the report can say whether it is this folder but cannot
// name another one.
const char* folderState(const PbemFolderKey& key) {
    if (key.kind != 1) return "(not recorded)";
    return folderKeyMatches(key, gGameFolder) ? "(this game directory)" : "(another directory)";
}

void writeReport(int slot) {
    // Emptying the file first matters because every line below is appended.
    if (!truncateFile(kPbemReportName)) return;
    const int n0 = gScenario.nation[0], n1 = gScenario.nation[1];
    appendToTextFile(kPbemReportName, "Game         save slot : %d\n", slot);
    appendToTextFile(kPbemReportName, "Game         Turn      : %d\n", gScenario.currentTurn);
    appendToTextFile(kPbemReportName, "%s",
                     gScenario.battlePhase == 4 ? "Current Player         : Player 2\n"
                                                : "Current Player         : Player 1\n");
    appendToTextFile(kPbemReportName, "Current Game directory : %s\n", gGameFolder);
    appendToTextFile(kPbemReportName, "Player 1     directory : %s\n", folderState(gPlayerFolder[0]));
    appendToTextFile(kPbemReportName, "Player 2     directory : %s\n", folderState(gPlayerFolder[1]));
    appendToTextFile(kPbemReportName, "Player 1 nation        : %d %s\n", n0, pbemNationName(n0));
    appendToTextFile(kPbemReportName, "Player 2 nation        : %d %s\n", n1, pbemNationName(n1));
}

void saveEmailAgain(int slot) {
    if (sLedgerImage) return; // a check on a ledger in memory touches no file
    // Writes the email save once more, so that the block inside it agrees with a ledger that has
    // just counted a failure.
    int32_t list[kSaveChunkSlots];
    pbemEmailChunkList(list);
    writeSaveFile(kSaveEmail, slot, 0, list);
}

void restoreHook(int slot) {
    restorePbemCounters(slot);
}

} // namespace

// ---- Ledger records ----

int32_t ledgerLoads(const PbemLedgerRec& r, int player) {
    // The mask keeps the index inside the two-entry table.
    return r.w[kWordLoads[player & 1]];
}
int32_t ledgerQuits(const PbemLedgerRec& r, int player) {
    return r.w[kWordQuits[player & 1]];
}
int32_t ledgerFails(const PbemLedgerRec& r, int player) {
    return r.w[kWordFails[player & 1]];
}

// A null array leaves its pair of counters alone; the check passes fails by itself this way.
void setLedgerCounters(PbemLedgerRec* r, const int32_t loads[2], const int32_t quits[2],
                       const int32_t fails[2]) {
    for (int p = 0; p < 2; ++p) {
        if (loads) r->w[kWordLoads[p]] = loads[p];
        if (quits) r->w[kWordQuits[p]] = quits[p];
        if (fails) r->w[kWordFails[p]] = fails[p];
    }
}

void fillLedgerFiller(PbemLedgerRec* r) {
    uint32_t noise[kLedgerWords];
    drawNoise(noise, kLedgerWords);
    fillFiller(r, noise);
}

// The zeroing has to come before the filler, which keeps the counter words exactly as it finds
// them.
void initLedgerRecord(PbemLedgerRec* r, int slot) {
    std::memset(r, 0, sizeof *r);
    writeMarks(r, slot);
    fillLedgerFiller(r);
}

// All three marks must match the slot; a record of zeros fails.
bool ledgerRecordMarked(const PbemLedgerRec& r, int slot) {
    for (int i = 0; i < 3; ++i)
        if (r.w[kMarkWords[i]] != markValue(i, slot)) return false;
    return true;
}

int64_t ledgerFileTimeNs() {
    return kLedgerTimeSeconds * 1000000000ll;
}

void stampLedgerFileTime() {
    // Append mode creates a missing ledger and leaves the contents of an existing one alone. The
    // file is closed before its time is set, so the close cannot change the time afterwards.
    std::FILE* f = openGameFile(kLedgerFileName, "ab", true);
    if (!f) return;
    std::fclose(f);
    std::string real;
    if (resolveGamePath(kLedgerFileName, &real)) winSetFileTime(real, ledgerFileTimeNs());
}

// The string is borrowed and must outlive its use here. Null goes back to the file.
void usePbemLedgerImage(std::string* image) {
    sLedgerImage = image;
}

// Writes a full set of empty records only when no ledger is found; an existing one just gets its
// time set.
void createPbemLedger() {
    std::string real;
    if (!resolveGamePath(kLedgerFileName, &real)) {
        std::string image;
        image.reserve(static_cast<size_t>(kLedgerFileBytes));
        for (int s = 0; s < kPbemSlots; ++s) {
            PbemLedgerRec r;
            initLedgerRecord(&r, s);
            recordToBytes(r, &image);
        }
        std::string path;
        if (!resolveNewGamePath(kLedgerFileName, &path) || !winWriteFileAtomic(path, image))
            stateMessage("Security - the ledger %s could not be created\n", kLedgerFileName);
    }
    stampLedgerFileTime();
}

// Leaves the record in gLedgerRecord. True means that the ledger was opened, not that the record
// was good: a damaged or short one arrives as zero counters, still with true.
bool readLedgerRecord(int slot) {
    if (!validSlot(slot)) return false;
    std::memset(&gLedgerRecord, 0, sizeof gLedgerRecord);
    if (sLedgerImage) {
        const size_t at = static_cast<size_t>(slot) * kLedgerRecordBytes;
        // An image that ends before this slot gives n = 0, and the offset is then held at 0 so the
        // pointer stays inside the string.
        const size_t n = sLedgerImage->size() > at ? sLedgerImage->size() - at : 0;
        recordFromBytes(&gLedgerRecord, reinterpret_cast<const uint8_t*>(sLedgerImage->data()) + (n ? at : 0),
                        n < static_cast<size_t>(kLedgerRecordBytes) ? n : kLedgerRecordBytes, slot);
        return true;
    }
    bool opened = false;
    if (std::FILE* f = openGameFile(kLedgerFileName, "rb", false)) {
        opened = true;
        uint8_t bytes[kLedgerRecordBytes] = {};
        size_t got = 0;
        if (std::fseek(f, static_cast<long>(slot) * kLedgerRecordBytes, SEEK_SET) == 0)
            got = std::fread(bytes, 1, sizeof bytes, f);
        std::fclose(f);
        recordFromBytes(&gLedgerRecord, bytes, got, slot);
    }
    // Runs even when the open failed, so it can create the missing ledger, and a later read then
    // finds an empty one with zero counters.
    stampLedgerFileTime();
    return opened;
}

// Stores gLedgerRecord as the slot's record and rewrites the entire ledger, because every record
// gets fresh filler. The caller fills in the counters first.
bool writeLedgerRecord(int slot) {
    if (!validSlot(slot)) return false;
    // The record to write is kept aside: reading the others must not replace it.
    PbemLedgerRec current = gLedgerRecord;
    // The caller's record may be all zeros after a failed read; the marks make it valid for this
    // slot.
    writeMarks(&current, slot);
    std::string fromFile;
    std::string real;
    if (!sLedgerImage && resolveGamePath(kLedgerFileName, &real)) winReadFile(real, &fromFile, 64u << 20);
    const std::string& old = sLedgerImage ? *sLedgerImage : fromFile;
    for (int s = 0; s < kPbemSlots; ++s) {
        const size_t at = static_cast<size_t>(s) * kLedgerRecordBytes;
        const size_t n = old.size() > at ? old.size() - at : 0;
        // The filler is drawn below for every record.
        recordFromBytes(&gLedgerTable[s], reinterpret_cast<const uint8_t*>(old.data()) + (n ? at : 0), n, s,
                        false);
    }
    // Has to follow the loop, which has just put the old record in this place.
    gLedgerTable[slot] = current;
    // The records are all read above, so a ledger in memory is rewritten in place.
    std::string onDisk;
    std::string& image = sLedgerImage ? *sLedgerImage : onDisk;
    image.clear();
    image.reserve(static_cast<size_t>(kLedgerFileBytes));
    static std::vector<uint32_t> noise(static_cast<size_t>(kPbemSlots) * kLedgerWords);
    // One draw covers every record, and the loop below hands each its own stretch of kLedgerWords
    // values.
    drawNoise(noise.data(), noise.size());
    for (int s = 0; s < kPbemSlots; ++s) {
        fillFiller(&gLedgerTable[s], noise.data() + static_cast<size_t>(s) * kLedgerWords);
        recordToBytes(gLedgerTable[s], &image);
    }
    // Leaves the caller with the record as written, new filler included.
    gLedgerRecord = gLedgerTable[slot];
    if (sLedgerImage) return true;
    std::string path;
    const bool ok = resolveNewGamePath(kLedgerFileName, &path) && winWriteFileAtomic(path, image);
    if (!ok) stateMessage("Security - the ledger %s could not be written\n", kLedgerFileName);
    stampLedgerFileTime();
    return ok;
}

// ---- Set-up ----

static_assert(kChunkPbemKeys == kChunkPbemKeysSlot && sizeof(PbemKeys) == kPbemKeysSize);

// Registers the two save chunks by address and connects the save code's hooks.
void installPbemSecurity() {
    ensureSodium();
    registerSaveChunk(kChunkPbemBlock, &gPbemBlock, static_cast<int32_t>(sizeof gPbemBlock));
    registerSaveChunk(kChunkPbemKeys, &gPbemKeys, static_cast<int32_t>(sizeof gPbemKeys));
    gSaveHooks.scrambleByte = scrambleByte;
    gSaveHooks.restorePbemCounters = restoreHook;
}

void resetPbemSecurity() {
    gPbemCounters = PbemCounters{};
    std::memset(gPlayerFolder, 0, sizeof gPlayerFolder);
    gPresetForces = 0;
    std::memset(&gPbemBlock, 0, sizeof gPbemBlock);
    // Used in place of memset because the compiler may not remove it, so the password hashes
    // really leave memory.
    sodium_memzero(&gPbemKeys, sizeof gPbemKeys);
    std::memset(&gLedgerRecord, 0, sizeof gLedgerRecord);
    std::memset(gLedgerTable, 0, sizeof gLedgerTable);
}

void setPbemNationNames(PbemNationNameFn fn) {
    sNationName = fn;
}

// Turns a missing table or name into an empty string, because the report prints the result with
// %s.
const char* pbemNationName(int nation) {
    const char* s = sNationName ? sNationName(nation) : nullptr;
    return s ? s : "";
}

const char* pbemResultMessage(int result) {
    switch (result) {
    case kPbemCountsDiffer:
        return "Security - Quits and Saves do not agree!\n";
    case kPbemOob0Missing:
        return "Security - Player 1 Obat file not found\n";
    case kPbemOob0Different:
        return "Security - Player 1 Obat file different or corrupt\n";
    case kPbemOob1Different:
        return "Security - Player 2 Obat file different or corrupt\n";
    case kPbemOob1Missing:
        return "Security - Player 2 Obat file not found\n";
    case kPbemFolder1Changed:
        return "Security - Player 1 - Path to Game has Changed!\n";
    case kPbemFolder2Changed:
        return "Security - Player 2 - Path to Game has Changed!\n";
    case kPbemWrongSlot:
        return "Security - Wrong Savegame Slot!\n";
    case kPbemOpponentReloaded:
        return "Security - Has opponent reloaded?\n";
    case kPbemPassed:
    case kPbemBasicMode:
        // Null tells the caller that there is nothing to report.
        return nullptr;
    default:
        return "Security - Cause unknown\n";
    }
}

// ---- Passwords ----

bool pbemPasswordSet(int side) {
    return passwordField(side & 1)[0] != 0;
}

bool pbemAnyPassword() {
    return gEmail.password1[0] != 0 || gEmail.password2[0] != 0;
}

void clearPbemPassword(int side) {
    side &= 1;
    // passwordField returns a pointer, so the size has to come from an array; this relies on both
    // password fields being equally long.
    std::memset(passwordField(side), 0, sizeof gEmail.password1);
    sodium_memzero(&gPbemKeys.player[side], sizeof gPbemKeys.player[side]);
}

// Clears the old password first, so a failure leaves the side with none. Empty text removes the
// password and counts as success.
bool setPbemPassword(int side, const char* text) {
    side &= 1;
    clearPbemPassword(side);
    if (!text || !text[0]) return true;
    if (!ensureSodium()) return false;
    // Built aside and stored only once the hash has succeeded, so a half-made key does not reach
    // the save chunk.
    PbemPasswordKey key;
    randombytes_buf(key.salt, sizeof key.salt);
    if (!hashPassword(text, key.salt, key.hash)) {
        stateMessage("Security - the password could not be stored\n");
        return false;
    }
    gPbemKeys.version = 1;
    gPbemKeys.player[side] = key;
    // The field only says that a password is set.
    passwordField(side)[0] = '*';
    return true;
}

bool pbemPasswordMatches(int side, const char* text) {
    side &= 1;
    const bool typed = text && text[0];
    // With no password set, only empty text matches.
    if (!pbemPasswordSet(side)) return !typed;
    if (gPbemKeys.version != 1 || !typed) return false;
    uint8_t hash[32];
    if (!hashPassword(text, gPbemKeys.player[side].salt, hash)) return false;
    // The comparison takes the same time wherever the first difference lies.
    const bool same = sodium_memcmp(hash, gPbemKeys.player[side].hash, sizeof hash) == 0;
    sodium_memzero(hash, sizeof hash);
    return same;
}

// A password on either side is enough to switch cheats off.
bool cheatsAllowed() {
    return gCheatMode != 0 && !pbemAnyPassword();
}

// ---- Folders ----

void setFolderKey(PbemFolderKey* key, const char* folder) {
    std::memset(key, 0, sizeof *key);
    ensureSodium();
    // Marks the folder as recorded; a cleared key has kind 0. The salt drawn next makes two keys
    // for one folder differ, so keys are compared through folderKeyMatches and not byte by byte.
    key->kind = 1;
    randombytes_buf(key->salt, sizeof key->salt);
    folderHash(foldFolder(folder), key->salt, key->hash);
}

bool folderKeyMatches(const PbemFolderKey& key, const char* folder) {
    // A folder that was not recorded matches nothing, which makes the folder test of
    // checkPbemSecurity fail.
    if (key.kind != 1) return false;
    uint8_t hash[32];
    folderHash(foldFolder(folder), key.salt, hash);
    return sodium_memcmp(hash, key.hash, sizeof hash) == 0;
}

// ---- Counters ----

bool orderOfBattleByteSum(int nation, int32_t* sum) {
    *sum = 1;
    // Adds up the bytes and takes off one: bytes 10, 20 and 30 give 59, and an empty file gives
    // -1. A missing file returns false with the sum left at 1.
    std::FILE* f = openDataFile("game data/OObs/obat%.3d.obf", nation);
    if (!f) return false;
    uint32_t s = 0;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        for (size_t i = 0; i < n; ++i)
            s += buf[i];
    std::fclose(f);
    *sum = static_cast<int32_t>(s - 1u); // the reader's end-of-file result is counted once
    return true;
}

// Raises one player's live counters, copies them to the save block and writes them to the ledger.
// Without a password on either side nothing is counted.
void updatePbemLedger(int slot, int player, int loads, int quits) {
    if (!pbemAnyPassword() || !validSlot(slot) || (player != 0 && player != 1)) return;
    gPbemCounters.loads[player] += loads;
    gPbemCounters.quits[player] += quits;
    // Phase 6 starts the record: it fixes the slot, both file sums and the first player's folder,
    // and clears the second folder, which phase 1 fills in later.
    if (gScenario.battlePhase == 6) {
        gPbemBlock.slot = slot;
        orderOfBattleByteSum(gScenario.nation[0], &gPbemCounters.oobSum[0]);
        orderOfBattleByteSum(gScenario.nation[1], &gPbemCounters.oobSum[1]);
        setFolderKey(&gPlayerFolder[0], gGameFolder);
        std::memset(&gPlayerFolder[1], 0, sizeof gPlayerFolder[1]);
    } else if (gScenario.battlePhase == 1) {
        setFolderKey(&gPlayerFolder[1], gGameFolder);
    }
    copyLiveToBlock();
    // The result is not tested: a failed read leaves zeros, all six counters are set next, and the
    // write adds the marks.
    readLedgerRecord(slot);
    setLedgerCounters(&gLedgerRecord, gPbemCounters.loads, gPbemCounters.quits, gPbemCounters.fails);
    writeLedgerRecord(slot);
}

// The reverse of copyLiveToBlock. The save block must already be loaded; without a password the
// live values are left alone.
void restorePbemCounters(int slot) {
    if (!pbemAnyPassword() || !validSlot(slot)) return;
    for (int p = 0; p < 2; ++p) {
        gPbemCounters.loads[p] = liveBlockLoads(p);
        gPbemCounters.quits[p] = liveBlockQuits(p);
        gPbemCounters.fails[p] = liveBlockFails(p);
    }
    gPresetForces = gPbemBlock.presetForces;
    gPbemCounters.oobSum[0] = gPbemBlock.oobSum0;
    gPbemCounters.oobSum[1] = gPbemBlock.oobSum1;
    gPlayerFolder[0] = gPbemBlock.folder1;
    gPlayerFolder[1] = gPbemBlock.folder2;
}

// Runs its tests in a fixed order and returns the code of the first that fails: slot, the mover's
// counters, the order-of-battle files, the folder, then the opponent's failures. A counter
// mismatch also changes the ledger and rewrites the email save.
int checkPbemSecurity(int slot) {
    if (!validSlot(slot)) return kPbemUnknown;
    if (gPBEMMode == 333) return kPbemBasicMode;
    if (!readLedgerRecord(slot)) return kPbemUnknown;
    // Copied out now because the later reads replace gLedgerRecord; they are compared again at the
    // end.
    const int32_t keptFails[2] = {ledgerFails(gLedgerRecord, 0), ledgerFails(gLedgerRecord, 1)};
    restorePbemCounters(slot);
    if (gPbemBlock.slot != slot) return kPbemWrongSlot;

    if (!readLedgerRecord(slot)) return kPbemUnknown;
    const int phase = gScenario.battlePhase;
    // Phase 3 belongs to player 0 and phase 4 to player 1. In any other phase the counter and
    // opponent tests are skipped.
    const int mover = phase == 3 ? 0 : phase == 4 ? 1 : -1;
    if (mover >= 0 && (ledgerLoads(gLedgerRecord, mover) != gPbemCounters.loads[mover] ||
                       ledgerQuits(gLedgerRecord, mover) != gPbemCounters.quits[mover])) {
        int32_t fails[2] = {ledgerFails(gLedgerRecord, 0), ledgerFails(gLedgerRecord, 1)};
        // Suppose the save says 4 loads and the ledger 5. The mover's failures rise by one in both
        // places, the live loads become 5, and the save is written again, so the next check of
        // that save finds them equal.
        fails[mover] += 1;
        setLedgerCounters(&gLedgerRecord, nullptr, nullptr, fails);
        gPbemCounters.fails[mover] = fails[mover];
        writeLedgerRecord(slot);
        for (int p = 0; p < 2; ++p) {
            gPbemCounters.loads[p] = ledgerLoads(gLedgerRecord, p);
            gPbemCounters.quits[p] = ledgerQuits(gLedgerRecord, p);
        }
        // Adding nothing still copies the live counters into the save block, which the new save
        // then carries.
        updatePbemLedger(slot, 0, 0, 0);
        updatePbemLedger(slot, 1, 0, 0);
        saveEmailAgain(slot);
        return kPbemCountsDiffer;
    }

    int32_t sum = 0;
    if (!orderOfBattleByteSum(gScenario.nation[0], &sum)) return kPbemOob0Missing;
    // Compared with the sum taken in phase 6, so both players need the same files as at the start.
    if (sum != gPbemCounters.oobSum[0]) return kPbemOob0Different;
    if (!orderOfBattleByteSum(gScenario.nation[1], &sum)) return kPbemOob1Missing;
    if (sum != gPbemCounters.oobSum[1]) return kPbemOob1Different;

    // Written before the folder tests, so a folder mismatch still leaves a report.
    writeReport(slot);

    if (phase == 3 && !folderKeyMatches(gPlayerFolder[0], gGameFolder)) return kPbemFolder1Changed;
    if (phase == 4 && !folderKeyMatches(gPlayerFolder[1], gGameFolder)) return kPbemFolder2Changed;

    if (mover >= 0) {
        if (!readLedgerRecord(slot)) return kPbemUnknown;
        const int opponent = 1 - mover;
        const int32_t fails = ledgerFails(gLedgerRecord, opponent);
        // The opponent's failures must agree in the save, in the ledger now and in the ledger as
        // first read.
        if (fails != gPbemCounters.fails[opponent] || fails != keptFails[opponent])
            return kPbemOpponentReloaded;
    }
    return kPbemPassed;
}

// ---- Chunk lists ----

void addPbemChunks(int32_t* list) {
    // The key chunk is added only to a list that already holds chunk 33.
    if (chunkInList(33, list)) addChunkToList(kChunkPbemKeys, list);
}

void pbemEmailChunkList(int32_t* list) {
    // The caller's array must have room for a whole ChunkList, as the one in saveEmailAgain has.
    std::memcpy(list, gDefaultChunkList, sizeof(ChunkList));
    for (int32_t id : {kChunkRecChannel, kChunkRecStream0, kChunkRecStream1, kChunkPbemBlock, kChunkPbemMode})
        addChunkToList(id, list);
    addPbemChunks(list);
}

// ---- Scrambling ----

uint8_t scrambleByte(uint8_t b, int32_t position, int slot) {
    // Header keys depend on position alone, so the header scrambles alike in every slot. Position
    // 0 gives 0xDA and position 1 gives 0xF7. Being an exclusive or, the same call with the same
    // position and slot restores the byte.
    if (position < kSaveHeaderSize) {
        // Never 0, so a scrambled header is never the plain magic.
        const uint8_t key = static_cast<uint8_t>(((position * 29 + 0x5A) & 0x7F) | 0x80);
        return static_cast<uint8_t>(b ^ key);
    }
    uint8_t table[25];
    for (int i = 0; i < 25; ++i) {
        uint8_t k = static_cast<uint8_t>((i * 73 + 41) ^ 0x96);
        // A key of 0 would leave its byte unchanged, so it is replaced.
        table[i] = k ? k : 0x5B;
    }
    const uint32_t p = static_cast<uint32_t>(position);
    const uint32_t s = static_cast<uint32_t>(slot < 0 ? -slot : slot);
    uint8_t key = table[(p + s * 7u) % 25u];
    // Two sparse patterns override the table, and the first wins where both apply. Past the header
    // in slot 2, position 5092 leaves 2 after dividing by 509 and takes 0xA7; position 5111 leaves
    // 6 after dividing by 1021 and takes 0x3C.
    if (p % 509u == s % 509u)
        key = 0xA7;
    else if (p % 1021u == (s * 3u) % 1021u)
        key = 0x3C;
    return static_cast<uint8_t>(b ^ key);
}

// Scrambles an email or tournament save, and restores it when run again with the same slot. The
// result goes to a ".new" file beside the save, so a failed write leaves the old one whole.
bool scrambleSaveFile(int slot, bool tournament) {
    char name[260];
    if (slot < 0 || !buildSaveFileName(name, sizeof name, tournament ? kSaveTournament : kSaveEmail, slot, 0))
        return false;
    std::string real;
    if (!resolveGamePath(name, &real)) return false;
    std::FILE* in = std::fopen(real.c_str(), "rb");
    if (!in) return false;
    const std::string fresh = real + ".new";
    std::FILE* out = std::fopen(fresh.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        stateMessage("Security - %s could not be scrambled\n", name);
        return false;
    }
    uint8_t buf[65536];
    int32_t pos = 0;
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        // The position runs on from one buffer to the next, since the key depends on the place in
        // the whole file.
        for (size_t i = 0; i < n; ++i)
            buf[i] = scrambleByte(buf[i], pos++, slot);
        ok = std::fwrite(buf, 1, n, out) == n;
    }
    // fread returns 0 both at the end and on an error; ferror tells the two apart before the copy
    // is accepted.
    ok = ok && !std::ferror(in);
    std::fclose(in);
    // The calls stand to the left of ok so that they run even after a failure; otherwise the file
    // would stay open.
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    // The old file is replaced only by a complete new one.
    if (ok) ok = std::rename(fresh.c_str(), real.c_str()) == 0;
    if (!ok) {
        std::remove(fresh.c_str());
        stateMessage("Security - %s could not be scrambled\n", name);
    }
    return ok;
}

// ---- Text files ----

bool truncateFile(const char* name) {
    // Opening for writing empties the file, or creates it when it is missing.
    std::FILE* f = openGameFile(name, "w", true);
    if (!f) return false;
    return std::fclose(f) == 0;
}

// Opens and closes the file for each call, so the text is handed over before it returns. Text
// beyond 1023 characters is cut.
bool appendToTextFile(const char* name, const char* format, ...) {
    std::FILE* f = openGameFile(name, "a", true);
    if (!f) return false;
    char line[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    const bool ok = std::fputs(line, f) >= 0;
    // The close comes first so that it happens even when the write failed.
    return std::fclose(f) == 0 && ok;
}
