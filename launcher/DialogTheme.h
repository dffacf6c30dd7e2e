#pragma once
// The launcher's dialogs (the run box and the About box) in light or dark, as
// the launcher's theme asks: their title bar through the window manager's dark
// mode attribute, their background and controls through the WM_CTLCOLOR*
// messages. Light leaves the system's look.
#include <windows.h>

// Whether dialogs made or shown from now on are dark; the launcher sets it
// before it shows the run box or the About box.
void SetDarkDialogs(bool dark);
bool DarkDialogs();

// The dark colours: background, text, and the fields' background.
constexpr COLORREF kDarkDialogBackground = RGB(32, 32, 32);
constexpr COLORREF kDarkDialogText = RGB(242, 242, 242);
constexpr COLORREF kDarkFieldBackground = RGB(45, 45, 45);

// Answers a WM_CTLCOLOR* message of a dark dialog: sets the DC's colours and
// returns the brush (shared, kept for the process); 0 when dialogs are light,
// so the system colours them.
INT_PTR DialogColorMessage(UINT message, HDC dc);

// Gives the window a dark or light title bar where Windows offers it; false
// where it does not (older Windows, Wine).
bool SetDarkTitleBar(HWND window, bool dark);
