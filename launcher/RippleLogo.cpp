/*
 * Keeps the logo twice: an unchanged pixel array that the refraction reads, and a DIB section that
 * is written through its memory and copied to the screen through a device context. The constructor
 * sets `m_pixels` last, so an early return leaves it null and Render and Paint then do nothing.
 * Paint shows the frame computed earlier and then prepares the next one.
 */
#include "RippleLogo.h"

namespace {

// COLORREF (0x00BBGGRR) to a DIB pixel (0x00RRGGBB).
std::uint32_t PixelOfColour(COLORREF colour) {
    // Swaps red and blue: pure red, 0x000000FF as a COLORREF, becomes 0x00FF0000.
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

} // namespace

CRipple::CRipple(int width, int height, HDC dc, HBITMAP bitmap, const RECT& logo)
    : m_surface(MakeRippleSurface(width, height, logo.left, logo.top)) {
    if (m_surface.width == 0 || m_surface.height == 0 || !bitmap)
        return;
    m_dc.reset(CreateCompatibleDC(dc));
    if (!m_dc)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = m_surface.width;
    info.bmiHeader.biHeight = -m_surface.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dib.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_dib || !bits)
        return;
    m_oldBitmap = SelectObject(m_dc.get(), m_dib.get());

    UniqueMemoryDc sourceDc(CreateCompatibleDC(dc));
    if (sourceDc) {
        SelectGuard selected(sourceDc.get(), bitmap);
        BitBlt(m_dc.get(), 0, 0, m_surface.width, m_surface.height, sourceDc.get(), 0, 0, SRCCOPY);
    }
    GdiFlush();
    m_source.resize(static_cast<size_t>(m_surface.width) * m_surface.height);
    for (int y = 0; y < m_surface.height; ++y)
        for (int x = 0; x < m_surface.width; ++x)
            m_source[static_cast<size_t>(y) * m_surface.width + x] =
                PixelOfColour(GetPixel(m_dc.get(), x, y));
    m_pixels = static_cast<std::uint32_t*>(bits);
}

// `m_dib` is destroyed before `m_dc`, and GDI does not delete a bitmap that is still selected into
// a device context, so the old one goes back first.
CRipple::~CRipple() {
    if (m_dc && m_oldBitmap)
        SelectObject(m_dc.get(), m_oldBitmap);
}

void CRipple::Render() {
    if (!m_pixels)
        return;
    // GDI may still hold batched drawing on the DIB section; it has to finish before the memory is
    // written directly.
    GdiFlush();
    RippleRender(m_surface, m_source.data(), m_pixels);
}

void CRipple::Paint(HDC dc, int x, int y, bool skipStep) {
    if (!m_pixels)
        return;
    if (dc)
        BitBlt(dc, x, y, m_surface.width, m_surface.height, m_dc.get(), 0, 0, SRCCOPY);
    if (!skipStep && !IsStill())
        Render();
}
