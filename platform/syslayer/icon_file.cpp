// Reader of ".cur" and ".ico" files: an ICONDIR of entries, each a BMP (header, palette, colour
// rows, AND mask) or a PNG. Files come from the data folder, so every field is checked first.
#include "platform/syslayer/syslayer.h"

#include "platform/win/files.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the bytes of an icon or cursor file into one ARGB picture with a hot spot. The directory
// is read into a list of usable entries, which is sorted by closeness to the wanted size and then
// by depth; the entries are decoded in that order until one succeeds. Both decoders write alpha in
// the top byte, then red, green and blue. The hot spot is clamped to the decoded picture before
// any resize, and the caller's image is written only on success.
constexpr int kMaxIconSide = 256;
constexpr uint64_t kMaxIconFile = 4u << 20;

uint16_t rd16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t rd32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

bool isPng(const uint8_t* p, size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(p, sig, 8) == 0;
}

// The data pointer refers into the file buffer and owns nothing, so an entry is valid only while
// that buffer lives.
struct Entry {
    int width, height; // from the directory (0 means 256)
    int hotX, hotY;    // cursors only
    const uint8_t* data;
    size_t size;
    int depth; // bits per pixel of the payload, 0 when unreadable
};

// Used for ranking and for dropping entries: a PNG counts as 32 bits without being decoded, and a
// result of 0 makes the parser skip the entry.
int payloadDepth(const uint8_t* p, size_t n) {
    if (isPng(p, n)) return 32;
    if (n < 40) return 0;
    return rd16(p + 14);
}

bool decodePng(const uint8_t* p, size_t n, SysIconImage* out, std::string* error) {
    png_image img;
    // libpng's simplified interface requires the structure to be zeroed, with only the version
    // set, before reading begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, p, n)) return fail(error, "bad PNG picture in the icon file");
    // The limit is tested before the pixel buffer is sized, so a tiny file claiming a huge picture
    // cannot cause a huge allocation.
    if (img.width == 0 || img.height == 0 || img.width > kMaxIconSide || img.height > kMaxIconSide) {
        png_image_free(&img);
        return fail(error, "icon picture larger than 256 x 256");
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it: 4
    // bytes a pixel here.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return fail(error, "truncated PNG picture in the icon file");
    }
    out->width = static_cast<int>(img.width);
    out->height = static_cast<int>(img.height);
    out->argb.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    for (size_t i = 0; i < out->argb.size(); ++i) {
        const uint8_t* c = &rgba[i * 4];
        // Reorders R, G, B, A bytes into one value: 10 20 30 FF (hex) becomes FF102030.
        out->argb[i] = (static_cast<uint32_t>(c[3]) << 24) | (static_cast<uint32_t>(c[0]) << 16) |
                       (static_cast<uint32_t>(c[1]) << 8) | c[2];
    }
    return true;
}

// Expects the header, palette, colour rows and mask rows one after another, with no file header in
// front. All offsets are worked out and compared with n before a pixel is read, so the loops need
// no bounds checks of their own.
bool decodeBmp(const uint8_t* p, size_t n, SysIconImage* out, std::string* error) {
    if (n < 40) return fail(error, "icon picture header truncated");
    uint32_t hdr = rd32(p);
    // The palette starts at hdr, so a header running past the data is refused before that offset
    // is used.
    if (hdr < 40 || hdr > n) return fail(error, "bad icon picture header size");
    int32_t w = static_cast<int32_t>(rd32(p + 4));
    int32_t h2 = static_cast<int32_t>(rd32(p + 8));
    uint16_t planes = rd16(p + 12);
    uint16_t bpp = rd16(p + 14);
    uint32_t compression = rd32(p + 16);
    uint32_t used = rd32(p + 32);
    // The stored height covers both colour and mask rows, hence the doubled limit; a 32 x 32
    // picture says 64. Refusing 1 and below keeps h at least 1 and also turns away negative
    // heights.
    if (w <= 0 || w > kMaxIconSide || h2 <= 1 || h2 > 2 * kMaxIconSide)
        return fail(error, "icon picture size out of range");
    if (planes != 1 && planes != 0) return fail(error, "icon picture has more than one plane");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return fail(error, "unsupported icon colour depth");
    if (compression != 0) return fail(error, "compressed icon pictures are not supported");
    int h = h2 / 2; // colour rows and AND rows
    uint32_t colours = 0;
    if (bpp <= 8) {
        uint32_t maxColours = 1u << bpp;
        // A count of 0 means the full palette, such as 256 colours at 8 bits.
        colours = used ? used : maxColours;
        if (colours > maxColours) return fail(error, "icon palette too large");
    }
    // Rows are padded to whole 4-byte units. At width 17 and 4 bits, 68 bits round up to 96, so a
    // colour row takes 12 bytes and a mask row takes 4.
    size_t xorStride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    size_t andStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    size_t palOff = hdr;
    size_t xorOff = palOff + static_cast<size_t>(colours) * 4;
    size_t andOff = xorOff + xorStride * static_cast<size_t>(h);
    size_t end = andOff + andStride * static_cast<size_t>(h);
    bool hasMask = end <= n;
    // A 32-bit picture carries its own alpha; some writers leave its mask out.
    if (!hasMask && (bpp != 32 || andOff > n)) return fail(error, "icon picture data truncated");
    out->width = w;
    out->height = h;
    out->argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    bool anyAlpha = false;
    for (int r = 0; r < h; ++r) {
        const uint8_t* row = p + xorOff + xorStride * static_cast<size_t>(h - 1 - r); // rows bottom up
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0;
            if (bpp <= 8) {
                // The leftmost pixel sits in the highest bits of a byte: at 4 bits, A3 (hex) holds
                // index 10 and then index 3.
                uint32_t idx;
                if (bpp == 8)
                    idx = row[x];
                else if (bpp == 4)
                    idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
                else
                    idx = (row[x / 8] >> (7 - (x & 7))) & 1;
                // A palette may hold fewer colours than the depth can index. An index past its end
                // becomes opaque black instead of reading the colour rows as palette.
                if (idx < colours) {
                    const uint8_t* q = p + palOff + idx * 4;
                    c = 0xFF000000u | (static_cast<uint32_t>(q[2]) << 16) |
                        (static_cast<uint32_t>(q[1]) << 8) | q[0];
                } else {
                    c = 0xFF000000u;
                }
            } else if (bpp == 24) {
                const uint8_t* q = row + x * 3;
                c = 0xFF000000u | (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) |
                    q[0];
            } else {
                const uint8_t* q = row + x * 4;
                c = (static_cast<uint32_t>(q[3]) << 24) | (static_cast<uint32_t>(q[2]) << 16) |
                    (static_cast<uint32_t>(q[1]) << 8) | q[0];
                // One non-zero alpha anywhere makes the whole alpha channel count; if all are
                // zero, the channel is taken as unused.
                if (q[3]) anyAlpha = true;
            }
            out->argb[static_cast<size_t>(r) * w + x] = c;
        }
    }
    // Real alpha in a 32-bit picture wins over the mask; otherwise the mask, if present, decides
    // which pixels show.
    bool useMask = hasMask && !(bpp == 32 && anyAlpha);
    if (bpp == 32 && !anyAlpha && !hasMask) useMask = false;
    // This needs a second pass because anyAlpha is known only after every pixel has been read.
    for (int r = 0; r < h; ++r) {
        const uint8_t* mrow = hasMask ? p + andOff + andStride * static_cast<size_t>(h - 1 - r) : nullptr;
        for (int x = 0; x < w; ++x) {
            uint32_t& c = out->argb[static_cast<size_t>(r) * w + x];
            if (useMask) {
                bool transparent = (mrow[x / 8] >> (7 - (x & 7))) & 1;
                // A set mask bit clears the colour along with the alpha, so the colour stored
                // under it is lost.
                c = transparent ? 0 : (c | 0xFF000000u);
            } else if (bpp == 32 && !anyAlpha) {
                // With neither alpha nor mask the picture would be wholly invisible, so it is made
                // opaque.
                c |= 0xFF000000u;
            }
        }
    }
    return true;
}

// Nearest-neighbour resize to the size the caller asked for, as the platform's loader does.
void resize(SysIconImage* img, int want) {
    if (want <= 0 || (img->width == want && img->height == want)) return;
    std::vector<uint32_t> px(static_cast<size_t>(want) * static_cast<size_t>(want));
    // Each target pixel takes the source pixel at the scaled-down position: from 48 to 32, column
    // 3 reads column 3 * 48 / 32 = 4.
    for (int y = 0; y < want; ++y)
        for (int x = 0; x < want; ++x)
            px[static_cast<size_t>(y) * want + x] =
                img->argb[static_cast<size_t>(y * img->height / want) * img->width + x * img->width / want];
    // The hot spot must be scaled while img still holds the old size. From 48 to 32, 47 becomes
    // 31, still inside the picture.
    img->hotX = img->hotX * want / img->width;
    img->hotY = img->hotY * want / img->height;
    img->width = want;
    img->height = want;
    img->argb = std::move(px);
}

} // namespace

bool sysParseIconFile(const uint8_t* data, size_t size, int wantSize, SysIconImage* out, std::string* error) {
    if (!data || size < 6) return fail(error, "icon file too short");
    uint16_t reserved = rd16(data), type = rd16(data + 2), count = rd16(data + 4);
    if (reserved != 0 || (type != 1 && type != 2)) return fail(error, "not an icon or cursor file");
    if (count == 0) return fail(error, "icon file holds no pictures");
    if (6 + static_cast<size_t>(count) * 16 > size) return fail(error, "icon directory truncated");
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + i * 16;
        uint32_t bytes = rd32(e + 8), offset = rd32(e + 12);
        // The offset is tested first so that size - offset cannot wrap; adding the two 32-bit
        // fields could. A bad entry is skipped, and the others may still serve.
        if (offset > size || bytes > size - offset || bytes == 0) continue; // unreadable entry
        Entry en{e[0] ? e[0] : 256, e[1] ? e[1] : 256, 0, 0, data + offset, bytes, 0};
        // In an icon file these bytes hold planes and bit depth, so only cursors read a hot spot
        // from them.
        if (type == 2) {
            en.hotX = rd16(e + 4);
            en.hotY = rd16(e + 6);
        }
        en.depth = payloadDepth(en.data, en.size);
        if (en.depth == 0) continue;
        entries.push_back(en);
    }
    if (entries.empty()) return fail(error, "icon file data truncated");
    // With no size asked for, 32 only guides the choice of entry; the picture then keeps its own
    // size.
    int want = wantSize > 0 ? wantSize : 32;
    auto better = [want](const Entry& a, const Entry& b) {
        // With 32 wanted, 32 comes first, while 16 and 48 tie at a distance of 16 and the deeper
        // one goes ahead. Full ties keep file order because the sort is stable.
        int da = std::abs(a.width - want), db = std::abs(b.width - want);
        if (da != db) return da < db;
        return a.depth > b.depth;
    };
    std::stable_sort(entries.begin(), entries.end(), better);
    std::string firstError;
    for (const Entry& en : entries) {
        SysIconImage img;
        std::string err;
        bool ok = isPng(en.data, en.size) ? decodePng(en.data, en.size, &img, &err)
                                          : decodeBmp(en.data, en.size, &img, &err);
        if (!ok) {
            // The first failure belongs to the best match, so that is the message reported if
            // nothing decodes.
            if (firstError.empty()) firstError = err;
            continue;
        }
        img.hotX = std::clamp(en.hotX, 0, img.width - 1);
        img.hotY = std::clamp(en.hotY, 0, img.height - 1);
        if (wantSize > 0) resize(&img, wantSize);
        *out = std::move(img);
        return true;
    }
    return fail(error, firstError.c_str());
}

bool sysReadIconFile(const std::string& path, int wantSize, SysIconImage* out, std::string* error) {
    std::string bytes;
    if (!winReadFile(path, &bytes, kMaxIconFile)) return fail(error, "icon file missing or unreadable");
    return sysParseIconFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wantSize, out,
                            error);
}
