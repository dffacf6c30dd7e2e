#pragma once
// The five system-wide hotkeys of the launcher, read from section "hotkey".
#include <windows.h>

// Creation handler step: writes the defaults of absent hotkey keys and
// registers the hotkeys for the main window.
void CreateHotkeys(HWND mainWindow);

// WM_HOTKEY: wParam is the hotkey number (1 to 5).
LRESULT OnHotKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
