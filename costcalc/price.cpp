/*
 * Prices an order-of-battle image without a window, in three layers. The innermost sets up a cost
 * model, runs it and stores the points in the image. The record version then copies those points
 * into the decoded units, and the path version wraps the same run between reading and writing a
 * file.
 */
#include "costcalc/price.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "costcalc/session.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_io.h"

namespace costcalc {

void priceOobImage(uint8_t* image, bool ww2, const PriceOptions& opts, CostModel* model) {
    std::unique_ptr<CostModel> own;
    if (!model) {
        own = std::make_unique<CostModel>();
        model = own.get();
    }
    // A model passed in keeps this pointer after the call, so the image must outlive later use of
    // it.
    model->image = image;
    model->ww2File = ww2;
    model->multiplierText = opts.multiplier;
    model->debugText = !opts.tracePath.empty();
    model->traceFilePath = opts.tracePath;
    model->InitAllScaleRows();
    // Set after InitAllScaleRows, so the run prices with the scales from the options.
    for (int c = 0; c < kScaleRows; ++c)
        model->scales.setCell(2, c, std::to_string(opts.scales[static_cast<size_t>(c)]));
    model->RecalculateAllUnits();
    storeCosts(*model, image);
}

void priceOobFile(OobFile& f, bool ww2, const PriceOptions& opts) {
    priceOobImage(f.image.data(), ww2, opts);
    for (int i = 1; i <= oobl::kMaxUnit; ++i)
        f.units[static_cast<size_t>(i)].cost =
            oobGet16(f.image.data() + oobl::at(oobl::kUnitCost, oobl::kWord, i));
}

bool priceOobFile(const std::string& path, const PriceOptions& opts, std::string* error) {
    std::vector<uint8_t> bytes;
    const OobIo r = oobReadWholeFile(path, oobl::kFileSize, bytes);
    if ((r != OobIo::Ok && r != OobIo::TooLarge) || bytes.size() < oobl::kFileSize) {
        if (error) *error = "Could not Load " + path;
        return false;
    }
    bytes.resize(oobl::kFileSize);
    // An explicit Zev gives false even for a name holding "tqob".
    const bool ww2 = opts.kind == OobKind::Ww2 || (opts.kind == OobKind::FromName && isWw2FileName(path));
    priceOobImage(bytes.data(), ww2, opts);
    std::string why;
    if (!oobWriteFileAtomic(path, bytes.data(), bytes.size(), &why)) {
        if (error) *error = "Could not write " + path + (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

} // namespace costcalc
