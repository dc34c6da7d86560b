// Scale-set files: any bytes read as a set or are refused, leaving every value in the scale range; a
// set that was read is saved and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "costcalc/grid.h"
#include "costcalc/scaleset.h"
#include "fuzz/scratch.h"

namespace {

std::string scratch(const char* name) {
    return fuzzScratchFolder() + "/" + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return 0;
    const std::string path = scratch("in.sss");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    costcalc::TextGrid grid(3, 256);
    for (int c = 0; c < 256; ++c)
        grid.setCell(2, c, "1");
    const bool whole = costcalc::loadScaleSet(path, grid);
    for (int c = 0; c < 256; ++c) {
        int v = 0;
        if (!costcalc::parseScale(grid.cell(2, c), &v)) std::abort(); // every cell still a scale
    }
    if (!costcalc::saveScaleSet(scratch("out.sss"), grid)) std::abort();
    costcalc::TextGrid again(3, 256);
    if (!costcalc::loadScaleSet(scratch("out.sss"), again)) std::abort();
    for (int c = 0; c < 256; ++c)
        if (again.cell(2, c) != grid.cell(2, c)) std::abort();
    (void)whole;
    // The single value parser on the raw text.
    int v = 0;
    if (costcalc::parseScale(std::string_view(reinterpret_cast<const char*>(data), size), &v) &&
        (v < costcalc::kMinScale || v > costcalc::kMaxScale))
        std::abort();
    return 0;
}
