// LBM pictures: IFF ILBM (8 bit-planes) and PBM (chunky), uncompressed or ByteRun1; the reader
// used by the game and the order-of-battle editor, and the PBM writer of the data builder.
#include "platform/gfx/gfx_internal.h"

namespace {

// Reads LBM pictures into one byte a pixel with a 256-colour palette, draws them on panes and
// writes them. parseLbm walks the chunks and fills a header whose pointers lead into the caller's
// bytes, so those must stay alive while it is used. The palette reader needs no more than that;
// gfxDecodeLbm goes on to unpack the body into padded rows and convert them, and gfxDrawPicture
// clips the result onto a pane. gfxWriteLbm emits chunky, packed pictures with the chunks in the
// order parseLbm demands. The limit here, 16,777,216 pixels, holds for reading and writing.
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;

// IFF numbers are big-endian, unlike those rd32 reads. The caller makes sure that 4 bytes are
// there.
inline uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
inline uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline void putBe32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}
inline void putBe16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

// ByteRun1 with the reader's end rules: a code in the very last byte is not carried out; a
// literal that runs out of input or a run that does not fit is a coding error (false).
bool unpackByteRun1(const uint8_t* in, size_t count, uint8_t* out, size_t outSize) {
    size_t i = 0, o = 0;
    while (i < count) {
        // The code is signed: 2 means 3 literal bytes follow, 0xFE (-2) means the next byte 3
        // times, and -128 does nothing.
        const int c = static_cast<int8_t>(in[i]);
        ++i;
        // Full output also ends the loop as a success, so surplus input is ignored.
        if (i >= count || o >= outSize) break;
        if (c >= 0) {
            const size_t n = static_cast<size_t>(c) + 1;
            // Compares with what is left rather than adding to o or i, so nothing can overflow.
            if (n > outSize - o || n > count - i) return false;
            std::memcpy(out + o, in + i, n);
            i += n;
            o += n;
        } else if (c != -128) {
            const size_t n = static_cast<size_t>(1 - c);
            if (n > outSize - o) return false;
            std::memset(out + o, in[i], n);
            ++i;
            o += n;
        }
    }
    // Also true when the input ended early; the rest of the output keeps what the caller put
    // there.
    return true;
}

} // namespace

namespace gfxi {

GfxLbmResult parseLbm(const uint8_t* data, size_t size, LbmHeader* h, bool wantBody) {
    if (!data || size < 12 || std::memcmp(data, "FORM", 4) != 0) return GfxLbmResult::InvalidFile;
    // Any other form type is read as chunky.
    h->planar = std::memcmp(data + 8, "ILBM", 4) == 0;
    uint64_t pos = 12;
    // BMHD first.
    if (pos + 8 > size || std::memcmp(data + pos, "BMHD", 4) != 0) return GfxLbmResult::InvalidFile;
    uint32_t len = be32(data + pos + 4);
    if (len < 20 || pos + 8 + 20 > size) return GfxLbmResult::InvalidFile;
    const uint8_t* b = data + pos + 8;
    h->width = be16(b);
    h->height = be16(b + 2);
    h->planes = b[8];
    h->compression = b[10];
    if (h->planes != 8) return GfxLbmResult::NotEightPlanes;
    // Chunks are padded to an even length: a length of 5 moves on by 8 + 5 + 1 = 14. The 64-bit
    // position keeps a huge length from wrapping.
    pos += 8 + static_cast<uint64_t>(len) + (len & 1);
    // CMAP second.
    if (pos + 8 > size || std::memcmp(data + pos, "CMAP", 4) != 0) return GfxLbmResult::InvalidFile;
    len = be32(data + pos + 4);
    if (pos + 8 + len > size) return GfxLbmResult::InvalidFile;
    h->cmap = data + pos + 8;
    h->cmapDeclared = len;
    h->cmapLen = len;
    pos += 8 + static_cast<uint64_t>(len) + (len & 1);
    if (h->width == 0 || h->height == 0) return GfxLbmResult::InvalidFile;
    // Checked before gfxDecodeLbm allocates; the product is taken in 64 bits because two 16-bit
    // sides can exceed an int.
    if (static_cast<int64_t>(h->width) * h->height > kMaxPicturePixels) return GfxLbmResult::TooLarge;
    // A palette reader stops here, so a missing body or an unknown compression does not fail it.
    if (!wantBody) return GfxLbmResult::Ok;
    // Any chunks up to BODY; the body may be shorter than its length says.
    h->body = nullptr;
    h->bodyLen = 0;
    // Running out of chunks is no error: body stays null, and the result can still be Ok.
    while (pos + 8 <= size) {
        len = be32(data + pos + 4);
        if (std::memcmp(data + pos, "BODY", 4) == 0) {
            h->body = data + pos + 8;
            h->bodyLen = static_cast<size_t>(std::min<uint64_t>(len, size - (pos + 8)));
            break;
        }
        pos += 8 + static_cast<uint64_t>(len) + (len & 1);
    }
    if (h->compression != 0 && h->compression != 1) return GfxLbmResult::UnsupportedCompression;
    return GfxLbmResult::Ok;
}

} // namespace gfxi

static void fillPalette(const gfxi::LbmHeader& h, uint8_t* palette768) {
    // Entries the map does not supply stay black. Only whole colours are copied: 100 bytes of map
    // give 99.
    std::memset(palette768, 0, 768);
    std::memcpy(palette768, h.cmap, std::min<size_t>(h.cmapLen / 3 * 3, 768));
}

GfxLbmResult gfxReadLbmPalette(const uint8_t* data, size_t size, uint8_t* palette768, int* width,
                               int* height) {
    gfxi::LbmHeader h;
    GfxLbmResult r = gfxi::parseLbm(data, size, &h, false);
    if (r != GfxLbmResult::Ok) return r;
    if (palette768) fillPalette(h, palette768);
    if (width) *width = h.width;
    if (height) *height = h.height;
    return r;
}

GfxLbmResult gfxDecodeLbm(const uint8_t* data, size_t size, GfxPicture* out) {
    if (!out) return GfxLbmResult::InvalidFile;
    gfxi::LbmHeader h;
    GfxLbmResult r = gfxi::parseLbm(data, size, &h, true);
    if (r != GfxLbmResult::Ok) return r;
    const size_t W = static_cast<size_t>(h.width), H = static_cast<size_t>(h.height);
    // Each plane's row is padded to 16 pixels: a width of 20 takes 4 bytes a plane, 32 for all
    // eight. Chunky rows are padded to an even length instead.
    const size_t planeRow = 2 * ((W + 15) / 16);
    const size_t rowBytes = h.planar ? 8 * planeRow : W + (W & 1);
    // Zeroed, so that a short or missing body leaves the remaining pixels 0.
    std::vector<uint8_t> rows(rowBytes * H, 0);
    bool codingError = false;
    if (h.body) {
        if (h.compression == 0) {
            std::memcpy(rows.data(), h.body, std::min(h.bodyLen, rows.size()));
        } else if (!unpackByteRun1(h.body, h.bodyLen, rows.data(), rows.size())) {
            // A coding error discards what was unpacked and makes the whole picture 255, in planar
            // form too, where all eight bits are set. The call still returns Ok; codingError
            // carries the news.
            std::memset(rows.data(), 255, rows.size());
            codingError = true;
        }
    }
    GfxPicture pic;
    pic.width = h.width;
    pic.height = h.height;
    pic.planar = h.planar;
    pic.codingError = codingError;
    pic.colourCount = static_cast<int>(std::min<uint32_t>(h.cmapDeclared / 3, 0x7FFFFFFF));
    fillPalette(h, pic.palette);
    pic.pixels.assign(W * H, 0);
    for (size_t y = 0; y < H; ++y) {
        const uint8_t* src = rows.data() + y * rowBytes;
        uint8_t* dst = pic.pixels.data() + y * W;
        if (!h.planar) {
            std::memcpy(dst, src, W);
            continue;
        }
        // A row holds its eight planes one after another, the leftmost pixel in the high bit.
        // Pixel 10 is bit 0x20 of byte 1 in each plane; set in planes 0 and 2 only, it gives 5.
        for (size_t x = 0; x < W; ++x) {
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            uint8_t v = 0;
            for (int p = 0; p < 8; ++p)
                if (src[static_cast<size_t>(p) * planeRow + (x >> 3)] & bit)
                    v |= static_cast<uint8_t>(1 << p);
            dst[x] = v;
        }
    }
    *out = std::move(pic);
    return GfxLbmResult::Ok;
}

bool gfxDrawPicture(const GfxPane* pane, const uint8_t* lbm, size_t size) {
    gfxi::Target t;
    if (!gfxi::paneTarget(pane, &t)) return false;
    GfxPicture pic;
    if (gfxDecodeLbm(lbm, size, &pic) != GfxLbmResult::Ok) return false;
    // Tested after decoding, so a bad picture is reported even when nothing of the pane is
    // visible.
    if (t.empty()) return true;
    // The clip in picture coordinates: with the pane's origin at 100 and the clip from 110,
    // drawing starts at column 10.
    const int64_t c0 = std::max<int64_t>(0, t.cx0 - t.ox),
                  c1 = std::min<int64_t>(pic.width - 1, t.cx1 - t.ox);
    const int64_t r0 = std::max<int64_t>(0, t.cy0 - t.oy),
                  r1 = std::min<int64_t>(pic.height - 1, t.cy1 - t.oy);
    // Without this a negative width would turn into a huge copy length. Rows need no such test, as
    // their loop just does not run.
    if (c0 > c1) return true;
    for (int64_t r = r0; r <= r1; ++r)
        std::memcpy(t.pix + static_cast<size_t>(t.oy + r) * t.pitch + static_cast<size_t>(t.ox + c0),
                    pic.pixels.data() + static_cast<size_t>(r) * pic.width + static_cast<size_t>(c0),
                    static_cast<size_t>(c1 - c0 + 1));
    return true;
}

const char* gfxLbmProblem(const uint8_t* data, size_t size) {
    gfxi::LbmHeader h;
    if (gfxi::parseLbm(data, size, &h, true) != GfxLbmResult::Ok)
        return "not a picture file, or its header is cut short";
    if (h.cmapLen < 768) return "its colour map holds fewer than 256 colours";
    if (!h.body) return "it has no picture data";
    // The chunk's length field sits right before its data; bodyLen was already cut to the bytes
    // present, so only this shows a shortfall.
    const uint64_t declared = be32(h.body - 4);
    if (h.bodyLen < declared) return "its picture data is cut short";
    return nullptr;
}

bool gfxPaletteFromPicture(const uint8_t* lbm, size_t size, uint8_t* palette768) {
    if (!palette768) return false;
    uint8_t tmp[768];
    if (gfxReadLbmPalette(lbm, size, tmp, nullptr, nullptr) != GfxLbmResult::Ok) return false;
    std::memcpy(palette768, tmp, 768);
    return true;
}

namespace {

// Standard ByteRun1 packing of one row: runs of 3 or more repeat, everything else is literal.
void packRow(const uint8_t* row, size_t n, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < n) {
        // Capped at 128, whose code is -127; a longer run would reach -128, which the reader
        // skips.
        size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            // A run of 3 is written as 1 - 3 = -2, the byte 0xFE.
            out.push_back(static_cast<uint8_t>(static_cast<int8_t>(1 - static_cast<int>(run))));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t j = i;
        while (j < n && j - i < 128) {
            // Stops the literal where three equal bytes begin; a mere pair stays in it. This
            // cannot happen at j == i, where a run of 3 was just ruled out, so the literal has at
            // least one byte.
            if (j + 2 < n && row[j] == row[j + 1] && row[j] == row[j + 2]) break;
            ++j;
        }
        out.push_back(static_cast<uint8_t>(j - i - 1));
        out.insert(out.end(), row + i, row + j);
        i = j;
    }
}

} // namespace

std::vector<uint8_t> gfxWriteLbm(const uint8_t* pixels, int width, int height, int pitch,
                                 const uint8_t* palette768) {
    if (!pixels || !palette768 || width < 1 || height < 1 || width > 65535 || height > 65535 || pitch < width)
        return {};
    if (static_cast<int64_t>(width) * height > kMaxPicturePixels) return {};
    std::vector<uint8_t> body;
    // Rows are padded to an even length as the reader expects; the extra byte stays 0 because only
    // width bytes are copied in.
    const size_t rowLen = static_cast<size_t>(width) + (width & 1);
    std::vector<uint8_t> row(rowLen, 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(row.data(), pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                    static_cast<size_t>(width));
        // Each row is packed by itself, so no code crosses into the next row.
        packRow(row.data(), rowLen, body);
    }
    std::vector<uint8_t> out;
    // The form's length is left 0 here and filled in at the end, when the size is known.
    out.insert(out.end(), {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'P', 'B', 'M', ' '});
    out.insert(out.end(), {'B', 'M', 'H', 'D'});
    putBe32(out, 20);
    putBe16(out, static_cast<uint32_t>(width));
    putBe16(out, static_cast<uint32_t>(height));
    putBe16(out, 0);  // x
    putBe16(out, 0);  // y
    out.push_back(8); // planes
    out.push_back(0); // masking
    out.push_back(1); // ByteRun1
    out.push_back(0); // pad
    putBe16(out, 0);  // transparent colour
    out.push_back(1); // aspect
    out.push_back(1);
    putBe16(out, static_cast<uint32_t>(width));
    putBe16(out, static_cast<uint32_t>(height));
    out.insert(out.end(), {'C', 'M', 'A', 'P'});
    putBe32(out, 768);
    out.insert(out.end(), palette768, palette768 + 768);
    out.insert(out.end(), {'B', 'O', 'D', 'Y'});
    putBe32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is not counted in the chunk's length but is in the form's.
    if (body.size() & 1) out.push_back(0);
    // Leaves out the form's own tag and length field, 8 bytes.
    const uint32_t formLen = static_cast<uint32_t>(out.size() - 8);
    out[4] = static_cast<uint8_t>(formLen >> 24);
    out[5] = static_cast<uint8_t>(formLen >> 16);
    out[6] = static_cast<uint8_t>(formLen >> 8);
    out[7] = static_cast<uint8_t>(formLen);
    return out;
}
