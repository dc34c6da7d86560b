// The terrain layers a redraw keeps: each input they read, changed between two redraws, gives the
// picture a redraw without kept layers gives. A change the kept layers missed would show the old
// terrain here.
#include <functional>
#include <random>

#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "platform/gfx/gfx.h"
#include "shell/blockcache.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/mapview/map_fixture.h"

namespace mapfix {
namespace {

using KeptLayers = MapTest;

// Changes the colour of every run of a frame, in place.
void repaintFrame(GfxShape shape, int frame) {
    size_t ranges[3][2];
    ASSERT_EQ(gfxFrameReadRanges(shape, frame, ranges), 3);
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

// The same for the frame the ground of hex (x, y) shows.
void repaintGroundFrame(int x, int y) {
    const int v = gTerrain[hexIndex(x, y)];
    GfxShape shape;
    ASSERT_TRUE(terrainShapeSet(v / kPicturesPerSet, &shape));
    repaintFrame(shape, v % kPicturesPerSet);
}

// Keeps the view (and with `shown`, finds it shown by a redraw that draws nothing), applies a change,
// and expects a redraw then to give what a redraw that keeps nothing gives, and (with `shows`) the
// change to show in it.
void expectRedrawnAfter(const std::function<void()>& apply, bool shown, bool shows,
                        const std::function<uint32_t()>& checksum) {
    keepMapLayers(true);
    redrawMap(false, 0);
    redrawMap(false, 0);
    redrawMap(false, 0);
    ASSERT_TRUE(mapLayersWereKept());
    if (shown) {
        redrawMap(false, 0);
        ASSERT_TRUE(mapRedrawWasShown());
    }
    const uint32_t before = checksum();
    apply();
    redrawMap(false, 0);
    if (shows) {
        EXPECT_FALSE(mapRedrawWasShown());
    }
    const uint32_t kept = checksum();
    redrawMap(false, 0);
    EXPECT_EQ(checksum(), kept);
    keepMapLayers(false);
    redrawMap(false, 0);
    const uint32_t fresh = checksum();
    if (shows) {
        EXPECT_NE(fresh, before) << "the change shows";
    }
    EXPECT_EQ(kept, fresh);
    keepMapLayers(true);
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
            expectRedrawnAfter(c.apply, false, true, [this] { return mapPaneChecksum(); });
        }
    gfxAllowWideDraws(true);
}

// Over kept layers a redraw draws nothing while the pane shows what its draws would give: each input
// of those draws, and each write to the pane, changed between two redraws, gives the picture a redraw
// that keeps nothing gives. A change this missed would leave the old picture here.
TEST_F(KeptLayers, EveryInputOfTheDrawsOverThemAndEveryWriteToThePaneRedrawsThem) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool shows = true; // false: a write to the pane that the redraw covers again
    };
    const auto mapPane = [] { return paneFor(gMapPane); };
    const Change changes[] = {
        {"unit moved", [] { placeMapObject(3, 9, 6); }},
        {"hull bearing", [] { gUnit[3].hullBearing = 100; }},
        {"turret bearing", [] { gUnit[0].turretBearing = 200; }},
        {"unit icon", [] { gLoc[3].frame = gLoc[0].frame; }},
        {"unit hidden", [] { gLoc[3].hidden = 1; }},
        {"hidden unit shown", [] { gLoc[5].hidden = 0; }},
        {"unit owner", [] { gLoc[5].owner = 0; }}, // the hidden tank: side 0 sees its own
        {"aircraft height", [] { gLoc[6].elevation = 60; }},
        {"unit status", [] { gUnit[6].status = kStatusDestroyed; }}, // no shadow, no nation marker
        {"effect marker", [] { gLoc[tqz::kLocEffectBase + 3].frame = -1; }},
        {"mission marker", [] { gLoc[tqz::kLocMissionBase].x = 8; }},
        {"priority target", [] { gPri[0][2].active = 0; }},
        {"objective flags", [] { gPref[PREF_OBJ_FLAGS] = 0; }},
        {"nation markers", [] { gPref[PREF_ID_TAG] = 0; }},
        {"sprite scale", [] { gSpriteScale = gSpriteScale * 3 / 4; }},
        {"cursor moved", [] { gCursorX = 9; }},
        {"cursor hidden", [] { gHideHexCursor = 1; }},
        {"sprite bytes",
         [] {
             GfxShape shape;
             ASSERT_TRUE(spriteShapeSet((gLoc[3].frame + 1) / 100, &shape));
             repaintFrame(shape, (gLoc[3].frame + 1) % 100);
         }},
        // The marker sets (not the units' set 0) are loaded again while the unit shadows are listed:
        // the listed draws go first.
        {"marker sets dropped from the cache",
         [] {
             std::vector<int32_t> locked;
             for (int32_t k = 0; k < blockCacheSlotCount(); ++k) {
                 const CacheSlotRec* slot = blockCacheSlot(k);
                 if (slot && !(slot->cell > gIconCells && slot->cell < gIconCells + kIconSets) &&
                     !isCachedBlockLocked(k)) {
                     lockCachedBlock(k);
                     locked.push_back(k);
                 }
             }
             int dropped = 0;
             while (evictOldestBlock(-1))
                 ++dropped;
             EXPECT_GT(dropped, 1);
             for (int32_t k : locked)
                 unlockCachedBlock(k);
         },
         false},
        {"a label", [] { gBlock[hexIndex(10, 2)].label = 1; }},
        {"the smoke", [] { gShowSmokeLayer = 1; }},
        {"a line on the map", [mapPane] { gfxLine(mapPane(), 0, 0, 200, 150, 7); }, false},
        {"a pixel on the map", [mapPane] { gfxWritePixel(mapPane(), 120, 90, 7); }, false},
        {"the map filled", [mapPane] { gfxFillPane(mapPane(), 7); }, false},
        {"the surface written",
         [mapPane] {
             const GfxPane* p = mapPane();
             gfxSurfacePixels(p->surface)[static_cast<size_t>(p->y0 + 90) * gfxSurfaceWidth(p->surface) +
                                          static_cast<size_t>(p->x0 + 120)] ^= 0x55;
         },
         false},
    };
    for (const bool wide : {true, false})
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(wide ? "wide draws" : "plain draws");
            gfxAllowWideDraws(wide);
            gUnitCount = 0; // the fixture's units again, not more of them
            buildFixtureMap();
            setZoom(4);
            gShowSmokeLayer = 0; // the smoke and the label are drawn plainly: off, until a change
            gBlock[hexIndex(10, 2)].label = 0;
            gHideHexCursor = 0;
            expectRedrawnAfter(c.apply, true, c.shows, [this] { return mapPaneChecksum(); });
        }
    gfxAllowWideDraws(true);
}

// Random sets of changes to the units, markers and cursor: the redraw over the shown map (drawing
// only where the draws differ, or all of them) gives what a redraw that keeps nothing gives.
TEST_F(KeptLayers, RandomChangesOverTheShownMapGiveAFreshRedraw) {
    std::mt19937 rng(4871);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    gUnitCount = 0;
    buildFixtureMap();
    setZoom(4);
    gShowSmokeLayer = 0;
    gBlock[hexIndex(10, 2)].label = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int changes = pick(1, 4);
        expectRedrawnAfter(
            [&] {
                for (int k = 0; k < changes; ++k) {
                    const int u = pick(0, gUnitCount - 1);
                    switch (pick(0, 5)) {
                    case 0:
                        placeMapObject(u, static_cast<int16_t>(pick(0, 13)),
                                       static_cast<int16_t>(pick(0, 11)));
                        break;
                    case 1:
                        gUnit[u].hullBearing = static_cast<int16_t>(pick(0, 359));
                        break;
                    case 2:
                        gUnit[u].turretBearing = static_cast<int16_t>(pick(0, 359));
                        break;
                    case 3:
                        gLoc[u].hidden = static_cast<int16_t>(pick(0, 1));
                        break;
                    case 4:
                        gCursorX = static_cast<int16_t>(pick(0, 13));
                        break;
                    default:
                        gLoc[tqz::kLocEffectBase + u] = pick(0, 1) ? gLoc[tqz::kLocEffectBase + 3] : LocRec{};
                        break;
                    }
                }
            },
            true, false, [this] { return mapPaneChecksum(); });
    }
}

// Writes elsewhere on the surface leave what the map shows alone; a redraw for the other side draws.
TEST_F(KeptLayers, TheMapStaysShownThroughWritesBesideItButNotForTheOtherSide) {
    buildFixtureMap();
    setZoom(4);
    gShowSmokeLayer = 0;
    gBlock[hexIndex(10, 2)].label = 0;
    keepMapLayers(true);
    for (int k = 0; k < 4; ++k)
        redrawMap(false, 0);
    ASSERT_TRUE(mapRedrawWasShown());
    const GfxPane* map = paneFor(gMapPane);
    const int w = gfxSurfaceWidth(map->surface), h = gfxSurfaceHeight(map->surface);
    ASSERT_LT(map->x1, w - 1) << "the fixture has room right of the map";
    GfxPane* beside = gfxCreatePane(map->surface, map->x1 + 1, 0, w - 1, h - 1);
    gfxFillPane(beside, 9);
    gfxLine(beside, 0, 0, 40, 40, 3);
    redrawMap(false, 0);
    EXPECT_TRUE(mapRedrawWasShown());
    gfxDestroyPane(beside);
    const uint32_t side0 = mapPaneChecksum();
    redrawMap(false, 1);
    EXPECT_FALSE(mapRedrawWasShown());
    EXPECT_NE(mapPaneChecksum(), side0) << "side 1 sees its hidden tank";
    keepMapLayers(false);
    redrawMap(false, 1);
    const uint32_t fresh = mapPaneChecksum();
    keepMapLayers(true);
    redrawMap(false, 1);
    redrawMap(false, 1);
    redrawMap(false, 1);
    EXPECT_EQ(mapPaneChecksum(), fresh);
}

} // namespace
} // namespace mapfix
