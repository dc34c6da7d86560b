// The terrain layers a redraw keeps: each input they read, changed between two redraws, gives the
// picture a redraw without kept layers gives. A change the kept layers missed would show the old
// terrain here.
#include <functional>

#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "platform/gfx/gfx.h"
#include "shell/resources.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/mapview/map_fixture.h"

namespace mapfix {
namespace {

using KeptLayers = MapTest;

// Changes the colour of every run of the frame the ground of hex (x, y) shows, in place.
void repaintGroundFrame(int x, int y) {
    const int v = gTerrain[hexIndex(x, y)];
    GfxShape shape;
    ASSERT_TRUE(terrainShapeSet(v / kPicturesPerSet, &shape));
    size_t ranges[3][2];
    ASSERT_EQ(gfxFrameReadRanges(shape, v % kPicturesPerSet, ranges), 3);
    uint8_t* p = const_cast<uint8_t*>(shape.data) + ranges[2][0] + 24;
    uint8_t* end = const_cast<uint8_t*>(shape.data) + ranges[2][0] + ranges[2][1];
    int runs = 0;
    while (p + 1 < end) {
        const uint8_t code = *p;
        if (code >= 2 && (code & 1) == 0) {
            p[1] = static_cast<uint8_t>(p[1] ^ 0x40);
            ++runs;
        }
        p += code == 0 ? 1 : code == 1 || (code & 1) == 0 ? 2 : 1 + (code >> 1);
    }
    EXPECT_GT(runs, 0);
}

TEST_F(KeptLayers, EveryInputTheyReadRedrawsThem) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> before = [] {};
    };
    const Change changes[] = {
        {"ground picture", [] { gTerrain[hexIndex(5, 5)] = static_cast<int16_t>(kHillSet * 250 + 31); }},
        {"river picture", [] { gRiver[hexIndex(5, 5)] = static_cast<int16_t>(kWaterSet * 250 + 31); }},
        {"road picture", [] { gRoad[hexIndex(5, 4)] = -1; },
         [] {
             gRoad[hexIndex(5, 4)] = static_cast<int16_t>(kRoadSet * 250);
             gBlock[hexIndex(5, 4)].terrainFlags |= kTerSecondaryRoad;
         }},
        {"trees", [] { gField[hexIndex(2, 6)] = -1; }},
        {"building picture", [] { gPaved[hexIndex(6, 6)] = static_cast<int16_t>(kTreeSet * 250); }},
        {"edge piece",
         [] {
             gEdge[hexIndex(6, 6)].count = 1;
             gEdge[hexIndex(6, 6)].code[0] = static_cast<int16_t>(kHillSet * 250 + 5);
         }},
        {"terrain flags", [] { gBlock[hexIndex(2, 6)].terrainFlags &= ~kTerTrees; }},
        {"dark hex", [] { gBlock[hexIndex(3, 4)].overlay = 1; }},
        {"dark hexes shown clear", [] { gHideDarkAndSmoke = 1; }},
        {"terrain type", [] { gTerId[hexIndex(6, 6)] = 600; }, // no type: its edges are not drawn
         [] {
             gEdge[hexIndex(6, 6)].count = 1;
             gEdge[hexIndex(6, 6)].code[0] = static_cast<int16_t>(kHillSet * 250 + 5);
         }},
        {"view origin", [] { gViewX = 1; }},
        {"zoom", [] { setZoom(3); }},
        {"map size", [] { gMaxY = 9; }},
        {"hex grid", [] { gPref[PREF_HEX_SIDE] = gPref[PREF_HEX_SIDE] == 1 ? 0 : 1; }},
        {"dark table",
         [] {
             for (uint8_t& v : gRemapTable)
                 v = static_cast<uint8_t>(v ^ 1);
         },
         [] { gBlock[hexIndex(3, 4)].overlay = 1; }},
        {"shadow table",
         [] {
             for (uint8_t& v : gFlatTable)
                 v = static_cast<uint8_t>(v ^ 1);
         }},
        {"picture bytes", [] { repaintGroundFrame(5, 5); }},
    };
    // Both ways of keeping them: shadows that spare the upper layer (with the wide draws), and the
    // upper layer put after the shadows.
    for (const bool wide : {true, false})
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(wide ? "wide draws" : "plain draws");
            gfxAllowWideDraws(wide);
            buildFixtureMap();
            setZoom(4);
            gViewX = gViewY = 0;
            gPref[PREF_HEX_SIDE] = 1;
            gHideDarkAndSmoke = 0;
            c.before();
            keepMapLayers(true);
            redrawMap(false, 0);
            redrawMap(false, 0);
            redrawMap(false, 0);
            ASSERT_TRUE(mapLayersWereKept());
            const uint32_t before = mapPaneChecksum();
            c.apply();
            redrawMap(false, 0);
            const uint32_t kept = mapPaneChecksum();
            redrawMap(false, 0);
            EXPECT_EQ(mapPaneChecksum(), kept);
            keepMapLayers(false);
            redrawMap(false, 0);
            const uint32_t fresh = mapPaneChecksum();
            EXPECT_NE(fresh, before) << "the change shows";
            EXPECT_EQ(kept, fresh);
            keepMapLayers(true);
        }
    gfxAllowWideDraws(true);
}

} // namespace
} // namespace mapfix
