// The editor's paths and title, and what it takes from the settings.
#include <gtest/gtest.h>

#include "EditorSettings.h"
#include "Options.h"
#include "TableTest.h"
#include "TestSupport.h"
#include "TextStore.h"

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
    // The settings file, then the command file and the skin it names.
    const nbtest::TwoPartRow rows[] = {
        {L"[general]\r\ncommand = D:\\cmds.txt\r\nskin = Graphite\r\n", L"D:\\cmds.txt",
         L"Graphite"},
        {L"[general]\r\ncommand = \r\n", L"NBCmd.txt", L""},
        {L"[other]\r\ncommand = x.txt\r\n", L"NBCmd.txt", L""},
    };
    nbtest::ExpectTwoParts(rows, [&dir](const TString& ini) {
        nbtest::WriteUtf16(dir / L"NB.ini", ini);
        CIniFile settings(dir / L"NB.ini", false);
        return std::make_pair(CommandFileFrom(settings), SkinNameFrom(settings));
    });
    // A missing settings file gives the defaults and is not created.
    CIniFile missing(dir / L"none.ini", false);
    EXPECT_EQ(CommandFileFrom(missing), L"NBCmd.txt");
    EXPECT_EQ(GetFileAttributesW((dir / L"none.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}
