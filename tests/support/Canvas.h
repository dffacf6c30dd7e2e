#pragma once
// Drawing fixtures shared by the menu, folder and launcher tests: a canvas to
// paint into and read back, and solid icons and bitmaps to paint with.
#include <cstdint>
#include <windows.h>

#include "WinHandles.h"

namespace nbtest {

// A top-down 32-bit DIB section with its own memory DC, filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return m_dc.get(); }
    // False when the DIB section could not be made.
    bool Ready() const { return m_bits != nullptr; }
    // The colour of a pixel; CLR_INVALID outside the canvas.
    COLORREF At(int x, int y) const;
    // Number of pixels of the colour inside [left, right) x [top, bottom).
    int Count(COLORREF color, RECT area) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    UniqueMemoryDc m_dc;
    UniqueBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// A size x size icon in one opaque colour, owned by the caller.
HICON MakeSolidIcon(COLORREF color, int size = 16);
// A bitmap in one colour, owned by the caller.
HBITMAP MakeSolidBitmap(COLORREF color, int width, int height);
// True while an icon handle is still valid.
bool IconAlive(HICON icon);

} // namespace nbtest
