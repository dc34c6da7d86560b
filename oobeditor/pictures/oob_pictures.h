#pragma once
// Unit icons from the "Icon%.4d.shp" shape files and unit pictures from the "Pm%.5d.lbm" files, each
// decoded to an 8-bit image with its palette. The frame and LBM decoding is the graphics layer's;
// this adds the editor's file rules, the built-in icon palette and the icon lookups.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An 8-bit palettised image laid out as a device-independent bitmap: rows bottom-up, each row padded
// to a multiple of 4 bytes.
struct OobBitmap8 {
    int width = 0;
    int height = 0;
    int stride = 0;                    // ((8 * width + 31) / 32) * 4
    std::vector<uint8_t> pixels;       // height * stride, bottom row first
    std::array<uint8_t, 1024> quads{}; // 256 palette entries: blue, green, red, 0

    // Pixel at column x of row y counted from the top (0 outside).
    uint8_t at(int x, int y) const;
    // The same image as a ".bmp" file (14-byte file header, 40-byte information header, palette, rows).
    std::vector<uint8_t> bmpFile() const;
};

inline constexpr int kDefaultTransparentColour = 240;
inline constexpr int kMaxShapeImages = 255; // image counts above this are taken as this

// The built-in icon palette as RGB triples: the game palette of the default data, with the editor's
// fixed rows (0 black, 1..11 the grey ramp, 12..15, 240 the transparent colour, 245 black).
const std::array<uint8_t, 768>& IconPalette();
// The palette entries (blue, green, red, 0) of IconPalette.
void IconPaletteToRgbQuads(std::array<uint8_t, 1024>& quads);

// Image `image` (a directory entry number) of a shape file in memory. Ok, or the message "Invalid file"
// (tag, directory or image header unreadable) or "required icon not available" (image not below the
// count, taken at most 255). Pixels no code sets hold `transparent`.
bool ReadShpImage(const uint8_t* data, size_t size, int image, uint8_t transparent, OobBitmap8* out,
                  std::string* message = nullptr);

// The hull (turret false) or turret of an icon number, from graphicsFolder/Icon%.4d.shp. False when the
// icon has no such shape or the file is missing (no shape: `message` untouched), or when the file cannot
// be read or holds no such image (an error: `message` says why); `out` is then unchanged.
bool LoadIconShape(const std::string& graphicsFolder, unsigned icon, bool turret, uint8_t transparent,
                   OobBitmap8* out, std::string* message = nullptr);
// The infantry figure for a class, a number of men and a nation 0..99 (false and `message` as above).
bool LoadInfantryIcon(const std::string& graphicsFolder, int classId, int men, int nation,
                      uint8_t transparent, OobBitmap8* out, std::string* message = nullptr);
// Shape number s from its file (image s mod 100 + 1 of file s div 100).
bool LoadShapeNumber(const std::string& graphicsFolder, int shape, uint8_t transparent, OobBitmap8* out,
                     std::string* message = nullptr);

// An LBM picture (ILBM or PBM) in memory. Messages: "Invalid file", "Only supports 8 bit planes",
// "unsupported compression algorithm", "Picture too large". A ByteRun1 coding error gives an image
// of colour 255 and still succeeds.
bool ReadLbmPicture(const uint8_t* data, size_t size, OobBitmap8* out, std::string* message = nullptr);
// "Pm%.5d.lbm" of a picture number.
std::string PictureFileName(int number);
// Loads folder/name when the folder is not empty and the file exists (any letter case). False when it
// does not exist or cannot be read (`message` says why in the latter case); `out` is then unchanged.
bool ShowPictureThumb(const std::string& folder, const std::string& name, OobBitmap8* out,
                      std::string* message = nullptr);

// The picture browser's strip: the nine numbers shown around n (k = -4..4), never below 0.
std::array<int, 9> PictureStripNumbers(int n);
// The number chosen from a picture file's name: its digits (DigitsOnly), 0 when they are no number.
int PictureNumberFromFileName(const std::string& fileName);
