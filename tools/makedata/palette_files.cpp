// The palette picture and the colour-cycling file.
#include "tools/makedata/canvas.h"
#include "tools/makedata/makedata.h"
#include "tools/makedata/palette.h"

#include "platform/gfx/gfx_files.h"

#include <cstdio>

namespace makedata {
namespace {

// The palette picture shows its own colours as a 16 x 16 grid of swatches, so it is also
// readable as a picture.
bool buildPalette(const Ctx& ctx) {
    Canvas c(256, 256, pal::kBlack);
    for (int i = 0; i < 256; ++i)
        c.rect((i % 16) * 16, (i / 16) * 16, 16, 16, static_cast<uint8_t>(i));
    std::vector<uint8_t> lbm = gfxWriteLbm(c.px.data(), c.width, c.height, c.width, pal::gamePalette());
    if (lbm.empty()) {
        ctx.error("palette.lbm could not be encoded");
        return false;
    }
    return ctx.writeFile(std::string(kInterfaceDir) + "/palette.lbm", lbm);
}
MAKEDATA_BUILDER("palette", buildPalette);

// The nine cycling ranges: flame, blinking marker, smoke, fire, its dark twin, signal light and
// its twin, water and its twin.
bool buildCycleFile(const Ctx& ctx) {
    static const int ranges[9][3] = {{240, 243, 4}, {244, 249, 6}, {250, 255, 6},
                                     {112, 116, 5}, {224, 228, 5}, {117, 119, 3},
                                     {229, 231, 3}, {120, 127, 8}, {232, 239, 8}};
    std::string text;
    for (const auto& r : ranges) {
        char line[64];
        std::snprintf(line, sizeof line, "%d %d %d %d\n", r[0], r[1], r[2], 0);
        text += line;
    }
    return ctx.writeText(std::string(kGameDataDir) + "/cycle.dat", text);
}
MAKEDATA_BUILDER("cycle", buildCycleFile);

} // namespace
} // namespace makedata
