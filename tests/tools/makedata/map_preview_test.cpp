// A look at the default art as the game draws it: a small battle map of the common grounds (grass,
// hills, rough, woods, crops, paddy, swamp, tilled fields, water, a road) with units of both sides
// (side 0 in the western paint scheme, side 1 in the eastern one), their flags and two objectives,
// drawn by the real map code from the built game folder at every zoom level and written to
// <build>/shots/preview-zoom<N>.png, and at zoom 4 in winter and desert dress to
// preview-winter-zoom4.png and preview-desert-zoom4.png.
#include "mapgen/terrain.h"
#include "platform/image/image.h"
#include "shell/layout.h"
#include "shell/map/edges.h"
#include "shell/map/mapdraw.h"
#include "shell/map/mapview.h"
#include "shell/map/minimap.h"
#include "shell/map/nation.h"
#include "shell/palcycle.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tools/makedata/art_units.h"

#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

void ground(int x, int y, int id, int height = 0, uint32_t flags = 0) {
    const int i = hexIndex(x, y);
    gTerId[i] = static_cast<uint16_t>(id);
    gTerrain[i] = pickTerrainPicture(static_cast<int16_t>(id));
    gBlock[i].height = static_cast<int16_t>(height);
    gBlock[i].terrainFlags |= flags;
}

int16_t unitAt(int side, int16_t icon, int x, int y, int bearing) {
    const int16_t u = gUnitCount;
    UnitRec& r = gUnit[u];
    r = UnitRec{};
    std::snprintf(r.name, sizeof r.name, "Unit %d", u);
    r.unitClass = 13;
    r.inUse = 1;
    r.side = static_cast<uint8_t>(side);
    r.summerIcon = icon;
    r.winterIcon = static_cast<int16_t>(icon + 100);
    r.desertIcon = static_cast<int16_t>(icon + 200);
    r.hullBearing = r.turretBearing = static_cast<int16_t>(bearing);
    r.carriedBy = -1;
    r.nextPassenger = -1;
    r.flagNation = static_cast<uint8_t>(side == 0 ? 1 : 2);
    gUnitCount = static_cast<int16_t>(u + 1);
    setUnitMapIcons(side, u);
    gLoc[u].hidden = 0;
    placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return u;
}

void buildPreviewMap() {
    gMaxX = 12;
    gMaxY = 11;
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.nation[0] = 1;
    gScenario.nation[1] = 2;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i] = BlockRec{};
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
            ground(x, y, 1);
        }
    // A hill of three levels in the north-east.
    for (int x = 5; x < gMaxX; ++x)
        for (int y = 0; y <= 4; ++y) {
            const int d = std::abs(x - 8) + std::abs(y - 2);
            const int level = d <= 1 ? 3 : d <= 2 ? 2 : d <= 3 ? 1 : 0;
            if (level > 0) ground(x, y, terrainIdAt(1, static_cast<int16_t>(level)), level * 10);
        }
    auto area = [](int x0, int x1, int y0, int y1, int id, int height = 0, uint32_t flags = 0) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                ground(x, y, id, height, flags);
    };
    area(0, 3, 0, 0, 5, 0, kTerRough);
    area(0, 2, 2, 4, 9);                 // green crops
    area(3, 4, 1, 2, 55);                // wheat
    area(0, 2, 7, 10, kTerIdPaddyFirst); // paddy
    area(3, 4, 8, 10, 10);               // swamp
    area(5, 6, 8, 10, kTerIdWater, -30, kTerWater);
    area(8, 11, 7, 10, 301); // tilled
    // Woods.
    for (int x = 4; x <= 6; ++x)
        for (int y = 4; y <= 5; ++y) {
            const int i = hexIndex(x, y);
            gField[i] = static_cast<int16_t>(9 * kPicturesPerSet + (x * 3 + y) % 18);
            gBlock[i].terrainFlags |= kTerTrees;
        }
    // An east-west road.
    for (int x = 0; x < gMaxX; ++x) {
        const int i = hexIndex(x, 6);
        gRoad[i] = static_cast<int16_t>(24 * kPicturesPerSet + 0);
        gBlock[i].terrainFlags |= kTerSecondaryRoad;
    }
    buildEdgeOverlays();
    // Units: tanks and carriers of side 0 on the road, side 1 (in the eastern paint) on the hill and
    // at the wood edge.
    constexpr int16_t kEast = makedata::art::kEasternScheme * makedata::art::kSchemeIconStep;
    unitAt(0, 0, 1, 6, 0);
    unitAt(0, 6, 2, 6, 0);
    unitAt(0, 5, 3, 5, 30);
    unitAt(0, 14, 0, 5, 330);
    unitAt(1, kEast + 0, 8, 2, 200);
    unitAt(1, kEast + 9, 9, 3, 180);
    unitAt(1, kEast + 7, 7, 4, 240);
    unitAt(1, kEast + 5, 8, 5, 200);
    unitAt(1, kEast + 4, 6, 2, 180);
    const int16_t heli = unitAt(0, 29, 5, 7, 45);
    gLoc[heli].elevation = 30;
    const int16_t hind = unitAt(1, kEast + 29, 9, 8, 220);
    gLoc[hind].elevation = 30;
    gPref[PREF_OBJ_FLAGS] = 1;
    gPref[PREF_ID_TAG] = 1;
    gPref[PREF_HEX_SIDE] = 1;
    for (int i = 0; i < tqz::kObjectives; ++i) {
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = 222;
        gScenario.objectiveOwner[i] = 222;
    }
    auto objective = [](int i, int x, int y, int code, int dir) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(x);
        gScenario.objectiveY[i] = static_cast<uint8_t>(y);
        LocRec& f = gLoc[tqz::kLocFlagBase + i];
        f = LocRec{};
        f.frame = static_cast<int16_t>(code);
        f.frame2 = -1;
        f.hullDirection = static_cast<int16_t>(dir);
        f.owner = 2;
        placeMapObject(tqz::kLocFlagBase + i, static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    objective(0, 4, 6, 9500 + getNationPictureFrame(1, 3), 5);
    objective(1, 8, 1, 9524, 1);
    refreshUnitFlagMarkers();
    gHideHexCursor = 1;
    gViewX = gViewY = 0;
}

TEST(MapPreview, DefaultArtDrawnAtEveryZoom) {
    SysScreenDriver driver;
    resetGameState();
    resetStateHooks();
    resetTerrainContext();
    seedRandom(1);
    ASSERT_EQ(shellfix::startShell(testGameDir()), 0);
    resetMapLibrary();
    initMapLibrary();
    initMiniMap();
    setDefaultPreferences();
    gWaitsEnabled = 0;
    stopPaletteCycling();
    buildPreviewMap();
    // Beside the installation folder: <build>/shots.
    const std::filesystem::path dir = std::filesystem::path(testGameDir()).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    for (int z = 0; z < 6; ++z) {
        setZoom(z);
        gViewX = gViewY = 0;
        redrawMap(false, 0);
        drawMiniMap(0, false);
        // Something of the art is on screen: the map pane is not one colour.
        const GfxPane* p = paneFor(0);
        ASSERT_NE(p, nullptr);
        const int first = gfxReadPixel(p, 0, 0);
        bool varied = false;
        for (int y = 0; y <= p->y1 - p->y0 && !varied; y += 7)
            for (int x = 0; x <= p->x1 - p->x0 && !varied; x += 7)
                varied = gfxReadPixel(p, x, y) != first;
        EXPECT_TRUE(varied) << "zoom " << z;
        char name[40];
        std::snprintf(name, sizeof name, "preview-zoom%d.png", z);
        EXPECT_TRUE(writePng8((dir / name).string(), gfxSurfacePixels(gBackSurface),
                              gfxSurfaceWidth(gBackSurface), gfxSurfaceHeight(gBackSurface), gfxPalette()));
    }
    // The other seasons' dress of both schemes.
    for (const auto& [season, name] : {std::pair{2, "winter"}, std::pair{0, "desert"}}) {
        gScenario.season = static_cast<uint8_t>(season);
        for (int u = 0; u < gUnitCount; ++u)
            setUnitMapIcons(gUnit[u].side, u);
        setZoom(4);
        gViewX = gViewY = 0;
        redrawMap(false, 0);
        char file[40];
        std::snprintf(file, sizeof file, "preview-%s-zoom4.png", name);
        EXPECT_TRUE(writePng8((dir / file).string(), gfxSurfacePixels(gBackSurface),
                              gfxSurfaceWidth(gBackSurface), gfxSurfaceHeight(gBackSurface), gfxPalette()));
    }
    resetMapLibrary();
    shellfix::stopShell();
    resetStateHooks();
}

} // namespace
