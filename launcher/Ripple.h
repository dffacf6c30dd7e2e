#pragma once
// The water surface behind the About box's rippling logo, as plain data and
// functions over it: two height fields, a disturbance, one wave step and the
// refraction of the logo's pixels. Nothing here touches a window; the bitmap
// that shows the result is CRipple (RippleLogo.h).
#include <cstdint>
#include <vector>

struct RippleSurface {
    // Size of the logo in pixels and where it sits in the box's client area.
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    // (width + 2) by (height + 2) cells, row-major, with a border of one cell
    // that stays 0.
    std::vector<int> current;
    std::vector<int> previous;
    // The surface is known to be flat.
    bool still = true;
};

// A flat surface for a logo of the given size placed at (originX, originY).
// Negative sizes count as 0.
RippleSurface MakeRippleSurface(int width, int height, int originX, int originY);

// Index of cell (row, column) of a field, both counted with the border.
inline int RippleCell(const RippleSurface& surface, int row, int column) {
    return row * (surface.width + 2) + column;
}

// Pushes the surface down by `strength` at client point (x, y); a size of 2 or
// more disturbs a size by size square around it. Points outside the logo and a
// zero strength change nothing.
void RippleDisturb(RippleSurface& surface, int x, int y, int strength, int size);

// One step of the wave: the new field is computed into the previous one from
// the current field's neighbours, damped, and the two fields swap.
void RippleStep(RippleSurface& surface);

// Refracts the logo through the current field: each output pixel takes the
// source pixel shifted by the field's slope there; where the shift leaves the
// logo, the pixel keeps its value and darkens. Pixels are 0x00RRGGBB, row-major,
// width by height.
void RipplePixels(const RippleSurface& surface, const std::uint32_t* source, std::uint32_t* output);

// One frame: RippleStep, then RipplePixels.
void RippleRender(RippleSurface& surface, const std::uint32_t* source, std::uint32_t* output);

// True once every cell is 0 (remembered until the next disturbance).
bool RippleIsStill(RippleSurface& surface);

// The darkening of a pixel whose source lies outside the logo.
std::uint32_t DarkenPixel(std::uint32_t pixel);
