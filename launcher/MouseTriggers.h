#pragma once
// The mouse triggers: clicks on the tray icon and the middle click reported by
// the hook library; ShowMainMenu, which places the main menu, and
// OpenInternalMenu. Triggers depend on the menus, never the other way round.
#include <windows.h>

// The point where the main menu was last shown (the Refresh command reuses it).
POINT LastMenuPoint();

// Shows the main menu (nothing while g_busy): at `point`, else at the mouse or,
// with `reuse`, at the last point. A changed command file is reloaded first.
// After a choice the working set is trimmed.
void ShowMainMenu(const POINT* point, bool reuse);

// Opens the internal menu (see ShowInternalMenu) with the actions its commands
// need from outside it: skins, and the main menu again after Refresh.
void OpenInternalMenu(HWND window, const POINT* point);

// WM_TRAY_CALLBACK: lParam is the tray icon's mouse message.
LRESULT OnTrayCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A trigger sent to the window (the shell may send tray clicks, a second
// start sends its own) can arrive while the thread waits for the disk
// workers in the middle of a load or of a popup being prepared: it is posted
// again, to run from the message loop once that work is over. Whether it was.
bool PostedPastDiskWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_HOOK_CLICK from NB.dll.
LRESULT OnHookClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
