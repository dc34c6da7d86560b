/*
 * Turns shape-file icons and LBM pictures into OobBitmap8 images, and can write such an image out
 * as BMP bytes. An icon request is first turned into a shape number, then LoadShapeNumber finds
 * and reads the file and ReadShpImage decodes one image from it; ShowPictureThumb takes the same
 * steps for a picture through ReadLbmPicture. Both decoders fill a local bitmap and move it to the
 * caller's only at the end, so a failure leaves the old image in place. Icons get the built-in
 * palette, while pictures bring their own.
 */
#include "oobeditor/pictures/oob_pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "oobeditor/lib/oob_icons.h"
#include "oobeditor/lib/oob_io.h"
#include "oobeditor/lib/oob_vocab.h"
#include "oobeditor/pictures/oob_game_palette.h"
#include "platform/gfx/gfx_files.h" // LBM pictures

namespace {

constexpr size_t kMaxPictureFile = 64u << 20; // no icon or picture file comes near this

void setMessage(std::string* m, const char* text) {
    if (m) *m = text;
}

// Writes the low byte first whatever the host's byte order: 1078 (0x436) becomes 36 04 00 00. The
// vector must already reach at + 4 bytes, since nothing is grown here.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// Rows top-down (pitch = width) into the bitmap's bottom-up padded rows.
void fillBitmap(OobBitmap8& b, int w, int h, const uint8_t* topDown) {
    b.width = w;
    b.height = h;
    // Rounds the row up to whole 32-bit words: a width of 5 gives 71 / 32 = 2 words, so 8 bytes.
    b.stride = ((8 * w + 31) / 32) * 4;
    b.pixels.assign(static_cast<size_t>(b.stride) * h, 0);
    if (w <= 0) return; // a frame without columns has no rows to copy (and no pixel buffer)
    // With h = 3 the top row lands at offset 2 * stride and the last one at 0. The zeroed padding
    // bytes are not touched.
    for (int y = 0; y < h; ++y)
        std::memcpy(b.pixels.data() + static_cast<size_t>(h - 1 - y) * b.stride,
                    topDown + static_cast<size_t>(y) * w, static_cast<size_t>(w));
}

// The game's own colours, so an icon looks in the editor as it does on the map; then the rows the
// editor fixes, which the game palette shares, set again so they stay fixed whatever the table holds.
std::array<uint8_t, 768> makeIconPalette() {
    std::array<uint8_t, 768> p{};
    // The copy has no length check of its own, so the table must not exceed 768 bytes.
    std::copy(std::begin(kOobGamePalette), std::end(kOobGamePalette), p.begin());
    auto set = [&](int i, int r, int g, int b) {
        p[3 * i] = static_cast<uint8_t>(r);
        p[3 * i + 1] = static_cast<uint8_t>(g);
        p[3 * i + 2] = static_cast<uint8_t>(b);
    };
    set(0, 0, 0, 0);
    const int grey[11] = {23, 43, 67, 91, 115, 139, 159, 183, 207, 231, 255};
    for (int i = 0; i < 11; ++i)
        set(1 + i, grey[i], grey[i], grey[i]);
    set(12, 75, 75, 151);
    set(13, 43, 207, 51);
    set(14, 255, 220, 0);
    set(15, 210, 0, 0);
    set(240, 239, 171, 35);
    set(245, 0, 0, 0);
    return p;
}

// The bytes are to be used only after a true result.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* message) {
    OobIo r = oobReadWholeFile(path, kMaxPictureFile, bytes);
    if (r == OobIo::Ok) return true;
    setMessage(message, r == OobIo::TooLarge ? "Picture too large" : "Unable to read file");
    return false;
}

} // namespace

// Undoes the bottom-up order: in an image 3 high, y = 0 reads the stored row 2.
uint8_t OobBitmap8::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(height - 1 - y) * stride + x];
}

std::vector<uint8_t> OobBitmap8::bmpFile() const {
    const uint32_t imageSize = static_cast<uint32_t>(pixels.size());
    // 1078 = 14 + 40 + 1024, the two headers and the palette; the pixels start there. Header
    // fields not set below stay 0, which means no compression and, at 8 bits, a full palette of
    // 256 colours.
    std::vector<uint8_t> f(1078 + pixels.size(), 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, 1078 + imageSize);
    put32(f, 10, 1078);
    put32(f, 14, 40);
    put32(f, 18, static_cast<uint32_t>(width));
    // A positive height declares bottom-up rows, which is how the pixels are stored, so they are
    // copied as they are.
    put32(f, 22, static_cast<uint32_t>(height));
    put16(f, 26, 1);
    put16(f, 28, 8);
    put32(f, 34, imageSize);
    std::memcpy(f.data() + 54, quads.data(), quads.size());
    std::copy(pixels.begin(), pixels.end(), f.begin() + 1078);
    return f;
}

const std::array<uint8_t, 768>& IconPalette() {
    // Built on the first call and then shared, so the returned reference stays valid until the
    // program ends.
    static const std::array<uint8_t, 768> palette = makeIconPalette();
    return palette;
}

// Swaps red and blue: entry 14, held as 255, 220, 0, becomes 0, 220, 255, 0.
void IconPaletteToRgbQuads(std::array<uint8_t, 1024>& quads) {
    const std::array<uint8_t, 768>& p = IconPalette();
    for (int i = 0; i < 256; ++i) {
        quads[4 * i] = p[3 * i + 2];
        quads[4 * i + 1] = p[3 * i + 1];
        quads[4 * i + 2] = p[3 * i];
        quads[4 * i + 3] = 0;
    }
}

namespace {

// The bytes are widened to unsigned before shifting, because a top byte of 128 or more shifted by
// 24 would not fit an int. The caller checks that four bytes are there.
int32_t rd32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

struct ShpImageHeader {
    int height = 0, width = 0;
    int32_t x0 = 0, y0 = 0, y1 = 0;
};

constexpr size_t kShpImageHeader = 24;
constexpr int64_t kMaxShapePixels = 16 * 1024 * 1024; // far beyond any icon; bounds a corrupt header

// The editor's own decoding of one image, which differs from the game's frame drawing: the first
// code is always carried out (the row test follows each code), and the column of a new row is x0.
void DecodeShpImage(const uint8_t* codes, size_t count, const ShpImageHeader& hd, OobBitmap8& b) {
    // 64-bit arithmetic, since the start values come straight from the file and their sums and
    // differences could overflow 32 bits.
    const int64_t h = hd.height, w = hd.width;
    int64_t r = hd.y0, r1 = hd.y1;
    // A first row outside the image moves to row 0, and the last row shifts by the same amount to
    // keep the row count: y0 = -3, y1 = 6 becomes rows 0 to 9.
    if (hd.y0 < 0 || hd.y0 > h) {
        r = 0;
        r1 = static_cast<int64_t>(hd.y1) - hd.y0;
    }
    if (r1 < 0 || r1 >= h) r1 = h - 1;
    // Only the first row falls back to column 0 when x0 lies beyond the width; later rows start at
    // x0 itself, where put drops their pixels.
    int64_t c = (hd.x0 < 0 || hd.x0 > w) ? 0 : hd.x0;
    const int64_t rowStart = hd.x0 < 0 ? 0 : hd.x0;
    // Columns start at 0 or more and only grow, so the upper bound is enough. Runs past the right
    // edge are dropped, yet c still advances by their full length.
    auto put = [&](int64_t col, uint8_t v) {
        if (col < w && r >= 0 && r < h) b.pixels[static_cast<size_t>((h - 1 - r) * b.stride + col)] = v;
    };
    size_t i = 0;
    do {
        if (i >= count) break;
        const unsigned code = codes[i++];
        // This also guarantees that the skip and fill branches below have an operand byte to read.
        if (i == count) break; // a code in the very last byte is not carried out
        // Code 6 repeats the next byte 3 times, and code 7 copies the next 3 bytes; 0 starts a new
        // row and 1 skips columns, which keep the transparent colour.
        const int n = static_cast<int>(code / 2);
        if (code == 0) {
            ++r;
            c = rowStart;
        } else if (code == 1) {
            c += codes[i++];
        } else if (code % 2 == 0) {
            const uint8_t v = codes[i++];
            for (int k = 0; k < n; ++k)
                put(c + k, v);
            c += n;
        } else {
            // A run cut short by the end of the data draws what is there.
            for (int k = 0; k < n && i < count; ++k)
                put(c + k, codes[i++]);
            c += n;
        }
    } while (r <= r1);
}

} // namespace

bool ReadShpImage(const uint8_t* data, size_t size, int image, uint8_t transparent, OobBitmap8* out,
                  std::string* message) {
    // Eight bytes cover the tag and the image count, the only fields read before the directory is
    // checked.
    if (!data || size < 8 || std::memcmp(data, "1.10", 4) != 0) {
        setMessage(message, "Invalid file");
        return false;
    }
    // Only the first 255 entries are read; a negative count reads none.
    const int32_t count = std::clamp<int32_t>(rd32(data + 4), 0, kMaxShapeImages);
    // A count of 3 needs 8 + 24 = 32 bytes.
    if (8 + 8 * static_cast<size_t>(count) > size) {
        setMessage(message, "Invalid file");
        return false;
    }
    if (image < 0 || image >= count) {
        setMessage(message, "required icon not available");
        return false;
    }
    // An entry may share its offset with the next one: the image at that offset is decoded all the same.
    const int64_t off = rd32(data + 8 + 8 * static_cast<size_t>(image));
    // The sign is tested before the cast, and the whole 24-byte header must fit. The subtraction
    // that gives the code length below relies on this and cannot wrap.
    if (off < 0 || static_cast<uint64_t>(off) + kShpImageHeader > size) {
        setMessage(message, "Invalid file");
        return false;
    }
    const uint8_t* p = data + off;
    ShpImageHeader hd;
    hd.height = p[0] | (p[1] << 8);
    hd.width = p[2] | (p[3] << 8);
    hd.x0 = rd32(p + 8);
    hd.y0 = rd32(p + 12);
    hd.y1 = rd32(p + 20);
    // Multiplied in 64 bits, because two 16-bit sizes can exceed a 32-bit int. The limit equals
    // 4096 x 4096 and is checked before anything is allocated.
    if (static_cast<int64_t>(hd.width) * hd.height > kMaxShapePixels) {
        setMessage(message, "Invalid file");
        return false;
    }
    OobBitmap8 b;
    b.width = hd.width;
    b.height = hd.height;
    b.stride = ((8 * b.width + 31) / 32) * 4;
    // Every pixel no code sets, the row padding included, holds the transparent colour.
    b.pixels.assign(static_cast<size_t>(b.stride) * b.height, transparent);
    const size_t codes = size - static_cast<size_t>(off) - kShpImageHeader;
    // An image without codes still succeeds, as a wholly transparent one.
    if (codes > 0) DecodeShpImage(p + kShpImageHeader, codes, hd, b);
    IconPaletteToRgbQuads(b.quads);
    *out = std::move(b);
    return true;
}

bool LoadShapeNumber(const std::string& graphicsFolder, int shape, uint8_t transparent, OobBitmap8* out,
                     std::string* message) {
    // A negative number or a missing file returns false without a message; callers can tell this
    // from a real error by the untouched message.
    if (shape < 0) return false;
    std::string path = oobFindNoCase(graphicsFolder, IconShapeFileName(ShapeFileNumber(shape)));
    if (path.empty()) return false;
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, message)) return false;
    return ReadShpImage(bytes.data(), bytes.size(), ShapeImageNumber(shape), transparent, out, message);
}

bool LoadIconShape(const std::string& graphicsFolder, unsigned icon, bool turret, uint8_t transparent,
                   OobBitmap8* out, std::string* message) {
    // Only the low 16 bits of the icon number count: 65537 is looked up as 1.
    return LoadShapeNumber(graphicsFolder, IconShapeNumber(icon & 0xffff, turret), transparent, out, message);
}

bool LoadInfantryIcon(const std::string& graphicsFolder, int classId, int men, int nation,
                      uint8_t transparent, OobBitmap8* out, std::string* message) {
    return LoadShapeNumber(graphicsFolder, InfantryShapeNumber(classId, men, nation), transparent, out,
                           message);
}

bool ReadLbmPicture(const uint8_t* data, size_t size, OobBitmap8* out, std::string* message) {
    GfxPicture pic;
    switch (gfxDecodeLbm(data, size, &pic)) {
    case GfxLbmResult::Ok:
        break;
    case GfxLbmResult::NotEightPlanes:
        setMessage(message, "Only supports 8 bit planes");
        return false;
    case GfxLbmResult::UnsupportedCompression:
        setMessage(message, "unsupported compression algorithm");
        return false;
    case GfxLbmResult::TooLarge:
        setMessage(message, "Picture too large");
        return false;
    default:
        setMessage(message, "Invalid file");
        return false;
    }
    OobBitmap8 b;
    // Expects the decoded rows top-down and without padding.
    fillBitmap(b, pic.width, pic.height, pic.pixels.data());
    // The fourth byte of each entry is left at the 0 it was created with.
    for (int i = 0; i < 256; ++i) {
        b.quads[4 * i] = pic.palette[3 * i + 2];
        b.quads[4 * i + 1] = pic.palette[3 * i + 1];
        b.quads[4 * i + 2] = pic.palette[3 * i];
    }
    *out = std::move(b);
    return true;
}

std::string PictureFileName(int number) {
    char buf[32];
    // 42 gives "Pm00042.lbm"; a number of more than five digits keeps them all.
    std::snprintf(buf, sizeof buf, "Pm%.5d.lbm", number);
    return buf;
}

bool ShowPictureThumb(const std::string& folder, const std::string& name, OobBitmap8* out,
                      std::string* message) {
    // Tested first so that an empty folder setting never becomes a file search.
    if (folder.empty()) return false;
    std::string path = oobFindNoCase(folder, name);
    if (path.empty()) return false;
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, message)) return false;
    return ReadLbmPicture(bytes.data(), bytes.size(), out, message);
}

std::array<int, 9> PictureStripNumbers(int n) {
    std::array<int, 9> a{};
    for (int k = -4; k <= 4; ++k)
        a[k + 4] = std::max(n + k, 0);
    return a;
}

int PictureNumberFromFileName(const std::string& fileName) {
    std::string base = fileName;
    // Either kind of slash ends the folder part, which is cut off so that its digits do not join
    // the picture's number.
    size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    return oobParseInt(DigitsOnly(base)).value_or(0);
}
