#pragma once
// The launcher's five system-wide hotkeys: their numbers (the ids they are
// registered under, WM_HOTKEY's wParam) and the keys of section "hotkey" of
// the settings that hold them, with their default texts.

constexpr int HOTKEY_SHOW_MENU = 1;
constexpr int HOTKEY_SHOW_CONTEXT_MENU = 2;
constexpr int HOTKEY_RUN_DIALOG = 3;
constexpr int HOTKEY_SHOW_MENU_AT_MOUSE = 4;
constexpr int HOTKEY_SHOW_CONTEXT_MENU_ALT = 5;

inline constexpr const wchar_t* kHotkeySection = L"hotkey";

struct HotkeySetting {
    int number;
    const wchar_t* key;
    const wchar_t* defaultText;
};

// In the order they are read.
inline constexpr HotkeySetting kHotkeySettings[5] = {
    {HOTKEY_SHOW_MENU, L"ShowMenu", L"Alt + LWin"},
    {HOTKEY_SHOW_CONTEXT_MENU, L"ShowContextMenu", L"Alt + RWin"},
    {HOTKEY_SHOW_MENU_AT_MOUSE, L"ShowMenuAtMouse", L"Shift + LWin"},
    {HOTKEY_RUN_DIALOG, L"RunDialog", L"Ctrl + LWin"},
    {HOTKEY_SHOW_CONTEXT_MENU_ALT, L"ShowContextMenu_alt", L"Ctrl + Alt + LWin"},
};

// The default text of the hotkey with that number; empty for none.
inline const wchar_t* DefaultHotkeyText(int number) {
    for (const HotkeySetting& setting : kHotkeySettings)
        if (setting.number == number)
            return setting.defaultText;
    return L"";
}
