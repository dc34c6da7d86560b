// A look at the default art as the game draws it: a small battle map of the common grounds (grass,
// hills, rough, woods, crops, wheat, paddy, swamp, tilled fields), a wide river with a stream
// running into it, a secondary road that bridges the stream, a paved road and a railway that
// bridge the river, and a small town of paved streets, houses and a multi-hex building, with units
// of both sides (side 0 in the western paint scheme, side 1 in the eastern one), their flags and two
// objectives. The real map code draws it from the built game folder at every zoom level into
// <build>/shots/preview-zoom<N>.png, and at zoom 4 in winter and desert dress into
// preview-winter-zoom4.png and preview-desert-zoom4.png.
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/nation.h"
#include "platform/image/image.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/map_display.h"
#include "tests/tools/makedata/preview_map.h"
#include "tools/makedata/art_units.h"

#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using preview::Hex;
using preview::Line;

constexpr int kWest = 12; // USA: side 0, in the western paint scheme
constexpr int kEast = 11; // Soviet Union: side 1, in the eastern one

void ground(int x, int y, int id, int height = 0, uint32_t flags = 0) {
    const int i = hexIndex(x, y);
    gTerId[i] = static_cast<uint16_t>(id);
    gTerrain[i] = pickTerrainPicture(static_cast<int16_t>(id));
    gBlock[i].height = static_cast<int16_t>(height);
    gBlock[i].terrainFlags = flags;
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
    r.flagNation = static_cast<uint8_t>(side == 0 ? kWest : kEast);
    gUnitCount = static_cast<int16_t>(u + 1);
    setUnitMapIcons(side, u);
    gLoc[u].hidden = 0;
    placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return u;
}

void area(int x0, int x1, int y0, int y1, int id, int height = 0, uint32_t flags = 0) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            ground(x, y, id, height, flags);
}

void trees(int x, int y) {
    const int i = hexIndex(x, y);
    gField[i] = static_cast<int16_t>(gTerrainTypes[17].shapeSet * kPicturesPerSet + (x * 3 + y) % 18);
    gBlock[i].terrainFlags |= kTerTrees;
    gBlock[i].coverHeight = 10;
    gBlock[i].coverDensity = 30;
}

// The map, 15 x 15 hexes: fields, woods and a hill north of a river two hexes wide; a stream comes
// down from the north edge under a secondary road into the river; a paved road comes down from the
// north over the secondary road and the river into a town on the south bank; a railway runs north
// to south across the secondary road and the river; paddy, swamp, tilled fields and woods lie south
// of the river, west of the town.
void buildPreviewMap() {
    gMaxX = 15;
    gMaxY = 15;
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.nation[0] = kWest;
    gScenario.nation[1] = kEast;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i] = BlockRec{};
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
            ground(x, y, 1);
        }
    // A hill of three levels in the north-east.
    for (int x = 9; x < gMaxX; ++x)
        for (int y = 0; y <= 5; ++y) {
            const int d = std::abs(x - 12) + std::abs(y - 2);
            const int level = d <= 1 ? 3 : d <= 2 ? 2 : d <= 3 ? 1 : 0;
            if (level > 0) ground(x, y, terrainIdAt(1, static_cast<int16_t>(level)), level * 10);
        }
    area(0, 2, 0, 0, 5, 0, kTerRough);
    area(0, 2, 1, 2, 9, 0, kTerField);      // green crops
    area(0, 2, 4, 4, 12, 0, kTerTallGrass); // high grass
    area(8, 9, 4, 5, 55, 0, kTerField);     // wheat
    area(0, 1, 10, 13, kTerIdPaddyFirst, 0, kTerField);
    area(2, 3, 11, 13, 10, -1, kTerSwamp);
    area(2, 4, 9, 10, 301, 0, kTerField); // tilled
    for (Hex h : {Hex{4, 1}, Hex{5, 1}, Hex{4, 2}, Hex{5, 2}, Hex{6, 12}, Hex{7, 12}, Hex{6, 13}, Hex{7, 13}})
        trees(h.x, h.y);
    // The river: open water two hexes wide, a row further south east of column 5.
    for (int x = 0; x < gMaxX; ++x) {
        const int top = x <= 5 ? 6 : 7;
        preview::water({x, top});
        preview::water({x, top + 1});
    }
    // A stream from the north edge into the river, its hexes in dry grass.
    preview::layStream(preview::walk({6, 0}, {1, 2, 2, 2, 1, 2}), 399);
    // The paved road from the north edge to the town, then the secondary road across it and the
    // stream, then the railway across the secondary road, as the generator lays them; each line
    // crosses water straight on.
    preview::layLine(Line::Paved, preview::walk({7, 0}, {1, 2, 1, 2, 1, 1, 1, 1, 1, 1}));
    preview::layLine(Line::Secondary, preview::walk({0, 3}, std::vector<int>(14, 0)));
    preview::layLine(Line::Railway, preview::walk({3, 0}, {1, 2, 1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2}));
    // The town: city paving, streets along row 10 and down column 10 that meet the paved road, a
    // stone multi-hex building (catalogue entry 10) and houses of stone on the paving and of wood
    // on the grass.
    for (Hex h :
         {Hex{8, 11}, Hex{9, 11}, Hex{8, 12}, Hex{9, 12}, Hex{11, 12}, Hex{11, 13}, Hex{12, 13}, Hex{11, 10}})
        preview::paveCityHex(h);
    for (int x = 8; x <= 13; ++x)
        preview::layStreet({x, 10}, x == 10 ? 1012 : 988);
    for (int y = 11; y <= 13; ++y)
        preview::layStreet({10, y}, (y & 1) ? 1007 : 1006);
    static const char* const kEntry10[3] = {"1110", "0110", "0000"};
    preview::placeMultiHexBuilding({11, 11}, 10, kEntry10);
    preview::placeHouse({8, 11}, 3);
    preview::placeHouse({9, 11}, 7);
    preview::placeHouse({9, 12}, 10);
    preview::placeHouse({11, 12}, 5);
    preview::placeHouse({12, 13}, 1);
    preview::placeHouse({8, 13}, 40);
    preview::placeHouse({9, 13}, 14);
    preview::placeHouse({13, 13}, 61);
    rejoinLineFeatures();
    buildShorelines();
    buildEdgeOverlays();
    // Units: side 0 holds the town and the south end of the bridge, side 1 (in the eastern paint)
    // comes over the hill and along the secondary road.
    constexpr int16_t kEastIcons = makedata::art::kEasternScheme * makedata::art::kSchemeIconStep;
    unitAt(0, 0, 10, 11, 0);
    unitAt(0, 6, 8, 10, 30);
    unitAt(0, 5, 12, 10, 0);
    unitAt(0, 14, 7, 10, 330);
    unitAt(1, kEastIcons + 0, 12, 2, 200);
    unitAt(1, kEastIcons + 9, 11, 3, 180);
    unitAt(1, kEastIcons + 7, 10, 4, 240);
    unitAt(1, kEastIcons + 5, 8, 5, 200);
    unitAt(1, kEastIcons + 4, 13, 1, 180);
    const int16_t heli = unitAt(0, 29, 10, 8, 45);
    gLoc[heli].elevation = 30;
    const int16_t hind = unitAt(1, kEastIcons + 29, 9, 6, 220);
    gLoc[hind].elevation = 30;
    gPref[PREF_OBJ_FLAGS] = 1;
    gPref[PREF_ID_TAG] = 1;
    gPref[PREF_HEX_SIDE] = 1;
    for (int i = 0; i < tqz::kObjectives; ++i) {
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = 222;
        gScenario.objectiveOwner[i] = 222;
    }
    auto objective = [](int i, int x, int y, int side) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(x);
        gScenario.objectiveY[i] = static_cast<uint8_t>(y);
        gScenario.objectiveOwner[i] = static_cast<uint8_t>(side);
        LocRec& f = gLoc[tqz::kLocFlagBase + i];
        f = LocRec{};
        f.frame = static_cast<int16_t>(9500 + getNationPictureFrame(gScenario.nation[side], 3));
        f.frame2 = -1;
        f.hullDirection = 5;
        f.owner = 2;
        placeMapObject(tqz::kLocFlagBase + i, static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    objective(0, 10, 12, 0);
    objective(1, 12, 1, 1);
    refreshUnitFlagMarkers();
    gHideHexCursor = 1;
    gViewX = gViewY = 0;
}

// The picture codes of the map's layers and edge overlays, and the sprites of its units' hulls and
// of its flags, that name no drawable frame at the current zoom.
std::vector<std::string> undrawnPictures() {
    std::set<int> sprites;
    // Hulls only: a kind without a turret has an empty turret picture.
    for (int u = 0; u < gUnitCount; ++u)
        sprites.insert(gLoc[u].frame + 1);
    for (int k : {tqz::kLocFlagBase, tqz::kLocFlagBase + 1})
        sprites.insert(gLoc[k].frame);
    for (int u = 0; u < gUnitCount; ++u)
        sprites.insert(gLoc[tqz::kLocNationBase + u].frame);
    std::vector<std::string> missing;
    for (int v : shellfix::undrawnTerrainPictures())
        missing.push_back("terrain " + std::to_string(v));
    GfxShape shape;
    for (int v : sprites)
        if (!spriteShapeSet(v / 100, &shape) || !shellfix::frameHasPixels(shape, v % 100))
            missing.push_back("sprite " + std::to_string(v));
    return missing;
}

TEST(MapPreview, DefaultArtDrawnAtEveryZoom) {
    SysScreenDriver driver;
    resetGameState();
    resetStateHooks();
    resetTerrainContext();
    seedRandom(1);
    ASSERT_EQ(shellfix::startMapDisplay(testGameDir()), 0);
    buildPreviewMap();
    // Beside the installation folder: <build>/shots.
    const std::filesystem::path dir = std::filesystem::path(testGameDir()).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    // The whole map at the small zooms; the closer ones centred on the river crossing and the town.
    const Hex kCentre[6] = {{0, 0}, {0, 0}, {0, 0}, {8, 8}, {8, 9}, {9, 10}};
    for (int z = 0; z < 6; ++z) {
        setZoom(z);
        gViewX = gViewY = 0;
        if (z >= 3) centreMapView(kCentre[z].x, kCentre[z].y, false, 0);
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
        // Every piece, bridge, building, unit and flag on the map has its picture at this zoom.
        EXPECT_EQ(undrawnPictures(), std::vector<std::string>{}) << "zoom " << z;
        char name[40];
        std::snprintf(name, sizeof name, "preview-zoom%d.png", z);
        EXPECT_TRUE(shellfix::writeBackBufferPng((dir / name).string()));
    }
    // The other seasons' dress of both schemes.
    for (const auto& [season, name] : {std::pair{2, "winter"}, std::pair{0, "desert"}}) {
        gScenario.season = static_cast<uint8_t>(season);
        for (int u = 0; u < gUnitCount; ++u)
            setUnitMapIcons(gUnit[u].side, u);
        setZoom(4);
        centreMapView(kCentre[4].x, kCentre[4].y, false, 0);
        char file[40];
        std::snprintf(file, sizeof file, "preview-%s-zoom4.png", name);
        EXPECT_TRUE(shellfix::writeBackBufferPng((dir / file).string()));
    }
    resetMapLibrary();
    shellfix::stopShell();
    resetStateHooks();
}

} // namespace
