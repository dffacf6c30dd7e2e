#pragma once
// The About box's arithmetic, as functions from data to data: the gradient of
// its background, where the logo sits, how often rain drops fall and where,
// which logo bitmaps are used, and the web address of its button.
#include <vector>
#include <windows.h>

#include "TString.h"

// --- Background gradient ------------------------------------------------------
// One filled rectangle of the gradient, drawn in order (outermost first).
struct GradientBand {
    RECT rect;
    COLORREF colour;
};
// The colour of a plain background too small for a gradient, light and dark.
constexpr COLORREF kAboutPlainColour = RGB(0xD0, 0xE0, 0xF0);
constexpr COLORREF kAboutDarkPlainColour = RGB(36, 36, 60);
// The rectangles that paint a client area of `right` by `bottom` pixels: white
// at the border, RGB(160, 160, 240) innermost; dark, from the dark dialogs'
// background RGB(32, 32, 32) at the border to RGB(40, 40, 88). A single plain
// band when the area is too small.
std::vector<GradientBand> AboutGradientBands(int right, int bottom, bool dark = false);

// --- Logo ---------------------------------------------------------------------
constexpr int kLogoMaxWidth = 80;
constexpr int kLogoMaxHeight = 108;
// Strength scale of the mouse and the rain: with the logo bitmap, and with
// the application icon standing in for it.
constexpr int kLogoStrength = 16;
constexpr int kIconStrength = 8;
constexpr int kIconLogoSize = 32;

// A logo bitmap is used only up to 80 by 108 pixels.
bool LogoFits(int width, int height);
// Where a logo of that size sits in the client area: centred in 82 by 110
// pixels at 96 DPI, an area that grows with the box's DPI.
RECT LogoRect(int width, int height, int dpi = 96);
// Timer ticks between two rain drops on a logo of that size.
int DropInterval(int width, int height);

// --- Mouse and rain -----------------------------------------------------------
// Strength of a mouse disturbance: stronger with the left button held.
int MouseStrength(int strengthScale, bool leftButtonDown);

// A value from 0 to m (both included) from one rand() result (0..32767).
int RandomUpTo(int m, int randValue);

struct RainDrop {
    int x;
    int y;
    int strength;
    int size;
};
// A drop on the logo rectangle from four rand() results, in this order: x, y,
// strength, size.
RainDrop PlaceRainDrop(const RECT& logo, int strengthScale, const int randValues[4]);

// Counts one timer tick; true (and the counter starts again) when a drop is due.
bool RainTick(int& counter, int interval);

// --- Web address button -------------------------------------------------------
// The address in the button text: everything from its first "http://" on;
// empty when there is none.
TString WebAddressOfText(const TString& text);
