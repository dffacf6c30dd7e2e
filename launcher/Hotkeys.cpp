#include "Hotkeys.h"

#include "Settings.h"

void CreateHotkeys(HWND mainWindow) {
    std::vector<std::pair<int, TString>> texts = ReadHotkeySettings(GetSettings());
    // Will hold: creating the hotkey manager for `mainWindow` (replacing an
    // older one) and registering `texts`. No manager yet: no hotkey is
    // registered, only the settings are defaulted.
    (void)mainWindow;
    (void)texts;
}

LRESULT OnHotKey(HWND, UINT, WPARAM, LPARAM) {
    // Will hold: g_busy test, then ShowMainMenu / ShowInternalMenu /
    // ToggleRunDialog by hotkey number. Nothing is registered yet.
    return 0;
}
