/*
 * Paints all the art the map tests need in memory, writes it as palette, terrain, icon and
 * animation files into a game folder, and starts the shell on that folder. Small painters fill
 * Image canvases, terrainSet and spriteSet pack them into shape files, and makeMapFolder writes
 * those under the names the game loads. SetUp does this for each test; buildFixtureMap is a
 * separate call that a test makes afterwards, and it fills the global map, unit, marker and
 * scenario arrays. Those globals outlive a single call, so building the map twice in one test
 * appends units unless gUnitCount is set back to 0 first.
 */
#include "tests/mapview/map_fixture.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "platform/gfx/gfx_files.h"
#include "platform/image/image.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/support/shell/map_display.h"

namespace mapfix {
namespace {

constexpr uint8_t kClear = 255; // transparent in the generated frames
// Indexed by zoom, 0 to 5, and holds the last row of a tile, not its row count: hexTile adds one,
// so zoom 4 gives 57 rows.
const int kTileH[6] = {10, 23, 35, 47, 56, 84};

// A canvas of one palette index per pixel, row by row. It starts wholly transparent, so a painter
// sets only the pixels its shape covers.
struct Image {
    int w, h;
    std::vector<uint8_t> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), kClear) {}
    // Writes outside the canvas are dropped. Without the test on x, a write at x == w would land
    // in the first column of the next row.
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
    }
    // u and v go to the encoder as the frame's reference point. Tiles pass 0, 0, most sprites
    // their middle (14, 6 for the 28 x 12 hull), and a flag the foot of its pole.
    std::vector<uint8_t> encode(int u, int v) const {
        return gfxEncodeImage(px.data(), w, h, w, kClear, u, v);
    }
};

// Inside the zoom's hex outline (its twelve points taken as one convex polygon).
bool insideHex(int zoom, double x, double y) {
    const uint8_t* o = kHexOutline[zoom];
    // Each of the six outline entries holds four bytes, that is two x, y points, so 24 bytes
    // become twelve corners in drawing order.
    double pts[12][2];
    for (int e = 0; e < 6; ++e) {
        pts[2 * e][0] = o[e * 4];
        pts[2 * e][1] = o[e * 4 + 1];
        pts[2 * e + 1][0] = o[e * 4 + 2];
        pts[2 * e + 1][1] = o[e * 4 + 3];
    }
    bool in = false;
    // Even-odd rule: each side crossed by a ray from the point flips the answer. j trails i and
    // starts at 11, which closes the polygon from the last corner to the first.
    for (int i = 0, j = 11; i < 12; j = i++) {
        const double xi = pts[i][0], yi = pts[i][1], xj = pts[j][0], yj = pts[j][1];
        // The first test counts a corner shared by two sides once and rejects level sides, so the
        // division by yj - yi is never by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

Image hexTile(int zoom) {
    const int W = kHexOutline[zoom][0];
    return Image(W + 1, kTileH[zoom] + 1);
}

// Ground tile of colour c, or an edge piece covering the sides in mask (the outer 40% toward them).
Image groundFrame(int zoom, uint8_t c, int mask, bool variant) {
    Image im = hexTile(zoom);
    const double cx = im.w / 2.0, cy = im.h / 2.0;
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            // Pixels are tested at their centres, hence the added half.
            const double px = x + 0.5, py = y + 0.5;
            if (!insideHex(zoom, px, py)) continue;
            if (variant) {
                // A variant ignores the mask and fills the whole hex. Blocks of 3 x 3 pixels form
                // diagonal stripes: the block at 0, 0 gets c + 1, the three to its right get c.
                im.set(x, y, static_cast<uint8_t>(((x / 3 + y / 3) % 4 == 0) ? c + 1 : c));
                continue;
            }
            double a = std::atan2(py - cy, px - cx) * 180.0 / 3.14159265358979;
            if (a < 0) a += 360;
            // Sector d is centred on d * 60 degrees, running clockwise from the right because y
            // grows downward. An angle of 350 rounds to 6, and the remainder brings it back to
            // sector 0.
            const int d = static_cast<int>(std::lround(a / 60.0)) % 6;
            // Distance is scaled by the half width and half height separately, so 1 is reached at
            // the tile's sides whatever its proportions.
            const double r = std::hypot((px - cx) / cx, (py - cy) / cy);
            // Bit d of the mask turns on sector d: a mask of 5 paints the sectors at 0 and 120
            // degrees. A mask of 0 would leave the frame empty.
            if ((mask >> d & 1) && r > 0.6) im.set(x, y, c);
        }
    return im;
}

// The frame order matters: edge pieces take 0..30 in the order of gEdgePieceMask, so the full
// tiles start at 31, the number buildFixtureMap adds to set * 250.
std::vector<uint8_t> groundSet(int zoom, uint8_t c) {
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 0; k < 31; ++k)
        frames.push_back(groundFrame(zoom, c, gEdgePieceMask[static_cast<size_t>(k)], false).encode(0, 0));
    // The base colour alternates between c and c + 2, and the stripes add one, so a ground set
    // uses c..c + 3. The palette has a four-step ramp for each ground ink for this reason.
    for (int v = 0; v < 4; ++v)
        frames.push_back(groundFrame(zoom, static_cast<uint8_t>(c + (v & 1) * 2), 0, true).encode(0, 0));
    return gfxWriteShapeFile(frames);
}

std::vector<uint8_t> treeSet(int zoom) {
    std::vector<std::vector<uint8_t>> frames;
    // Every frame has the same three round crowns; only the ink alternates, 50 for even frames and
    // 51 for odd ones.
    for (int k = 0; k < 18; ++k) {
        Image im = hexTile(zoom);
        const double r = im.w / 6.0;
        const double centres[3][2] = {
            {im.w * 0.33, im.h * 0.4}, {im.w * 0.66, im.h * 0.45}, {im.w * 0.5, im.h * 0.7}};
        for (auto& c : centres)
            for (int y = 0; y < im.h; ++y)
                for (int x = 0; x < im.w; ++x)
                    if (std::hypot(x + 0.5 - c[0], y + 0.5 - c[1]) < r)
                        im.set(x, y, static_cast<uint8_t>(kInkTrees + (k % 2)));
        frames.push_back(im.encode(0, 0));
    }
    return gfxWriteShapeFile(frames);
}

std::vector<uint8_t> roadSet(int zoom) {
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 0; k < 4; ++k) {
        Image im = hexTile(zoom);
        // The added one keeps the band visible at the smallest zoom, where 11 / 8 + 1 gives 2
        // rows. At zoom 4 the band is 8 rows, 24 to 31, centred on the tile.
        const int band = im.h / 8 + 1;
        for (int y = im.h / 2 - band / 2; y < im.h / 2 - band / 2 + band; ++y)
            for (int x = 0; x < im.w; ++x)
                im.set(x, y, kInkRoad);
        frames.push_back(im.encode(0, 0));
    }
    return gfxWriteShapeFile(frames);
}

std::vector<uint8_t> cursorSet(int zoom) {
    Image im = hexTile(zoom);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            bool in = insideHex(zoom, x + 0.5, y + 0.5);
            bool edge = false;
            // An inside pixel belongs to the outline if any of its eight neighbours lies outside.
            // Testing `in` in the loop condition skips the scan for pixels already outside.
            for (int dy = -1; dy <= 1 && in; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!insideHex(zoom, x + dx + 0.5, y + dy + 0.5)) edge = true;
            if (edge) im.set(x, y, kInkCursor);
        }
    const int W = kHexOutline[zoom][0];
    Image empty(1, 1);
    // Frame 0 is a clear single pixel and frame 1 the outline, so the visible cursor is the second
    // frame.
    return gfxWriteShapeFile({empty.encode(0, 0), im.encode((W + 1) / 2, (W + 1) / 2)});
}

std::vector<uint8_t> smokeSet(int zoom) {
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 0; k < 30; ++k) {
        Image im = hexTile(zoom);
        // Only every other pixel is set, in a checkerboard, so the ground below stays visible
        // between the smoke pixels.
        for (int y = 0; y < im.h; ++y)
            for (int x = 0; x < im.w; ++x)
                if (insideHex(zoom, x + 0.5, y + 0.5) && (x + y) % 2 == 0) im.set(x, y, kInkSmoke);
        frames.push_back(im.encode(0, 0));
    }
    return gfxWriteShapeFile(frames);
}

Image box(int w, int h, uint8_t c) {
    Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.set(x, y, c);
    return im;
}

// A hull 28 x 12 with a darker front edge, a turret with its barrel toward +x.
std::vector<uint8_t> hull(uint8_t c) {
    Image im = box(28, 12, c);
    // The dark column marks the +x end, which makes a hull turned by 180 degrees differ from one
    // that is not.
    for (int y = 0; y < 12; ++y)
        im.set(27, y, 0);
    return im.encode(14, 6);
}
std::vector<uint8_t> turret(uint8_t c) {
    Image im(24, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            im.set(x, y, c);
    for (int x = 10; x < 24; ++x)
        im.set(x, 3, c), im.set(x, 4, c);
    // The reference point is the middle of the 10 x 8 body, not of the whole 24-pixel image, so
    // the barrel extends to one side of it.
    return im.encode(5, 4);
}
std::vector<uint8_t> plane() {
    Image im(30, 30);
    for (int x = 0; x < 30; ++x)
        for (int y = 13; y < 17; ++y)
            im.set(x, y, kInkAircraft);
    for (int y = 2; y < 28; ++y)
        for (int x = 12; x < 17; ++x)
            im.set(x, y, kInkAircraft);
    return im.encode(15, 15);
}
std::vector<uint8_t> flag(uint8_t c) {
    Image im(10, 14);
    for (int y = 0; y < 14; ++y)
        im.set(0, y, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 1; x < 10; ++x)
            im.set(x, y, c);
    return im.encode(0, 13);
}
std::vector<uint8_t> ring(int r, uint8_t c) {
    Image im(2 * r + 1, 2 * r + 1);
    for (int y = 0; y <= 2 * r; ++y)
        for (int x = 0; x <= 2 * r; ++x) {
            const double d = std::hypot(x - r, y - r);
            // Keeps a band from r - 2 to r: a ring of radius 7 is painted where the distance is 5
            // to 7, and its middle stays transparent.
            if (d <= r && d >= r - 2) im.set(x, y, c);
        }
    return im.encode(r, r);
}
std::vector<uint8_t> disc(int r, uint8_t c) {
    Image im(2 * r + 1, 2 * r + 1);
    for (int y = 0; y <= 2 * r; ++y)
        for (int x = 0; x <= 2 * r; ++x)
            if (std::hypot(x - r, y - r) <= r) im.set(x, y, c);
    return im.encode(r, r);
}

} // namespace

std::vector<uint8_t> fixturePalette() {
    // Later writes win, so the order is part of the result: a general formula, the grey ramp, the
    // fixture's own inks, the dark bank computed from them, then the last exceptions.
    std::vector<uint8_t> pal(768);
    auto put = [&](int i, int r, int g, int b) {
        pal[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(r);
        pal[static_cast<size_t>(i * 3 + 1)] = static_cast<uint8_t>(g);
        pal[static_cast<size_t>(i * 3 + 2)] = static_cast<uint8_t>(b);
    };
    // The remainder plus 40 keeps each component within 40..239, so these filler colours are never
    // black.
    for (int i = 0; i < 256; ++i)
        put(i, (i * 37) % 200 + 40, (i * 91) % 200 + 40, (i * 53) % 200 + 40);
    for (int i = 0; i < 16; ++i)
        put(i, i * 16, i * 16, i * 16);
    put(10, 80, 230, 80);
    put(12, 250, 120, 0);
    put(13, 230, 60, 230);
    put(14, 250, 230, 40);
    put(15, 255, 255, 255);
    put(20, 150, 140, 120);
    put(24, 70, 140, 60);
    put(25, 90, 160, 70);
    put(30, 140, 110, 70);
    put(31, 90, 170, 80);
    for (int i = 32; i <= 35; ++i)
        put(i, 110 + 10 * (i - 32), 150, 80);
    put(36, 240, 240, 240);
    for (int i = 37; i <= 39; ++i)
        put(i, 160 + 10 * (i - 37), 150, 90);
    put(40, 60, 90, 230);
    put(41, 120, 150, 255);
    put(43, 200, 190, 130);
    put(44, 230, 30, 30);
    put(45, 210, 50, 40);
    put(46, 255, 130, 110);
    put(48, 200, 200, 210);
    put(50, 20, 90, 30);
    put(51, 30, 105, 35);
    for (int i = 60; i <= 63; ++i)
        put(i, 80 + 6 * (i - 60), 150 + 5 * (i - 60), 60);
    for (int i = 66; i <= 69; ++i)
        put(i, 130 + 6 * (i - 66), 170, 80);
    for (int i = 70; i <= 73; ++i)
        put(i, 130 + 5 * (i - 70), 100, 60);
    put(83, 30, 35, 30);
    put(96, 220, 200, 90);
    put(100, 150, 200, 150);
    for (int i = 110; i <= 113; ++i)
        put(i, 40, 80 + 8 * (i - 110), 200);
    put(127, 40, 90, 210);
    // The dark bank: 128..239 shows 16..127 at half brightness.
    for (int i = 128; i < 240; ++i)
        put(i, pal[static_cast<size_t>((i - 112) * 3)] / 2, pal[static_cast<size_t>((i - 112) * 3 + 1)] / 2,
            pal[static_cast<size_t>((i - 112) * 3 + 2)] / 2);
    // Indexes 146 and 210 lie inside the dark bank, so setting them before that loop would lose
    // them.
    put(146, 170, 140, 100);
    put(210, 20, 80, 30);
    put(248, 255, 160, 30);
    put(249, 255, 220, 80);
    return pal;
}

std::vector<uint8_t> terrainSet(int set, int zoom) {
    switch (set) {
    case kGrassSet:
        return groundSet(zoom, kInkGrass);
    case kHillSet:
        return groundSet(zoom, kInkHill);
    case kRoughSet:
        return groundSet(zoom, kInkRough);
    case kWaterSet:
        return groundSet(zoom, kInkWater);
    case kTreeSet:
        return treeSet(zoom);
    case kCursorSet:
        return cursorSet(zoom);
    case kRoadSet:
        return roadSet(zoom);
    case kSmokeSet:
        return smokeSet(zoom);
    default:
        return {};
    }
}

std::vector<uint8_t> spriteSet(int set) {
    // Every frame starts as a clear single pixel, so a frame number with no art is still a valid
    // frame that draws nothing. Icon 4, for example, has a picture at 9 but only this dot at 10.
    std::vector<std::vector<uint8_t>> frames(40);
    Image dot(1, 1);
    for (auto& f : frames)
        f = dot.encode(0, 0);
    switch (set) {
    case 0: // icon 0 (side 0 tank), icon 1 (side 1 tank), icon 4 (aircraft, hull code 8)
        frames[1] = hull(kInkSide0);
        frames[2] = turret(kInkSide0Turret);
        frames[3] = hull(kInkSide1);
        frames[4] = turret(kInkSide1Turret);
        frames[9] = plane();
        break;
    case 5: // markers: a wreck and a fire mission
        frames[0] = disc(5, 0);
        frames[1] = ring(7, kInkMarker);
        break;
    case 15: // impact 1526: frames 26..38 growing discs
        // Growing to 100 keeps the 40 dots and adds more, because the blast frames reach past
        // index 39 in the larger set.
        frames.resize(100, dot.encode(0, 0));
        // Radii grow from 2 to 14 and the colour alternates, starting with 249, so neighbouring
        // frames differ in both size and ink.
        for (int k = 0; k < 13; ++k)
            frames[static_cast<size_t>(26 + k)] = disc(2 + k, k % 2 ? kInkBlast : 249);
        break;
    case 64: // impact 6415: frames 15..44
        frames.resize(100, dot.encode(0, 0));
        for (int k = 0; k < 30; ++k)
            frames[static_cast<size_t>(15 + k)] = disc(2 + k / 2, kInkBlast);
        break;
    case 18: // priority targets 1805..1814 drawn at frames 6..15
        for (int k = 6; k < 16; ++k)
            frames[static_cast<size_t>(k)] = ring(9, 13);
        break;
    case 95: // badges: 3 nation 1, 2 nation 2, 26 unowned objective
        frames[2] = flag(kInkFlag1);
        frames[3] = flag(kInkFlag0);
        // Index 36 is also kInkFlag0, so this flag has the same colour as frame 3.
        frames[26] = flag(36);
        break;
    case 97: // unit flags
        frames[2] = flag(kInkFlag1);
        frames[3] = flag(kInkFlag0);
        break;
    default:
        return {};
    }
    return gfxWriteShapeFile(frames);
}

std::string makeMapFolder(const std::string& name) {
    std::string root = shellfix::makeGameFolder(name);
    const std::vector<uint8_t> pal = fixturePalette();
    // The picture's pixels are all zero; the file is written for the palette it carries.
    uint8_t px[16] = {};
    shellfix::writeFile(root + "/game data/Pictures/Interface/palette.lbm",
                        gfxWriteLbm(px, 4, 4, 4, pal.data()));
    for (int set : {kGrassSet, kHillSet, kRoughSet, kWaterSet, kTreeSet, kCursorSet, kRoadSet, kSmokeSet})
        for (int z = 0; z < 6; ++z) {
            char rel[64];
            // The set is padded to two digits and the zoom is not: set 0 at zoom 4 gives
            // TER00z4.shp.
            std::snprintf(rel, sizeof rel, "/game data/Graphics/TER%2.2dz%d.shp", set, z);
            shellfix::writeFile(root + rel, terrainSet(set, z));
        }
    // These are the sets spriteSet has a case for; any other number would give an empty file.
    for (int set : {0, 5, 15, 18, 64, 95, 97}) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "/game data/Graphics/Icon%.4d.shp", set);
        shellfix::writeFile(root + rel, spriteSet(set));
    }
    Image shell = box(4, 4, 249), tracer = box(10, 2, 14), missile = box(12, 4, 48);
    shellfix::writeFile(root + "/game data/Graphics/anim0000.shp",
                        gfxWriteShapeFile({shell.encode(2, 2), tracer.encode(5, 1), missile.encode(6, 2)}));
    return root;
}

void MapTest::SetUp() {
    driver = std::make_unique<SysScreenDriver>();
    // Naming the folder after the running test gives each test of the fixture its own name for it.
    folder = makeMapFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    resetGameState();
    resetStateHooks();
    resetTerrainContext();
    // A fixed seed makes the draws from the game's random numbers repeat from run to run.
    seedRandom(1);
    ASSERT_EQ(shellfix::startMapDisplay(folder), 0);
}

void MapTest::TearDown() {
    // Undoes SetUp backwards: the map library and the shell are stopped while the screen driver
    // still exists, and the driver goes last.
    resetMapLibrary();
    shellfix::stopShell();
    resetStateHooks();
    driver.reset();
}

namespace {
int16_t addUnit(int16_t side, uint8_t cls, int16_t icon, int x, int y, int hullBearing, int turretBearing) {
    const int16_t u = gUnitCount;
    UnitRec& r = gUnit[u];
    r = UnitRec{};
    std::snprintf(r.name, sizeof r.name, "Unit %d", u);
    r.unitClass = cls;
    r.inUse = 1;
    r.side = static_cast<uint8_t>(side);
    // One icon for all three kinds of ground, so the scenario's season does not change which
    // sprite appears.
    r.summerIcon = r.winterIcon = r.desertIcon = icon;
    r.hullBearing = static_cast<int16_t>(hullBearing);
    r.turretBearing = static_cast<int16_t>(turretBearing);
    r.carriedBy = -1;
    r.nextPassenger = -1;
    r.flagNation = static_cast<uint8_t>(side == 0 ? 1 : 2);
    // The count is raised before the icon and placement calls, so the new unit is already within
    // range when they run.
    gUnitCount = static_cast<int16_t>(u + 1);
    setUnitMapIcons(side, u);
    gLoc[u].hidden = 0;
    placeMapObject(u, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return u;
}
} // namespace

void MapTest::buildFixtureMap() {
    gMaxX = 14;
    gMaxY = 12;
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.nation[0] = 1;
    gScenario.nation[1] = 2;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i] = BlockRec{};
            gTerId[i] = kGrassId;
            // Picture codes are set * 250 + frame. Grass cycles through the four full tiles: hex
            // 5, 5 gives 31 + 10 % 4, which is frame 33.
            gTerrain[i] = static_cast<int16_t>(kGrassSet * 250 + 31 + (x + y) % 4);
            // -1 means no picture in that layer.
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
        }
    // Replaces the hex's flags instead of adding to them, so it has to run before the tree and
    // road loops, which add theirs with |=.
    auto ground = [](int x, int y, int id, int set, uint32_t flags, int height) {
        const int i = hexIndex(x, y);
        gTerId[i] = static_cast<uint16_t>(id);
        gTerrain[i] = static_cast<int16_t>(set * 250 + 31);
        gBlock[i].terrainFlags = flags;
        gBlock[i].height = static_cast<int16_t>(height);
    };
    for (int x = 2; x <= 4; ++x)
        ground(x, 2, kRoughId, kRoughSet, kTerRough, 0);
    ground(9, 8, kWaterId, kWaterSet, kTerWater, -3);
    ground(10, 8, kWaterId, kWaterSet, kTerWater, -3);
    ground(9, 9, kWaterId, kWaterSet, kTerWater, -3);
    for (int x = 9; x <= 11; ++x)
        ground(x, 3, kHillId, kHillSet, 0, 12);
    ground(10, 4, kHillId, kHillSet, 0, 12);
    for (int y = 5; y <= 7; ++y) {
        const int i = hexIndex(2, y);
        // Trees go in the field layer above the grass already there. Rows 5, 6 and 7 get frames 2,
        // 0 and 1, so all three inks and positions are not identical.
        gField[i] = static_cast<int16_t>(kTreeSet * 250 + y % 3);
        gBlock[i].terrainFlags |= kTerTrees;
    }
    for (int x = 0; x < gMaxX; ++x) {
        const int i = hexIndex(x, 10);
        gRoad[i] = static_cast<int16_t>(kRoadSet * 250);
        gBlock[i].terrainFlags |= kTerSecondaryRoad;
    }
    gBlock[hexIndex(6, 9)].overlay = 1; // a dark hex
    // Runs after the last change to the ground, so the edge pieces are worked out from the
    // finished terrain.
    buildEdgeOverlays();
    // Smoke.
    gSmoke[hexIndex(7, 7)] = static_cast<int16_t>(kSmokeSet * 250 + 3);
    gBlock[hexIndex(7, 7)].smoke = 40;
    gShowSmokeLayer = 1;
    // Units: three side-0 tanks stacked, two side-1 tanks, one hidden side-1 tank, an aircraft.
    addUnit(0, 13, 0, 4, 4, 0, 30);
    // Counting from an empty unit list, the stacked tanks are units 0 to 2, the visible side-1
    // tanks 3 and 4, the hidden one 5 and the aircraft 6. Code below and the tests use these
    // numbers directly, so the order of the calls must not change.
    addUnit(0, 13, 0, 4, 4, 180, 180);
    addUnit(0, 13, 0, 4, 4, 90, 0);
    addUnit(1, 13, 1, 8, 6, 180, 200);
    addUnit(1, 13, 1, 8, 6, 240, 240);
    const int16_t hidden = addUnit(1, 13, 1, 6, 5, 0, 0);
    // Set after addUnit, which clears the flag.
    gLoc[hidden].hidden = 1;
    const int16_t air = addUnit(0, 44, 4, 6, 2, 45, 45);
    gLoc[air].elevation = 30;
    // A wreck marker on the first side-1 tank, a fire-mission marker, a priority target.
    gLoc[tqz::kLocEffectBase + 3] = gLoc[3];
    // Sprite codes are set * 100 + frame, so 500 is the disc in set 5, and 501 below is the ring.
    gLoc[tqz::kLocEffectBase + 3].frame = 500;
    gLoc[tqz::kLocEffectBase + 3].frame2 = -1;
    gLoc[tqz::kLocEffectBase + 3].hullDirection = 5;
    LocRec& mission = gLoc[tqz::kLocMissionBase + 0];
    mission = LocRec{};
    mission.x = 7;
    mission.y = 3;
    mission.frame = 501;
    mission.frame2 = -1;
    mission.hullDirection = 5;
    mission.owner = 0;
    gPri[0][2] = PriorityTargetRec{1, 1, 3, 8};
    // Victory objectives: one of side 0, one unowned.
    gPref[PREF_OBJ_FLAGS] = 1;
    gPref[PREF_ID_TAG] = 1;
    gPref[PREF_HEX_SIDE] = 1;
    // Every slot is first filled with 222, which is off the 14 x 12 map, so only the two
    // objectives set next have a place on it.
    for (int i = 0; i < tqz::kObjectives; ++i) {
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = 222;
        gScenario.objectiveOwner[i] = 222;
    }
    gScenario.objectiveX[0] = 11;
    gScenario.objectiveY[0] = 6;
    gScenario.objectiveOwner[0] = 0;
    gScenario.objectiveX[1] = 5;
    gScenario.objectiveY[1] = 8;
    gScenario.objectiveOwner[1] = 2;
    // Takes its hex from gScenario, so the objective's coordinates must be set before this is
    // called.
    auto objective = [](int i, int code, int dir) {
        LocRec& f = gLoc[tqz::kLocFlagBase + i];
        f = LocRec{};
        f.frame = static_cast<int16_t>(code);
        f.frame2 = -1;
        f.hullDirection = static_cast<int16_t>(dir);
        f.owner = 2;
        placeMapObject(tqz::kLocFlagBase + i, gScenario.objectiveX[i], gScenario.objectiveY[i]);
    };
    objective(0, 9503, 5);
    objective(1, 9524, 1);
    refreshUnitFlagMarkers();
    // A label.
    std::snprintf(gMapText[1], sizeof gMapText[1], "%s", "Hill 12");
    // The label number is the index into gMapText, here the text just written to entry 1.
    gBlock[hexIndex(10, 2)].label = 1;
    gCursorX = 7;
    gCursorY = 5;
    gViewX = gViewY = 0;
}

int MapTest::mapPixel(int x, int y) const {
    return gfxReadPixel(paneFor(0), x, y);
}

uint32_t MapTest::mapPaneChecksum() const {
    const GfxPane* p = paneFor(0);
    // A 32-bit FNV-1a hash. Each pixel is mixed in before the multiplication, so the result
    // depends on the order of pixels as well as their values; the unsigned overflow is part of the
    // method.
    uint32_t h = 2166136261u;
    // The pane's corners are inclusive, hence <= in both loops.
    for (int y = 0; y <= p->y1 - p->y0; ++y)
        for (int x = 0; x <= p->x1 - p->x0; ++x) {
            h ^= static_cast<uint32_t>(gfxReadPixel(p, x, y) & 0xFF);
            h *= 16777619u;
        }
    return h;
}

bool MapTest::writeShot(const std::string& file) const {
    // With the other suites' pictures (the working folder is the process's own and goes when the
    // suite passes).
    const std::filesystem::path dir = TQZ_SHOTS_DIR;
    // Does nothing if the folder already exists, so several shots can go to the same place.
    std::filesystem::create_directories(dir);
    return shellfix::writeBackBufferPng((dir / file).string());
}

} // namespace mapfix
