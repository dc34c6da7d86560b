// Order-of-battle reader: any bytes decode or are refused; a decoded file encodes and decodes again
// to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Short inputs are spread over a whole image so the decoders see real files, not only refusals.
    std::vector<uint8_t> bytes(data, data + size);
    if (size > 0 && size < oobl::kFileSize && data[0] == 'F') {
        bytes.assign(oobl::kFileSize, 0);
        for (size_t i = 1; i < size; ++i)
            bytes[(i * 7919u) % oobl::kFileSize] = data[i];
    }
    auto f = std::make_unique<OobFile>();
    if (oobDecodeImage(bytes, 5, *f, nullptr) != OobStatus::Ok) return 0;
    CsvFormationsText(*f);
    BrokenLinksReport(*f, "");
    CompanyListLines(*f);
    oobEncodeAll(*f);
    auto g = std::make_unique<OobFile>();
    std::vector<uint8_t> again(f->image.begin(), f->image.end());
    if (oobDecodeImage(again, 5, *g, nullptr) != OobStatus::Ok) std::abort();
    oobEncodeAll(*g);
    if (f->image != g->image) std::abort();
    return 0;
}
