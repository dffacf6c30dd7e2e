#pragma once
// Light or dark menus: the "theme" setting ("auto" follows Windows' choice for
// apps, "light", "dark"), applied to the built-in colours each time a menu
// opens, so that a change of the Windows setting shows at the next menu. A
// skin keeps its own look.
#include "ItemColors.h"
#include "TString.h"

class COwnerDrawMenu;

enum class ThemeSetting { Auto, Light, Dark };

// "auto", "light" or "dark" in any case; anything else is "auto".
ThemeSetting ParseThemeSetting(const TString& value);

// Whether the built-in colours are the dark ones.
bool UseDarkMenus(ThemeSetting setting, bool appsUseLightTheme, bool skinChosen);

// Windows' choice for apps (AppsUseLightTheme under the current user's
// Personalize key); light when it is not set.
bool WindowsAppsUseLightTheme();

// Reads "theme" of "general" at start, writing "auto" when it is absent.
void LoadThemeSetting();

// The colours of the skin in use (LoadSkinColors), for when one is chosen.
void SetSkinMenuColors(const MenuColorTable& colors);

// Gives `menu` the colours the setting, Windows and the skin ask for: a skin's
// own, or the built-in light or dark ones.
void ApplyMenuTheme(COwnerDrawMenu& menu);

// Whether the run box is dark now: the setting and Windows decide (a skin
// only dresses the menus).
bool DarkAppsNow();
