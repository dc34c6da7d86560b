// Line features drawn by the generator's own routines on the default art: a river with its banks, a
// stream running into it with a tributary, secondary roads that cross each other and bridge the
// stream, a paved road and a railway that bridge the river and cross the roads, hedgerows round a
// field and a trench line. The real map code draws it from the built game folder into
// <build>/shots/mapgen-lines-*.png, in summer and in January dress.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "mapgen/line_draw.h"
#include "mapgen/line_pieces.h"
#include "mapgen/painters.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "state/hooks.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/map_display.h"

namespace {

constexpr int kWidth = 26, kHeight = 20;

void clearGround() {
    gMaxX = kWidth;
    gMaxY = kHeight;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i] = BlockRec{};
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
            gTerId[i] = static_cast<uint16_t>(gGroundSet);
            gTerrain[i] = pickTerrainPicture(gGroundSet);
        }
}

// A line as the map-edit screen draws it: after the drawer, both end hexes are joined again.
void line(int16_t (*draw)(int16_t, int16_t, int16_t, int16_t, int16_t),
          int16_t (*join)(int16_t, int16_t, int16_t*), int16_t* layer, int x0, int y0, int x1, int y1) {
    const auto a = static_cast<int16_t>(x0), b = static_cast<int16_t>(y0);
    const auto c = static_cast<int16_t>(x1), d = static_cast<int16_t>(y1);
    draw(a, b, c, d, -1);
    for (auto [x, y] : {std::pair{c, d}, std::pair{a, b}}) {
        const int16_t piece = join(x, y, nullptr);
        if (piece != -1) layer[hexIndex(x, y)] = piece;
    }
}

// The scene, drawn in the order the map tools would lay it.
void buildScene() {
    clearGround();
    // The river: open water three rows deep across the south, its banks by the shoreline pass.
    for (int x = 0; x < kWidth; ++x)
        for (int y = 14; y <= 16; ++y)
            paintWater(static_cast<int16_t>(x), static_cast<int16_t>(y));
    // A wood north of the river for a road to cut through.
    for (int x = 15; x <= 18; ++x)
        for (int y = 3; y <= 5; ++y) {
            const int i = hexIndex(x, y);
            gField[i] = static_cast<int16_t>(gTerrainTypes[17].shapeSet * kPicturesPerSet + (x + y) % 18);
            gBlock[i].terrainFlags |= kTerTrees;
            gBlock[i].coverHeight = 8;
        }
    // A stream from the west edge that turns south into the river, and a tributary from the north
    // that joins it.
    line(drawStreamLine, joinStreamHex, gRiver, 1, 8, 10, 8);
    line(drawStreamLine, joinStreamHex, gRiver, 10, 8, 11, 13);
    line(drawStreamLine, joinStreamHex, gRiver, 5, 1, 5, 8);
    // Two secondary roads crossing each other; the east-west one bridges the tributary.
    line(drawSecondaryRoadLine, joinSecondaryRoadHex, gRoad, 1, 4, 24, 4);
    line(drawSecondaryRoadLine, joinSecondaryRoadHex, gRoad, 21, 1, 21, 12);
    // A paved road from the north over the east-west road and the river.
    line(drawPavedRoadLine, joinPavedRoadHex, gPaved, 13, 1, 10, 18);
    // A railway from the west across the stream and the paved road, bridging the river east of it.
    line(drawRailwayLine, joinRailwayHex, gRoad, 1, 12, 22, 18);
    // Hedgerows round a field east of the crossing, and a trench line south of the wood.
    gMapGenHooks.editorMode = [] { return true; };
    line(drawHedgerowLine, joinHedgerowHex, gRiver, 22, 6, 24, 6);
    line(drawHedgerowLine, joinHedgerowHex, gRiver, 24, 6, 24, 10);
    line(drawHedgerowLine, joinHedgerowHex, gRiver, 24, 10, 22, 10);
    line(drawTrenchLine, joinTrenchHex, gRiver, 15, 8, 19, 9);
    resetMapGenHooks();
    rejoinLineFeatures();
    buildShorelines();
    buildEdgeOverlays();
    gHideHexCursor = 1;
}

// Every hex of a line holds a piece that reaches each neighbour on the line through the side that
// faces it, so the pictures meet.
std::string unjoinedHexes(const int16_t* layer, const LinePiece* pieces, int count,
                          int16_t (*shape)(int16_t)) {
    auto sidesOf = [&](int16_t code) -> int {
        for (int e = 0; e < count; ++e)
            if (shape(pieces[e].number) == code) return pieces[e].sides;
        return -1;
    };
    std::string bad;
    for (int x = 1; x < gMaxX - 1; ++x)
        for (int y = 1; y < gMaxY - 1; ++y) {
            const int own = sidesOf(layer[hexIndex(x, y)]);
            if (own < 0) continue;
            for (int d = 0; d < 6; ++d) {
                if (!(own >> ((d + 3) % 6) & 1)) continue;
                int16_t nx, ny;
                neighbourHex(x, y, d, &nx, &ny);
                if (onMapBorderOrOff(nx, ny)) continue;
                const int16_t theirs = layer[hexIndex(nx, ny)];
                const int other = sidesOf(theirs);
                // A side may also lead onto a bridge, a junction or another layer's piece.
                if (other >= 0 && !(other >> d & 1))
                    bad += "(" + std::to_string(x) + "," + std::to_string(y) + ")>" + std::to_string(d) + " ";
            }
        }
    return bad;
}

int16_t roadShape(int16_t p) {
    return roadPieceShape(p);
}
int16_t pavedShape(int16_t p) {
    return roadPieceShape(static_cast<int16_t>(p + 52));
}
int16_t railShape(int16_t p) {
    return static_cast<int16_t>(roadPieceShape(p) + kRailSetOffset);
}

TEST(MapGenShots, LineFeaturesOnTheDefaultArt) {
    SysScreenDriver driver;
    resetGameState();
    resetStateHooks();
    resetTerrainContext();
    resetGeneratorState();
    resetMapGenHooks();
    seedRandom(3);
    ASSERT_EQ(shellfix::startMapDisplay(testGameDir()), 0);
    const std::filesystem::path dir = std::filesystem::path(testGameDir()).parent_path() / "shots";
    std::filesystem::create_directories(dir);

    for (const auto& [season, month, name] : {std::tuple{1, 6, "summer"}, std::tuple{2, 1, "winter"}}) {
        gScenario.season = static_cast<uint8_t>(season);
        gScenario.month = static_cast<uint8_t>(month);
        gScenario.climateClass = 2;
        gGroundSet = season == 2 ? 18 : 1;
        buildScene();
        EXPECT_EQ(unjoinedHexes(gRoad, kRoadPieces, kRoadPieceCount, roadShape), "") << name;
        EXPECT_EQ(unjoinedHexes(gPaved, kRoadPieces, kRoadPieceCount, pavedShape), "") << name;
        EXPECT_EQ(unjoinedHexes(gRoad, kRoadPieces, kRoadPieceCount, railShape), "") << name;
        EXPECT_EQ(unjoinedHexes(gRiver, kStreamPieces, kStreamPieceCount, streamPieceShape), "") << name;
        EXPECT_EQ(unjoinedHexes(gRiver, kStreamPieces, kStreamPieceCount, hedgePieceShape), "") << name;
        EXPECT_EQ(unjoinedHexes(gRiver, kStreamPieces, kStreamPieceCount, trenchPieceShape), "") << name;
        // The whole map, then closer looks at the streams, the river crossings and the field.
        struct Shot {
            int zoom, x, y;
            const char* part;
        };
        for (const Shot& shot : {Shot{1, 13, 10, "map"}, Shot{3, 6, 6, "streams"}, Shot{3, 13, 14, "river"},
                                 Shot{3, 20, 7, "field"}}) {
            setZoom(shot.zoom);
            gViewX = gViewY = 0;
            if (shot.x >= 0)
                centreMapView(static_cast<int16_t>(shot.x), static_cast<int16_t>(shot.y), false, 0);
            redrawMap(false, 0);
            drawMiniMap(0, false);
            EXPECT_EQ(shellfix::undrawnTerrainPictures(), std::vector<int>{})
                << name << " zoom " << shot.zoom;
            char file[64];
            std::snprintf(file, sizeof file, "mapgen-lines-%s-%s.png", name, shot.part);
            EXPECT_TRUE(shellfix::writeBackBufferPng((dir / file).string()));
        }
    }
    resetMapLibrary();
    shellfix::stopShell();
    resetStateHooks();
}

} // namespace
