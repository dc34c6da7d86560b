/*
 * Reads a WAV duration from any bytes; the result goes unchecked.
 */
#include "platform/media/media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t ms = 0;
    mediaWavDurationMs(data, size, size, &ms);
    return 0;
}
