// The menu colours: the theme setting, Windows' choice and the skin.
#include <gtest/gtest.h>

#include "MenuTheme.h"

// Parses theme names in mixed case, with empty or unknown text falling back to Auto, then runs
// combinations of setting, Windows preference and skin through the dark menu decision.
TEST(MenuTheme, SettingWindowsAndSkinDecide) {
    EXPECT_EQ(ParseThemeSetting(L"auto"), ThemeSetting::Auto);
    EXPECT_EQ(ParseThemeSetting(L"Light"), ThemeSetting::Light);
    EXPECT_EQ(ParseThemeSetting(L"DARK"), ThemeSetting::Dark);
    EXPECT_EQ(ParseThemeSetting(L""), ThemeSetting::Auto);
    EXPECT_EQ(ParseThemeSetting(L"sepia"), ThemeSetting::Auto) << "unknown";
    const struct {
        ThemeSetting setting;
        // A skin rules out dark menus even when the setting is Dark; without one, Auto is dark
        // exactly when appsUseLight is false.
        bool appsUseLight, skin, dark;
    } cases[] = {
        {ThemeSetting::Auto, true, false, false},   {ThemeSetting::Auto, false, false, true},
        {ThemeSetting::Light, false, false, false}, {ThemeSetting::Dark, true, false, true},
        {ThemeSetting::Dark, false, true, false},   {ThemeSetting::Auto, false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UseDarkMenus(c.setting, c.appsUseLight, c.skin), c.dark)
            << static_cast<int>(c.setting) << c.appsUseLight << c.skin;
}
