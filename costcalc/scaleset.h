#pragma once
// Scale-set files ("*.sss"): 256 lines, line c holding the scale of unit class c. Written with
// carriage return and line feed; read as 256 integers separated by any white space.
#include <string>
#include <string_view>

#include "costcalc/grid.h"

namespace costcalc {

inline constexpr int kMinScale = -99;
inline constexpr int kMaxScale = 999; // three characters at most, so a saved set loads back the same
inline constexpr size_t kMaxScaleToken = 51;

// A scale as it may stand in the scale grid: a whole number in kMinScale..kMaxScale.
bool parseScale(std::string_view text, int* value);

// Reads into column 2 of rows 0..255 of `scales`, each value written back in decimal. Stops at the
// first token that is missing, too long, not a whole number or outside the scale range; the rows
// read before keep their new values. True when all 256 values were read.
bool loadScaleSet(const std::string& path, TextGrid& scales);
// Writes column 2 of rows 0..255. A cell that is not a number is written as 0, the value a run
// prices it with. False when the file cannot be written or a cell holds a scale out of range.
bool saveScaleSet(const std::string& path, const TextGrid& scales);
// The same on the file's text in memory.
bool readScaleSetText(std::string_view text, TextGrid& scales);
bool scaleSetText(const TextGrid& scales, std::string* text);

} // namespace costcalc
