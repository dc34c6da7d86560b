/*
 * Converts an 8-bit bitmap to an indexed QImage with the same palette indices; an empty size gives
 * a null image.
 */
#include "oobeditor/gui/images.h"

#include "oobeditor/pictures/oob_pictures.h"

QImage ImageFromBitmap8(const OobBitmap8& b, int transparent) {
    if (b.width <= 0 || b.height <= 0) return QImage();
    QImage img(b.width, b.height, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        const int blue = b.quads[4 * i], green = b.quads[4 * i + 1], red = b.quads[4 * i + 2];
        table[i] = i == transparent ? qRgba(0, 0, 0, 0) : qRgb(red, green, blue);
    }
    img.setColorTable(table);
    // Copied row by row through scanLine, because QImage pads each row to a multiple of four
    // bytes.
    for (int y = 0; y < b.height; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < b.width; ++x)
            row[x] = b.at(x, y);
    }
    return img;
}
