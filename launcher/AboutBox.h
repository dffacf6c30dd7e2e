#pragma once
// The About box: a modal box with the program's name and version, its web
// address and a rippling logo on a gradient.
#include <windows.h>

#include "TString.h"
#include "WinHandles.h"

// Shows the About box and returns when it closes; does nothing while g_busy
// is set, and keeps g_busy set for as long as the box is open.
void ShowAboutBox();

// The box's procedure, for a box made from the IDD_ABOUT template; it follows
// DarkDialogs() for its colours.
INT_PTR CALLBACK AboutBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// Moves `window` so that its centre lies on the centre of `other` (the
// desktop when none).
void CenterWindow(HWND window, HWND other);

// Paints the box's background gradient, light or dark as DarkDialogs() says,
// over a client rectangle.
void DrawAboutGradient(HDC dc, const RECT& client);

// The picture that ripples: the logo bitmap file when it loads and fits,
// otherwise the application icon drawn into a small bitmap of `dc`'s kind, on
// the gradient of a `client` area where it will lie.
struct AboutLogo {
    UniqueBitmap bitmap;
    int width = 0;
    int height = 0;
    int strengthScale = 0;
};
// Whether the bitmap fits is decided at its own size; at another `dpi` than 96
// the logo is then scaled to it (and the icon loaded at that size), so that it
// keeps its place beside the texts, which grow with the dialog font.
AboutLogo LoadAboutLogo(const TString& logoFile, HDC dc, const RECT& client, int dpi = 96);
