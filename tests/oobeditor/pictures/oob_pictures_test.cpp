#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "oobeditor/lib/oob_icons.h"
#include "oobeditor/pictures/oob_pictures.h"
#include "tests/support/oobeditor/oob_fixtures.h"

namespace {

void le16(std::vector<uint8_t>& v, int x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void le32(std::vector<uint8_t>& v, int32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
}
void be16(std::vector<uint8_t>& v, int x) {
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}
void be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 3; i >= 0; --i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A frame: header then codes.
std::vector<uint8_t> frame(int w, int h, int x0, int y0, int y1, const std::vector<uint8_t>& codes) {
    std::vector<uint8_t> f;
    le16(f, h);
    le16(f, w);
    le32(f, 0);
    le32(f, x0);
    le32(f, y0);
    le32(f, w - 1);
    le32(f, y1);
    f.insert(f.end(), codes.begin(), codes.end());
    return f;
}

// A "1.10" file with `declared` as its count and the given frames (entry i -> frame i).
std::vector<uint8_t> shapeFile(const std::vector<std::vector<uint8_t>>& frames, int declared = -1) {
    std::vector<uint8_t> f{'1', '.', '1', '0'};
    le32(f, declared < 0 ? static_cast<int>(frames.size()) : declared);
    size_t at = 8 + 8 * frames.size();
    for (const auto& fr : frames) {
        le32(f, static_cast<int32_t>(at));
        le32(f, 0);
        at += fr.size();
    }
    for (const auto& fr : frames)
        f.insert(f.end(), fr.begin(), fr.end());
    return f;
}

std::vector<uint8_t> solid(int w, int h, uint8_t colour) {
    std::vector<uint8_t> codes;
    for (int y = 0; y < h; ++y) {
        codes.push_back(static_cast<uint8_t>(2 * w));
        codes.push_back(colour);
        codes.push_back(0);
    }
    codes.push_back(0);
    return frame(w, h, 0, 0, h - 1, codes);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

} // namespace

TEST(OobShapes, RowStrideCodesAndClipping) {
    std::vector<uint8_t> codes;
    codes.push_back(27); // 13 literal pixels
    for (int i = 0; i < 13; ++i)
        codes.push_back(static_cast<uint8_t>(20 + i));
    codes.insert(codes.end(), {0, 26, 5, 0, 1, 3, 4, 7, 0, 0});
    std::vector<uint8_t> file = shapeFile({solid(1, 1, 1), frame(13, 3, 0, 0, 2, codes)});
    OobBitmap8 b;
    ASSERT_TRUE(ReadShpImage(file.data(), file.size(), 1, 240, &b));
    EXPECT_EQ(b.width, 13);
    EXPECT_EQ(b.stride, 16);
    ASSERT_EQ(b.pixels.size(), 48u);
    EXPECT_EQ(b.at(0, 0), 20);
    EXPECT_EQ(b.at(12, 0), 32);
    EXPECT_EQ(b.at(7, 1), 5);
    EXPECT_EQ(b.at(2, 2), 240); // transparent run
    EXPECT_EQ(b.at(3, 2), 7);
    EXPECT_EQ(b.at(5, 2), 240);
    EXPECT_EQ(b.pixels[0], 240);          // bottom row first: row 2 starts with the transparent run
    EXPECT_EQ(b.pixels[32], 20);          // top row last
    EXPECT_EQ(b.quads[4 * 240 + 2], 239); // red of the transparent colour
    std::vector<uint8_t> bmp = b.bmpFile();
    EXPECT_EQ(bmp.size(), 1078u + 48u);
    EXPECT_EQ(bmp[0], 'B');

    // A literal run longer than its row fills the row and the rest is skipped.
    std::vector<uint8_t> over{13, 1, 2, 3, 4, 5, 6, 0, 8, 9, 0, 0};
    file = shapeFile({solid(1, 1, 1), frame(4, 2, 0, 0, 1, over)});
    ASSERT_TRUE(ReadShpImage(file.data(), file.size(), 1, 0, &b));
    EXPECT_EQ(b.at(3, 0), 4);
    EXPECT_EQ(b.at(0, 1), 9);
    EXPECT_EQ(b.at(3, 1), 9);

    // A negative first row starts decoding at row 0 and runs to the last row.
    std::vector<uint8_t> rows;
    for (int y = 0; y < 4; ++y)
        rows.insert(rows.end(), {8, static_cast<uint8_t>(y + 1), 0});
    rows.push_back(0);
    file = shapeFile({solid(1, 1, 1), frame(4, 4, -3, -2, 10, rows)});
    ASSERT_TRUE(ReadShpImage(file.data(), file.size(), 1, 0, &b));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(b.at(0, y), y + 1) << y;
}

// The first code of an image is always carried out: the row test follows each code. An image whose
// first row lies below its last row still gets that one code.
TEST(OobShapes, FirstCodeIsAlwaysCarriedOutAndSharedOffsetsDecode) {
    // H 4, y0 3, y1 1: rows run from 3, the last row is 1, so only the first code (3 pixels of colour 7
    // on row 3) is drawn; the end-of-row and the run after it are not.
    std::vector<uint8_t> file = shapeFile({frame(4, 4, 0, 3, 1, {6, 7, 0, 8, 9, 0, 0})});
    OobBitmap8 b;
    ASSERT_TRUE(ReadShpImage(file.data(), file.size(), 0, 240, &b));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(b.at(x, y), y == 3 && x < 3 ? 7 : 240) << x << "," << y;

    // Entries 0 and 1 name the same offset: both decode to the image found there.
    std::vector<uint8_t> shared = shapeFile({solid(2, 1, 5), solid(3, 1, 6)});
    for (int i = 0; i < 4; ++i)
        shared[16 + i] = shared[8 + i]; // entry 1's offset := entry 0's
    for (int image : {0, 1}) {
        ASSERT_TRUE(ReadShpImage(shared.data(), shared.size(), image, 240, &b)) << image;
        EXPECT_EQ(b.width, 2);
        EXPECT_EQ(b.at(1, 0), 5);
    }
    // Only an entry beyond the count read is missing.
    std::string msg;
    EXPECT_FALSE(ReadShpImage(shared.data(), shared.size(), 2, 240, &b, &msg));
    EXPECT_EQ(msg, "required icon not available");
}

TEST(OobShapes, ImageCountCapAndBadFiles) {
    std::vector<std::vector<uint8_t>> frames(255, solid(2, 2, 3));
    std::vector<uint8_t> file = shapeFile(frames, 300); // only 255 directory entries follow
    OobBitmap8 b;
    std::string msg;
    EXPECT_TRUE(ReadShpImage(file.data(), file.size(), 254, 0, &b, &msg));
    EXPECT_FALSE(ReadShpImage(file.data(), file.size(), 255, 0, &b, &msg));
    EXPECT_EQ(msg, "required icon not available");

    file[0] = 'X';
    EXPECT_FALSE(ReadShpImage(file.data(), file.size(), 1, 0, &b, &msg));
    EXPECT_EQ(msg, "Invalid file");
    std::vector<uint8_t> shortFile = shapeFile({solid(2, 2, 3)}, 40);
    shortFile.resize(20);
    EXPECT_FALSE(ReadShpImage(shortFile.data(), shortFile.size(), 0, 0, &b, &msg));
    EXPECT_EQ(msg, "Invalid file");
    // A frame without columns gives an empty bitmap of its height, not a copy from nowhere.
    std::vector<uint8_t> narrow = shapeFile({frame(0, 2, 0, 0, 1, {0, 0, 0})});
    ASSERT_TRUE(ReadShpImage(narrow.data(), narrow.size(), 0, 0, &b, &msg));
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 2);
    EXPECT_TRUE(b.pixels.empty());
    EXPECT_FALSE(b.bmpFile().empty());
    std::vector<uint8_t> negative = shapeFile({solid(2, 2, 3)}, -1);
    negative[4] = negative[5] = negative[6] = negative[7] = 0xff;
    EXPECT_FALSE(ReadShpImage(negative.data(), negative.size(), 0, 0, &b, &msg));
}

TEST(OobIcons, TablesAndLookups) {
    EXPECT_EQ(ClassIconFamily(216), 1);
    EXPECT_EQ(ClassIconFamily(300), 1);
    EXPECT_EQ(ClassIconFamily(1), 4);
    EXPECT_EQ(ClassIconFamily(26), 6);
    EXPECT_EQ(NationIconSet(5), 3);
    IconShapeRec r = IconShapeEntry(69);
    EXPECT_EQ(r.hull, 100);
    EXPECT_EQ(r.turret, 101);
    EXPECT_EQ(IconShapeEntry(5000).hull, IconShapeEntry(4697).hull);
    EXPECT_EQ(IconShapeNumber(4, true), -1);
    EXPECT_EQ(IconShapeFileName(10), "Icon0010.shp");
    EXPECT_EQ(ShapeImageNumber(1036), 37);

    EXPECT_EQ(InfantryShapeNumber(1, 10, 0), 1009);
    EXPECT_EQ(InfantryShapeNumber(1, 20, 0), 1000);
    EXPECT_EQ(InfantryShapeNumber(1, 0, 0), -1);
    EXPECT_EQ(InfantryShapeNumber(13, 4, 0), -1); // a tank
    EXPECT_EQ(InfantryShapeNumber(49, 4, 0), -1);
    EXPECT_EQ(InfantryShapeNumber(2, 4, 5), 1342);
    EXPECT_EQ(ShapeImageNumber(InfantryShapeNumber(3, 5, 0)), 55);
    EXPECT_EQ(ShapeImageNumber(InfantryShapeNumber(3, 9, 0)), 52);
    EXPECT_EQ(ShapeImageNumber(InfantryShapeNumber(4, 9, 1)), 61);
}

TEST(OobIcons, LoadFromGraphicsFolder) {
    std::string dir = oobfix::makeTempFolder("icons");
    // Icon 0: hull shape 0 (image 1 of Icon0000.shp), turret shape 1 (image 2).
    writeFile(dir + "/ICON0000.SHP", shapeFile({solid(1, 1, 1), solid(3, 2, 11), solid(2, 2, 12)}));
    // Infantry of class 1 with 10 men, nation 0: image 10 of Icon0010.shp.
    std::vector<std::vector<uint8_t>> inf(11, solid(1, 1, 1));
    inf[10] = solid(5, 5, 13);
    writeFile(dir + "/Icon0010.shp", shapeFile(inf));

    OobBitmap8 b;
    ASSERT_TRUE(LoadIconShape(dir, 0, false, 240, &b));
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.at(0, 0), 11);
    ASSERT_TRUE(LoadIconShape(dir, 0, true, 240, &b));
    EXPECT_EQ(b.at(0, 0), 12);
    ASSERT_TRUE(LoadInfantryIcon(dir, 1, 10, 0, 240, &b));
    EXPECT_EQ(b.width, 5);
    OobBitmap8 before = b;
    EXPECT_FALSE(LoadIconShape(dir, 23, false, 240, &b)); // Icon0007.shp is missing
    EXPECT_FALSE(LoadIconShape(dir, 4, true, 240, &b));   // no turret
    EXPECT_EQ(b.pixels, before.pixels);
}

namespace {

// An IFF picture: BMHD, CMAP, optional extra chunk, BODY.
std::vector<uint8_t> lbm(const char* type, int w, int h, int planes, int compression, int colours,
                         const std::vector<uint8_t>& body, bool extraChunk = false) {
    std::vector<uint8_t> c;
    auto chunk = [&](const char* tag, const std::vector<uint8_t>& data) {
        c.insert(c.end(), tag, tag + 4);
        be32(c, static_cast<uint32_t>(data.size()));
        c.insert(c.end(), data.begin(), data.end());
        if (data.size() % 2) c.push_back(0);
    };
    std::vector<uint8_t> bmhd;
    be16(bmhd, w);
    be16(bmhd, h);
    be32(bmhd, 0);
    bmhd.insert(bmhd.end(), {static_cast<uint8_t>(planes), 0, static_cast<uint8_t>(compression), 0});
    be16(bmhd, 0);
    bmhd.insert(bmhd.end(), {1, 1});
    be16(bmhd, w);
    be16(bmhd, h);
    chunk("BMHD", bmhd);
    std::vector<uint8_t> cmap;
    for (int i = 0; i < colours; ++i)
        cmap.insert(cmap.end(), {static_cast<uint8_t>(i), 2, 3});
    chunk("CMAP", cmap);
    if (extraChunk) chunk("CRNG", {1, 2, 3});
    chunk("BODY", body);
    std::vector<uint8_t> f{'F', 'O', 'R', 'M'};
    be32(f, static_cast<uint32_t>(c.size() + 4));
    f.insert(f.end(), type, type + 4);
    f.insert(f.end(), c.begin(), c.end());
    return f;
}

} // namespace

TEST(OobLbm, PlanarAndChunkyPictures) {
    // ILBM 100 wide: plane rows of 14 bytes; pixel x has colour x.
    const int w = 100, h = 2, rowBytes = 14;
    std::vector<uint8_t> body;
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < 8; ++p)
            for (int b = 0; b < rowBytes; ++b) {
                uint8_t v = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = b * 8 + bit;
                    int colour = x < w ? (x + y) & 0xff : 0;
                    if (colour & (1 << p)) v |= static_cast<uint8_t>(0x80 >> bit);
                }
                body.push_back(v);
            }
    std::vector<uint8_t> file = lbm("ILBM", w, h, 8, 0, 15, body, true); // odd colour map, then a chunk
    OobBitmap8 b;
    std::string msg;
    ASSERT_TRUE(ReadLbmPicture(file.data(), file.size(), &b, &msg)) << msg;
    EXPECT_EQ(b.stride, 100);
    EXPECT_EQ(b.at(37, 0), 37);
    EXPECT_EQ(b.at(37, 1), 38);
    EXPECT_EQ(b.quads[4 * 14 + 2], 14); // red of colour 14
    EXPECT_EQ(b.quads[4 * 15 + 2], 0);  // beyond the map: black

    // PBM 101 wide, rows padded to 102; ByteRun1 with a -128 code that decodes as nothing.
    std::vector<uint8_t> rle;
    for (int y = 0; y < 2; ++y) {
        rle.push_back(0x80);                       // -128: nothing
        rle.push_back(static_cast<uint8_t>(-100)); // 101 bytes of colour 9 + y
        rle.push_back(static_cast<uint8_t>(9 + y));
        rle.push_back(0); // one literal pad byte
        rle.push_back(0);
    }
    rle.push_back(0); // a last byte is never a code
    file = lbm("PBM ", 101, 2, 8, 1, 16, rle);
    ASSERT_TRUE(ReadLbmPicture(file.data(), file.size(), &b, &msg)) << msg;
    EXPECT_EQ(b.width, 101);
    EXPECT_EQ(b.stride, 104);
    EXPECT_EQ(b.at(100, 0), 9);
    EXPECT_EQ(b.at(0, 1), 10);

    // A literal running past the body makes the whole picture colour 255.
    std::vector<uint8_t> bad{50, 1, 2, 0};
    file = lbm("PBM ", 4, 2, 8, 1, 16, bad);
    ASSERT_TRUE(ReadLbmPicture(file.data(), file.size(), &b, &msg));
    EXPECT_EQ(b.at(0, 0), 255);
    EXPECT_EQ(b.at(3, 1), 255);
}

TEST(OobLbm, ErrorsThumbsAndBrowserNumbers) {
    OobBitmap8 b;
    std::string msg;
    std::vector<uint8_t> file = lbm("PBM ", 4, 2, 4, 0, 16, std::vector<uint8_t>(8, 1));
    EXPECT_FALSE(ReadLbmPicture(file.data(), file.size(), &b, &msg));
    EXPECT_EQ(msg, "Only supports 8 bit planes");
    file = lbm("PBM ", 4, 2, 8, 2, 16, std::vector<uint8_t>(8, 1));
    EXPECT_FALSE(ReadLbmPicture(file.data(), file.size(), &b, &msg));
    EXPECT_EQ(msg, "unsupported compression algorithm");
    file[0] = 'X';
    EXPECT_FALSE(ReadLbmPicture(file.data(), file.size(), &b, &msg));
    EXPECT_EQ(msg, "Invalid file");

    std::string dir = oobfix::makeTempFolder("pics");
    EXPECT_EQ(PictureFileName(123), "Pm00123.lbm");
    writeFile(dir + "/pm00123.lbm", lbm("PBM ", 4, 2, 8, 0, 16, std::vector<uint8_t>(8, 6)));
    EXPECT_TRUE(ShowPictureThumb(dir, PictureFileName(123), &b));
    EXPECT_EQ(b.at(1, 1), 6);
    EXPECT_FALSE(ShowPictureThumb(dir, PictureFileName(124), &b));
    EXPECT_FALSE(ShowPictureThumb("", PictureFileName(123), &b));

    EXPECT_EQ(PictureStripNumbers(2), (std::array<int, 9>{0, 0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(PictureNumberFromFileName("Pm00123.lbm"), 123);
}
