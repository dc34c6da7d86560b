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
    bool ok = true;
    std::vector<std::string> names = ctx.listSources("oob");
    std::sort(names.begin(), names.end());
    int built = 0;
    for (const std::string& name : names) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        std::string text;
        if (!ctx.readSource("oob/" + name, &text)) {
            ok = false;
            continue;
        }
        OobSource src;
        std::string why;
        if (!parseOobSource(text, &src, &why)) {
            ctx.error("oob/" + name + ": " + why);
            ok = false;
            continue;
        }
        buildOobImage(src);
        std::vector<std::string> faults = checkOobSource(src);
        if (!faults.empty()) {
            for (const std::string& f : faults)
                ctx.error("oob/" + name + ": " + f);
            ok = false;
            continue;
        }
        char rel[96];
        const std::vector<uint8_t> bytes(src.file.image.begin(), src.file.image.end());
        std::snprintf(rel, sizeof(rel), "game data/oobs/obat%.3d.obf", src.nation);
        ok = ctx.writeFile(rel, bytes) && ok;
        std::snprintf(rel, sizeof(rel), "game data/oobs/default oobs/obat%.3d.obf", src.nation);
        ok = ctx.writeFile(rel, bytes) && ok;
        for (const auto& [path, body] : pickListFiles(src))
            ok = ctx.writeText(path, body) && ok;
        ++built;
    }
    if (built == 0) {
        ctx.error("oob: no nation sources in data/oob");
        return false;
    }
    return ok;
}
MAKEDATA_BUILDER("oob", buildOobFiles);

} // namespace
} // namespace makedata
