/*
 * Tests the image code by round trip: a synthetic picture is encoded or written, then decoded or
 * read back and compared with its source. JPEG is compared within a tolerance and stays in memory;
 * PNG must come back exactly and goes through files in the temporary directory. The other tests
 * feed in damaged data, bad sizes and unreachable paths, and check that the call fails without
 * spoiling what was there before. PNG tests delete their files at the end, so a failed ASSERT,
 * which returns early, leaves them behind.
 */
#include "platform/image/image.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Red rises with x and green with y, so a swapped axis or a row offset changes the pixels. Both w
// and h must be at least 2, since the divisors are w - 1 and h - 1. With w = 37, x = 18 gives 18 *
// 255 / 36 = 127.
std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
        }
    return rgb;
}

// The process id in the name keeps test runs going on at the same time off each other's files.
std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)).string();
}

TEST(Jpeg, EncodeDecodeRoundTripKeepsSizeAndColours) {
    const int w = 37, h = 21; // not multiples of the 8x8 block size
    auto rgb = gradient(w, h);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(encodeJpeg(rgb.data(), w, h, 95, &jpeg));
    ASSERT_GT(jpeg.size(), 100u);
    ImageRgb img;
    std::string err;
    ASSERT_TRUE(decodeJpeg(jpeg.data(), jpeg.size(), &img, &err)) << err;
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    ASSERT_EQ(img.pixels.size(), rgb.size());
    int worst = 0;
    // JPEG is lossy, so the largest error of any single channel value is bounded instead of asking
    // for equality.
    for (size_t i = 0; i < rgb.size(); ++i)
        worst = std::max(worst, std::abs(int(rgb[i]) - int(img.pixels[i])));
    EXPECT_LE(worst, 24);
}

TEST(Jpeg, DamagedStreamsAreRefusedAndLeaveOutputUntouched) {
    auto rgb = gradient(64, 48);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(encodeJpeg(rgb.data(), 64, 48, 80, &jpeg));

    std::vector<std::vector<uint8_t>> bad;
    bad.emplace_back(jpeg.begin(), jpeg.begin() + jpeg.size() / 2); // truncated in the scan
    bad.emplace_back(jpeg.begin(), jpeg.begin() + 20);              // truncated in the header
    bad.emplace_back(std::vector<uint8_t>(300, 0x5a));              // not a JPEG
    bad.emplace_back();                                             // empty
    auto garbled = jpeg;
    // The last two bytes stay as they were, so the stream keeps its length and its ending.
    for (size_t i = garbled.size() / 2; i < garbled.size() - 2; ++i)
        garbled[i] = 0xff; // markers in the data
    bad.push_back(garbled);
    auto huge = jpeg; // frame header claims 60000x60000
    // FF C0 starts a baseline frame header: two length bytes and one precision byte follow, then
    // height at i + 5 and width at i + 7, high byte first. 0xea60 is 60000. Were no such marker
    // found, the stream would stay valid and its case below would fail.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xff && huge[i + 1] == 0xc0) {
            huge[i + 5] = 0xea, huge[i + 6] = 0x60, huge[i + 7] = 0xea, huge[i + 8] = 0x60;
            break;
        }
    bad.push_back(huge);

    for (size_t k = 0; k < bad.size(); ++k) {
        ImageRgb img;
        // A marker value: the source picture is 64 wide, so 7 survives only if the failed decode
        // left the width alone.
        img.width = 7;
        std::string err;
        EXPECT_FALSE(decodeJpeg(bad[k].data(), bad[k].size(), &img, &err)) << "case " << k;
        EXPECT_FALSE(err.empty()) << "case " << k;
        EXPECT_EQ(img.width, 7) << "case " << k;
    }
}

TEST(Jpeg, MissingFileIsAnError) {
    ImageRgb img;
    std::string err;
    EXPECT_FALSE(decodeJpegFile("/nonexistent/splash.jpg", &img, &err));
    EXPECT_NE(err.find("splash.jpg"), std::string::npos);
}

TEST(Png, RgbAndPaletteWritesReadBack) {
    const int w = 13, h = 9;
    auto rgb = gradient(w, h);
    const std::string a = tempPath("rgb.png");
    ASSERT_TRUE(writePngRgb(a, rgb.data(), w, h));
    // rfind with position 0 matches only at the start of the name, so a result of 0 means a
    // leftover whose name begins with this picture's own name plus ".tmp".
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(a).parent_path()))
        EXPECT_NE(
            e.path().filename().string().rfind(std::filesystem::path(a).filename().string() + ".tmp", 0), 0u)
            << "temporary file left behind: " << e.path();
    ImageRgb img;
    ASSERT_TRUE(readPngRgb(a, &img));
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(img.pixels, rgb);

    uint8_t palette[768];
    // Entry 10 becomes 10, 245, 95; differing channels expose a wrong channel order.
    for (int i = 0; i < 256; ++i)
        palette[i * 3] = uint8_t(i), palette[i * 3 + 1] = uint8_t(255 - i),
                    palette[i * 3 + 2] = uint8_t(i ^ 0x55);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    // The cast wraps modulo 256, so pixel 40 gets 280 - 256 = 24. As 7 is odd, the 117 pixels all
    // use different palette entries.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 7);
    const std::string b = tempPath("pal.png");
    ASSERT_TRUE(writePng8(b, px.data(), w, h, palette));
    ASSERT_TRUE(readPngRgb(b, &img));
    ASSERT_EQ(img.pixels.size(), px.size() * 3);
    for (size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(img.pixels[i * 3], palette[px[i] * 3]);
        EXPECT_EQ(img.pixels[i * 3 + 1], palette[px[i] * 3 + 1]);
        EXPECT_EQ(img.pixels[i * 3 + 2], palette[px[i] * 3 + 2]);
    }
    std::filesystem::remove(a);
    std::filesystem::remove(b);
}

TEST(Png, TwoWritersOfOnePathBothSucceed) {
    // Two programs saving the same picture at once (two test runs side by side) each finish their
    // own file; the one renamed last is the picture.
    const std::string a = tempPath("shared.png");
    const auto rgb = gradient(64, 48);
    bool ok[2] = {true, true};
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t)
        writers.emplace_back([&, t] {
            // Each thread touches only its own ok element, read after the joins, so no lock is
            // needed. The write stands left of && so that it still runs after an earlier failure.
            for (int i = 0; i < 40; ++i)
                ok[t] = writePngRgb(a, rgb.data(), 64, 48) && ok[t];
        });
    for (std::thread& w : writers)
        w.join();
    EXPECT_TRUE(ok[0]);
    EXPECT_TRUE(ok[1]);
    ImageRgb img;
    ASSERT_TRUE(readPngRgb(a, &img));
    EXPECT_EQ(img.pixels, rgb);
    std::filesystem::remove(a);
}

TEST(Png, FailedWriteKeepsOldFileAndBadReadsFail) {
    const std::string a = tempPath("keep.png");
    auto rgb = gradient(4, 4);
    ASSERT_TRUE(writePngRgb(a, rgb.data(), 4, 4));
    EXPECT_FALSE(writePngRgb(a, rgb.data(), 0, 4));
    EXPECT_FALSE(writePngRgb("/nonexistent/dir/x.png", rgb.data(), 4, 4));
    ImageRgb img;
    // Read after the refused zero width, this shows that the failed write to the same path left
    // the first picture in place.
    ASSERT_TRUE(readPngRgb(a, &img));
    EXPECT_EQ(img.width, 4);

    // A truncated PNG is refused.
    std::ifstream in(a, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string t = tempPath("trunc.png");
    // The unnamed stream is closed at the end of this statement, so the half file is on disk
    // before it is read.
    std::ofstream(t, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    std::string err;
    EXPECT_FALSE(readPngRgb(t, &img, &err));
    EXPECT_FALSE(err.empty());
    std::filesystem::remove(a);
    std::filesystem::remove(t);
}

} // namespace
