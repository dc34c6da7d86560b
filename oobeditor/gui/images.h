#pragma once
// The 8-bit icons and pictures of the order-of-battle library as Qt images.
#include <QImage>

struct OobBitmap8;

// transparent: the palette index drawn transparent (-1 for none).
QImage ImageFromBitmap8(const OobBitmap8& b, int transparent = -1);
