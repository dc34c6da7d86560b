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
// work, so it is left out of the coverage (its loop would be traced thousands of times an input).
__attribute__((no_sanitize("coverage"))) inline std::span<const uint8_t>
fuzzWholeImage(const uint8_t* data, size_t size, std::vector<uint8_t>& image) {
    if (size == image.size()) return {data, size};
    size_t at = 0;
    for (size_t i = 0; i + 1 < size && at < image.size(); i += 2) {
        const size_t n = std::min<size_t>(data[i] + 1u, image.size() - at);
        std::memset(image.data() + at, data[i + 1], n);
        at += n;
    }
    std::memset(image.data() + at, 0, image.size() - at);
    return image;
}
