#pragma once
// Process-wide state of the launcher that several parts share.
#include <windows.h>
#include "TString.h"

// The program instance, stored before the main window is created; every
// resource (icons, dialogs) is loaded from it.
extern HINSTANCE g_hInstance;
// The hidden main window; set first thing in its creation handler.
extern HWND g_hMainWnd;
// Set while the About box is open and once closing has begun: every trigger
// and every internal command does nothing while it is set.
extern bool g_busy;

// Message numbers of the main window.
constexpr UINT WM_TRAY_CALLBACK = WM_USER + 1;
constexpr UINT WM_SHOW_INSTANCE = WM_USER + 3;
constexpr UINT WM_MEDIA_CHANGED = WM_USER + 5;
// A check of the command file answered (CommandFile.h).
constexpr UINT WM_COMMAND_FILE_CHECKED = WM_USER + 6;
// WM_HOOK_CLICK (WM_USER + 4) is declared with the hook library, hook/NBHook.h.

constexpr const wchar_t* kMainWindowClass = L"Nimbar_WindowClass";

// Loads an icon resource of the program at the given size (0: default size).
HICON LoadResourceIcon(int id, int size = 0);

// Loads an icon file at the given size (0: its own size), picking the image of
// the file that suits that size best; the caller owns the icon. Null when the
// file is missing or not an icon.
HICON LoadIconFile(const TString& path, int size = 0);

// Trims the process's working set (the launcher waits in the tray most of the time).
void TrimWorkingSet();
