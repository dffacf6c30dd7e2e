// The internal menu of the real Nimbar.exe under Wine: a right click on the
// tray icon opens it; its entries edit the command file, choose a skin or a
// language and end the launcher; "nosysmenu" suppresses it.
#include <windows.h>
#include <gtest/gtest.h>

#include "FileStrFnc.h"
#include "LauncherHarness.h"

using namespace nbtest;

TEST(InternalMenuEndToEnd, RightClickOpensTheInternalMenuWithItsSkinSubmenu) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite"));
    WriteCommandFile(folder / L"NBCmd.txt", 1, true);
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nskin = Graphite\r\n");
    LauncherProcess launcher(folder, L"--sid=imenu");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    // The one-entry main menu for comparison.
    LeftTrayClick(launcher, window, POINT{200, 150});
    HWND mainMenu = launcher.WaitForMenu();
    ASSERT_TRUE(mainMenu);
    const int oneRow = MenuHeight(mainMenu);
    ASSERT_TRUE(CloseMenu(launcher, mainMenu));

    HWND menu = OpenInternalMenu(launcher, window);
    ASSERT_TRUE(menu);
    EXPECT_GT(MenuHeight(menu), 6 * oneRow) << "nine entries and a separator";
    PressDown(menu, kDownToSkins);
    PressKeys(menu, {VK_RIGHT});
    EXPECT_TRUE(
        WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000))
        << "the skin submenu opened";
    PumpMessages(300);
    SaveScreenshot(L"internal-menu");
    PressKeys(menu, {VK_ESCAPE, VK_ESCAPE});
    EXPECT_TRUE(NoMenuOpen(launcher));
    EXPECT_TRUE(launcher.Running());
}

TEST(InternalMenuEndToEnd, ExitWithoutConfirmationEndsTheLauncherAndSavesItsSettings) {
    ProgramFolderCopy folder;
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nconfirm_exit = 0\r\n");
    LauncherProcess launcher(folder, L"--sid=exit");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToExit));
    DWORD code = 1;
    ASSERT_TRUE(launcher.WaitForExit(10000, &code)) << "no question, the launcher ends";
    EXPECT_EQ(code, 0u);
    // The defaults of the first start reached the file on the way out.
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"command"), L".\\NBCmd.txt");
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"confirm_exit"), L"0");
}

TEST(InternalMenuEndToEnd, ExitAsksFirstAndNoKeepsTheLauncherRunning) {
    ProgramFolderCopy folder;
    LauncherProcess launcher(folder, L"--sid=ask");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToExit));
    HWND box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box) << "confirm_exit absent: the launcher asks";
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(launcher.Running());
    // Triggers still work after No.
    LeftTrayClick(launcher, window, POINT{200, 150});
    HWND mainMenu = launcher.WaitForMenu();
    ASSERT_TRUE(mainMenu);
    ASSERT_TRUE(CloseMenu(launcher, mainMenu));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"confirm_exit"), L"1");
}

TEST(InternalMenuEndToEnd, ChosenSkinAndLanguageAreStored) {
    ProgramFolderCopy folder;
    // Listed in the order Graphite, R&D; the dot folder is not offered.
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite"));
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\R&D"));
    ASSERT_TRUE(MakeDirs(folder / L"skin\\.git"));
    ASSERT_TRUE(MakeDirs(folder / L"Lng"));
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\Lng\\de.lng").c_str(),
                          (folder / L"Lng\\de.lng").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\Lng\\fr.lng").c_str(),
                          (folder / L"Lng\\fr.lng").c_str(), FALSE));
    LauncherProcess launcher(folder, L"--sid=choose");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    struct Choice {
        int downToSubmenu;
        int downInSubmenu; // from the built-in entry
        const wchar_t* key;
        const wchar_t* stored;
    };
    const Choice choices[] = {
        {kDownToSkins, 2, L"skin", L"R&D"},
        {kDownToLanguages, 2, L"language", L"fr.lng"},
        {kDownToSkins, 0, L"skin", L""},
        {kDownToLanguages, 1, L"language", L"de.lng"},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(Narrow(c.stored));
        HWND menu = OpenInternalMenu(launcher, window);
        ASSERT_TRUE(menu);
        PressDown(menu, c.downToSubmenu);
        PressKeys(menu, {VK_RIGHT});
        ASSERT_TRUE(
            WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000));
        PressDown(menu, c.downInSubmenu);
        PressKeys(menu, {VK_RETURN});
        ASSERT_TRUE(NoMenuOpen(launcher));
        EndSession(launcher, window);
        EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", c.key), c.stored);
    }
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"skin"), L"");
    EXPECT_TRUE(launcher.Running());
}

TEST(InternalMenuEndToEnd, EditSavesTheSettingsAndStartsTheEditorBesideTheLauncher) {
    ProgramFolderCopy folder;
    // A stand-in editor that records how it was started.
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(),
                          (folder / L"NBMenuCfg.exe").c_str(), FALSE));
    const TString record = folder / L"record.txt";
    SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
    LauncherProcess launcher(folder, L"--sid=edit --ini=my.ini");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(SettingValue(folder / L"my.ini", L"general", L"command"), L"<absent>")
        << "nothing saved before the command";

    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToEdit));
    Record run = WaitForRecord(record);
    ASSERT_TRUE(run.ran) << "the editor was started";
    const TString& commandLine = run.commandLine;
    EXPECT_NE(commandLine.find(L"\"--ini=my.ini\""), TString::npos) << Narrow(commandLine);
    // Started by its full path in the program folder, not looked up elsewhere.
    TString lowerLine = commandLine, editorPath = folder / L"NBMenuCfg.exe";
    EXPECT_NE(ToLower(lowerLine).find(ToLower(editorPath)), TString::npos) << Narrow(commandLine);
    EXPECT_EQ(SettingValue(folder / L"my.ini", L"general", L"command"), L".\\NBCmd.txt")
        << "the settings were saved first";
    EXPECT_TRUE(launcher.Running());
}

TEST(InternalMenuEndToEnd, NoSysMenuSuppressesTheInternalMenu) {
    ProgramFolderCopy folder;
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nnosysmenu = True\r\n");
    LauncherProcess launcher(folder, L"--sid=nosys");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    RightTrayClick(launcher, window, POINT{200, 150});
    EXPECT_FALSE(launcher.WaitForMenu(1000));
    // The main menu still opens.
    LeftTrayClick(launcher, window, POINT{200, 150});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(CloseMenu(launcher, menu));
}
