#pragma once
// The graphics layer: 8-bit surfaces, panes, primitives, glyphs, shape frames, LBM pictures and the
// palette. One thread only (the window thread); every call validates its arguments and never
// touches memory outside the surfaces and the (pointer, size) views it is given.
//
// Coordinates of every draw call are relative to the pane's top-left corner (x0, y0). A draw is
// clipped at the pane's inclusive corners, at the surface edges and at the clip limits.
//
// Shape frames (the layout is in gfx_files.h): a frame is W x H pixels with an origin (u, v).
// Drawing a frame at (x, y) puts its pixel (c, r) at (x - u + c, y - v + r): the origin is the
// frame's hot spot. Scaled and rotated draws keep the hot spot at (x, y).
#include "platform/gfx/gfx_core.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A loaded shape file: every frame call bounds-checks against size.
struct GfxShape {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// A loaded font file (layout in gfx_files.h).
struct GfxFont {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// How the opaque pixels of a frame reach the surface.
enum GfxDrawMode : int {
    GFX_DRAW_PLAIN = 0,      // dst = src
    GFX_DRAW_TRANSLATED = 1, // dst = translation[src] (the table chosen by gfxSetTranslation)
    GFX_DRAW_SHADOW = 2,     // dst = translation[dst]: darkens what lies under the frame's shape
    GFX_DRAW_REMAP = 3,      // dst = remap[src] (the table set by gfxSetRemapTable)
};

// ---- Surfaces ------------------------------------------------------------------------------
// Handles are small positive integers; 0 is failure (bad size or out of memory). Pixels are one
// byte each, pitch = width, all 0 when created.
int gfxCreateSurface(int width, int height);
bool gfxDestroySurface(int surface);
uint8_t* gfxSurfacePixels(int surface); // nullptr for an unknown handle
int gfxSurfaceWidth(int surface);       // 0 for an unknown handle
int gfxSurfaceHeight(int surface);
// Set-up after creating the back surface; the two values are accepted and have no effect.
bool gfxSurfaceSetup(int surface, int a, int b);

// ---- Panes ---------------------------------------------------------------------------------
// Creates a descriptor {surface, x0, y0, x1, y1} with INCLUSIVE corners (x1, y1 is the last pixel
// inside), owned by the library until gfxDestroyPane. Callers may also build GfxPane values of
// their own; every draw call accepts either. nullptr for an unknown surface.
GfxPane* gfxCreatePane(int surface, int x0, int y0, int x1, int y1);
bool gfxDestroyPane(GfxPane* pane); // false (and nothing freed) for a pointer not made here

// Draws never write past these surface coordinates (inclusive); the start-up sets them to
// width - 1, height - 1. Negative values remove the limit (the default).
void gfxSetClipLimits(int maxX, int maxY);

// ---- Display and present -------------------------------------------------------------------
// Display mode: only 8 bits per pixel. Calls the display-mode sink (gfx_core.h) and returns its
// result; true without a sink.
bool gfxSetDisplayMode(int width, int height, int bitsPerPixel, int windowed, int flag);
// Bracket of a composition on a surface. gfxEndPresent with show != 0 hands the surface's pixels
// and the current palette to the present sink (nothing without a sink); show == 0 only closes
// the bracket. False for an unknown surface.
bool gfxBeginPresent(int surface, int show);
bool gfxEndPresent(int surface, int show);
// Hands the last presented surface to the sink again with the current palette (palette changes
// between two frames). False when nothing was presented yet.
bool gfxRepresent();

// ---- Primitives ----------------------------------------------------------------------------
// Copies source pane pixels from (sx, sy) (source pane coordinates) to the end of the source
// pane, placed at (tx, ty) of the target pane. transparent: a colour 0..255 that is not copied,
// or -1 to copy every pixel. Overlapping copies on one surface are handled.
bool gfxCopyPane(const GfxPane* source, int sx, int sy, const GfxPane* target, int tx, int ty,
                 int transparent);
bool gfxFillPane(const GfxPane* pane, int colour); // colour: its low 8 bits
// Straight line, both end points drawn.
bool gfxLine(const GfxPane* pane, int x0, int y0, int x1, int y1, int colour);
bool gfxWritePixel(const GfxPane* pane, int x, int y, int colour);
// The w x h block at (x, y), clipped as gfxWritePixel clips each of its pixels (colour: its low 8 bits).
bool gfxFillRect(const GfxPane* pane, int x, int y, int w, int h, int colour);
// gfxFillRect of each block in turn, the pane looked up once (the mini-map writes thousands a frame).
struct GfxBlockWrite {
    int x, y, w, h, colour;
};
bool gfxFillRects(const GfxPane* pane, const GfxBlockWrite* blocks, size_t n);
int gfxReadPixel(const GfxPane* pane, int x, int y); // colour 0..255, -1 outside or invalid
// Outline of an axis-aligned ellipse; radii 0 give a point or a line, negative radii draw nothing.
bool gfxEllipse(const GfxPane* pane, int cx, int cy, int rx, int ry, int colour);

// ---- Glyphs --------------------------------------------------------------------------------
// Draws the glyph of character ch (0..255; negative char values are taken as unsigned) with its
// top-left at (x, y): pixels equal to the font's background value are left unchanged, every
// other pixel p is drawn as table[p]. Returns the glyph's width (0: no glyph or bad font).
int gfxDrawGlyph(const GfxPane* pane, int x, int y, GfxFont font, int ch, const uint8_t* table256);
int gfxCharWidth(GfxFont font, int ch); // 0 for a missing glyph or a bad font
int gfxFontLineHeight(GfxFont font);    // the value at byte 8; 0 for a bad font
int gfxFontBackground(GfxFont font);    // the value at byte 12; -1 for a bad font
// The bytes of the font that gfxDrawGlyph, gfxCharWidth and gfxFontLineHeight read for ch, as up to
// three (offset, length) ranges: the head, the glyph's table entry and its pixels. Two draws of ch
// with the same arguments and a font of the same size draw the same pixels while these bytes stay
// the same. Returns how many ranges it filled.
int gfxGlyphReadRanges(GfxFont font, int ch, size_t ranges[3][2]);
// The font's head, read once for the many glyphs of one text; the two calls below give what
// gfxCharWidth and gfxDrawGlyph give for the font while its bytes stay as they were read. False
// for a bad font, whose head is then the empty one: no glyph (every width 0, nothing drawn) and
// lines of height 0.
struct GfxFontHead {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int count = 0, lineHeight = 0, background = 0;
};
bool gfxReadFontHead(GfxFont font, GfxFontHead* head);
int gfxHeadCharWidth(const GfxFontHead& head, int ch);
int gfxHeadDrawGlyph(const GfxPane* pane, int x, int y, const GfxFontHead& head, int ch,
                     const uint8_t* table256);

// ---- Shape frames --------------------------------------------------------------------------
// A bad shape has 0 frames; a frame index outside 0..count-1 or a frame whose data is missing
// names no frame: size and origin 0, draws draw nothing and return false.
int gfxFrameCount(GfxShape shape);
int32_t gfxFrameSize(GfxShape shape, int frame);   // width << 16 | height
int32_t gfxFrameOrigin(GfxShape shape, int frame); // u << 16 | (v & 0xFFFF)
bool gfxFrameDims(GfxShape shape, int frame, int* width, int* height);
bool gfxFrameOriginXY(GfxShape shape, int frame, int* u, int* v);

// The bytes of the shape file that a draw of the frame reads, as up to three (offset, length)
// ranges: the file's head, the frame's directory entries, and its header and codes. Two draws of
// the frame with the same arguments draw the same pixels while these bytes stay the same. Returns
// how many ranges it filled (0: the frame draws nothing).
int gfxFrameReadRanges(GfxShape shape, int frame, size_t ranges[3][2]);

bool gfxDrawFrame(const GfxPane* pane, GfxShape shape, int frame, int x, int y);
// Colours through the table chosen by gfxSetTranslation.
bool gfxDrawFrameTranslated(const GfxPane* pane, GfxShape shape, int frame, int x, int y);
// Chooses the translation table (copied; identity until set). nullptr sets the identity.
void gfxSetTranslation(const uint8_t* table256);
const uint8_t* gfxTranslation();
// The colour remap table used by GFX_DRAW_REMAP (copied; identity until set).
void gfxSetRemapTable(const uint8_t* table256);
const uint8_t* gfxRemapTable();
// Scales are 16.16 fixed point (65536 = 1:1); a negative scale mirrors on that axis; 0 draws
// nothing. Nearest-pixel sampling.
bool gfxDrawFrameScaled(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                        int32_t scaleY);
// The general draw: scale (mirror), then rotate by angle tenths of a degree, clockwise on the
// screen (bearing 90 degrees points down), about the hot spot, in the given mode.
// How far from the hot spot (x, y) a draw of the frame at this scale may write, at any turn: every
// pixel it writes lies at most that many columns and rows away. -1 for a bad frame.
int64_t gfxFrameDrawReach(GfxShape shape, int frame, int32_t scaleX, int32_t scaleY);
bool gfxDrawFrameEx(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                    int32_t scaleY, int32_t angleTenths, GfxDrawMode mode);
bool gfxDrawFrameMirrored(const GfxPane* pane, GfxShape shape, int frame, int x, int y);
bool gfxDrawFrameShadow(const GfxPane* pane, GfxShape shape, int frame, int x, int y);
// Encodes the pane as a frame: pixels equal to transparent (0..255, or -1 for none) become
// transparent; the frame is the pane's size with origin (u, v). Returns the frame's size in
// bytes; with a target, writes the frame there when capacity suffices (0 when it does not, or
// for a bad pane).
size_t gfxEncodePaneAsFrame(const GfxPane* pane, int transparent, int u, int v, uint8_t* target,
                            size_t capacity);

// ---- Kept pane pixels and overlays ----------------------------------------------------------
// Where a pane's pixels lie: its origin and clip rectangle in surface coordinates, and the surface
// size. A kept copy goes back only onto a pane of the same geometry.
struct GfxPaneGeometry {
    int64_t ox = 0, oy = 0;
    int surfaceW = 0, surfaceH = 0;
    int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
    bool operator==(const GfxPaneGeometry&) const = default;
};
bool gfxPaneGeometryOf(const GfxPane* pane, GfxPaneGeometry* out); // false for an unknown surface

// A copy of the pixels of a pane's clip rectangle. Only gfxKeepPane writes it.
struct GfxKeptPane {
    GfxPaneGeometry at;
    std::vector<uint8_t> pix; // row after row
    bool valid = false;
    uint64_t serial = 0; // a new one at each gfxKeepPane: which pixels these are
};
bool gfxKeepPane(const GfxPane* pane, GfxKeptPane* out);
// Whether the pane lies where the copy was kept and shows exactly its pixels (reads only).
bool gfxPaneShowsKept(const GfxPane* pane, const GfxKeptPane& kept);
// Puts the kept pixels back; false (nothing written) when the copy is not valid or the pane's
// geometry is not the one it was kept from.
bool gfxRestorePane(const GfxPane* pane, const GfxKeptPane& kept);
// Puts back only the kept pixels inside r (surface coordinates); false as gfxRestorePane.
bool gfxRestorePaneRect(const GfxPane* pane, const GfxKeptPane& kept, const GfxRect& r);

// The pixels a set of draws writes, and their values, told apart by two copies of the pane after
// the same draws over a fill of 0 and over a fill of 255. Only for draws whose values do not
// depend on the pixels under them (plain and translated frames, lines): a pixel they write has one
// value in both copies, and a pixel they leave shows 0 in one and 255 in the other.
struct GfxPaneOverlay {
    GfxPaneGeometry at;
    std::vector<uint32_t> chunkAt;   // each 64-pixel piece of a row: its offset from the clip's corner
    std::vector<uint64_t> chunkMask; // its written pixels, bit k for pixel k
    std::vector<uint8_t> vals;       // the values of each piece's written pixels, piece after piece
    std::vector<uint64_t> guard;     // its written pixels as bits over the whole surface (gfxSetShadowGuard)
    bool valid = false;
};
bool gfxOverlayFromPair(const GfxKeptPane& over0, const GfxKeptPane& over255, GfxPaneOverlay* out);
// Writes the overlay's pixels; false (nothing written) as gfxRestorePane.
bool gfxDrawOverlay(const GfxPane* pane, const GfxPaneOverlay& overlay);
// While a guard is set, shadow draws on the pane's surface leave alone the pixels the overlay writes:
// shadows drawn over the overlay's pixels give what shadows drawn first and the overlay then give.
// The overlay must stay until the guard is taken off; nullptr takes it off. False (and no guard)
// when the pane's geometry is not the overlay's.
bool gfxSetShadowGuard(const GfxPane* pane, const GfxPaneOverlay* overlay);
// Whether shadows under a guard cost less than the overlay put after them: true where the wide draws
// run (they test the guard a row at a time); the plain loops test it at each pixel.
bool gfxShadowGuardIsCheap();

// A stamp of what a pane shows: gfxPaneUnchangedSince(pane, stamp) is true while nothing has been
// written to the pane's clip rectangle since gfxStampPane gave the stamp (and the pane lies where it
// lay). One stamp a surface holds: a newer stamp of any pane of it ends the older. 0: none.
uint64_t gfxStampPane(const GfxPane* pane);
bool gfxPaneUnchangedSince(const GfxPane* pane, uint64_t stamp);

// For tests and measurements: false keeps every draw on its plain loops where the processor would
// allow the wide instructions (the default is true).
void gfxAllowWideDraws(bool allow);

// ---- Pictures and palette ------------------------------------------------------------------
// Draws an LBM picture (ILBM or PBM, see gfx_files.h) with its top-left at the pane's top-left,
// clipped to the pane. False for a bad file.
bool gfxDrawPicture(const GfxPane* pane, const uint8_t* lbm, size_t size);
// The picture's colour map as 256 RGB triples (8-bit components; entries beyond the map are 0).
// Why an LBM picture is damaged (cut short, a colour map of fewer than 256 colours, no body), or
// nullptr when it is whole.
const char* gfxLbmProblem(const uint8_t* data, size_t size);
bool gfxPaletteFromPicture(const uint8_t* lbm, size_t size, uint8_t* palette768);
// Sets one entry of the display palette (8-bit components); the next present shows it.
bool gfxSetPaletteEntry(int index, const uint8_t* rgb3, int flag);
void gfxSetPalette(const uint8_t* palette768);
const uint8_t* gfxPalette(); // the current 768-byte display palette

// Back to the start state: every surface and pane destroyed, palette black, tables identity, no
// clip limits. The sinks are kept (the system layer installs them once). For tests.
void gfxReset();
// Forgets every frame kept decoded for fast drawing. A caller whose shape buffers come and go by the
// thousand (a fuzz target) calls it after each buffer, so the store does not fill with dead frames.
void gfxDropKeptFrames();
