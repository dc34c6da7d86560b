#pragma once
// Whole file images of a fixed size from short inputs, for the readers of order-of-battle files. An
// input of exactly the file's size is the file itself; any other input is run-length pairs
// (count - 1, byte) that fill the image from its start, zeros after the last pair. A real file packs
// to a few kilobytes this way, so the corpus holds whole files at a size the fuzzer mutates quickly,
// and every mutation is still a whole file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// image holds the file's size and is reused from input to input. The unpacking is the target's own
// work, so it is left out of the coverage (its loop would be traced thousands of times an input) and
// of the address and undefined-behaviour checks; the runs are filled in place, not by a call for each (a real
// file is thousands of short runs). Every fill is bounded by the image's size here.
__attribute__((no_sanitize("coverage", "address", "undefined"),
               no_builtin("memset"))) inline std::span<const uint8_t>
fuzzWholeImage(const uint8_t* data, size_t size, std::vector<uint8_t>& image) {
    const size_t total = image.size();
    if (size == total) return {data, size};
    uint8_t* const out = image.data();
    size_t at = 0;
    for (size_t i = 0; i + 1 < size && at < total; i += 2) {
        const size_t left = total - at;
        const size_t n = data[i] + 1u < left ? data[i] + 1u : left;
        const uint8_t value = data[i + 1];
        for (size_t k = 0; k < n; ++k)
            out[at + k] = value;
        at += n;
    }
    std::memset(out + at, 0, total - at);
    return image;
}
