// Scale-set files: any bytes read as a set or are refused, leaving every value in the scale range; a
// set that was read is saved and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "costcalc/grid.h"
#include "costcalc/scaleset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return 0;
    costcalc::TextGrid grid(3, 256);
    for (int c = 0; c < 256; ++c)
        grid.setCell(2, c, "1");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool whole = costcalc::readScaleSetText(text, grid);
    for (int c = 0; c < 256; ++c) {
        int v = 0;
        if (!costcalc::parseScale(grid.cell(2, c), &v)) std::abort(); // every cell still a scale
    }
    std::string saved;
    if (!costcalc::scaleSetText(grid, &saved)) std::abort();
    costcalc::TextGrid again(3, 256);
    if (!costcalc::readScaleSetText(saved, again)) std::abort();
    for (int c = 0; c < 256; ++c)
        if (again.cell(2, c) != grid.cell(2, c)) std::abort();
    (void)whole;
    // The single value parser on the raw text.
    int v = 0;
    if (costcalc::parseScale(text, &v) && (v < costcalc::kMinScale || v > costcalc::kMaxScale)) std::abort();
    return 0;
}
