/*
 * Feeds any bytes to the JPEG decoder; an accepted image must hold three values per pixel.
 */
#include "platform/image/image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageRgb img;
    if (decodeJpeg(data, size, &img)) {
        if (img.pixels.size() != static_cast<size_t>(img.width) * img.height * 3) std::abort();
    }
    return 0;
}
