// The built art against what the map drawing, the animations and the rules name: every terrain
// picture code, sprite code and photo number they use loads with a sensible size, the zoomed
// terrain sets follow their full-size sets, and the icon files follow the icon table's numbering.
#include "tests/support/paths.h"
#include "tools/makedata/art_common.h"
#include "tools/makedata/art_terrain.h"
#include "tools/makedata/art_units.h"

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

using namespace makedata::art;

const std::string& cached(const std::string& rel) {
    static std::map<std::string, std::string> files;
    auto it = files.find(rel);
    if (it != files.end()) return it->second;
    std::string data, real;
    if (winResolvePath(testGameDir(), rel, &real)) winReadFile(real, &data);
    return files[rel] = data;
}

GfxShape shapeOf(const std::string& rel) {
    const std::string& d = cached(rel);
    return GfxShape{reinterpret_cast<const uint8_t*>(d.data()), d.size()};
}

// A frame that exists, is at most maxW x maxH and has a visible pixel.
::testing::AssertionResult drawable(const std::string& rel, int frame, int maxW = 400, int maxH = 400) {
    GfxShape s = shapeOf(rel);
    if (!s.size) return ::testing::AssertionFailure() << rel << " is missing";
    GfxImage8 img;
    if (gfxDecodeFrame(s, frame, 255, &img) != GfxDecodeResult::Ok)
        return ::testing::AssertionFailure() << rel << " frame " << frame << " does not decode";
    if (img.width < 1 || img.height < 1 || img.width > maxW || img.height > maxH)
        return ::testing::AssertionFailure()
               << rel << " frame " << frame << " is " << img.width << "x" << img.height;
    for (uint8_t v : img.pixels)
        if (v != 255) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << rel << " frame " << frame << " shows nothing";
}

std::string ter(int set, int zoom = 4) {
    return terrainPath(set, zoom);
}

// A sprite code names frame code % 100 of file code / 100; unit codes are stored one lower.
::testing::AssertionResult sprite(int code) {
    return drawable(iconPath(code / 100), code % 100, 120, 120);
}

TEST(ArtTerrain, GroundSetsHoldEdgePiecesAndEveryVariantAtHexSize) {
    for (const GroundSetInfo& g : groundSets()) {
        SCOPED_TRACE(g.set);
        for (int f = 0; f < 31 + g.variants; ++f)
            ASSERT_TRUE(drawable(ter(g.set), f, 53, 57));
        GfxImage8 img;
        ASSERT_EQ(gfxDecodeFrame(shapeOf(ter(g.set)), 31, 255, &img), GfxDecodeResult::Ok);
        // A full hex is drawn at the cell's top-left: origin 0, 0, the whole 53 x 57 box.
        EXPECT_EQ(img.width, 53);
        EXPECT_EQ(img.height, 57);
        EXPECT_EQ(img.originX, 0);
        EXPECT_EQ(img.originY, 0);
    }
}

TEST(ArtTerrain, LineOverlayAndEffectSetsHoldTheirPictureCodes) {
    // Stream-family pieces 0..22; wide rivers keep theirs in the first frames too.
    for (int set : {6, 77, 50, 51, 52, 53, 54, 34, 78})
        for (int f = 0; f <= 22; ++f)
            EXPECT_TRUE(drawable(ter(set), f, 53, 57)) << set;
    // Road pieces 936.. of sets 24 and 57 (+52 for paved roads and tramlines), and the fallen
    // bridges the damage rules move to.
    const int pieces[] = {936, 937, 952, 940, 941, 943, 945, 944, 942, 974, 975, 976, 955, 954,
                          979, 978, 946, 947, 948, 949, 950, 951, 963, 964, 965, 966, 967, 968,
                          969, 985, 938, 939, 953, 960, 961, 970, 971, 972, 973, 983, 984};
    for (int p : pieces) {
        EXPECT_TRUE(drawable(ter(24), p - 936, 53, 57)) << p;
        EXPECT_TRUE(drawable(ter(24), p - 936 + 52, 53, 57)) << p;
        EXPECT_TRUE(drawable(ter(57), p - 936, 53, 57)) << p;
    }
    for (int p : {980, 981, 982, 1032, 1033, 1034, 1038, 1039})
        EXPECT_TRUE(drawable(ter(24), p - 936, 53, 57)) << p;
    for (int p : {1026, 1027, 1028, 980, 981, 982, 1032, 1033, 1034})
        EXPECT_TRUE(drawable(ter(57), p - 936, 53, 57)) << p;
    // Trees, orchards and single-hex buildings at hex size; smoke 0..55; the hex cursor.
    for (int set : {9, 30, 31, 69, 46, 47, 92})
        for (int f = 0; f < 18; ++f)
            EXPECT_TRUE(drawable(ter(set), f, 53, 57)) << set;
    for (int f = 0; f < 36; ++f)
        EXPECT_TRUE(drawable(ter(91), f, 53, 57));
    for (int f = 0; f < 100; ++f)
        EXPECT_TRUE(drawable(ter(29), f, 53, 57));
    for (int f = 0; f < 56; ++f)
        EXPECT_TRUE(drawable(ter(32), f, 80, 80));
    ASSERT_TRUE(drawable(ter(23), 5751 % 250, 53, 57));
    int u = 0, v = 0;
    ASSERT_TRUE(gfxFrameOriginXY(shapeOf(ter(23)), 1, &u, &v));
    EXPECT_EQ(u, 26); // centred where the view puts the hex centre
    EXPECT_EQ(v, 26);
}

GfxImage8 decoded(const std::string& rel, int frame) {
    GfxImage8 img;
    EXPECT_EQ(gfxDecodeFrame(shapeOf(rel), frame, 255, &img), GfxDecodeResult::Ok) << rel << " " << frame;
    return img;
}

uint8_t pixelAt(const GfxImage8& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 255;
    return img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
}

// The middle of a row's painted pixels (first to last); -1 for an empty row.
double bandCentre(const GfxImage8& img, int y) {
    int lo = img.width, hi = -1;
    for (int x = 0; x < img.width; ++x)
        if (pixelAt(img, x, y) != 255) lo = std::min(lo, x), hi = std::max(hi, x);
    return hi < lo ? -1 : (lo + hi) / 2.0;
}

// A wide-river piece is the ground picture of a stream mouth, and ground is drawn first on the
// black pane: the piece paints every pixel that a plain ground variant of its set paints, at every
// zoom, and beside the channel it carries the texture that the river hex spreads onto its banks as
// edges (soft sand, thick ice when frozen), so the mouth joins its banks without a seam.
TEST(ArtTerrain, StreamMouthPiecesPaintTheWholeHex) {
    for (int set : {34, 78}) {
        for (int z = 0; z <= 5; ++z) {
            const GfxImage8 full = decoded(ter(set, z), 31);
            for (int f = 0; f <= 22; ++f) {
                const GfxImage8 img = decoded(ter(set, z), f);
                ASSERT_EQ(img.width, full.width);
                ASSERT_EQ(img.height, full.height);
                int holes = 0;
                for (size_t i = 0; i < img.pixels.size(); ++i)
                    holes += full.pixels[i] != 255 && img.pixels[i] == 255;
                EXPECT_EQ(holes, 0) << set << " zoom " << z << " frame " << f;
            }
        }
        for (int f = 0; f <= 22; ++f) {
            const GfxImage8 img = decoded(ter(set), f);
            for (int y = 0; y < kHexH; ++y)
                for (int x = 0; x < kHexW; ++x)
                    if (inHex(x, y)) {
                        ASSERT_NE(pixelAt(img, x, y), 255) << set << " frame " << f << " " << x << "," << y;
                    }
        }
        // Frame 0 runs the channel across the middle: open water (or ice) at the centre, and the
        // rows above it are the banks' edge texture wherever that edge piece (all six sides) lies.
        const GfxImage8 across = decoded(ter(set), 0);
        const GfxImage8 bank = decoded(ter(set == 34 ? 14 : 76), 30);
        const uint8_t mid = pixelAt(across, 26, 28);
        if (set == 34) {
            EXPECT_GE(mid, 120);
            EXPECT_LE(mid, 127);
        } else {
            EXPECT_GE(mid, 109);
            EXPECT_LE(mid, 111);
        }
        int compared = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < kHexW; ++x)
                if (inHex(x, y) && pixelAt(bank, x, y) != 255) {
                    EXPECT_EQ(pixelAt(across, x, y), pixelAt(bank, x, y)) << set << " " << x << "," << y;
                    ++compared;
                }
        EXPECT_GT(compared, 100) << set;
    }
}

// A line going down a column of hexes alternates piece 954 (sides 2 and 4, even rows) and 955
// (sides 1 and 5, odd rows, half a hex to the right). The two side middles of each lie on one
// vertical, 13 pixels off the centre, the same vertical for the whole column: each piece is that
// straight chord, so the column reads as a straight line; the bends with the same sides (944,
// 945) still bow in toward the centre.
TEST(ArtLines, ColumnPiecesAreStraightChordsBetweenTheirSideMiddles) {
    struct Case {
        int set, frame;
        double x;       // the chord's column
        int rowA, rowB; // rows of the chord clear of any other line of the piece
    };
    std::vector<Case> cases;
    for (int set : {24, 57})
        for (int paved : {0, 52}) {
            // 954, 955; their bridges 978, 979; the crossings with a straight road, 960, 961.
            cases.push_back({set, 954 - 936 + paved, 39, 13, 44});
            cases.push_back({set, 955 - 936 + paved, 13, 13, 44});
            cases.push_back({set, 978 - 936 + paved, 39, 13, 44});
            cases.push_back({set, 979 - 936 + paved, 13, 13, 44});
            cases.push_back({set, 960 - 936 + paved, 39, 13, 20});
            cases.push_back({set, 961 - 936 + paved, 13, 37, 44});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "set " << c.set << " frame " << c.frame);
        const GfxImage8 img = decoded(ter(c.set), c.frame);
        // Through both side middles (just inside the hex), not through the centre.
        EXPECT_NE(pixelAt(img, int(c.x), 7), 255);
        EXPECT_NE(pixelAt(img, int(c.x), 49), 255);
        const bool crossing = c.rowB - c.rowA < 20;
        if (!crossing) {
            EXPECT_EQ(pixelAt(img, 26, 28), 255);
        }
        // Where the hex is full width, every row's band is centred on the chord (pixel x covers
        // x .. x + 1; the ballast's dithered edge may add a pixel on one side).
        for (int y = c.rowA; y <= c.rowB; ++y)
            EXPECT_NEAR(bandCentre(img, y) + 0.5, c.x, 0.6) << "row " << y;
    }
    // The bends bow in toward the centre: across the middle row they lie well inside the chord.
    for (int set : {24, 57})
        for (int paved : {0, 52}) {
            EXPECT_GT(bandCentre(decoded(ter(set), 944 - 936 + paved), 28), 39 - 13 + 4) << set;
            EXPECT_LT(bandCentre(decoded(ter(set), 944 - 936 + paved), 28), 39 - 4) << set;
            EXPECT_GT(bandCentre(decoded(ter(set), 945 - 936 + paved), 28), 13 + 4) << set;
        }
}

// Laid down a column as the map draws them (955 on the odd rows half a hex to the right, later
// rows over earlier ones), the pieces make one straight band: no gap at the joins and no pixel
// strays from the column's vertical.
TEST(ArtLines, ColumnOfPiecesMakesOneStraightBand) {
    for (int set : {24, 57})
        for (int paved : {0, 52}) {
            SCOPED_TRACE(::testing::Message() << "set " << set << " paved " << paved);
            const GfxImage8 even = decoded(ter(set), 954 - 936 + paved);
            const GfxImage8 odd = decoded(ter(set), 955 - 936 + paved);
            const int rows = 4, w = kHexW + kRowShift, h = kHexH + (rows - 1) * kRowStep;
            std::vector<uint8_t> strip(size_t(w) * size_t(h), 255);
            for (int r = 0; r < rows; ++r) {
                const GfxImage8& p = (r & 1) ? odd : even;
                const int ox = (r & 1) ? kRowShift : 0, oy = r * kRowStep;
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x)
                        if (pixelAt(p, x, y) != 255)
                            strip[size_t(oy + y) * size_t(w) + size_t(ox + x)] = pixelAt(p, x, y);
            }
            // From the first hex's upper side middle to the last hex's lower one.
            for (int y = 8; y <= (rows - 1) * kRowStep + 48; ++y) {
                int lo = w, hi = -1;
                for (int x = 0; x < w; ++x)
                    if (strip[size_t(y) * size_t(w) + size_t(x)] != 255)
                        lo = std::min(lo, x), hi = std::max(hi, x);
                ASSERT_LE(lo, hi) << "row " << y;
                EXPECT_LE(lo, 39 - 3) << "row " << y;
                EXPECT_GE(hi, 39 + 3) << "row " << y;
                EXPECT_GE(lo, 39 - 7) << "row " << y;
                EXPECT_LE(hi, 39 + 7) << "row " << y;
                for (int x = 39 - 3; x <= 39 + 3; ++x)
                    EXPECT_NE(strip[size_t(y) * size_t(w) + size_t(x)], 255) << "row " << y << " x " << x;
            }
        }
}

// A trench line swings from side to side in whole swings between the sides of each piece, so two
// pieces laid side by side along a row make one unbroken zig-zag: the trench floor steps at most
// a pixel or so from one pixel column to the next, across the join too.
TEST(ArtLines, TrenchZigZagRunsOnAcrossHexJoins) {
    const std::pair<int, uint8_t> kinds[] = {{52, 81}, {53, 90}, {54, 82}}; // set, floor colour
    for (const auto& [set, floor] : kinds) {
        SCOPED_TRACE(set);
        const GfxImage8 piece = decoded(ter(set), 0); // sides 0 and 3: along the row
        const int w = kHexW + kColStep;
        double last = -1;
        for (int gx = 0; gx < w; ++gx) {
            int sum = 0, count = 0;
            for (int y = kHexH / 2 - 8; y <= kHexH / 2 + 8; ++y) {
                // The right-hand hex is drawn over the left-hand one.
                uint8_t v = pixelAt(piece, gx - kColStep, y);
                if (v == 255) v = pixelAt(piece, gx, y);
                if (v == floor) sum += y, ++count;
            }
            ASSERT_GT(count, 0) << "column " << gx;
            const double centre = double(sum) / count;
            if (last >= 0) {
                EXPECT_LE(std::fabs(centre - last), 1.5) << "column " << gx;
            }
            last = centre;
        }
    }
}

TEST(ArtTerrain, MultiHexBuildingsFitEveryZoomWorkArea) {
    // The zoom-3 work area is 181 pixels wide at 0.916: wider frames would be cut.
    for (int f = 0; f < 9; ++f)
        EXPECT_TRUE(drawable(ter(26), f, 197, 197)) << f;
    for (int f = 0; f < 47; ++f)
        EXPECT_TRUE(drawable(ter(27), f, 197, 197)) << f;
}

TEST(ArtTerrain, ZoomedSetsMatchTheirFullSizeSets) {
    const int area[6] = {91, 121, 151, 181, 0, 331};
    for (int set : {0, 22, 24, 27, 32, 57}) {
        GfxShape full = shapeOf(ter(set));
        for (int z : {0, 1, 2, 3, 5}) {
            GfxShape zs = shapeOf(ter(set, z));
            ASSERT_EQ(gfxFrameCount(zs), gfxFrameCount(full)) << set << " zoom " << z;
            int w = 0, h = 0;
            ASSERT_TRUE(gfxFrameDims(zs, 0, &w, &h));
            EXPECT_EQ(w, area[z]);
            EXPECT_EQ(h, area[z]);
        }
    }
    // The zoomed copy is the source drawn at the zoom's scale: a full hex at zoom 5 keeps its
    // top-left corner transparent and its centre filled.
    GfxImage8 img;
    ASSERT_EQ(gfxDecodeFrame(shapeOf(ter(0, 5)), 31, 255, &img), GfxDecodeResult::Ok);
    EXPECT_EQ(img.pixels[0], 255);
    EXPECT_NE(img.pixels[size_t(42) * size_t(img.width) + 39], 255);
    EXPECT_EQ(img.pixels[size_t(42) * size_t(img.width) + 82], 255); // right of the 79-pixel hex
}

TEST(ArtTerrain, ZoomBuilderRejectsBadInput) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(zoomTerrainSet({}, 2, &out));
    std::vector<uint8_t> junk = {'x', 'y', 'z', 0, 0, 0, 0, 0};
    EXPECT_FALSE(zoomTerrainSet(junk, 2, &out));
    EXPECT_FALSE(
        zoomTerrainSet(std::vector<uint8_t>(shapeOf(ter(0)).data, shapeOf(ter(0)).data + 64), 9, &out));
}

TEST(ArtSprites, FootUnitTeamAndCrewPicturesFollowTheIconSets) {
    const int infantry[5] = {1000, 1100, 1200, 1300, 5500};
    const int crew[5] = {2812, 2912, 3012, 3112, 5612};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        for (int men = 1; men <= 13; ++men)
            EXPECT_TRUE(sprite(infantry[s] + 3 * (13 - men) + 1));
        for (int k = 0; k <= 2; ++k)
            EXPECT_TRUE(sprite(infantry[s] + 57 - 3 * k + 1)); // cavalry
        EXPECT_TRUE(sprite(infantry[s] + 60 + 1));             // machine-gun team
        EXPECT_TRUE(sprite(infantry[s] + 42 + 1));             // anti-tank team
        for (int m = 1; m <= 4; ++m)
            EXPECT_TRUE(sprite(crew[s] - 3 * m + 1));
    }
}

TEST(ArtSprites, MarkerImpactAndFlightCodesExist) {
    // Terrain damage (with the table's offsets), obstacles, foxholes and effect markers.
    for (int c = 1400; c <= 1433; ++c) {
        if (c == 1425) continue;
        EXPECT_TRUE(sprite(c)) << c;
    }
    for (int c = 1448; c <= 1469; ++c)
        EXPECT_TRUE(sprite(c)) << c;
    for (int c : {1480, 1483, 1490, 1491})
        EXPECT_TRUE(sprite(c)) << c;
    // Mission markers and priority targets (drawn with direction 0: one frame on).
    for (int c : {1800, 1803, 1816, 1817})
        EXPECT_TRUE(sprite(c)) << c;
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(sprite(1805 + k + 1)) << k;
    // Impacts: 13 frames from each code, 30 for 6415.
    for (int code : {1500, 1513, 1526, 1548, 1561, 6400})
        for (int i = 0; i < 13; ++i)
            EXPECT_TRUE(sprite(code + i)) << code << "+" << i;
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(sprite(6415 + i)) << i;
    // Unit flags by badge number, as codes 9700 + n.
    for (int n : {0, 43, 95, 99, 100, 105, 123})
        EXPECT_TRUE(sprite(9700 + n)) << n;
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(drawable(animPath(0), f, 40, 20));
}

TEST(ArtSprites, EveryUnitKindHasItsIconsInEachSeasonAndScheme) {
    for (int scheme = 0; scheme < kSchemeCount; ++scheme)
        for (const UnitKind& k : unitKinds())
            for (int season : {0, kWinterIconOffset, kDesertIconOffset}) {
                const int icon = scheme * kSchemeIconStep + k.icon + season;
                EXPECT_TRUE(unitIconExists(icon)) << icon;
                int hull = 2 * icon, turret = 2 * icon + 1;
                if (icon == 4) turret = -1;
                if (icon == 23) hull = 700, turret = -1;
                if (icon == 54) hull = 1700, turret = -1;
                EXPECT_TRUE(drawable(iconPath(hull / 100), hull % 100 + 1, 120, 120))
                    << k.name << " " << icon;
                Pic t = unitIcon(icon, true);
                if (turret >= 0 && t.c.width) {
                    EXPECT_TRUE(drawable(iconPath(turret / 100), turret % 100 + 1, 120, 120)) << icon;
                }
            }
    // Icon 69 shares icon 50's pictures through the table.
    EXPECT_TRUE(drawable(iconPath(1), 1, 120, 120));
    EXPECT_TRUE(drawable(iconPath(1), 2, 120, 120));
    // Numbers between the blocks and past the last scheme have no pictures.
    for (int icon : {-1, 51, 300, 999, 1051, 1300, kSchemeCount * kSchemeIconStep})
        EXPECT_FALSE(unitIconExists(icon)) << icon;
}

// The schemes tell the sides apart: a kind's hull in the eastern scheme shares no body colour with
// the western one in the same season.
TEST(ArtSprites, PaintSchemesUseDifferentBodyColours) {
    for (const UnitKind& k : unitKinds())
        for (int season : {0, kWinterIconOffset, kDesertIconOffset}) {
            if (k.icon == 23) continue; // the concrete bunker is the same for everyone
            auto bodyColours = [](int icon) {
                std::set<int> c;
                const Pic p = unitIcon(icon, false);
                for (int y = 0; y < p.c.height; ++y)
                    for (int x = 0; x < p.c.width; ++x) {
                        const int v = p.c.get(x, y);
                        // 106 is glass and 84 the wood of ammunition crates, not paint.
                        if (v >= 16 && v <= 111 && v != 106 && v != 84) c.insert(v);
                    }
                return c;
            };
            const std::set<int> west = bodyColours(k.icon + season);
            const std::set<int> east = bodyColours(kEasternScheme * kSchemeIconStep + k.icon + season);
            ASSERT_FALSE(east.empty()) << k.name;
            for (int v : east)
                EXPECT_EQ(west.count(v), 0u) << k.name << " season " << season << " colour " << v;
        }
}

TEST(ArtPhotos, EveryPhotoNumberDecodesAtPanelSize) {
    int found = 0;
    for (int n = 1; n <= kLastPhoto; ++n) {
        const std::string& d = cached(photoPath(n));
        if (d.empty()) continue;
        ++found;
        GfxPicture pic;
        ASSERT_EQ(gfxDecodeLbm(reinterpret_cast<const uint8_t*>(d.data()), d.size(), &pic), GfxLbmResult::Ok)
            << n;
        EXPECT_EQ(pic.width, 180);
        EXPECT_EQ(pic.height, 100);
        EXPECT_FALSE(pic.codingError);
    }
    EXPECT_EQ(found, int(unitKinds().size()) + (kLastPhoto - kFirstInfantryPhoto + 1));
}

// The menu screens pick their photos from 11211..11485: each is there, and they are not copies of
// one another.
TEST(ArtPhotos, MenuPhotosExistAndDiffer) {
    std::set<std::string> distinct;
    for (int n = kFirstMenuPhoto; n < kFirstMenuPhoto + kMenuPhotoCount; ++n) {
        const std::string& d = cached(photoPath(n));
        ASSERT_FALSE(d.empty()) << n;
        GfxPicture pic;
        ASSERT_EQ(gfxDecodeLbm(reinterpret_cast<const uint8_t*>(d.data()), d.size(), &pic), GfxLbmResult::Ok)
            << n;
        EXPECT_EQ(pic.width, 180);
        EXPECT_EQ(pic.height, 100);
        distinct.insert(d);
    }
    EXPECT_EQ(distinct.size(), size_t(kMenuPhotoCount));
}

} // namespace
