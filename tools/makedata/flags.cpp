#include "tools/makedata/flags.h"

#include "tools/makedata/makedata.h"
#include "tools/makedata/palette.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace makedata {

using namespace pal;

Canvas nationFlag(int nation, int variant, int w, int h) {
    // Colours that stay put while the palette cycles, far enough apart to tell at a glance.
    static const uint8_t colours[] = {kRed,   kWhite,           kBlue,      kGreen,     kYellow,
                                      kBlack, kFoliage + 4,     kSand + 6,  kSteel + 5, kEarth + 4,
                                      kGrey6, dark(kSteel + 2), kKhaki + 2, kField + 5};
    constexpr int nc = sizeof colours / sizeof colours[0];
    constexpr int kPatterns = 6;
    constexpr uint32_t kDesigns = uint32_t(kPatterns * nc * (nc - 1) * (nc - 2));
    // A shuffled but one-to-one numbering of the designs, so that no two nations (nor two dated
    // pictures of one nation) share a flag while neighbouring numbers still look unrelated.
    static const std::vector<uint32_t> order = [] {
        std::vector<uint32_t> v(kDesigns);
        for (uint32_t i = 0; i < kDesigns; ++i)
            v[i] = i;
        for (uint32_t i = kDesigns - 1; i > 0; --i)
            std::swap(v[i], v[hash32(i, 0xF1A6u) % (i + 1)]);
        return v;
    }();
    uint32_t d = order[(uint32_t(nation) * 9u + uint32_t(variant % 9)) % kDesigns];
    const int pattern = int(d % kPatterns);
    d /= kPatterns;
    int ia = int(d % nc);
    d /= nc;
    int ib = int(d % (nc - 1));
    d /= nc - 1;
    int ie = int(d % (nc - 2));
    if (ib >= ia) ++ib;
    if (ie >= std::min(ia, ib)) ++ie;
    if (ie >= std::max(ia, ib)) ++ie;
    const uint8_t a = colours[ia], b = colours[ib], e = colours[ie];
    Canvas c(w, h, a);
    switch (pattern) {
    case 0: // three vertical stripes
        c.rect(w / 3, 0, w - 2 * (w / 3), h, b);
        c.rect(w - w / 3, 0, w / 3, h, e);
        break;
    case 1: // three horizontal stripes
        c.rect(0, h / 3, w, h - 2 * (h / 3), b);
        c.rect(0, h - h / 3, w, h / 3, e);
        break;
    case 2: // a cross with a disc where its arms meet
        c.rect(0, h / 2 - h / 8, w, std::max(1, h / 4), b);
        c.rect(w / 3 - h / 8, 0, std::max(1, h / 4), h, b);
        c.disc(w / 3, h / 2, std::max(1, h / 6), e);
        break;
    case 3: // two halves and a disc
        c.rect(0, h / 2, w, h - h / 2, b);
        c.disc(w / 2, h / 2, std::max(1, h / 4), e);
        break;
    case 4: // a canton with a star
        c.rect(0, 0, w / 2, h / 2, b);
        c.disc(w / 4, h / 4, std::max(1, h / 8), e);
        for (int y = h / 2; y < h; y += std::max(2, h / 6))
            c.hline(0, w - 1, y, b);
        break;
    default: // a diagonal band
        for (int y = 0; y < h; ++y) {
            int x = y * w / h;
            c.hline(std::max(0, x - h / 5), std::min(w - 1, x + h / 5), y, b);
        }
        c.disc(w - w / 5, h / 4, std::max(1, h / 8), e);
        break;
    }
    c.box(0, 0, w, h, kBlack);
    return c;
}

Canvas neutralFlag(int w, int h) {
    // White with a grey band: nobody's colours.
    Canvas c(w, h, kWhite);
    c.rect(0, h / 2 - h / 8, w, std::max(1, h / 4), kGrey6);
    c.box(0, 0, w, h, kBlack);
    return c;
}

bool readNationPictures(const Ctx& ctx, std::vector<NationPicture>* out) {
    std::string text;
    if (!ctx.readSource("interface/nation_pictures.txt", &text)) return false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        NationPicture p{};
        if (!(ls >> p.nation >> p.button >> p.badge >> p.variant) || p.badge < 0 || p.button < 0) {
            ctx.error("interface/nation_pictures.txt: bad line \"" + line + "\"");
            return false;
        }
        out->push_back(p);
    }
    return true;
}

std::map<int, std::pair<int, int>> flagsByBadge(const std::vector<NationPicture>& table, int last) {
    std::map<int, std::pair<int, int>> out;
    // The last row naming a frame wins, as it does for the nation buttons.
    for (const NationPicture& p : table)
        if (p.badge <= last) out[p.badge] = {p.nation, p.variant};
    for (int f = 0; f <= last; ++f)
        if (!out.count(f)) out[f] = {1000 + f, 0};
    return out;
}

} // namespace makedata
