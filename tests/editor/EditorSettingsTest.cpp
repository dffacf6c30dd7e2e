// The editor's paths and title, and what it takes from the settings.
#include <gtest/gtest.h>

#include "EditorSettings.h"
#include "Options.h"
#include "TestSupport.h"
#include "TextStore.h"

using nbtest::Narrow;

TEST(EditorSettingsRules, PathsAndTitle) {
    EXPECT_EQ(SettingsPath(L""), L"NB.ini");
    EXPECT_EQ(SettingsPath(L"C:\\My Tools\\NB.ini"), L"C:\\My Tools\\NB.ini");
    EXPECT_EQ(EditorTitle(L"Nimbar Command Editor", L"NBCmd.txt"),
              L"Nimbar Command Editor  -  [ NBCmd.txt ]");
    EXPECT_EQ(WithModifiedMark(L"T"), L" * T");
    EXPECT_EQ(WithoutModifiedMark(L" * T"), L"T");
    EXPECT_EQ(WithoutModifiedMark(L"T"), L"T");
}

TEST(EditorSettingsRules, CommandFileAndSkinFromTheSettings) {
    nbtest::TempDir dir;
    struct Case {
        const wchar_t* ini;
        const wchar_t* command;
        const wchar_t* skin;
    } cases[] = {
        {L"[general]\r\ncommand = D:\\cmds.txt\r\nskin = Graphite\r\n", L"D:\\cmds.txt",
         L"Graphite"},
        {L"[general]\r\ncommand = \r\n", L"NBCmd.txt", L""},
        {L"[other]\r\ncommand = x.txt\r\n", L"NBCmd.txt", L""},
    };
    for (const Case& c : cases) {
        nbtest::WriteUtf16(dir / L"NB.ini", c.ini);
        CIniFile settings(dir / L"NB.ini", false);
        EXPECT_EQ(CommandFileFrom(settings), c.command) << Narrow(c.ini);
        EXPECT_EQ(SkinNameFrom(settings), c.skin) << Narrow(c.ini);
    }
    // A missing settings file gives the defaults and is not created.
    CIniFile missing(dir / L"none.ini", false);
    EXPECT_EQ(CommandFileFrom(missing), L"NBCmd.txt");
    EXPECT_EQ(GetFileAttributesW((dir / L"none.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}
