/*
 * Simulates water as two integer height fields that trade roles. Disturbances write into
 * `current`; a step reads `current`, overwrites `previous` with the new heights and swaps the two,
 * so the refraction that follows in a frame reads the newest field. The border of one cell lets
 * the neighbour sums and slopes run without bounds tests.
 */
#include "Ripple.h"

#include <algorithm>

RippleSurface MakeRippleSurface(int width, int height, int originX, int originY) {
    RippleSurface surface;
    surface.width = std::max(width, 0);
    surface.height = std::max(height, 0);
    surface.originX = originX;
    surface.originY = originY;
    const size_t cells = static_cast<size_t>(surface.width + 2) * (surface.height + 2);
    surface.current.assign(cells, 0);
    surface.previous.assign(cells, 0);
    surface.still = true;
    return surface;
}

void RippleDisturb(RippleSurface& surface, int x, int y, int strength, int size) {
    if (size >= 2) {
        const int half = size / 2;
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j)
                RippleDisturb(surface, x + i - half, y + j - half, strength, 1);
        return;
    }
    if (strength == 0)
        return;
    const int localX = x - surface.originX;
    const int localY = y - surface.originY;
    if (localX < 0 || localX >= surface.width || localY < 0 || localY >= surface.height)
        return;
    // The + 1 steps over the border, so the logo's top left pixel is cell (1, 1). The height is
    // set, not added: a second disturbance of the same cell replaces the first.
    surface.current[RippleCell(surface, localY + 1, localX + 1)] = -strength;
    surface.still = false;
}

void RippleStep(RippleSurface& surface) {
    const int stride = surface.width + 2;
    const int* cur = surface.current.data();
    int* prev = surface.previous.data();
    for (int row = 1; row <= surface.height; ++row) {
        for (int column = 1; column <= surface.width; ++column) {
            const int at = row * stride + column;
            const int diagonal = cur[at - stride - 1] + cur[at - stride + 1] +
                                 cur[at + stride - 1] + cur[at + stride + 1];
            const int straight = cur[at - stride] + cur[at + stride] + cur[at - 1] + cur[at + 1];
            // The weights sum to 4 * 3 + 4 * 13 = 64 and the shift divides by 32, so d starts as
            // twice the neighbours' weighted mean. `prev` still holds the height of the step
            // before, which is subtracted. With all neighbours at 32 and `prev` at 0, d is 64, and
            // the damping below stores 64 - 2 = 62.
            int d = (diagonal * 3 + straight * 13) >> 5;
            d -= prev[at];
            prev[at] = d - (d >> 5);
        }
    }
    surface.current.swap(surface.previous);
}

std::uint32_t DarkenPixel(std::uint32_t pixel) {
    // Takes an eighth off each channel: 0x80 becomes 0x70. The mask drops the bits that the shift
    // moves in from the next higher channel.
    return pixel - ((pixel >> 3) & 0x1F1F1Fu);
}

void RipplePixels(const RippleSurface& surface, const std::uint32_t* source,
                  std::uint32_t* output) {
    const int stride = surface.width + 2;
    const int* cur = surface.current.data();
    for (int i = 0; i < surface.height; ++i) {
        for (int j = 0; j < surface.width; ++j) {
            const int at = (i + 1) * stride + (j + 1);
            // The slope is the height difference across the cell divided by 8: a difference of 16
            // fetches the pixel two columns further right.
            const int dx = (cur[at + 1] - cur[at - 1]) >> 3;
            const int dy = (cur[at + stride] - cur[at - stride]) >> 3;
            const int xs = j + dx;
            const int ys = i + dy;
            std::uint32_t& pixel = output[i * surface.width + j];
            // The else branch darkens what `output` already holds, so the caller must keep the
            // last frame there; a pixel that stays out of range gets darker with each frame.
            if (xs >= 0 && xs < surface.width && ys >= 0 && ys < surface.height)
                pixel = source[ys * surface.width + xs];
            else
                pixel = DarkenPixel(pixel);
        }
    }
}

void RippleRender(RippleSurface& surface, const std::uint32_t* source, std::uint32_t* output) {
    RippleStep(surface);
    RipplePixels(surface, source, output);
}

bool RippleIsStill(RippleSurface& surface) {
    if (surface.still)
        return true;
    // The rows of the logo, border columns included; the top and bottom border
    // rows never change.
    const auto first = surface.current.begin() + (surface.width + 2);
    const auto last = surface.current.begin() + (surface.width + 2) * (surface.height + 1);
    if (std::all_of(first, last, [](int cell) { return cell == 0; })) {
        surface.still = true;
        return true;
    }
    return false;
}
