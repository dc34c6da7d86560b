// Text pages: help topics, battle result texts, the special battles' notices and the closing
// quotations, from data/text, data/scenarios and data/special_battles (authored in plain English;
// "*" ends a line, "**" leaves an empty one).
#include "tools/makedata/makedata.h"

#include <string>
#include <vector>

namespace makedata {
namespace {

bool copyFolder(const Ctx& ctx, const char* from, const char* to) {
    bool ok = true;
    std::vector<std::string> names = ctx.listSources(from);
    if (names.empty()) {
        ctx.error(std::string("no sources in data/") + from);
        return false;
    }
    for (const std::string& name : names) {
        std::string text;
        ok = ctx.readSource(std::string(from) + "/" + name, &text) &&
             ctx.writeText(std::string(to) + "/" + name, text) && ok;
    }
    return ok;
}

bool buildTexts(const Ctx& ctx) {
    bool ok = copyFolder(ctx, "text", kTextDir);
    ok = copyFolder(ctx, "scenarios", kScenariosDir) && ok;
    // The campaign shows special battle N from "spec" N (two digits) in the scenarios folder.
    for (const char* n : {"01", "02", "99"}) {
        std::string text;
        ok = ctx.readSource(std::string("special_battles/battle") + n + ".txt", &text) &&
             ctx.writeText(std::string(kScenariosDir) + "/spec" + n + ".txt", text) && ok;
    }
    // The closing screen picks one of a hundred quotation files at random; the authored ones are
    // dealt out over all hundred numbers. Quotations are separated by blank lines.
    std::string all;
    if (!ctx.readSource("quotes.txt", &all)) return false;
    std::vector<std::string> quotes;
    std::string cur;
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t end = all.find('\n', pos);
        std::string line = all.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') {
            if (!cur.empty()) quotes.push_back(cur);
            cur.clear();
        } else {
            cur += (cur.empty() ? "" : " ") + line;
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    if (!cur.empty()) quotes.push_back(cur);
    if (quotes.empty()) {
        ctx.error("data/quotes.txt holds no quotation");
        return false;
    }
    for (int q = 1; q <= 100; ++q)
        ok = ctx.writeText(std::string(kTextDir) + "/endquote" + std::to_string(q) + ".txt",
                           quotes[size_t(q - 1) % quotes.size()] + "\r\n") &&
             ok;
    return ok;
}
MAKEDATA_BUILDER("texts", buildTexts);

} // namespace
} // namespace makedata
