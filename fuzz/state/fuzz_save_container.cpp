// Save container reader: any bytes load or are refused, and a refused file changes nothing. A file
// that loads is written again and loads again. The run-length unpacker is driven on its own too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/pool.h"
#include "state/container.h"
#include "state/recorder.h"
#include "state/state.h"

namespace {
// A cheap fingerprint of every global a list names, to see that a refused load changed nothing.
uint64_t fingerprint(const int32_t* list) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(list[i]);
        if (k < 0 || gSaveChunks[k].size <= 0 || !gSaveChunks[k].data) continue;
        const auto* p = static_cast<const uint8_t*>(gSaveChunks[k].data);
        const size_t n = static_cast<size_t>(gSaveChunks[k].size);
        size_t j = 0;
        for (; j + 8 <= n; j += 8) {
            uint64_t w;
            std::memcpy(&w, p + j, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; j < n; ++j)
            h = (h ^ p[j]) * 1099511628211ull;
    }
    return h;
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

    const uint64_t before = fingerprint(list);
    if (!loadSaveImage(file.data(), file.size(), kind, list, "fuzz")) {
        if (fingerprint(list) != before) std::abort(); // a refused file left something behind
        return 0;
    }
    prepareRecorderChunks();
    std::string again;
    buildSaveImage(kind, list, &again);
    if (!loadSaveImage(reinterpret_cast<const uint8_t*>(again.data()), again.size(), kind, list, "again"))
        std::abort();
    freeAllRecorderStreams();
    return 0;
}
