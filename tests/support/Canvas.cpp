/*
 * Paints solid colours through GDI and reads pixels back, so a test can check what drawing code
 * left behind. A Canvas keeps a DIB section selected into its own memory DC: tests draw through
 * the DC, while At reads the bitmap's memory directly and Count is built on At. The remaining
 * functions make icons and bitmaps to draw with and probe whether an icon handle still lives.
 */
#include "Canvas.h"

#include <vector>

namespace nbtest {

Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which lets At find a pixel at y * width
    // + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc.reset(CreateCompatibleDC(nullptr));
    m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_bits = static_cast<uint32_t*>(bits);
    m_old = SelectObject(m_dc.get(), m_bitmap.get());
    RECT all = {0, 0, width, height};
    UniqueBrush brush(CreateSolidBrush(fill));
    FillRect(m_dc.get(), &all, brush.get());
    GdiFlush();
}

Canvas::~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // before the members are destroyed.
    if (m_old)
        SelectObject(m_dc.get(), m_old);
}

COLORREF Canvas::At(int x, int y) const {
    // GDI may batch drawing calls; without the flush the memory could still hold older pixels.
    GdiFlush();
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint32_t v = m_bits[y * m_width + x];
    // A DIB pixel holds red in the high byte, a COLORREF in the low one: 0x00FF8000 becomes
    // RGB(255, 128, 0).
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int Canvas::Count(COLORREF color, RECT area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == color)
                ++n;
    return n;
}

HBITMAP MakeSolidBitmap(COLORREF color, int width, int height) {
    WindowDc screen(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), width, height);
    UniqueMemoryDc mem(CreateCompatibleDC(screen.get()));
    SelectGuard select(mem.get(), bitmap);
    RECT all = {0, 0, width, height};
    UniqueBrush brush(CreateSolidBrush(color));
    FillRect(mem.get(), &all, brush.get());
    return bitmap;
}

HICON MakeSolidIcon(COLORREF color, int size) {
    // 32-bit colour with an opaque alpha, so the icon draws the same whatever
    // the screen's depth.
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, size, -size, 1, 32, BI_RGB};
    void* bits = nullptr;
    UniqueBitmap colorBits(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colorBits)
        return nullptr;
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < size * size; ++i)
        pixels[i] =
            0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    // Rows of the one-bit mask are padded to 16 bits: size 16 takes 2 bytes a row, size 20 takes
    // 4. Zero bits mean opaque.
    std::vector<unsigned char> maskBits(static_cast<size_t>(((size + 15) / 16) * 2 * size), 0);
    UniqueBitmap mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
    ICONINFO icon = {};
    icon.fIcon = TRUE;
    icon.hbmMask = mask.get();
    icon.hbmColor = colorBits.get();
    // The system copies both bitmaps into the icon, so the owners may delete theirs on return.
    return CreateIconIndirect(&icon);
}

bool IconAlive(HICON icon) {
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return false;
    // GetIconInfo creates new bitmaps on each call, which would leak if they were not deleted
    // here.
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return true;
}

} // namespace nbtest
