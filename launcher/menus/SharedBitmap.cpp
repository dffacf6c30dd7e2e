/*
 * Ties a bitmap's deletion to its last share.
 */
#include "SharedBitmap.h"

SharedBitmap::SharedBitmap(HBITMAP bitmap) {
    // For null, a deleter would still make Holders() return 1.
    if (bitmap)
        m_bitmap.reset(bitmap, [](HBITMAP held) { DeleteObject(held); });
}
