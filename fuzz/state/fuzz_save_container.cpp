// Save container reader: any bytes load or are refused, and a refused file changes nothing. A file
// that loads is written again and loads again. The run-length unpacker is driven on its own too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/pool.h"
#include "state/container.h"
#include "state/recorder.h"
#include "state/state.h"

namespace {
// A fingerprint of the globals a list names, to see that a refused load changed nothing (the
// library's byte hash is not instrumented).
uint64_t fingerprint(const int32_t* list) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(list[i]);
        if (k < 0 || gSaveChunks[k].size <= 0 || !gSaveChunks[k].data) continue;
        const std::string_view bytes(static_cast<const char*>(gSaveChunks[k].data),
                                     static_cast<size_t>(gSaveChunks[k].size));
        h = (h ^ std::hash<std::string_view>{}(bytes)) * 1099511628211ull;
    }
    return h;
}

// The ids of the records a file carries that the list asks for: the globals a load replaces.
void carriedChunks(const uint8_t* bytes, size_t n, const int32_t* list, int32_t* out) {
    for (int i = 0; i < kSaveChunkSlots; ++i)
        out[i] = 0;
    const int head = saveHeaderLengthOf(bytes, n);
    if (head < 1) return;
    size_t pos = static_cast<size_t>(head);
    int kept = 0;
    for (int record = 0; record < kSaveMaxRecords && n - pos >= static_cast<size_t>(kSaveRecordHeadSize);
         ++record) {
        int32_t id, len;
        std::memcpy(&id, bytes + pos, 4);
        std::memcpy(&len, bytes + pos + 4, 4);
        pos += kSaveRecordHeadSize;
        if (chunkInList(id, list) && !chunkInList(id, out)) out[kept++] = id;
        const size_t skip = len < 0 ? -static_cast<int64_t>(len) : len;
        if (skip > n - pos) break;
        pos += skip;
    }
}

bool init() {
    initMemoryPool(20000000);
    setRecorderAvailable(true);
    resetGameState();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const uint8_t* body = data + 1;
    const size_t n = size - 1;

    // The unpacker against a small buffer: it never writes past the capacity.
    {
        std::vector<uint8_t> out(64 + 8, 0xA5);
        const int32_t got = unpackChunk(body, static_cast<int32_t>(n), out.data(), 64);
        if (got < 0 || got > 64) std::abort();
        for (size_t i = 64; i < out.size(); ++i)
            if (out[i] != 0xA5) std::abort();
    }

    // Most inputs get a valid header so the records are reached.
    std::vector<uint8_t> file;
    if (mode & 1) {
        file.assign(kSaveMagic, kSaveMagic + 16);
        file.resize(kSaveHeaderSize, 0);
    }
    file.insert(file.end(), body, body + n);
    const int kind = 1 + (mode >> 1) % 7;
    int32_t list[kSaveChunkSlots];
    if (kind == kSaveMap)
        std::memcpy(list, gMapChunkList, sizeof list);
    else
        chunkListForKind(kind, list);

    // Only the globals of records the file carries are staged and replaced; those are watched.
    int32_t carried[kSaveChunkSlots];
    carriedChunks(file.data(), file.size(), list, carried);
    const uint64_t before = fingerprint(carried);
    if (!loadSaveImage(file.data(), file.size(), kind, list, "fuzz")) {
        if (fingerprint(carried) != before) std::abort(); // a refused file left something behind
        return 0;
    }
    prepareRecorderChunks();
    std::string again;
    buildSaveImage(kind, carried, &again);
    if (!loadSaveImage(reinterpret_cast<const uint8_t*>(again.data()), again.size(), kind, carried, "again"))
        std::abort();
    freeAllRecorderStreams();
    return 0;
}
