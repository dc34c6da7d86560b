// Cursor and icon files: a generated two-picture cursor, a PNG payload, and damaged files.
#include "platform/image/image.h"
#include "platform/syslayer/syslayer.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Little-endian, low byte first; bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// A BMP payload: 4-bit with a 16-colour palette, or 32-bit with alpha; the AND mask makes the
// left column transparent.
std::vector<uint8_t> bmpPayload(int size, int bpp) {
    std::vector<uint8_t> b;
    // The bitmap header is 40 bytes: these five fields take 16, and the six zeros below take 24.
    // The height is doubled because it counts the colour rows and the mask rows together.
    put32(b, 40);
    put32(b, size);
    put32(b, size * 2);
    put16(b, 1);
    put16(b, bpp);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    if (bpp == 4)
        for (int i = 0; i < 16; ++i)
            put32(b, (i * 16) | ((255 - i * 16) << 16)); // B = i*16, R = 255 - i*16
    // Rows are padded to a multiple of 4 bytes: 16 pixels of 4 bits take 8 bytes, 32 pixels of 32
    // bits take 128.
    size_t stride = ((size * bpp + 31) / 32) * 4;
    for (int fileRow = 0; fileRow < size; ++fileRow) {
        int y = size - 1 - fileRow; // rows bottom up
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < size; ++x) {
            if (bpp == 4) {
                // The colour index runs along the diagonals, so a swapped axis goes unnoticed but
                // a flipped one does not. The 32-bit picture tells x and y apart by its blue and
                // green values.
                uint8_t idx = static_cast<uint8_t>((x + y) & 15);
                // Two pixels share a byte, with the even x in the high half.
                row[x / 2] |= static_cast<uint8_t>((x & 1) ? idx : idx << 4);
            } else {
                row[x * 4] = static_cast<uint8_t>(x);     // B
                row[x * 4 + 1] = static_cast<uint8_t>(y); // G
                row[x * 4 + 2] = 200;                     // R
                row[x * 4 + 3] = x == 0 ? 0 : 255;        // A
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    size_t mstride = ((size + 31) / 32) * 4;
    for (int r = 0; r < size; ++r) {
        std::vector<uint8_t> row(mstride, 0);
        // The mask has one bit per pixel, the leftmost in the high bit, and a set bit means
        // transparent.
        row[0] = 0x80; // x = 0 transparent
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

struct Pic {
    int size;
    int hotX, hotY;
    std::vector<uint8_t> payload;
};

// Lays out a 6-byte header, one 16-byte entry per picture, then the payloads. The type is 1 for
// icons and 2 for cursors.
std::vector<uint8_t> iconFile(uint16_t type, const std::vector<Pic>& pics) {
    std::vector<uint8_t> f;
    put16(f, 0);
    put16(f, type);
    put16(f, static_cast<uint32_t>(pics.size()));
    // The first payload follows the directory: with two pictures it starts at 6 + 32 = 38. Offsets
    // then grow in the order in which the payloads are appended below.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pics.size());
    for (const Pic& p : pics) {
        // Width and height have one byte each, so 256 does not fit and is stored as 0.
        f.push_back(static_cast<uint8_t>(p.size == 256 ? 0 : p.size));
        f.push_back(static_cast<uint8_t>(p.size == 256 ? 0 : p.size));
        f.push_back(0);
        f.push_back(0);
        // In a cursor file these two fields hold the hot spot.
        put16(f, p.hotX);
        put16(f, p.hotY);
        put32(f, static_cast<uint32_t>(p.payload.size()));
        put32(f, offset);
        offset += static_cast<uint32_t>(p.payload.size());
    }
    for (const Pic& p : pics)
        f.insert(f.end(), p.payload.begin(), p.payload.end());
    return f;
}

TEST(SysIconFile, PicksTheNearestSizeAndDecodesColoursMaskAndHotSpot) {
    // Different hot spots and colour depths in the two pictures make it plain which one was
    // picked.
    std::vector<uint8_t> cur = iconFile(2, {{16, 3, 5, bmpPayload(16, 4)}, {32, 7, 9, bmpPayload(32, 32)}});
    SysIconImage img;
    std::string err;
    ASSERT_TRUE(sysParseIconFile(cur.data(), cur.size(), 32, &img, &err)) << err;
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.hotX, 7);
    EXPECT_EQ(img.hotY, 9);
    EXPECT_EQ(img.argb[0] >> 24, 0u); // alpha 0
    // Pixel x = 4, y = 5: alpha 255, red 200 (C8), green 5, blue 4.
    EXPECT_EQ(img.argb[5 * 32 + 4], 0xFFC80504u);

    ASSERT_TRUE(sysParseIconFile(cur.data(), cur.size(), 16, &img, &err)) << err;
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.hotX, 3);
    EXPECT_EQ(img.hotY, 5);
    EXPECT_EQ(img.argb[2 * 16 + 0], 0u);            // masked out
    EXPECT_EQ(img.argb[2 * 16 + 1], 0xFFCF0030u);   // palette entry 3: R = 207, B = 48
    // At x = 15, y = 15 the index is 30 & 15 = 14, giving red 255 - 224 = 31 (1F) and blue 224
    // (E0).
    EXPECT_EQ(img.argb[15 * 16 + 15], 0xFF1F00E0u); // entry 14
}

TEST(SysIconFile, PngPayloadAndScalingToTheAskedSize) {
    std::string png = ::testing::TempDir() + "sys_icon.png";
    std::vector<uint8_t> rgb(16 * 16 * 3, 0);
    // Red holds the pixel's own index, y * 16 + x, so a scaled pixel can be traced to its source.
    for (int i = 0; i < 16 * 16; ++i)
        rgb[i * 3] = static_cast<uint8_t>(i);
    ASSERT_TRUE(writePngRgb(png, rgb.data(), 16, 16));
    std::string bytes;
    ASSERT_TRUE(winReadFile(png, &bytes));
    std::vector<uint8_t> ico = iconFile(1, {{16, 0, 0, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
    std::string path = ::testing::TempDir() + "sys_icon.ico";
    ASSERT_TRUE(winWriteFileAtomic(path, std::string(ico.begin(), ico.end())));
    SysIconImage img;
    std::string err;
    ASSERT_TRUE(sysReadIconFile(path, 32, &img, &err)) << err;
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.height, 32);
    // Doubling from 16 to 32 maps pixel (6, 2) back to (3, 1), whose red is 16 + 3 = 19. The exact
    // value also rules out blending with its neighbours.
    EXPECT_EQ(img.argb[2 * 32 + 6], 0xFF000000u | (static_cast<uint32_t>(1 * 16 + 3) << 16));
    EXPECT_TRUE(sysSetWindowIconFile(path, 32));
}

TEST(SysIconFile, DamagedFilesAreRefusedNeverOverread) {
    std::vector<uint8_t> cur = iconFile(2, {{16, 3, 5, bmpPayload(16, 4)}});
    SysIconImage img;
    std::string err;
    // Every truncation is refused (the only picture no longer fits).
    for (size_t n = 0; n < cur.size(); ++n) {
        // A copy of exactly n bytes, so reading further leaves the allocation, which a memory
        // checker can report. The complete file is 318 bytes: 22 of directory and 296 of payload.
        std::vector<uint8_t> part(cur.begin(), cur.begin() + static_cast<long>(n));
        EXPECT_FALSE(sysParseIconFile(part.data(), part.size(), 32, &img, &err)) << n;
    }
    EXPECT_FALSE(err.empty());
    // A header that claims more rows than the data holds.
    std::vector<uint8_t> tall = cur;
    // The payload starts at 22 and its height field at 22 + 8. Changing 32 to 64 claims 32 colour
    // rows and 32 mask rows where 16 of each exist.
    tall[6 + 16 + 8] = 64;
    EXPECT_FALSE(sysParseIconFile(tall.data(), tall.size(), 32, &img, &err));
    // Wrong type, zero pictures, an entry offset beyond the file.
    std::vector<uint8_t> bad = cur;
    bad[2] = 3;
    EXPECT_FALSE(sysParseIconFile(bad.data(), bad.size(), 32, &img, &err));
    bad = cur;
    bad[4] = 0;
    EXPECT_FALSE(sysParseIconFile(bad.data(), bad.size(), 32, &img, &err));
    bad = cur;
    // The highest byte of the entry's 4-byte offset field, which turns the offset from 22 into
    // 0x7F000016.
    bad[6 + 15] = 0x7F;
    EXPECT_FALSE(sysParseIconFile(bad.data(), bad.size(), 32, &img, &err));
    // A corrupt PNG payload.
    std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8};
    // The eight signature bytes are intact, so the payload is recognised as PNG and has to fail in
    // decoding.
    std::vector<uint8_t> pngIco = iconFile(1, {{16, 0, 0, junk}});
    EXPECT_FALSE(sysParseIconFile(pngIco.data(), pngIco.size(), 32, &img, &err));
}

TEST(SysCursors, LoadSelectAndMissingFiles) {
    std::vector<uint8_t> cur = iconFile(2, {{32, 16, 16, bmpPayload(32, 4)}});
    std::string path = ::testing::TempDir() + "sys_gunsight.cur";
    ASSERT_TRUE(winWriteFileAtomic(path, std::string(cur.begin(), cur.end())));
    // Loaded before the layer starts, as the programs do.
    SysCursor gunsight = sysLoadCursorFile(path, 32);
    EXPECT_NE(gunsight, 0);
    EXPECT_EQ(sysLoadCursorFile(::testing::TempDir() + "no_such.cur", 32), 0);
    SysCursor cross = sysLoadStandardCursor(SYS_IDC_CROSS);
    EXPECT_NE(cross, 0);
    // Loading a standard cursor again gives the same handle.
    EXPECT_EQ(sysLoadStandardCursor(SYS_IDC_CROSS), cross);
    EXPECT_EQ(sysLoadStandardCursor(12345), 0);
    ASSERT_TRUE(sysStartup("cursor test", nullptr));
    sysSetCursor(gunsight);
    // The handle loaded before sysStartup must still be valid after it.
    EXPECT_EQ(sysCurrentCursor(), gunsight);
    sysSetCursor(0); // no pointer
    EXPECT_EQ(sysCurrentCursor(), 0);
    sysSetCursor(cross);
    EXPECT_EQ(sysCurrentCursor(), cross);
    sysShutdown();
}

} // namespace
