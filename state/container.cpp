/*
 * Saves the global game state as a file of numbered records and loads it back. A table ties each
 * record id to an address and a size; saving walks a list of ids, packs each block by run length,
 * builds the whole image in memory and then writes it. Loading works in the other direction but in
 * stages: records are parsed into private copies, checked together with the live values they do
 * not replace, and copied over the globals once nothing can fail. Preferences and unit data are
 * then adjusted to the kind of file. The error text, the chunk table and the pack buffer are
 * shared, so saves and loads must not overlap.
 */
#include "state/container.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/win/files.h"
#include "platform/win/path.h"
#include "shell/datafile.h"
#include "shell/pool.h"
#include "state/formations.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/save_validate.h"
#include "state/state.h"

// Fifteen characters and the terminating zero fill the 16 bytes exactly, and the zero is written
// and compared as part of the mark.
const char kSaveMagic[16] = "TQTTS_SAVE_V100";

namespace {
// Default storage for the two e-mail chunks. The table points here until registerSaveChunk names
// another block, so code should reach them through the table and not by these names.
uint8_t sPbemBlock[kPbemBlockSize];
uint8_t sPbemKeys[kPbemKeysSize];
char sLastError[300];

// Formats into the one shared error buffer and cuts a longer text to 299 characters. The format
// attribute lets the compiler check the arguments as it does for printf.
__attribute__((format(printf, 1, 2))) void setError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(sLastError, sizeof sLastError, fmt, ap);
    va_end(ap);
}
} // namespace

// The experience arrays are stored whole (1000 units x 4 values, 1000 units).
static_assert(sizeof(gLeadExp) == 8000 && sizeof(gUnitExp) == 2000);
// These sizes become record lengths in the files. A changed type stops the build here instead of
// quietly changing what a record holds.
static_assert(sizeof(gWay) == 200000 && sizeof(gPri) == 120 && sizeof(gRecChannel) == 72);
static_assert(sizeof(gEmail) == 27 && sizeof(gScenario) == 594 && sizeof(gMapText) == 6400);

// Takes the size from the global itself, so the argument must be the array or object; a pointer
// would store just the size of the pointer.
#define CHUNK(id, g)                                                                                         \
    { id, &g, static_cast<int32_t>(sizeof(g)), #g "\n" }
// The ids are stored in the files and must not be renumbered. The position of an entry matters
// only in memory, where it also indexes the staged copies of a load. Size -2 marks a chunk that
// has no data at the moment. Slots left over hold id 0, which findSaveChunk does not accept.
SaveChunkDesc gSaveChunks[kSaveChunkSlots] = {
    CHUNK(1, gUnit),
    CHUNK(2, gTerrain),
    CHUNK(3, gRiver),
    CHUNK(4, gRoad),
    CHUNK(5, gPaved),
    CHUNK(6, gField),
    CHUNK(7, gSmoke),
    CHUNK(8, gBlock),
    CHUNK(9, gMine),
    CHUNK(10, gMineBuy2),
    CHUNK(11, gLosList),
    CHUNK(12, gMineBuy),
    CHUNK(13, gAllowed),
    CHUNK(14, gSpent),
    CHUNK(15, gCamp),
    CHUNK(16, gBeach),
    CHUNK(17, gLoc),
    CHUNK(18, gWay),
    CHUNK(19, gFormCon),
    CHUNK(20, gWideRiver),
    CHUNK(21, gCampNum),
    CHUNK(22, gMech),
    CHUNK(23, gNameUsed),
    CHUNK(24, gLeadExp),
    CHUNK(25, gUnitExp),
    CHUNK(26, gMoney),
    CHUNK(27, gSpecialBattle),
    CHUNK(28, gEdge),
    CHUNK(29, gTerId),
    CHUNK(30, gMapName),
    CHUNK(31, gScenName),
    CHUNK(32, gScenNotes),
    CHUNK(33, gEmail),
    CHUNK(34, gLeader),
    CHUNK(35, gForm),
    CHUNK(36, gHQ),
    CHUNK(37, gScenario),
    CHUNK(38, gMaxX),
    CHUNK(39, gMaxY),
    CHUNK(40, gPri),
    CHUNK(41, gPref),
    CHUNK(42, gCompDeploy),
    CHUNK(43, gCompBuy),
    {44, sPbemKeys, kPbemKeysSize, "PBEM KEYS\n"},
    CHUNK(48, gRecChannel),
    {49, nullptr, -2, "NULL\n"},
    {50, nullptr, -2, "NULL-2\n"},
    CHUNK(51, gAirControl),
    CHUNK(52, gDragon),
    CHUNK(53, gUsrCampNum),
    CHUNK(54, gMapText),
    {55, sPbemBlock, kPbemBlockSize, "PBEM BLOCK\n"},
    CHUNK(56, gWire),
    CHUNK(57, gMineDetect),
    CHUNK(58, gPBEMMode),
};
#undef CHUNK

// The order here is the order of the records in a written file. Unused places at the end are zero
// and are skipped. The recorder chunks, the PBEM block and the PBEM mode are left out, and
// chunkListForKind adds them for the kinds that need them.
const ChunkList gDefaultChunkList = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                     18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 44,
                                     34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 51, 52, 53, 54, 56, 57};
// Ids 46 and 47, here and in the next list, have no entry in the chunk table, so buildSaveImage
// passes over them without writing a record.
const ChunkList gMapChunkList = {2, 3, 4, 5, 6, 7, 8, 16, 17, 20, 28, 29, 38, 39, 47, 48, 54};
const ChunkList gCampaignMapChunkList = {2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 20, 28, 29, 38, 39, 46, 47, 52};

// Created by the first packChunk of a save and released at the end of buildSaveImage.
uint8_t* gPackBuffer = nullptr;

// Empty hooks are the normal start. The code here tests a hook before it is used, so each one is
// optional.
SaveHooks gSaveHooks = {};

void resetSaveHooks() {
    gSaveHooks = SaveHooks{};
}

// The pointer leads to the shared buffer, so the text changes with the next save or load; copy it
// to keep it. Some refusals, such as a negative slot, return false with an empty text.
const char* lastSaveError() {
    return sLastError;
}

// Goes through the table so that it follows a block set by registerSaveChunk. Both chunk lookups
// of this sort rely on the id being in the table, as -1 would index before it.
uint8_t* pbemBlockBytes() {
    return static_cast<uint8_t*>(gSaveChunks[findSaveChunk(kChunkPbemBlock)].data);
}

// Stores the pointer and not a copy, so the block must outlive its registration. The size must
// match exactly, because saves and loads use the size in the table. Passing null goes back to the
// built-in storage, whose contents are not copied from the block that is dropped.
bool registerSaveChunk(int32_t id, void* data, int32_t size) {
    // Only the e-mail security's two chunks live outside the state block.
    if (id == kChunkPbemBlock && size == kPbemBlockSize) {
        gSaveChunks[findSaveChunk(id)].data = data ? data : sPbemBlock;
        return true;
    }
    if (id == kChunkPbemKeysSlot && size == kPbemKeysSize) {
        gSaveChunks[findSaveChunk(id)].data = data ? data : sPbemKeys;
        return true;
    }
    return false;
}

// The output must have room for kSaveChunkSlots entries, since the whole default list is copied,
// zeros included. Those zeros are the free places that addChunkToList fills.
void chunkListForKind(int kind, int32_t out[kSaveChunkSlots]) {
    std::memcpy(out, gDefaultChunkList, sizeof(ChunkList));
    if (kind == kSaveGame || kind == kSaveEmail) {
        addChunkToList(kChunkRecChannel, out);
        addChunkToList(kChunkRecStream0, out);
        addChunkToList(kChunkRecStream1, out);
    }
    if (kind == kSaveEmail) {
        addChunkToList(kChunkPbemBlock, out);
        addChunkToList(kChunkPbemMode, out);
    }
}

int findSaveChunk(int32_t id) {
    // Zero marks a free slot, so without this test a lookup of 0 could return an unused entry as
    // if it were a chunk.
    if (id <= 0) return -1;
    for (int i = 0; i < kSaveChunkSlots; ++i)
        if (gSaveChunks[i].id == id) return i;
    return -1;
}

// An id already present counts as success and is not entered twice, which keeps a chunk from being
// written twice. Otherwise it takes the first zero place, and false means the list is full.
bool addChunkToList(int32_t id, int32_t* list) {
    for (int i = 0; i < kSaveChunkSlots; ++i)
        if (list[i] == id) return true;
    for (int i = 0; i < kSaveChunkSlots; ++i)
        if (list[i] == 0) {
            list[i] = id;
            return true;
        }
    return false;
}

// Searches all the places and does not stop at a zero, so a list with gaps works too.
bool chunkInList(int32_t id, const int32_t* list) {
    if (id <= 0) return false;
    for (int i = 0; i < kSaveChunkSlots; ++i)
        if (list[i] == id) return true;
    return false;
}

// Slots and nodes are padded with zeros: game slot 7 gives "saved games/TqSv007.dat", and map slot
// 7 gives "maps/tqmap07.dat". The node is used by the two campaign kinds alone, and these share
// one name: campaign 2, node 15 is "campaigns/C002s015.dat" for both.
bool buildSaveFileName(char* out, size_t cap, int kind, int slot, int node) {
    int n = -1;
    switch (kind) {
    case kSaveGame:
        n = std::snprintf(out, cap, "saved games/TqSv%3.3d.dat", slot);
        break;
    case kSaveScenario:
        n = std::snprintf(out, cap, "scenarios/tqscn%3.3d.dat", slot);
        break;
    case kSaveMap:
        n = std::snprintf(out, cap, "maps/tqmap%2.2d.dat", slot);
        break;
    case kSaveCampaignNode:
    case kSaveCampaignMap:
        n = std::snprintf(out, cap, "campaigns/C%.3ds%.3d.dat", slot, node);
        break;
    case kSaveEmail:
        n = std::snprintf(out, cap, "PBEM Games/TqEml%.3d.dat", slot);
        break;
    case kSaveTournament:
        n = std::snprintf(out, cap, "Tournaments/TqTScn%3.3d.dat", slot);
        break;
    default:
        break;
    }
    // An unknown kind leaves n at -1, and a name that does not fit gives n of at least cap. Both
    // end with an empty string, so a cut-off name cannot open the wrong file.
    if (n < 0 || static_cast<size_t>(n) >= cap) {
        if (cap) out[0] = 0;
        return false;
    }
    return true;
}

// ---- Run-length packing ----

int32_t packBytes(const uint8_t* src, int32_t n, uint8_t* out, int32_t cap) {
    // The output is a chain of blocks. A control byte below 128 is followed by that many literal
    // bytes; one above 128 is followed by a single byte to be repeated control minus 128 times.
    // Each pass of the outer loop scans from p and writes one block.
    int32_t p = 0, o = 0;
    const int32_t limit = cap < kPackLimit ? cap : kPackLimit;
    while (p < n) {
        int32_t count = 0, run = 0, runStart = p;
        // A value of -1 cannot equal a byte, so it marks that nothing has been read yet in this
        // pass.
        int prev = -1;
        for (int32_t i = p;; ++i) {
            const int b = src[i];
            ++count;
            bool stop = false;
            if (prev < 0 || b == prev) {
                if (prev < 0) runStart = i;
                ++run;
                prev = b;
                // Bytes 1 2 5 5 5 stop here with count 5 and run 3. The pass writes the literals
                // 2, 1, 2 and moves p to the first 5; the next pass writes 131, 5.
                if (run > 2 && count != run) stop = true; // a run of 3 formed after literal bytes
            } else if (run < 3) {
                run = 1;
                runStart = i;
                prev = b;
            } else {
                stop = true; // the run that began at p has ended; b is not part of it
            }
            // The limit of 127 keeps a literal count below 128 and a run's control byte at 255 or
            // less. The end test also keeps the scan from reading beyond the source.
            if (count == 127 || i + 1 == n) stop = true;
            if (stop) break;
        }
        // One control byte and count literals is the largest block this pass can write, so a
        // single test covers all three cases below. It can refuse a run that would have fitted in
        // its two bytes.
        if (o + count + 1 > limit) return -1;
        // Reached at the end of the data or after 127 bytes. A pair of equal bytes stays literal,
        // since packing it would take two bytes as well.
        if (run < 3) {
            out[o++] = static_cast<uint8_t>(count);
            std::memcpy(out + o, src + p, static_cast<size_t>(count));
            o += count;
            p += count;
        } else if (runStart == p) {
            // Uses run and not count: when a different byte ended the run, count already includes
            // that byte, which belongs to the next block.
            out[o++] = static_cast<uint8_t>(run + 128);
            out[o++] = src[p];
            p += run;
        } else {
            const int32_t lit = runStart - p;
            out[o++] = static_cast<uint8_t>(lit);
            std::memcpy(out + o, src + p, static_cast<size_t>(lit));
            o += lit;
            // The run is left for the next pass, which starts on it and can follow it beyond the
            // three bytes seen so far.
            p = runStart;
        }
    }
    return o;
}

void releasePackBuffer() {
    delete[] gPackBuffer;
    gPackBuffer = nullptr;
}

// On entry length is the raw size; on return it is the number of bytes to store, and packed tells
// which form they have. The result is either data itself or the shared buffer, so it must be used
// before the next call or releasePackBuffer, and the caller must not free it.
const uint8_t* packChunk(int32_t* length, uint8_t* packed, const uint8_t* data) {
    *packed = 0;
    // One buffer for the whole save: a save never allocates per record.
    if (!gPackBuffer) gPackBuffer = new (std::nothrow) uint8_t[kPackBufferSize];
    // Without memory for packing, the chunk is stored raw and the save still succeeds.
    if (!gPackBuffer) return data;
    const int32_t n = *length;
    const int32_t o = packBytes(data, n, gPackBuffer, kPackBufferSize);
    // Packing is kept only when it saves space. Three different bytes would need four, so they are
    // returned as they are, with length unchanged.
    if (o < 0 || o >= n) return data;
    *packed = 1;
    *length = o;
    return gPackBuffer;
}

// Reverses packBytes and returns the number of bytes written, at most cap. Input that ends early
// leaves the rest of dst as it was, which parseImage relies on for short records. Each turn
// consumes at least the control byte, so even a block of length zero cannot hang the loop.
int32_t unpackChunk(const uint8_t* src, int32_t srcLen, uint8_t* dst, int32_t cap) {
    int32_t i = 0, o = 0;
    while (i < srcLen && o < cap) {
        const int32_t c = src[i++];
        if (c < 128) {
            if (c > srcLen - i) break; // a block past the stored bytes ends the chunk
            // Clips the block to the room left in dst. The source still moves by the full c, but a
            // clipped block fills dst and so ends the loop.
            const int32_t n = c < cap - o ? c : cap - o;
            std::memcpy(dst + o, src + i, static_cast<size_t>(n));
            i += c;
            o += n;
        } else {
            if (i >= srcLen) break;
            const uint8_t b = src[i++];
            const int32_t r = c - 128;
            const int32_t n = r < cap - o ? r : cap - o;
            std::memset(dst + o, b, static_cast<size_t>(n));
            o += n;
        }
    }
    return o;
}

// ---- Header ----

int saveHeaderLengthOf(const uint8_t* bytes, size_t n) {
    // The comparisons below need the full mark, so anything shorter than kSaveHeaderSize is
    // refused before they read it, including a short file with the old header.
    if (n < static_cast<size_t>(kSaveHeaderSize)) return -1;
    if (std::memcmp(bytes, kSaveMagic, sizeof kSaveMagic) == 0) return kSaveHeaderSize;
    // Eleven characters cover "TQTTS_SAVE_" without the version. A mark with the same start but a
    // different ending is read with the old header length.
    if (std::memcmp(bytes, kSaveMagic, 11) == 0) return kOldSaveHeaderSize;
    return -1;
}

namespace {
// False means that the file could not be opened. A short file gives true with a smaller got, so
// callers must pass got on and not assume a full header.
bool readHead(const char* name, uint8_t head[kSaveHeaderSize], size_t* got) {
    std::FILE* f = openDataFile("%s", name);
    if (!f) return false;
    *got = std::fread(head, 1, kSaveHeaderSize, f);
    std::fclose(f);
    return true;
}

// A whole file into memory; false when missing, unreadable or larger than any save can be.
bool readFileBytes(const char* name, std::vector<uint8_t>* out) {
    std::FILE* f = openDataFile("%s", name);
    if (!f) {
        setError("%s: the file does not exist", name);
        return false;
    }
    // The size is found by seeking to the end. It is checked against the limit before the vector
    // grows, so an oversized file costs no memory.
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long n = ok ? std::ftell(f) : -1;
    ok = ok && n >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok && n > kSaveMaxFileBytes) {
        std::fclose(f);
        setError("%s: the file is too large to be a saved game", name);
        return false;
    }
    if (ok) {
        out->resize(static_cast<size_t>(n));
        ok = std::fread(out->data(), 1, out->size(), f) == out->size();
    }
    std::fclose(f);
    if (!ok) setError("%s: the file cannot be read", name);
    return ok;
}

// Judges by the absence of the exact mark, not by a flag. A file that is too short, or has the
// older version in its mark, therefore counts as scrambled too.
bool scrambledImage(const uint8_t* bytes, size_t n) {
    return !(n >= static_cast<size_t>(kSaveHeaderSize) &&
             std::memcmp(bytes, kSaveMagic, sizeof kSaveMagic) == 0);
}

// Callers must check that the hook is set. Saving and loading both run this same pass, so the hook
// has to undo itself when applied twice with the same position and slot.
void scrambleImage(uint8_t* bytes, size_t n, int slot) {
    for (size_t i = 0; i < n; ++i)
        bytes[i] = gSaveHooks.scrambleByte(bytes[i], static_cast<int32_t>(i), slot);
}

bool hasPassword(const PbemPasswords& e) {
    return e.password1[0] != 0 || e.password2[0] != 0;
}
bool bothHuman(const PbemPasswords& e) {
    return e.playerIsComputer[0] == 0 && e.playerIsComputer[1] == 0;
}

bool writeRealFile(const char* name, const std::string& image) {
    std::string real;
    if (!resolveNewGamePath(name, &real)) {
        setError("%s: the name is not allowed", name);
        return false;
    }
    // The folder is created first, since a new installation may not have it yet.
    winCreateDirectories(winPathFolder(real));
    // Cleared so that the reason reported after a failed write is not left over from an earlier
    // call.
    errno = 0;
    if (!winWriteFileAtomic(real, image)) {
        setError("%s: the file could not be written (%s)", name, winWriteFailureReason(errno));
        return false;
    }
    return true;
}
} // namespace

int saveHeaderLength(const char* name) {
    uint8_t head[kSaveHeaderSize];
    size_t got = 0;
    if (!readHead(name, head, &got)) return -1;
    return saveHeaderLengthOf(head, got);
}

bool isSaveFileScrambled(const char* name) {
    uint8_t head[kSaveHeaderSize];
    size_t got = 0;
    // A file that cannot be opened is reported as scrambled, so true alone does not show that the
    // file exists.
    if (!readHead(name, head, &got)) return true;
    return scrambledImage(head, got);
}

// ---- Recorder chunks ----

void prepareRecorderChunks() {
    for (int s = 0; s < 2; ++s) {
        // A channel without a buffer can have nothing to save. Resetting its position here also
        // corrects the descriptor, as gRecChannel is itself a chunk.
        if (!gRecBuffer[s]) gRecChannel[s].writePos = 0;
        SaveChunkDesc& c = gSaveChunks[findSaveChunk(kChunkRecStream0 + s)];
        // Both streams start as absent, and only one with a buffer and written bytes gets an
        // address and a size. The table borrows the buffer, so this must run again before each
        // save: the stream may have grown or been freed since.
        c.size = -2;
        c.data = nullptr;
        if (gRecChannel[s].writePos > 0 && gRecChannel[s].allocated && gRecBuffer[s]) {
            c.data = gRecBuffer[s];
            c.size = gRecChannel[s].writePos;
        }
    }
}

void releaseRecorderForLoad() {
    freeAllRecorderStreams();
}

// ---- Writing ----

bool buildSaveImage(int kind, const int32_t* list, std::string* out) {
    (void)kind;
    ChunkList use;
    // Copies a full ChunkList, so a list passed in must have all kSaveChunkSlots places, not just
    // the used ones.
    std::memcpy(use, list ? list : gDefaultChunkList, sizeof use);
    out->assign(reinterpret_cast<const char*>(kSaveMagic), sizeof kSaveMagic);
    // Pads the header with zeros to its fixed size; the first record follows directly.
    out->append(kSaveHeaderSize - sizeof kSaveMagic, '\0');
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(use[i]);
        if (k < 0) continue;
        const SaveChunkDesc& c = gSaveChunks[k];
        int32_t length = c.size == -2 ? 0 : c.size;
        if (length <= 0 || !c.data) continue;
        uint8_t packed = 0;
        // From here length is the stored size, which is what the record head must carry. The
        // reader finds the next record by it.
        const uint8_t* bytes = packChunk(&length, &packed, static_cast<const uint8_t*>(c.data));
        uint8_t head[kSaveRecordHeadSize];
        // The id and the length are copied as four bytes each in the machine's own byte order, and
        // readI32 reads them the same way. The ninth byte is the packed flag.
        std::memcpy(head, &c.id, 4);
        std::memcpy(head + 4, &length, 4);
        head[8] = packed;
        out->append(reinterpret_cast<const char*>(head), sizeof head);
        out->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    }
    // Every record has been copied into the image by now, so no pointer into the buffer is still
    // in use.
    releasePackBuffer();
    return true;
}

// The direct route: it applies no password rule, does no scrambling and does not prepare the
// recorder chunks. Failures are left in lastSaveError and are not shown as a message.
bool writeSaveFileNamed(const char* name, int kind, const int32_t* list) {
    sLastError[0] = 0;
    std::string image;
    if (!buildSaveImage(kind, list, &image)) return false;
    return writeRealFile(name, image);
}

bool writeSaveFile(int kind, int slot, int node, const int32_t* list) {
    sLastError[0] = 0;
    // While a password is set, an e-mail save goes through, a tournament save is refused if the
    // first password is set, and all other kinds are refused. This comes before the name is built,
    // so a refused save touches no file.
    if (hasPassword(gEmail)) {
        const char* refusal = nullptr;
        if (kind == kSaveTournament && gEmail.password1[0])
            refusal = "File save failed!.  Press any key to continue ...";
        else if (kind != kSaveEmail && kind != kSaveTournament)
            refusal = "Email Games may only be saved in first 5 slots.  Press any key to continue playing...";
        if (refusal) {
            setError("%s", refusal);
            if (gSaveHooks.refuseSave)
                gSaveHooks.refuseSave(refusal);
            else
                stateMessage("%s", refusal);
            return false;
        }
    }
    if (slot < 0) return false;
    char name[260];
    if (!buildSaveFileName(name, sizeof name, kind, slot, node)) {
        setError("no file name for this save kind");
        return false;
    }
    prepareRecorderChunks();
    // Set before the image is built, because gScenario is one of the chunks and the flag has to
    // reach the file.
    gScenario.securedEmailGame =
        (kind == kSaveEmail && bothHuman(gEmail) && gEmail.password1[0] != 0) ? 1 : 0;

    std::string image;
    buildSaveImage(kind, list, &image);
    // Secured e-mail and tournament files never reach the disk in the clear.
    const bool scramble =
        gSaveHooks.scrambleByte &&
        (kind == kSaveTournament || (kind == kSaveEmail && bothHuman(gEmail) && gEmail.password1[0] != 0));
    // The whole image is changed, header included. The missing mark is what later tells
    // readSaveFile to undo it, and the slot must then be the same.
    if (scramble) scrambleImage(reinterpret_cast<uint8_t*>(image.data()), image.size(), slot);
    if (!writeRealFile(name, image)) {
        stateMessage("Save failed: %s\n", sLastError);
        return false;
    }
    return true;
}

// ---- Reading ----

namespace {
struct Stage {
    // One staged copy per chunk that the file carried and the list names.
    std::vector<uint8_t> chunk[kSaveChunkSlots];
    // Tells a chunk that the file carried from one it did not; the commit copies the former and
    // leaves the latter alone.
    bool have[kSaveChunkSlots] = {};
};

// Gives the value that would be in force after the load: the file's if it came along, the live one
// if not. The id must be in the chunk table, and the pointer is good only while the Stage exists.
template <typename T> const T* stagedOr(const Stage& st, int32_t id, const T* live) {
    const int k = findSaveChunk(id);
    return st.have[k] ? reinterpret_cast<const T*>(st.chunk[k].data()) : live;
}

// Records can begin at any byte offset, so the value is copied out instead of being read through a
// cast pointer.
int32_t readI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Writes to the Stage alone, so a failure at any record leaves the globals as they were.
bool parseImage(const uint8_t* bytes, size_t n, const int32_t* list, const char* name, Stage* st) {
    const int headerLen = saveHeaderLengthOf(bytes, n);
    if (headerLen < 1) {
        setError("%s: not a saved game file (the header is missing or foreign)", name);
        return false;
    }
    size_t pos = static_cast<size_t>(headerLen);
    for (int record = 0; record < kSaveMaxRecords; ++record) {
        if (pos == n) return true;
        if (n - pos < static_cast<size_t>(kSaveRecordHeadSize)) {
            setError("%s: the file is cut off inside a record head", name);
            return false;
        }
        const int32_t id = readI32(bytes + pos);
        const int32_t rawLen = readI32(bytes + pos + 4);
        const uint8_t packed = bytes[pos + 8];
        pos += kSaveRecordHeadSize;
        const int k = findSaveChunk(id);
        // An id outside the table fails the whole file, whereas a known id that is not on the list
        // is skipped further down.
        if (k < 0) {
            setError("%s: unknown record in the file", name);
            return false;
        }
        if ((id == kChunkRecStream0 || id == kChunkRecStream1) && !recorderAvailable()) {
            setError("%s: the file holds recorded turns, but the turn recorder is not available", name);
            return false;
        }
        // This one value has no positive counterpart in 32 bits, so the negation below would
        // overflow.
        if (rawLen == INT32_MIN) {
            setError("%s: a record has an impossible length", name);
            return false;
        }
        // A negative length counts by its size: -40 means 40 stored bytes.
        const size_t len = static_cast<size_t>(rawLen < 0 ? -rawLen : rawLen);
        const size_t avail = n - pos;
        if (!chunkInList(id, list)) {
            if (len > avail) return true; // a record not asked for is only read over
            pos += len;
            continue;
        }
        if (len > avail) {
            setError("%s: the file is cut off inside a record", name);
            return false;
        }
        const bool recorder = id == kChunkRecStream0 || id == kChunkRecStream1;
        // A recorder chunk has no fixed size in the table, where it may stand at -2, so it gets
        // the recorder's own limit.
        const int32_t cap = recorder ? kRecorderChunkCap : gSaveChunks[k].size;
        std::vector<uint8_t>& dst = st->chunk[k];
        // A second record with the same id goes into the same copy and overwrites its start; it
        // does not begin again from the live data.
        if (!st->have[k]) {
            // A shorter record fills only the start: the rest keeps what the global holds.
            if (recorder)
                dst.assign(static_cast<size_t>(cap), 0);
            else
                dst.assign(static_cast<const uint8_t*>(gSaveChunks[k].data),
                           static_cast<const uint8_t*>(gSaveChunks[k].data) + cap);
            st->have[k] = true;
        }
        if (packed == 1) {
            unpackChunk(bytes + pos, static_cast<int32_t>(len), dst.data(), cap);
        } else {
            // Bytes beyond the size of the global are dropped here, but pos still moves by the
            // full length to reach the next record.
            const size_t take = len < static_cast<size_t>(cap) ? len : static_cast<size_t>(cap);
            std::memcpy(dst.data(), bytes + pos, take);
        }
        if (id == kChunkRecChannel) {
            auto* d = reinterpret_cast<RecorderStream*>(dst.data());
            for (int s = 0; s < kRecorderStreams; ++s)
                d[s].bufferRef = 0; // the descriptors come from another run
        }
        pos += len;
    }
    return true;
}

// Only a field without any end is touched, so good files load byte for byte.
void terminate(char* s, size_t n) {
    if (!std::memchr(s, 0, n)) s[n - 1] = 0;
}

// Staged recorder buffers, taken from the pool before anything is replaced.
struct RecorderTake {
    // Owns the buffers until they are handed over. An early return frees whatever is still here,
    // so the refusals need no cleanup of their own.
    uint8_t* buffer[2] = {nullptr, nullptr};
    ~RecorderTake() {
        for (uint8_t*& b : buffer)
            if (b) b = static_cast<uint8_t*>(poolFree(b));
    }
};
} // namespace

// Parses, checks, reserves memory and then commits, in that order. A null list means the default
// list, and a null name affects only the messages. This works on a plain image: unscrambling and
// the follow-up work on preferences and units belong to readSaveFile.
bool loadSaveImage(const uint8_t* bytes, size_t n, int kind, const int32_t* list, const char* name) {
    sLastError[0] = 0;
    ChunkList use;
    std::memcpy(use, list ? list : gDefaultChunkList, sizeof use);
    const char* shown = name ? name : "(memory)";
    auto refuse = [&]() {
        stateMessage("Cannot load %s\n", sLastError);
        return false;
    };

    auto st = std::make_unique<Stage>();
    if (!parseImage(bytes, n, use, shown, st.get())) return refuse();

    const PbemPasswords* email = stagedOr<PbemPasswords>(*st, 33, &gEmail);
    if (kind == kSaveScenario && hasPassword(*email)) {
        setError("%s: a scenario may not carry passwords", shown);
        return refuse();
    }

    // The recorder descriptors a load leaves: the file's, without buffers unless data came along.
    RecorderStream rec[kRecorderStreams];
    const int kRec = findSaveChunk(kChunkRecChannel);
    if (st->have[kRec])
        std::memcpy(rec, st->chunk[kRec].data(), sizeof rec);
    else
        std::memcpy(rec, gRecChannel, sizeof rec);
    // -1 tells the validator that no recording came with the file. Otherwise the full capacity is
    // given, because the staged copy is padded with zeros to that size.
    int32_t recorded[2] = {-1, -1};
    for (int s = 0; s < kRecorderStreams; ++s) {
        const bool data = s < 2 && st->have[findSaveChunk(kChunkRecStream0 + s)];
        if (s < 2 && data) recorded[s] = kRecorderChunkCap;
        if (!data) rec[s].allocated = 0; // every load drops the buffers it does not bring
    }

    // Starts from the live state and swaps in what the file brought, so links between chunks are
    // checked in the combination that would result, even when a file holds only a few of them.
    SavedStateView v = liveStateView();
    v.unit = stagedOr<UnitRec>(*st, 1, gUnit);
    v.loc = stagedOr<LocRec>(*st, 17, gLoc);
    v.leader = stagedOr<LeaderRec>(*st, 34, gLeader);
    v.form = stagedOr<FormRec>(*st, 35, gForm);
    v.block = stagedOr<BlockRec>(*st, 8, gBlock);
    v.edge = stagedOr<EdgeRec>(*st, 28, gEdge);
    v.way = reinterpret_cast<const WayPoint(*)[tqz::kWayPoints]>(stagedOr<WayPoint>(*st, 18, &gWay[0][0]));
    v.pri = reinterpret_cast<const PriorityTargetRec(*)[tqz::kPriTargets]>(
        stagedOr<PriorityTargetRec>(*st, 40, &gPri[0][0]));
    v.scenario = stagedOr<ScenarioRec>(*st, 37, &gScenario);
    v.email = email;
    v.maxX = *stagedOr<int32_t>(*st, 38, &gMaxX);
    v.maxY = *stagedOr<int32_t>(*st, 39, &gMaxY);
    v.recChannel = rec;
    v.recordedBytes[0] = recorded[0];
    v.recordedBytes[1] = recorded[1];
    std::string why;
    if (!validateSavedState(v, &why)) {
        char msg[200];
        std::snprintf(msg, sizeof msg, "%s", why.c_str());
        setError("%s: damaged or edited file (%s)", shown, msg);
        return refuse();
    }

    // Buffers for the recordings, before anything is replaced; the streams that a load frees
    // anyway give their room first when the pool is short.
    RecorderTake take;
    for (int s = 0; s < 2; ++s) {
        // A descriptor is still marked allocated here only if its data was staged, so the copy
        // further down has bytes to read.
        if (!rec[s].allocated) continue;
        take.buffer[s] = static_cast<uint8_t*>(poolAllocZeroed(kRecorderStreamSize, 1));
        if (!take.buffer[s]) {
            freeAllRecorderStreams();
            take.buffer[s] = static_cast<uint8_t*>(poolAllocZeroed(kRecorderStreamSize, 1));
        }
        if (!take.buffer[s]) {
            setError("%s: no memory for the recorded turns", shown);
            return refuse();
        }
    }

    // ---- Commit: from here on nothing fails ----
    releaseRecorderForLoad();
    // Cleared before the copy loop, so an e-mail or tournament file without this chunk leaves
    // zeros and not the block of the previous game.
    if (kind == kSaveEmail || kind == kSaveTournament) std::memset(pbemBlockBytes(), 0, kPbemBlockSize);
    // Password hashes travel with the passwords' record: a file with one but not the other clears them.
    if (st->have[findSaveChunk(kChunkEmail)])
        std::memset(gSaveChunks[findSaveChunk(kChunkPbemKeysSlot)].data, 0, kPbemKeysSize);
    for (int k = 0; k < kSaveChunkSlots; ++k) {
        if (!st->have[k]) continue;
        const int32_t id = gSaveChunks[k].id;
        // The recorder chunks need buffers from the pool and corrected descriptors, so they are
        // handled after this loop and not copied through the table.
        if (id == kChunkRecStream0 || id == kChunkRecStream1 || id == kChunkRecChannel) continue;
        // The staged copy was made with the size of the global, so this fills it exactly.
        std::memcpy(gSaveChunks[k].data, st->chunk[k].data(), st->chunk[k].size());
    }
    std::memcpy(gRecChannel, rec, sizeof rec);
    for (int s = 0; s < 2; ++s) {
        if (!take.buffer[s]) continue;
        const std::vector<uint8_t>& data = st->chunk[findSaveChunk(kChunkRecStream0 + s)];
        std::memcpy(take.buffer[s], data.data(), static_cast<size_t>(kRecorderStreamSize));
        // Runs after gRecChannel has been replaced and passes on the positions from the file, so
        // playback and recording can go on from there.
        adoptRecorderBuffer(s, take.buffer[s], kRecorderStreamSize, rec[s].writePos, rec[s].readPos,
                            rec[s].recording != 0);
        // The stream owns the buffer now; without this line the destructor of take would free it
        // while in use.
        take.buffer[s] = nullptr;
    }
    // Texts printed with %s end inside their fields whatever the file held.
    for (auto& t : gMapText)
        terminate(t, sizeof t);
    terminate(gMapName, sizeof gMapName);
    terminate(gScenName, sizeof gScenName);
    terminate(gScenario.locationName, sizeof gScenario.locationName);
    for (FormRec& f : gForm)
        terminate(f.name, sizeof f.name);
    for (LeaderRec& l : gLeader)
        terminate(l.name, sizeof l.name);
    countUnits(-1);
    return true;
}

namespace {
void clampPreferences() {
    for (const PrefKey& k : gPrefKeys)
        gPref[k.index] = applyPrefRule(k, gPref[k.index]);
}

// Indices of the preferences that belong to the game and not to the player. In a game between two
// humans their values come from the file.
bool isRulePref(int i) {
    return (i >= 9 && i <= 16) || (i >= 20 && i <= 33) || i == 35 || i == 38 || i == 39 || i == 41 ||
           i == 80 || i == 81;
}

// Expects the globals to hold the loaded file and kept to hold the preferences from before the
// load.
void afterLoad(int kind, const int16_t* kept) {
    switch (kind) {
    case kSaveGame:
    case kSaveEmail:
        if (bothHuman(gEmail)) {
            // Preference 20 keeps the value from the file, while 17 goes back to what the player
            // had.
            for (int i = 0; i < tqz::kPrefCount; ++i)
                if (!isRulePref(i)) gPref[i] = kept[i];
        } else {
            std::memcpy(gPref, kept, sizeof gPref);
        }
        // Runs after the two sets have been mixed and before the unit types are rebuilt, so values
        // from either source are brought within their rules.
        clampPreferences();
        rebuildAllUnitTypes(0);
        break;
    case kSaveScenario:
        std::memcpy(gPref, kept, sizeof gPref);
        rebuildAllUnitTypes(0);
        repairFormationTable();
        std::memset(gFormCon, 0, sizeof gFormCon);
        gScenario.currentTurn = 0;
        break;
    case kSaveMap:
        // A map list brings gLoc but not gUnit, so positions can arrive for units that do not
        // exist. These are put at -1, -1, off the map.
        for (int u = 0; u < tqz::kMaxUnits; ++u)
            if (!gUnit[u].inUse) {
                gLoc[u].x = -1;
                gLoc[u].y = -1;
            }
        break;
    case kSaveCampaignNode:
        std::memcpy(gPref, kept, sizeof gPref);
        rebuildAllUnitTypes(0);
        if (gSaveHooks.assignSideIconSets) gSaveHooks.assignSideIconSets();
        std::memset(gFormCon, 0, sizeof gFormCon);
        break;
    default:
        // The remaining kinds, such as a tournament, keep the preferences that the load left and
        // only have them clamped.
        clampPreferences();
        break;
    }
}
} // namespace

bool readSaveFile(int kind, int slot, int node, const int32_t* list) {
    sLastError[0] = 0;
    if (slot < 0) return false;
    char name[260];
    if (!buildSaveFileName(name, sizeof name, kind, slot, node)) {
        setError("no file name for this save kind");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!readFileBytes(name, &bytes)) {
        stateMessage("Cannot load %s\n", sLastError);
        return false;
    }
    bool wasScrambled = false;
    if ((kind == kSaveEmail || kind == kSaveTournament) && scrambledImage(bytes.data(), bytes.size()) &&
        gSaveHooks.scrambleByte) {
        // Done in place, so bytes holds the plain image from here on, both for the load and for
        // the rewriting below.
        scrambleImage(bytes.data(), bytes.size(), slot);
        wasScrambled = true;
    }
    // Must be taken before the load, which can overwrite gPref; afterLoad picks from this copy.
    int16_t kept[tqz::kPrefCount];
    std::memcpy(kept, gPref, sizeof kept);
    if (!loadSaveImage(bytes.data(), bytes.size(), kind, list, name)) return false;
    afterLoad(kind, kept);

    if (kind == kSaveEmail) {
        // Judged from gEmail after the load, so it describes the game just read and not the one
        // before it.
        const bool secured = bothHuman(gEmail) && gEmail.password1[0] != 0;
        // A file that was scrambled but is no longer secured is left plain, as before.
        if (wasScrambled && !secured) {
            std::string plain(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            // The result is not checked: the game is already loaded, and a failed rewrite leaves
            // the load successful.
            writeRealFile(name, plain);
        }
        // The turn also comes from the loaded state, so the counters are restored just for a
        // password game that is still at turn 0.
        if (gScenario.currentTurn == 0 && hasPassword(gEmail) && gSaveHooks.restorePbemCounters)
            gSaveHooks.restorePbemCounters(slot);
    } else if (kind == kSaveTournament && wasScrambled) {
        // Once loaded, a tournament file stays plain on disk.
        std::string plain(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        writeRealFile(name, plain);
    }
    return true;
}
