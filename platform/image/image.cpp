/*
 * Converts between picture files and plain RGB or palette pixels, using libjpeg for JPEG and
 * libpng's simplified png_image interface for PNG. JPEG work is split in two layers: the raw
 * functions hold the setjmp frame and only plain structs, while the public functions around them
 * own the vectors and strings, check the arguments and turn the message into *error. Both PNG
 * writers fill a png_image and hand it to one shared routine that writes a temporary file and
 * renames it. Readers collect pixels in a local vector and move it into *out as the last step, so
 * a failure leaves the caller's picture untouched.
 */
#include "platform/image/image.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>

namespace {

void setError(std::string* error, const char* text) {
    if (error) *error = text;
}

// ---- JPEG -------------------------------------------------------------------------------------

// libjpeg reports errors by calling error_exit, which must not return: we jump back to the
// setjmp in the calling frame. Nothing with a destructor lives between the two.
struct JpegErr {
    // Must stay the first member: libjpeg only knows a pointer to this part, and the handlers cast
    // that pointer back to JpegErr to reach the jump buffer and the message.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the message before jumping, since the text depends on error parameters held in
// cinfo->err. The setjmp branch then copies it out and destroys the codec object.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings (premature end of data, corrupt entropy data) mean the picture would come out
// patched with grey: treat them as errors so a damaged file is refused, not half shown.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) jpegErrorExit(cinfo);
}

// The library's default prints to stderr; here the text reaches the caller through
// JpegErr::message instead.
void jpegOutputMessage(j_common_ptr) {}

// Progressive files can carry thousands of tiny scans; stop such streams early.
constexpr int kJpegMaxScans = 256;

// libjpeg calls this repeatedly while it works through the input, also during the long pass over a
// progressive file in jpeg_start_decompress. Scan 256 is still accepted, scan 257 ends the decode
// through the same jump as an error.
void jpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kJpegMaxScans) {
            auto* err = reinterpret_cast<JpegErr*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "too many scans in JPEG stream");
            longjmp(err->jump, 1);
        }
    }
}

// jpeg_std_error fills in the whole handler table, so the three replacements have to come after
// it. The empty message lets callers tell "no text" from a real one.
void jpegInitErr(JpegErr* err) {
    jpeg_std_error(&err->mgr);
    err->mgr.error_exit = jpegErrorExit;
    err->mgr.emit_message = jpegEmitMessage;
    err->mgr.output_message = jpegOutputMessage;
    err->message[0] = '\0';
}

struct DecodeOut {
    int width = 0;
    int height = 0;
    std::vector<uint8_t>* pixels = nullptr;
    char message[JMSG_LENGTH_MAX] = {};
};

// Returns true on success. Kept free of objects with destructors because of the longjmp.
bool decodeJpegRaw(const uint8_t* bytes, size_t size, DecodeOut* out) {
    jpeg_decompress_struct cinfo;
    JpegErr err;
    jpeg_progress_mgr progress;
    // The zeroing matters for the error path: if creation itself fails, jpeg_destroy_decompress
    // finds a null memory manager and has nothing to release.
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&progress, 0, sizeof progress);
    jpegInitErr(&err);
    cinfo.err = &err.mgr;
    if (setjmp(err.jump)) {
        std::memcpy(out->message, err.message, sizeof out->message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Attached after jpeg_create_decompress because that call clears the struct apart from a few
    // fields such as err; set earlier, the monitor would be lost.
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    // Bounds the coefficient buffers of progressive pictures (no backing store is available).
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(out->message, sizeof out->message, "no JPEG picture in the data");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Checked between the header and jpeg_start_decompress, which allocates working buffers
    // according to these sizes.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kImageMaxSide ||
        cinfo.image_height > kImageMaxSide) {
        std::snprintf(out->message, sizeof out->message, "JPEG picture size %ux%u out of range",
                      cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_header picks a default output colour space, so the choice is made after it. Grey
    // and YCbCr files are converted; a model that libjpeg cannot turn into RGB, such as CMYK, ends
    // in jpegErrorExit during the start call.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        std::snprintf(out->message, sizeof out->message, "JPEG picture has %d components",
                      cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->width = static_cast<int>(cinfo.output_width);
    out->height = static_cast<int>(cinfo.output_height);
    const size_t stride = static_cast<size_t>(out->width) * 3;
    out->pixels->clear();
    while (cinfo.output_scanline < cinfo.output_height) {
        // Grow row by row: a header promising a huge picture costs nothing until data arrives.
        const size_t row = cinfo.output_scanline;
        // The resize may move the storage, so the row pointer is taken anew each time. At width
        // 100 the stride is 300: row 5 grows the vector to 1800 bytes and is written from offset
        // 1500.
        out->pixels->resize((row + 1) * stride);
        JSAMPROW rowPtr = out->pixels->data() + row * stride;
        jpeg_read_scanlines(&cinfo, &rowPtr, 1);
    }
    // Reads on to the end marker, so a file cut off after its last row still raises a warning here
    // and is refused through jpegEmitMessage.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct EncodeOut {
    // Null with size 0 asks jpeg_mem_dest to allocate and grow the output buffer itself;
    // encodeJpeg releases it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

bool encodeJpegRaw(const uint8_t* rgb, int width, int height, int quality, EncodeOut* out) {
    jpeg_compress_struct cinfo;
    JpegErr err;
    std::memset(&cinfo, 0, sizeof cinfo);
    jpegInitErr(&err);
    cinfo.err = &err.mgr;
    if (setjmp(err.jump)) {
        std::memcpy(out->message, err.message, sizeof out->message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Derives the file's colour space and tables from the input fields set above, so it follows
    // them and comes before the quality, which replaces the default quantisation tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The libjpeg interface takes non-const rows although compression only reads them.
        JSAMPROW rowPtr = const_cast<JSAMPROW>(rgb + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &rowPtr, 1);
    }
    // Flushes the last bytes and stores the final buffer pointer and length, so both are used only
    // after success.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool sizeOk(int width, int height) {
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide;
}

// ---- PNG --------------------------------------------------------------------------------------

bool writePngImage(const std::string& path, png_image* image, const void* pixels, int stride,
                   const void* colormap, std::string* error) {
    // A temporary name of this write's own: two writers of one picture never share (or rename away)
    // each other's half-written file.
    std::string tmp = path + ".tmpXXXXXX";
    // Replaces the six X characters in tmp with the chosen ending, so tmp holds the real name from
    // here on. Being in the target's directory keeps the later rename within one file system.
    const int fd = ::mkstemp(tmp.data());
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
            std::remove(tmp.c_str());
        }
        png_image_free(image);
        setError(error, "cannot write PNG: cannot create the file");
        return false;
    }
    const bool written = png_image_write_to_stdio(image, file, 0, pixels, stride, colormap) != 0;
    if (!written && error) *error = std::string("cannot write PNG: ") + image->message;
    png_image_free(image);
    // Has to precede fclose, which also closes fd.
    const bool readable = ::fchmod(fd, 0644) == 0; // mkstemp makes the file private to its owner
    // The last buffered bytes are written here, so a full disk may only show up in this result; it
    // counts as a failed write and the rename is skipped.
    const bool closed = std::fclose(file) == 0;
    if (!written || !readable || !closed) {
        if (written) setError(error, "cannot write PNG: the file was not completed");
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        setError(error, "cannot rename PNG into place");
        return false;
    }
    return true;
}

} // namespace

bool decodeJpeg(const uint8_t* bytes, size_t size, ImageRgb* out, std::string* error) {
    // The start and end markers alone take two bytes each.
    if (!bytes || size < 4) {
        setError(error, "JPEG data too short");
        return false;
    }
    // Keeps the cast to unsigned long in decodeJpegRaw lossless even where long has 32 bits.
    if (size > 0xFFFFFFFFu) {
        setError(error, "JPEG data too large");
        return false;
    }
    // Lives in this frame, outside the one that longjmp returns to, so its destructor runs
    // normally on success and failure alike.
    std::vector<uint8_t> pixels;
    DecodeOut raw;
    raw.pixels = &pixels;
    if (!decodeJpegRaw(bytes, size, &raw)) {
        if (error) *error = raw.message[0] ? raw.message : "corrupt JPEG data";
        return false;
    }
    out->width = raw.width;
    out->height = raw.height;
    out->pixels = std::move(pixels);
    return true;
}

bool decodeJpegFile(const std::string& path, ImageRgb* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    // An empty file gives an empty vector, which decodeJpeg then refuses as too short.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return decodeJpeg(bytes.data(), bytes.size(), out, error);
}

bool encodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out,
                std::string* error) {
    if (!rgb || !sizeOk(width, height)) {
        setError(error, "picture size out of range");
        return false;
    }
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    EncodeOut raw;
    const bool ok = encodeJpegRaw(rgb, width, height, quality, &raw);
    if (ok)
        out->assign(raw.buffer, raw.buffer + raw.size);
    else if (error)
        *error = raw.message[0] ? raw.message : "JPEG encoding failed";
    // jpeg_mem_dest allocates with malloc, hence free and not delete.
    std::free(raw.buffer);
    return ok;
}

bool writePngRgb(const std::string& path, const uint8_t* rgb, int width, int height, std::string* error) {
    if (!rgb || !sizeOk(width, height)) {
        setError(error, "picture size out of range");
        return false;
    }
    png_image image;
    // libpng requires a cleared struct with only the version set before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return writePngImage(path, &image, rgb, width * 3, nullptr, error);
}

bool writePng8(const std::string& path, const uint8_t* pixels, int width, int height,
               const uint8_t* palette768, std::string* error) {
    if (!pixels || !palette768 || !sizeOk(width, height)) {
        setError(error, "picture size out of range");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // The table is always handed over in full, so each possible pixel byte is a valid index,
    // whether or not the picture uses it.
    image.colormap_entries = 256;
    return writePngImage(path, &image, pixels, width, palette768, error);
}

bool readPngRgb(const std::string& path, ImageRgb* out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = std::string("cannot read PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The sides are unsigned 32-bit values; capping them at 8193 before the cast keeps them inside
    // int while an oversized one still fails. A width of 100000 becomes 8193 and is refused, 8192
    // passes.
    if (!sizeOk(static_cast<int>(std::min<png_uint_32>(image.width, kImageMaxSide + 1)),
                static_cast<int>(std::min<png_uint_32>(image.height, kImageMaxSide + 1)))) {
        setError(error, "PNG picture size out of range");
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, because that call stores the file's own format here.
    // PNG_IMAGE_SIZE below depends on the new value: width * height * 3 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_color black = {0, 0, 0};
    if (!png_image_finish_read(&image, &black, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("cannot read PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels = std::move(pixels);
    png_image_free(&image);
    return true;
}
