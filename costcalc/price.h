#pragma once
// Pricing without the window, for the data builder and tools: one run over a file image with given
// class scales and multiplier, and the points written into its cost column.
#include <array>
#include <cstdint>
#include <string>

#include "costcalc/model.h"

struct OobFile;

namespace costcalc {

enum class OobKind { FromName, Zev, Ww2 };

struct PriceOptions {
    PriceOptions() { scales.fill(kDefaultScale); }
    std::array<int, 256> scales;      // per unit class, -99..999 (others price as 0)
    std::string multiplier = "1.0";   // as typed into the multiplier field
    OobKind kind = OobKind::FromName; // FromName: WW2 when the file name holds "tqob"
    std::string tracePath;            // a trace file of the run, "" for none
};

// Prices the image (oobl::kFileSize bytes) and writes the cost column. `model` (optional) keeps
// the grids of the run.
void priceOobImage(uint8_t* image, bool ww2, const PriceOptions& opts = {}, CostModel* model = nullptr);
// The same for a loaded file; the decoded unit records get the new costs too, so a later write of
// the records keeps them. `ww2` decides the kind (the record holds no path).
void priceOobFile(OobFile& f, bool ww2, const PriceOptions& opts = {});
// Reads the file at `path` (at least oobl::kFileSize bytes), prices it and writes it back with only
// the cost column changed (a longer file is cut to the image size). False with a reason on failure.
bool priceOobFile(const std::string& path, const PriceOptions& opts = {}, std::string* error = nullptr);

} // namespace costcalc
