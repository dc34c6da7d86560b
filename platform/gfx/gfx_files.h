#pragma once
// File formats of the graphics layer: shape files and frames, fonts, LBM pictures. Readers take
// (pointer, size) and check every size, count and offset before use; writers build whole files
// in memory (the caller saves them through a temporary file).
//
// SHAPE FILE (little-endian)
//   0   4      tag: "1.10" (directory entries {offset, 0}) or "01.1" (entries {0, offset})
//   4   4      i32 frame count n (0 or more; the directory must fit in the file)
//   8   8 x n  directory
//   ...        frame data; a frame's codes may run to the end of the file. A frame of size 0 has
//              no data (its offset equals the next frame's, or the file's end) and names no frame.
//
// FRAME (an encoded W x H image with an origin)
//   0   2  u16 height H          2   2  u16 width W
//   4   2  i16 origin u          6   2  i16 origin v
//   8   4  i32 first column x0   12  4  i32 first row y0
//   16  4  i32 last column x1    20  4  i32 last row y1     (the box of the opaque pixels)
//   24  .. run-length codes, rows from y0 down, each row starting at column x0:
//     0        end of the row: next row, column back to x0 (0 when x0 is negative)
//     1 n      n transparent pixels (n 0..255)
//     2k b     k pixels of colour b (k 1..127)
//     2k+1 ..  k literal pixels, one byte each (k 1..127)
//   Decoding starts at row y0 (row 0 and last row y1 - y0 when y0 is negative or above H), ends
//   after row y1 (H - 1 when y1 is negative or not below H) or at the end of the data; the very
//   last byte of the data is never taken as a code. Pixels outside W x H are dropped.
//
// FONT ("TQFN")
//   0   4      magic "TQFN"
//   4   4      u32 glyph count n (1..256): glyphs for the character codes 0..n-1
//   8   4      i32 line height (1..1024): every glyph has this many rows
//   12  4      i32 background value (0..255): glyph pixels of this value are not drawn
//   16  8 x n  per glyph: u32 offset of its pixels, u16 width (0..1024, 0 = no glyph), u16 0
//   ...        glyph pixels, width x line height bytes each, rows top-down. The ink is value 9;
//              the draw translates every pixel through the caller's 256-byte colour table.
//
// LBM: IFF "FORM" of type "ILBM" (8 bit-planes) or any other type read as chunky (PBM): BMHD
// first, CMAP second, any chunks, BODY; compression 0 (none) or 1 (ByteRun1 over the whole body).
#include "platform/gfx/gfx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- Shapes --------------------------------------------------------------------------------
enum class GfxShapeForm { Invalid, OffsetFirst /* "1.10" */, OffsetSecond /* "01.1" */ };

GfxShapeForm gfxShapeForm(GfxShape shape); // Invalid unless the header and directory fit
// Offset of a frame's header in the file, or 0 when the frame index or the frame is bad.
size_t gfxFrameOffset(GfxShape shape, int frame);
// True when every frame of the file is either empty or has a readable header.
bool gfxValidateShape(GfxShape shape);
// True when every frame's codes reach the end of its last row within the file (a file cut inside
// its last frame draws that frame in part).
bool gfxShapeFramesWhole(GfxShape shape);

// Builds a shape file from encoded frames (an empty frame has size 0).
std::vector<uint8_t> gfxWriteShapeFile(const std::vector<std::vector<uint8_t>>& frames,
                                       GfxShapeForm form = GfxShapeForm::OffsetFirst);

// Encodes an 8-bit image (rows top-down, pitch bytes apart) as a frame; transparent is 0..255 or
// -1 for none. Empty on bad arguments (sizes outside 1..65535).
std::vector<uint8_t> gfxEncodeImage(const uint8_t* pixels, int width, int height, int pitch, int transparent,
                                    int u, int v);

// One frame decoded to an 8-bit image: W x H, rows top-down, pitch W; pixels that no code sets
// hold the transparent index given to the decoder.
struct GfxImage8 {
    int width = 0;
    int height = 0;
    int originX = 0; // u
    int originY = 0; // v
    std::vector<uint8_t> pixels;
};
enum class GfxDecodeResult { Ok, BadFile, NoFrame };
// BadFile: tag or directory wrong; NoFrame: index outside the directory or a frame with no data.
GfxDecodeResult gfxDecodeFrame(GfxShape shape, int frame, uint8_t transparent, GfxImage8* out);

// ---- Fonts ---------------------------------------------------------------------------------
struct GfxGlyph {
    int width = 0;               // 0 = no glyph for this code
    std::vector<uint8_t> pixels; // width x line height, rows top-down
};
constexpr uint8_t kGfxGlyphInk = 9;
bool gfxValidateFont(GfxFont font);
// Empty when a glyph's pixel count is not width x lineHeight or a value is out of range.
std::vector<uint8_t> gfxWriteFont(int lineHeight, int background, const std::vector<GfxGlyph>& glyphs);

// ---- LBM pictures --------------------------------------------------------------------------
struct GfxPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width x height, rows top-down
    uint8_t palette[768] = {};   // entries beyond the colour map are 0
    int colourCount = 0;         // CMAP length / 3 (may exceed 256; only 256 are kept)
    bool planar = false;         // form type "ILBM"
    bool codingError = false;    // a ByteRun1 error: every pixel is 255
};
enum class GfxLbmResult { Ok, InvalidFile, NotEightPlanes, UnsupportedCompression, TooLarge };
// Missing body bytes leave pixels 0. Width or height 0 is InvalidFile; more than 16M pixels is
// TooLarge.
GfxLbmResult gfxDecodeLbm(const uint8_t* data, size_t size, GfxPicture* out);
// Only the header and colour map (no body decoding).
GfxLbmResult gfxReadLbmPalette(const uint8_t* data, size_t size, uint8_t* palette768, int* width,
                               int* height);
// A PBM file with ByteRun1 rows; rows top-down, pitch bytes apart. Empty on bad sizes.
std::vector<uint8_t> gfxWriteLbm(const uint8_t* pixels, int width, int height, int pitch,
                                 const uint8_t* palette768);
