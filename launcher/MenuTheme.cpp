/*
 * Picks the colour table a menu gets: the skin's when the "skin" setting is not empty, else dark
 * or default colours by the theme setting and the Windows app mode. LoadThemeSetting and
 * SetSkinMenuColors only store their input; ApplyMenuTheme combines it with the current settings
 * and registry value, so a change reaches a menu at its next call.
 */
#include "MenuTheme.h"

#include <windows.h>

#include "FileStrFnc.h"
#include "OwnerDrawMenu.h"
#include "Settings.h"

namespace {

ThemeSetting g_theme = ThemeSetting::Auto;
MenuColorTable g_skinColors = DefaultMenuColors();

const wchar_t* const kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

} // namespace

ThemeSetting ParseThemeSetting(const TString& value) {
    TString lower = value;
    ToLower(lower);
    if (lower == L"light")
        return ThemeSetting::Light;
    if (lower == L"dark")
        return ThemeSetting::Dark;
    // Unknown or empty text also counts as automatic.
    return ThemeSetting::Auto;
}

bool UseDarkMenus(ThemeSetting setting, bool appsUseLightTheme, bool skinChosen) {
    if (skinChosen)
        return false;
    switch (setting) {
    case ThemeSetting::Light:
        return false;
    case ThemeSetting::Dark:
        return true;
    case ThemeSetting::Auto:
        break;
    }
    return !appsUseLightTheme;
}

bool WindowsAppsUseLightTheme() {
    DWORD value = 1;
    DWORD size = sizeof value;
    // A missing value, or one that is not a DWORD, counts as light.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS)
        return true;
    return value != 0;
}

void LoadThemeSetting() {
    TString value;
    ReadDefaultedSetting(GetSettings(), L"theme", L"auto", value);
    g_theme = ParseThemeSetting(value);
}

bool DarkAppsNow() {
    // Passes no skin, so a chosen skin does not affect this answer.
    return UseDarkMenus(g_theme, WindowsAppsUseLightTheme(), false);
}

void SetSkinMenuColors(const MenuColorTable& colors) {
    g_skinColors = colors;
}

void ApplyMenuTheme(COwnerDrawMenu& menu) {
    const bool skinChosen = !ReadGeneral(GetSettings(), L"skin").empty();
    if (skinChosen) {
        menu.SetColors(g_skinColors);
        return;
    }
    const bool dark = UseDarkMenus(g_theme, WindowsAppsUseLightTheme(), false);
    menu.SetColors(dark ? DarkMenuColors() : DefaultMenuColors());
}
