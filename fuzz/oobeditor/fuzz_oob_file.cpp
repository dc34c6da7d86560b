// Order-of-battle reader: any whole file decodes (only the size is refused); a decoded file encodes
// and decodes again to the same records, and the CSV dump and the reports take any records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/packed_image.h"
#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> image(oobl::kFileSize), again(oobl::kFileSize);
    const std::span<const uint8_t> bytes = fuzzWholeImage(data, size, image);
    // Decoding alone takes about a third of a millisecond, so each input drives at most one consumer of the
    // records, picked by one of its bytes and its size: the middle byte alone is mostly a zero of a
    // packed file, which sent half the inputs to the CSV dump.
    static auto f = std::make_unique<OobFile>();
    static auto g = std::make_unique<OobFile>();
    if (oobDecodeImage(bytes, 5, *f, nullptr) != OobStatus::Ok) return 0;
    switch (size ? (data[size / 2] + size) & 15 : 0) {
    case 0: {
        static std::string csv; // kept: a fresh dump's room costs a page fault per 4 KB under ASan
        CsvFormationsText(*f, &csv);
        CompanyListLines(*f);
        break;
    }
    case 1:
        BrokenLinksReport(*f, "");
        break;
    case 2: {
        oobEncodeAll(*f);
        std::copy(f->image.begin(), f->image.end(), again.begin());
        if (oobDecodeImage(again, 5, *g, nullptr) != OobStatus::Ok) std::abort();
        oobEncodeAll(*g);
        if (f->image != g->image) std::abort();
        break;
    }
    default:
        break; // the decoder and its tidying only
    }
    return 0;
}
