#pragma once
// The launcher's icon in the notification area.
#include <windows.h>
#include <shellapi.h>
#include "TString.h"

constexpr UINT kTrayIconId = 10;

// The tip: "Nimbar", plus " [sid]" for a named instance, cut to 127 characters.
TString TrayTip(const TString& sid);

// The notification data for one call: callback WM_TRAY_CALLBACK, the icon
// (`fallback` when `icon` is null), the tip, and a balloon when `balloon` is
// not empty (text cut to 255, title = tip cut to 63, shown 5 s).
NOTIFYICONDATAW MakeTrayIconData(HWND window, HICON icon, HICON fallback, const TString& tip,
                                 const TString& balloon);

// The tray icon: the one loaded from the "trayicon" file, or null.
HICON TrayIconHandle();
// Loads the "trayicon" file (default ".\NBTray.ico") and keeps it.
void LoadTrayIconFromSettings();

// Adds (NIM_ADD, with the notification version 4 that reports the keyboard),
// changes (NIM_MODIFY) or removes (NIM_DELETE) the tray icon of `window`.
// Returns Shell_NotifyIconW's result.
BOOL SetTrayIcon(HWND window, DWORD action, HICON icon, const TString& balloon);
