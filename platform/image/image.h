#pragma once
// Picture files outside the 8-bit graphics layer: JPEG (photos, the intro picture) and PNG
// (screenshots, the data builder). No SDL and no Qt, so every program and tool can link it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An RGB picture, 3 bytes per pixel, rows top to bottom, pitch = width * 3.
struct ImageRgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Largest picture the readers accept on either side; bigger headers are refused before any
// pixel memory is taken.
constexpr int kImageMaxSide = 8192;

// Decode a JPEG held in memory. A truncated or corrupt stream, an unsupported colour model or a
// picture beyond kImageMaxSide gives false with a message in *error (when given); *out is only
// written on success.
bool decodeJpeg(const uint8_t* bytes, size_t size, ImageRgb* out, std::string* error = nullptr);
bool decodeJpegFile(const std::string& path, ImageRgb* out, std::string* error = nullptr);

// Encode RGB pixels as a baseline JPEG; quality 1..100 (clamped).
bool encodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out,
                std::string* error = nullptr);

// Write PNG files. Both write a temporary file of their own beside the target ("<path>.tmp" and a
// unique ending) and rename it over the target, so a failed write never leaves a half file under
// the real name, and two writers of one path at once both succeed.
bool writePngRgb(const std::string& path, const uint8_t* rgb, int width, int height,
                 std::string* error = nullptr);
// 8-bit pixels (pitch = width) with a 256-entry RGB palette (768 bytes), stored as a palette PNG.
bool writePng8(const std::string& path, const uint8_t* pixels, int width, int height,
               const uint8_t* palette768, std::string* error = nullptr);

// Read any PNG as RGB (alpha dropped against black, palette expanded).
bool readPngRgb(const std::string& path, ImageRgb* out, std::string* error = nullptr);
