// The nations' order-of-battle files and the computer's pick lists, compiled from data/oob/*.txt.
// Each file is priced by the cost model and checked with the editor's database checks before it
// is written, so the defaults never ship with a broken link or a date gap.
#include "tools/makedata/makedata.h"
#include "tools/makedata/oob_text.h"

#include <algorithm>
#include <cstdio>

namespace makedata {
namespace {

bool buildOobFiles(const Ctx& ctx) {
    int built = 0;
    const bool ok = forEachOobSource(ctx, [&](const std::string& name, OobSource& src) {
        buildOobImage(src);
        std::vector<std::string> faults = checkOobSource(src);
        if (!faults.empty()) {
            for (const std::string& f : faults)
                ctx.error("oob/" + name + ": " + f);
            return false;
        }
        bool wrote = true;
        char rel[96];
        const std::vector<uint8_t> bytes(src.file.image.begin(), src.file.image.end());
        std::snprintf(rel, sizeof(rel), "game data/oobs/obat%.3d.obf", src.nation);
        wrote = ctx.writeFile(rel, bytes) && wrote;
        std::snprintf(rel, sizeof(rel), "game data/oobs/default oobs/obat%.3d.obf", src.nation);
        wrote = ctx.writeFile(rel, bytes) && wrote;
        for (const auto& [path, body] : pickListFiles(src))
            wrote = ctx.writeText(path, body) && wrote;
        ++built;
        return wrote;
    });
    if (built == 0) {
        ctx.error("oob: no nation sources in data/oob");
        return false;
    }
    return ok;
}
MAKEDATA_BUILDER("oob", buildOobFiles);

} // namespace
} // namespace makedata
