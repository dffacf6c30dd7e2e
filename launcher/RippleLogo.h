#pragma once
// The rippling logo of the About box: a copy of the logo in a 32-bit DIB
// section that the water surface (Ripple.h) refracts, frame by frame.
#include <cstdint>
#include <vector>
#include <windows.h>

#include "Ripple.h"
#include "WinHandles.h"

class CRipple {
public:
    // Copies the top left width by height pixels of `bitmap` into the
    // ripple's own bitmap, compatible with `dc`; `logo` is where the logo sits
    // in the box's client area (its top left corner is the surface's origin).
    // The caller keeps `bitmap`.
    CRipple(int width, int height, HDC dc, HBITMAP bitmap, const RECT& logo);
    ~CRipple();
    CRipple(const CRipple&) = delete;
    CRipple& operator=(const CRipple&) = delete;

    // False when the device context or the DIB section could not be made:
    // such a ripple paints nothing.
    bool Ready() const { return m_pixels != nullptr; }

    void Disturb(int x, int y, int strength, int size) {
        RippleDisturb(m_surface, x, y, strength, size);
    }
    void Step() { RippleStep(m_surface); }
    void Render();
    bool IsStill() { return RippleIsStill(m_surface); }
    // Copies the current frame to (x, y) of `dc` (none: no copy), then computes
    // the next one unless `skipStep` or the water is flat.
    void Paint(HDC dc, int x, int y, bool skipStep);

    const RippleSurface& Surface() const { return m_surface; }

private:
    RippleSurface m_surface;
    UniqueMemoryDc m_dc;
    UniqueBitmap m_dib;
    HGDIOBJ m_oldBitmap = nullptr;
    std::vector<std::uint32_t> m_source;
    std::uint32_t* m_pixels = nullptr; // the DIB section's memory
};
