// Fonts and LBM pictures: writers, readers, validation of corrupt files.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// ---- Fonts --------------------------------------------------------------------------------

// Glyph 'A' is 3 wide, 'B' 2 wide, line height 4, background 0; ink pixels are 9.
Bytes testFont() {
    // 128 slots are made but only three are filled. A code with an empty slot ('Z') and a code
    // past the count (200) are therefore two separate cases, and the width checks cover both.
    std::vector<GfxGlyph> g(128);
    // Pixels run row by row, width times line height of them: 3 x 4 = 12 here, reading 0 9 0 / 9 0
    // 9 / 9 9 9 / 9 0 9. The pixel checks further down depend on this pattern.
    g['A'] = {3, {0, 9, 0, 9, 0, 9, 9, 9, 9, 9, 0, 9}};
    g['B'] = {2, {9, 9, 9, 0, 9, 9, 9, 9}};
    g[' '] = {2, Bytes(8, 0)};
    return gfxWriteFont(4, 0, g);
}

// A glyph writes its ink pixels, and only those, through the table when there is one: checked
// against a pixel-by-pixel draw for glyphs of every width up to 40, sparse and dense ink, background
// values with high and low bits (200, 0x80, 1, 0), ink that differs from the background in one bit
// only, and every kind of clipping.
TEST(GfxFont, AGlyphWritesExactlyItsInkPixels) {
    gfxReset();
    // The fixed seed makes a failing round number reproducible. Adding, removing or reordering
    // pick() calls changes every later case.
    std::mt19937 rng(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int W = 48, H = 20, kLine = 7;
    const int surf = gfxCreateSurface(W, H);
    ASSERT_GT(surf, 0);
    // No i equals 255 - i, so ink written without the table always differs from ink written
    // through it.
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(255 - i);
    for (int round = 0; round < 3000; ++round) {
        // Background and width follow from the round number, the rest from the generator: round 41
        // gives background 0x80 and width 2.
        const int bg = std::array<int, 4>{200, 0x80, 1, 0}[round % 4];
        const int width = 1 + round % 40, density = pick(0, 4);
        GfxGlyph g{width, Bytes(static_cast<size_t>(width) * kLine)};
        for (uint8_t& p : g.pixels) {
            // Density sets how many of the eight outcomes are background: k 0..6 at density 0,
            // only k 0..2 at density 4. k == 7 always flips one bit of the background, such as 200
            // to 201, which a loose background comparison would miss.
            const int k = pick(0, 7);
            p = static_cast<uint8_t>(k < 7 - density ? bg : k == 7 ? bg ^ (1 << pick(0, 7)) : pick(0, 255));
        }
        const Bytes f = gfxWriteFont(kLine, bg, {g});
        ASSERT_FALSE(f.empty());
        // The font only points into f, so f has to live as long as the font is drawn.
        const GfxFont font{f.data(), f.size()};
        uint8_t* px = gfxSurfacePixels(surf);
        for (int i = 0; i < W * H; ++i)
            px[i] = static_cast<uint8_t>(pick(0, 255));
        // Taken after the noise fill and before the draw, so that a pixel the glyph should leave
        // alone has a known value to be checked against.
        const Bytes before(px, px + W * H);
        // The pane may start up to 6 pixels outside the surface, and its inclusive far corner may
        // lie beyond the other edge, so pane and surface clipping are both exercised.
        const int px0 = pick(-6, W - 1), py0 = pick(-6, H - 1);
        const GfxPane pane{surf, px0, py0, px0 + pick(0, W), py0 + pick(0, H)};
        // Pane coordinates, ranging from wholly left of or above the pane to past the surface's
        // size, so some glyphs draw nothing at all.
        const int x = pick(-width - 2, W), y = pick(-kLine - 2, H);
        const uint8_t* t = pick(0, 1) ? table : nullptr;
        // The return value is the glyph's full width however much was clipped, so text keeps
        // advancing across a pane's edge.
        EXPECT_EQ(gfxDrawGlyph(&pane, x, y, font, 0, t), width);
        Bytes want = before;
        for (int r = 0; r < kLine; ++r)
            for (int c = 0; c < width; ++c) {
                // X and Y are surface coordinates: pane corner plus glyph position plus offset
                // inside the glyph. With px0 = -3, x = 5 and c = 1 the pixel lands in column 3.
                const int X = px0 + x + c, Y = py0 + y + r;
                const uint8_t p = g.pixels[static_cast<size_t>(r) * width + c];
                if (p == bg || X < 0 || Y < 0 || X >= W || Y >= H || X < pane.x0 || X > pane.x1 || Y < pane.y0 ||
                    Y > pane.y1)
                    continue;
                want[static_cast<size_t>(Y) * W + X] = t ? t[p] : p;
            }
        ASSERT_EQ(Bytes(px, px + W * H), want) << "round " << round;
    }
    gfxReset();
}

TEST(GfxFont, WriteReadAndDrawGlyphs) {
    gfxReset();
    Bytes f = testFont();
    GfxFont font{f.data(), f.size()};
    ASSERT_TRUE(gfxValidateFont(font));
    EXPECT_EQ(gfxFontLineHeight(font), 4);
    EXPECT_EQ(gfxFontBackground(font), 0);
    int32_t lh, bg; // the two values the game reads itself
    // The height is read at byte 8 and the background at byte 12 without any gfx call, so this
    // pins the file layout itself. memcpy avoids assuming that the buffer is aligned for int32_t.
    std::memcpy(&lh, f.data() + 8, 4);
    std::memcpy(&bg, f.data() + 12, 4);
    EXPECT_EQ(lh, 4);
    EXPECT_EQ(bg, 0);
    EXPECT_EQ(gfxCharWidth(font, 'A'), 3);
    EXPECT_EQ(gfxCharWidth(font, 'B'), 2);
    EXPECT_EQ(gfxCharWidth(font, 'Z'), 0); // no glyph
    EXPECT_EQ(gfxCharWidth(font, 200), 0); // past the glyph count
    EXPECT_EQ(gfxCharWidth(font, -56), 0); // a signed char of 200

    int s = gfxCreateSurface(8, 6);
    GfxPane p{s, 0, 0, 7, 5};
    gfxFillPane(&p, 1);
    // Entry 0 is set to 255 so that a background pixel wrongly sent through the table would show
    // up as 255 instead of the fill colour 1.
    uint8_t table[256] = {};
    table[9] = 14;
    table[0] = 255;
    // With the glyph at (1, 1), its top row 0 9 0 puts ink at x = 2 only, and its second row 9 0 9
    // starts with ink at (1, 2).
    EXPECT_EQ(gfxDrawGlyph(&p, 1, 1, font, 'A', table), 3);
    const uint8_t* px = gfxSurfacePixels(s);
    // Ink through the table, background pixels left as they were.
    EXPECT_EQ(px[1 * 8 + 1], 1);
    EXPECT_EQ(px[1 * 8 + 2], 14);
    EXPECT_EQ(px[2 * 8 + 1], 14);
    EXPECT_EQ(px[3 * 8 + 2], 14);
    // Clipped at the pane.
    GfxPane small{s, 0, 0, 5, 5};
    gfxFillPane(&p, 1);
    gfxDrawGlyph(&small, 5, 0, font, 'B', table);
    // The pane's last column, 5, is inclusive and takes B's first column. The second column would
    // fall on 6, which is on the surface but outside the pane.
    EXPECT_EQ(px[0 * 8 + 5], 14);
    EXPECT_EQ(px[0 * 8 + 6], 1);
    // Left of the surface: only the glyph's last column lands, in column 0.
    gfxFillPane(&p, 1);
    // Glyph columns 0 and 1 fall at x = -2 and -1. Column 2 reads 0, 9, 9, 9 downwards, hence
    // background in row 0 and ink in rows 1 and 2.
    EXPECT_EQ(gfxDrawGlyph(&p, -2, 0, font, 'A', table), 3);
    EXPECT_EQ(px[0 * 8 + 0], 1);
    EXPECT_EQ(px[1 * 8 + 0], 14);
    EXPECT_EQ(px[2 * 8 + 0], 14);
    EXPECT_EQ(px[1 * 8 + 1], 1);
    gfxReset();
}

TEST(GfxFont, CorruptFontsAreRefused) {
    Bytes good = testFont();
    EXPECT_TRUE(gfxWriteFont(4, 0, {{3, Bytes(5)}}).empty()); // wrong pixel count
    // The writer refuses a line height of 0, and below a background that does not fit in a byte,
    // by returning an empty file.
    EXPECT_TRUE(gfxWriteFont(0, 0, {{1, Bytes()}}).empty());
    EXPECT_TRUE(gfxWriteFont(4, 300, {{0, Bytes()}}).empty());
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The edits below and the check after the loop address these cases by position, so a new case
    // belongs at the end.
    std::vector<Case> cases = {{"empty", {}},          {"magic", good},
                               {"count", good},        {"height", good},
                               {"glyph offset", good}, {"cut", Bytes(good.begin(), good.end() - 3)}};
    cases[1].bytes[0] = 'X';
    // Byte 5 is the second byte of the little-endian count, so a 2 there adds 512 glyphs that have
    // no entries in the file.
    cases[2].bytes[5] = 2; // 513 glyphs
    cases[3].bytes[8] = 0; // line height 0
    // Glyph entries are 8 bytes each after a 16-byte header, which puts the one for 'A' (65) at
    // 536. Setting its lowest and highest offset bytes gives a value far past the end that is
    // still positive as a signed number.
    cases[4].bytes[16 + 8 * 'A'] = 0xF0;
    cases[4].bytes[16 + 8 * 'A' + 3] = 0x7F;
    int s = gfxCreateSurface(8, 8);
    GfxPane p{s, 0, 0, 7, 7};
    uint8_t table[256] = {};
    for (const Case& c : cases) {
        GfxFont f{c.bytes.data(), c.bytes.size()};
        EXPECT_FALSE(gfxValidateFont(f)) << c.what;
        // Drawing is tried even though validation failed, because a caller may draw without
        // validating first. The resulting pixels are not checked.
        gfxDrawGlyph(&p, 0, 0, f, 'B', table); // never reads outside
        gfxDrawGlyph(&p, 0, 0, f, 'A', table);
    }
    // A glyph whose pixels are cut off is missing; the others still work.
    GfxFont cut{cases[5].bytes.data(), cases[5].bytes.size()};
    EXPECT_EQ(gfxFontLineHeight(cut), 4);
    // The cut removed only the last three bytes of the file, so the header and the space's pixels
    // are still there.
    EXPECT_EQ(gfxCharWidth(cut, ' '), 2);
    gfxReset();
}

// ---- LBM ----------------------------------------------------------------------------------

void be32(Bytes& b, uint32_t v) {
    // Highest byte first, as IFF files store numbers: 300 becomes 0, 0, 1, 44. The fonts above are
    // little-endian, so the two must not be mixed.
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}
void be16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
// The tag must have at least four characters, which is why shorter names carry a trailing space,
// as in "DPI ".
void chunk(Bytes& b, const char* tag, const Bytes& data) {
    b.insert(b.end(), tag, tag + 4);
    be32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // IFF chunks start on even offsets. The pad byte is not counted in the size: a 45-byte CMAP
    // states 45 but takes up 46, and a reader that skips only 45 loses the next tag.
    if (data.size() & 1) b.push_back(0);
}
// Builds the 20-byte picture header: size, position, planes, masking, compression, pad,
// transparent colour, aspect and page size. Values are not checked, so the tests can also build
// headers that must be refused.
Bytes bmhd(int w, int h, int planes, int compression) {
    Bytes b;
    be16(b, w);
    be16(b, h);
    be16(b, 0);
    be16(b, 0);
    b.insert(b.end(), {uint8_t(planes), 0, uint8_t(compression), 0});
    be16(b, 0);
    b.insert(b.end(), {1, 1});
    be16(b, w);
    be16(b, h);
    return b;
}
// Writes the chunks in exactly the order given, so misplaced or missing chunks can be produced at
// will. The FORM size covers the four type letters and all chunks, but not the first 8 bytes.
Bytes form(const char* type, const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes body(type, type + 4);
    for (auto& [tag, data] : chunks)
        chunk(body, tag, data);
    Bytes f = {'F', 'O', 'R', 'M'};
    be32(f, uint32_t(body.size()));
    f.insert(f.end(), body.begin(), body.end());
    return f;
}
// Body rows of a picture in either layout.
Bytes rowsOf(const Bytes& px, int w, int h, bool planar) {
    Bytes out;
    for (int y = 0; y < h; ++y) {
        if (!planar) {
            out.insert(out.end(), px.begin() + y * w, px.begin() + (y + 1) * w);
            if (w & 1) out.push_back(0);
            continue;
        }
        // Each plane row is rounded up to whole 16-pixel words: width 100 gives 2 * (115 / 16) =
        // 14 bytes, so a picture row takes 8 * 14 = 112 bytes.
        const int pr = 2 * ((w + 15) / 16);
        for (int p = 0; p < 8; ++p)
            for (int i = 0; i < pr; ++i) {
                uint8_t byte = 0;
                for (int k = 0; k < 8; ++k) {
                    int x = i * 8 + k;
                    // Plane p collects bit p of each pixel, with the leftmost pixel in the top
                    // bit. The x < w test keeps the padding columns from reading into the next row
                    // or past the picture.
                    if (x < w && (px[y * w + x] >> p & 1)) byte |= uint8_t(0x80 >> k);
                }
                out.push_back(byte);
            }
    }
    return out;
}
// ByteRun1 with only literal codes of up to 128 bytes.
Bytes literalRun1(const Bytes& raw) {
    Bytes out;
    // Blocks ignore row boundaries: 510 bytes become blocks of 128, 128, 128 and 126 with codes
    // 127, 127, 127 and 125. A decoder must therefore carry a literal over from one row to the
    // next.
    for (size_t i = 0; i < raw.size(); i += 128) {
        size_t n = std::min<size_t>(128, raw.size() - i);
        out.push_back(uint8_t(n - 1));
        out.insert(out.end(), raw.begin() + i, raw.begin() + i + n);
    }
    return out;
}
Bytes gradient(int w, int h) {
    Bytes px(size_t(w) * h);
    // Adding the row number i / w, with everything wrapping at 256, sets rows apart so that a
    // wrong row length shows: at width 100, pixel 100 is 701 - 512 = 189.
    for (int i = 0; i < w * h; ++i)
        px[i] = uint8_t(i * 7 + i / w);
    return px;
}
// The three components of an entry follow different formulas, so swapped channels are noticed.
// From entry 256 on the values wrap around.
Bytes cmap(int colours) {
    Bytes c;
    for (int i = 0; i < colours; ++i)
        c.insert(c.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return c;
}

TEST(GfxLbm, IlbmAndPbmUncompressedAndByteRun1) {
    // ILBM 100 wide reads plane rows of 14 bytes; PBM 101 wide reads rows of 102 bytes.
    for (bool planar : {true, false})
        for (int comp : {0, 1}) {
            const int w = planar ? 100 : 101, h = 5;
            Bytes px = gradient(w, h);
            Bytes raw = rowsOf(px, w, h, planar);
            Bytes body = comp ? literalRun1(raw) : raw;
            // An odd-length CMAP (15 colours, 45 bytes) and an odd chunk before the body.
            Bytes file = form(
                planar ? "ILBM" : "PBM ",
                {{"BMHD", bmhd(w, h, 8, comp)}, {"CMAP", cmap(15)}, {"DPI ", Bytes(3, 7)}, {"BODY", body}});
            GfxPicture pic;
            ASSERT_EQ(gfxDecodeLbm(file.data(), file.size(), &pic), GfxLbmResult::Ok) << planar << comp;
            EXPECT_EQ(pic.width, w);
            EXPECT_EQ(pic.planar, planar);
            EXPECT_EQ(pic.pixels, px) << planar << comp;
            EXPECT_EQ(pic.colourCount, 15);
            // Index 43 is the green of colour 14, the last one in the 45-byte map.
            EXPECT_EQ(pic.palette[3 * 14 + 1], 255 - 14);
            EXPECT_EQ(pic.palette[3 * 15], 0); // beyond the colour map: black
            EXPECT_FALSE(pic.codingError);
        }
}

TEST(GfxLbm, ByteRun1EndRulesAndCodingErrors) {
    const Bytes hdr = bmhd(4, 2, 8, 1);
    // The file bytes are gone once the lambda returns, so the picture has to hold its own pixels.
    // The same pic serves every decode here, so each call must also replace what the last one
    // left.
    auto decode = [&](const Bytes& body, GfxPicture* pic) {
        Bytes f = form("PBM ", {{"BMHD", hdr}, {"CMAP", cmap(2)}, {"BODY", body}});
        return gfxDecodeLbm(f.data(), f.size(), pic);
    };
    GfxPicture pic;
    // -128 is a no-op; a run of -3 repeats 4 times.
    ASSERT_EQ(decode({0x80, 0xFD, 5, 0x80, 1, 6, 7}, &pic), GfxLbmResult::Ok);
    // 0x80 is skipped, 0xFD (-3) writes four 5s, the second 0x80 is skipped, and code 1 copies the
    // two bytes 6 and 7. The two pixels the body never reaches are 0.
    EXPECT_EQ(pic.pixels, (Bytes{5, 5, 5, 5, 6, 7, 0, 0}));
    // A code in the very last byte is not carried out.
    ASSERT_EQ(decode({0xFD, 5, 0xFF}, &pic), GfxLbmResult::Ok);
    EXPECT_EQ(pic.pixels, (Bytes{5, 5, 5, 5, 0, 0, 0, 0}));
    // A literal past the end of the body, or a run that does not fit: every pixel 255.
    for (const Bytes& bad : {Bytes{3, 1, 2}, Bytes{0xF0, 1, 0}}) {
        // Code 3 asks for four literals where two remain; 0xF0 (-16) asks for 17 copies in an
        // 8-pixel picture. Both still return Ok, so only codingError tells a caller about the
        // damage.
        ASSERT_EQ(decode(bad, &pic), GfxLbmResult::Ok);
        EXPECT_TRUE(pic.codingError);
        EXPECT_EQ(pic.pixels, Bytes(8, 255));
    }
    // No body: all 0.
    Bytes nobody = form("PBM ", {{"BMHD", hdr}, {"CMAP", cmap(2)}});
    ASSERT_EQ(gfxDecodeLbm(nobody.data(), nobody.size(), &pic), GfxLbmResult::Ok);
    // The previous decode left pic filled with 255, so zeros here also show that the old pixels
    // were replaced.
    EXPECT_EQ(pic.pixels, Bytes(8, 0));
}

TEST(GfxLbm, LongColourMapsAndBigBodies) {
    const int w = 400, h = 200; // body over 65,535 bytes
    Bytes px = gradient(w, h);
    Bytes file =
        form("PBM ", {{"BMHD", bmhd(w, h, 8, 0)}, {"CMAP", cmap(300)}, {"BODY", rowsOf(px, w, h, false)}});
    GfxPicture pic;
    ASSERT_EQ(gfxDecodeLbm(file.data(), file.size(), &pic), GfxLbmResult::Ok);
    EXPECT_EQ(pic.pixels, px);
    // The map has 300 entries but the palette holds 256. Entry 256 has red 0, so a reader that
    // wrapped around or ran on would disturb the table.
    EXPECT_EQ(pic.palette[3 * 255], 255);
    uint8_t pal[768];
    EXPECT_TRUE(gfxPaletteFromPicture(file.data(), file.size(), pal));
    EXPECT_EQ(std::memcmp(pal, pic.palette, 768), 0);
}

TEST(GfxLbm, BadFilesAreRefusedWithTheirReason) {
    // Offsets used by the cuts: FORM header and type end at 12, BMHD data spans 20 to 40, CMAP
    // data 48 to 54 and BODY data 62 to 66.
    const Bytes good = form("PBM ", {{"BMHD", bmhd(2, 2, 8, 0)}, {"CMAP", cmap(2)}, {"BODY", Bytes(4, 1)}});
    struct Case {
        const char* what;
        Bytes bytes;
        GfxLbmResult want;
    };
    // Each row breaks one rule and names the result expected for it. A cut at 30 ends inside the
    // BMHD data, one at 44 right after the CMAP tag. 65535 x 65535 is 4,294,836,225 pixels, more
    // than a signed 32-bit product can hold.
    std::vector<Case> cases = {
        {"empty", {}, GfxLbmResult::InvalidFile},
        {"not FORM", good, GfxLbmResult::InvalidFile},
        {"CMAP first", form("PBM ", {{"CMAP", cmap(2)}, {"BMHD", bmhd(2, 2, 8, 0)}}),
         GfxLbmResult::InvalidFile},
        {"no CMAP", form("PBM ", {{"BMHD", bmhd(2, 2, 8, 0)}, {"BODY", Bytes(4)}}),
         GfxLbmResult::InvalidFile},
        {"4 planes", form("ILBM", {{"BMHD", bmhd(2, 2, 4, 0)}, {"CMAP", cmap(2)}}),
         GfxLbmResult::NotEightPlanes},
        {"compression 2", form("PBM ", {{"BMHD", bmhd(2, 2, 8, 2)}, {"CMAP", cmap(2)}}),
         GfxLbmResult::UnsupportedCompression},
        {"zero width", form("PBM ", {{"BMHD", bmhd(0, 2, 8, 0)}, {"CMAP", cmap(2)}}),
         GfxLbmResult::InvalidFile},
        {"huge", form("PBM ", {{"BMHD", bmhd(65535, 65535, 8, 0)}, {"CMAP", cmap(2)}}),
         GfxLbmResult::TooLarge},
        {"BMHD cut", Bytes(good.begin(), good.begin() + 30), GfxLbmResult::InvalidFile},
        {"CMAP cut", Bytes(good.begin(), good.begin() + 44), GfxLbmResult::InvalidFile},
    };
    cases[1].bytes[0] = 'X';
    int s = gfxCreateSurface(4, 4);
    GfxPane p{s, 0, 0, 3, 3};
    for (const Case& c : cases) {
        GfxPicture pic;
        EXPECT_EQ(gfxDecodeLbm(c.bytes.data(), c.bytes.size(), &pic), c.want) << c.what;
        // Drawing has to refuse the same files, but it reports only false and not the reason.
        EXPECT_FALSE(gfxDrawPicture(&p, c.bytes.data(), c.bytes.size())) << c.what;
    }
    // A body cut short: the rest of the picture is colour 0.
    Bytes cut(good.begin(), good.end() - 2);
    GfxPicture pic;
    // The BODY header still states 4 bytes while 2 are left. Unlike a cut BMHD or CMAP, this is
    // accepted.
    ASSERT_EQ(gfxDecodeLbm(cut.data(), cut.size(), &pic), GfxLbmResult::Ok);
    EXPECT_EQ(pic.pixels, (Bytes{1, 1, 0, 0}));
    gfxReset();
}

TEST(GfxLbm, WriterRoundTripAndPictureIntoPane) {
    gfxReset();
    const int w = 7, h = 3;
    // Holds runs (five 1s, three 4s) as well as stretches without repeats, and the odd width of 7
    // brings in row padding.
    Bytes px = {1, 1, 1, 1, 1, 2, 3, 4, 4, 4, 5, 6, 7, 7, 9, 8, 7, 6, 5, 4, 3};
    Bytes pal = cmap(256);
    Bytes file = gfxWriteLbm(px.data(), w, h, w, pal.data());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "PBM ");
    GfxPicture pic;
    ASSERT_EQ(gfxDecodeLbm(file.data(), file.size(), &pic), GfxLbmResult::Ok);
    EXPECT_EQ(pic.pixels, px);
    EXPECT_EQ(std::memcmp(pic.palette, pal.data(), 768), 0);
    // Drawn at the pane's top-left and clipped to it.
    int s = gfxCreateSurface(10, 10);
    GfxPane all{s, 0, 0, 9, 9};
    // Corners are inclusive: columns 2 to 5 and rows 1 to 2, so only 4 x 2 pixels of the 7 x 3
    // picture fit.
    GfxPane p{s, 2, 1, 5, 2};
    EXPECT_TRUE(gfxDrawPicture(&p, file.data(), file.size()));
    const uint8_t* sp = gfxSurfacePixels(s);
    EXPECT_EQ(sp[1 * 10 + 2], 1);
    EXPECT_EQ(sp[2 * 10 + 2], 4);
    // Column 5 is picture column 3 and row 2 is picture row 1: pixel 7 + 3 = 10, which is 5.
    EXPECT_EQ(sp[2 * 10 + 5], 5);
    EXPECT_EQ(sp[1 * 10 + 6], 0); // past the pane
    // Row 3 would have shown the 9 that starts the picture's last row, had the pane not ended at
    // row 2.
    EXPECT_EQ(sp[3 * 10 + 2], 0);
    EXPECT_EQ(gfxReadPixel(&all, 0, 0), 0);
    gfxReset();
}

} // namespace
