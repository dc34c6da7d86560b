// Shape and LBM readers of the editor: any bytes give an image or a refusal.
#include <cstddef>
#include <cstdint>

#include "fuzz/picture_size.h"
#include "oobeditor/pictures/oob_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OobBitmap8 b;
    if (size > 0 && data[0] == '1') {
        for (int image : {0, 1, 2, 37, 254, 255})
            if (fuzzFrameWorthDecoding(GfxShape{data, size}, image) &&
                ReadShpImage(data, size, image, 240, &b))
                b.bmpFile();
    } else if (fuzzLbmWorthDecoding(data, size)) {
        if (ReadLbmPicture(data, size, &b)) b.bmpFile();
    }
    return 0;
}
