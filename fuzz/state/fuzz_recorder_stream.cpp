// Turn recorder playback: any recorded bytes play or stop, and never put an out-of-range record
// into the state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/pool.h"
#include "state/recorder.h"
#include "state/save_validate.h"
#include "state/state.h"

namespace {
bool init() {
    initMemoryPool(20000000);
    setRecorderAvailable(true);
    resetGameState();
    gWaitsEnabled = 0; // recorded pauses must not stall the run
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size > 100000) return 0;
    if (!allocRecorderStream(kRecorderStreamSize, 0, false)) std::abort();
    // Only what the last input left is cleared: playback never reads past the write position.
    static size_t last = kRecorderStreamSize;
    std::memset(gRecBuffer[0], 0, last);
    std::memcpy(gRecBuffer[0], data, size);
    last = size;
    setRecorderPositions(0, static_cast<int32_t>(size), 0);
    replayEvents(0, 100000);
    if (gRecChannel[0].readPos > gRecChannel[0].writePos) std::abort();
    // Playback writes whole unit, map-object and leader records from the stream: those are what the
    // saved-state checks would refuse. (The whole-state walk cost nine tenths of every input.)
    std::string why;
    for (int i = 0; i < tqz::kMaxUnits; ++i)
        if (!validUnitRecord(gUnit[i], &why) || !validLeaderRecord(gLeader[i], &why)) std::abort();
    for (int i = 0; i < tqz::kMaxLoc; ++i)
        if (!validLocRecord(gLoc[i], &why)) std::abort();
    return 0;
}
