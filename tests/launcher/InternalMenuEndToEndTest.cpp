// The internal menu of the real Nimbar.exe under Wine: a right click on the
// tray icon opens it; its entries edit the command file, choose a skin or a
// language and end the launcher; "nosysmenu" suppresses it.
#include <utility>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "FileStrFnc.h"
#include "LauncherHarness.h"

using namespace nbtest;

// Drives a running launcher through its internal menu and checks what a user would find
// afterwards: menu windows, message boxes, the settings file and the Run value in the registry.
// Each test fills a program folder of its own, starts the launcher with a --sid name used by no
// other test here, waits for the main window and then sends clicks and keys. Files the launcher
// reads at its start must therefore be written before the process object is created. Settings are
// mostly compared after EndSession, which makes the launcher save but leaves it running.
TEST(InternalMenuEndToEnd, RightClickOpensTheInternalMenuWithItsSkinSubmenu) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite"));
    WriteCommandFile(folder / L"NBCmd.txt", 1, true);
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nskin = Graphite\r\n");
    LauncherProcess launcher(folder, L"--sid=imenu");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    // The one-entry main menu for comparison.
    const int oneRow = MainMenuHeight(launcher, window, POINT{200, 150});
    // A height of 0 would let the comparison below pass for any menu.
    ASSERT_GT(oneRow, 0);

    HWND menu = OpenInternalMenu(launcher, window);
    ASSERT_TRUE(menu);
    // The factor is below nine because oneRow includes the menu's frame. With rows of 20 and a
    // frame of 6, say, oneRow is 26 and the limit 156, while nine rows alone take 180.
    EXPECT_GT(MenuHeight(menu), 6 * oneRow) << "nine entries and a separator";
    PressDown(menu, kDownToSkins);
    PressKeys(menu, {VK_RIGHT});
    EXPECT_TRUE(
        WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000))
        << "the skin submenu opened";
    PumpMessages(300);
    SaveScreenshot(L"internal-menu");
    // The first Escape closes the submenu, the second the menu itself.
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
    // Starts at a value other than the expected 0, so an exit code that was never filled in cannot
    // pass.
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
    // Posted rather than sent, as if the No button had been pressed; the test does not wait inside
    // the box's message loop.
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    // The box must be gone before the next tray click, since it keeps the launcher in its own
    // loop.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(launcher.Running());
    // Triggers still work after No.
    LeftTrayClick(launcher, window, POINT{200, 150});
    HWND mainMenu = launcher.WaitForMenu();
    ASSERT_TRUE(mainMenu);
    ASSERT_TRUE(CloseMenu(launcher, mainMenu));
    EndSession(launcher, window);
    // The key was absent at the start and no answer changed it, so the default of asking is stored
    // as "1".
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"confirm_exit"), L"1");
}

TEST(InternalMenuEndToEnd, ChosenSkinAndLanguageAreStored) {
    ProgramFolderCopy folder;
    // Listed in the order Graphite, R&D; the dot folder is not offered.
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite"));
    // The same skin under a name with '&': menus treat that character specially, but the stored
    // name must keep it as it is.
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
    // Counted from the built-in entry at 0: skins are 1 Graphite and 2 R&D, languages 1 de.lng and
    // 2 fr.lng. The third row goes back to the built-in skin, which is stored as an empty name.
    const Choice choices[] = {
        {kDownToSkins, 2, L"skin", L"R&D"},
        {kDownToLanguages, 2, L"language", L"fr.lng"},
        {kDownToSkins, 0, L"skin", L""},
        {kDownToLanguages, 1, L"language", L"de.lng"},
    };
    // One launcher serves all four choices, so each choice must also leave the menus working for
    // the next.
    for (const Choice& c : choices) {
        SCOPED_TRACE(Narrow(c.stored));
        HWND menu = OpenInternalMenu(launcher, window);
        ASSERT_TRUE(menu);
        PressDown(menu, c.downToSubmenu);
        PressKeys(menu, {VK_RIGHT});
        // The submenu has to be open first; otherwise the Down keys would move the selection in
        // the outer menu.
        ASSERT_TRUE(
            WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000));
        // Opening a submenu by keyboard selects its first entry, so 0 presses choose the built-in
        // one.
        PressDown(menu, c.downInSubmenu);
        PressKeys(menu, {VK_RETURN});
        ASSERT_TRUE(NoMenuOpen(launcher));
        EndSession(launcher, window);
        EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", c.key), c.stored);
    }
    // The last choice was a language; it must not bring back the skin that was reset before it.
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"skin"), L"");
    EXPECT_TRUE(launcher.Running());
}

TEST(InternalMenuEndToEnd, EditSavesTheSettingsAndStartsTheEditorBesideTheLauncher) {
    ProgramFolderCopy folder;
    // A stand-in editor that records how it was started.
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(),
                          (folder / L"NBMenuCfg.exe").c_str(), FALSE));
    const TString record = folder / L"record.txt";
    // Settings of the user's, so that the start writes nothing (a first start
    // writes the defaults at once).
    ASSERT_TRUE(WriteUtf16(folder / L"my.ini", L"[general]\r\nshowhidden = 0\r\n"));
    // A child process inherits the environment as it is when it starts. The variable passes
    // through the launcher to the editor, and is removed again right after the start so that
    // processes started later do not get it.
    SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
    LauncherProcess launcher(folder, L"--sid=edit --ini=my.ini");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    // SettingValue gives "<absent>" for a key that is not in the file, which differs from a key
    // with an empty value.
    EXPECT_EQ(SettingValue(folder / L"my.ini", L"general", L"command"), L"<absent>")
        << "nothing saved before the command";

    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToEdit));
    Record run = WaitForRecord(record);
    ASSERT_TRUE(run.ran) << "the editor was started";
    const TString& commandLine = run.commandLine;
    // The quotes enclose the whole option, so a settings path with blanks would still arrive as
    // one argument.
    EXPECT_NE(commandLine.find(L"\"--ini=my.ini\""), TString::npos) << Narrow(commandLine);
    // Started by its full path in the program folder, not looked up elsewhere.
    TString lowerLine = commandLine, editorPath = folder / L"NBMenuCfg.exe";
    EXPECT_NE(ToLower(lowerLine).find(ToLower(editorPath)), TString::npos) << Narrow(commandLine);
    // The key was absent before the command, so its presence now shows that choosing Edit saved
    // the settings.
    EXPECT_EQ(SettingValue(folder / L"my.ini", L"general", L"command"), L".\\NBCmd.txt")
        << "the settings were saved first";
    EXPECT_TRUE(launcher.Running());
}

TEST(InternalMenuEndToEnd, NoSysMenuSuppressesTheInternalMenu) {
    ProgramFolderCopy folder;
    // Written with a capital T: the setting is switched on by this spelling too.
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nnosysmenu = True\r\n");
    LauncherProcess launcher(folder, L"--sid=nosys");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    RightTrayClick(launcher, window, POINT{200, 150});
    // Absence can only be shown by waiting, so this wait is kept to one second.
    EXPECT_FALSE(launcher.WaitForMenu(1000));
    // The main menu still opens.
    LeftTrayClick(launcher, window, POINT{200, 150});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(CloseMenu(launcher, menu));
}

namespace {

// The internal menu as the screen shows it, opened and closed again; empty
// when it did not open.
std::vector<std::uint32_t> InternalMenuPixels(LauncherProcess& launcher, HWND window) {
    HWND menu = OpenInternalMenu(launcher, window);
    if (!menu)
        return {};
    // Read once the picture holds still: a busy machine may not have painted
    // every item yet.
    PumpMessages(300);
    std::vector<std::uint32_t> pixels = WindowPixels(menu);
    // Takes pictures 100 ms apart until two in a row are equal. After 20 tries, about two seconds,
    // the last picture is used even if it was still changing.
    for (int tries = 0; tries < 20; ++tries) {
        PumpMessages(100);
        std::vector<std::uint32_t> again = WindowPixels(menu);
        if (again == pixels)
            break;
        pixels = std::move(again);
    }
    PressKeys(menu, {VK_ESCAPE});
    // A menu that stays open also gives an empty result, so callers need one check for both
    // failures.
    if (!NoMenuOpen(launcher))
        return {};
    return pixels;
}

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Gives "<absent>" for a missing value and equally for one that cannot be read as a string.
TString RunValue() {
    wchar_t value[MAX_PATH * 2] = {};
    // Leaves out the last element: of 520 characters (1040 bytes) only 1038 bytes are offered, so
    // the zero at the end of the buffer stays in place.
    DWORD bytes = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Nimbar", RRF_RT_REG_SZ, nullptr, value,
                     &bytes) != ERROR_SUCCESS)
        return L"<absent>";
    return value;
}

} // namespace

TEST(InternalMenuEndToEnd, UseMidClickIsCheckedAndStoredOnlyWhenTheHookLibraryLoaded) {
    for (bool withLibrary : {true, false}) {
        SCOPED_TRACE(withLibrary ? "NB.dll there" : "NB.dll missing");
        // The argument decides whether NB.dll is put into the folder; everything else is the same
        // in both rounds.
        ProgramFolderCopy folder(withLibrary);
        LauncherProcess launcher(folder, L"--sid=mclick");
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        const std::vector<std::uint32_t> off = InternalMenuPixels(launcher, window);
        ASSERT_FALSE(off.empty());

        ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToMidClick));
        ASSERT_TRUE(NoMenuOpen(launcher));
        const std::vector<std::uint32_t> chosen = InternalMenuPixels(launcher, window);
        // The pictures must have the same size, or "different" below could come from a changed
        // menu size instead of the check mark.
        ASSERT_EQ(chosen.size(), off.size());
        // With the library the picture has to change; without it the choice must leave the menu
        // looking as before.
        EXPECT_EQ(chosen != off, withLibrary) << "the check mark";
        EndSession(launcher, window);
        EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"midclick"),
                  withLibrary ? L"1" : L"0");
        SendMiddleClickAt(POINT{640, 500});
        // A menu that should come gets five seconds on a busy machine; one that should not come
        // costs only one.
        HWND menu = launcher.WaitForMenu(withLibrary ? 5000 : 1000);
        EXPECT_EQ(menu != nullptr, withLibrary) << "the middle click works only with the hook";
        if (menu) {
            ASSERT_TRUE(CloseMenu(launcher, menu));
        }

        // Off again: the mark goes and "0" is stored.
        if (withLibrary) {
            ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToMidClick));
            ASSERT_TRUE(NoMenuOpen(launcher));
            // Compared inside EXPECT_TRUE, so a failure does not print two whole pictures.
            EXPECT_TRUE(InternalMenuPixels(launcher, window) == off);
            EndSession(launcher, window);
            EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"midclick"), L"0");
        }
    }
}

TEST(InternalMenuEndToEnd, StartWithWindowsShowsWhatTheRunKeyHolds) {
    // Starts from a known state, whatever an earlier run left in the registry. The result is not
    // checked because a missing value is just as good.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Nimbar");
    ProgramFolderCopy folder;
    // Outlives the first launcher, so that the second one's menu can be compared with it.
    std::vector<std::uint32_t> on;
    {
        LauncherProcess launcher(folder, L"--sid=autostart");
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        const std::vector<std::uint32_t> off = InternalMenuPixels(launcher, window);
        ASSERT_FALSE(off.empty());

        ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToStartWithWindows));
        ASSERT_TRUE(NoMenuOpen(launcher));
        // The path is stored in quotes, which keeps a program folder with blanks in its name in
        // one piece.
        EXPECT_EQ(RunValue(), L"\"" + folder / L"Nimbar.exe" + L"\"");
        on = InternalMenuPixels(launcher, window);
        ASSERT_EQ(on.size(), off.size());
        EXPECT_TRUE(on != off) << "checked";

        ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToStartWithWindows));
        ASSERT_TRUE(NoMenuOpen(launcher));
        EXPECT_EQ(RunValue(), L"<absent>");
        EXPECT_TRUE(InternalMenuPixels(launcher, window) == off) << "unchecked";

        // Switched on a third time, so the value is still in the registry when the next launcher
        // starts.
        ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToStartWithWindows));
        ASSERT_TRUE(NoMenuOpen(launcher));
    }
    // Set by an earlier run: the mark is there from the start.
    LauncherProcess again(folder, L"--sid=autostart");
    HWND againWindow = again.WaitForMainWindow();
    ASSERT_TRUE(againWindow);
    EXPECT_TRUE(InternalMenuPixels(again, againWindow) == on);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Nimbar");
}

TEST(InternalMenuEndToEnd, RefreshReloadsEvenAnUnchangedLookingFileAndReopensTheMainMenu) {
    ProgramFolderCopy folder;
    // Two files of the same size: one entry and a comment, two entries.
    const TString commands = folder / L"NBCmd.txt";
    // Each line has 9 characters plus the line end, 11 in all, and so has each line of the later
    // version. Both files hold 22 characters, so their size does not give the change away.
    WriteUtf16(commands, L"A = a.exe\r\n; b.exe..\r\n");
    LauncherProcess launcher(folder, L"--sid=refresh");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    const int oneRow = MainMenuHeight(launcher, window, POINT{300, 200});
    ASSERT_GT(oneRow, 0);

    // Written again with the times it had: a check sees nothing new.
    FILETIME creation = {}, write = {};
    ASSERT_TRUE(GetFileTimes(commands, &creation, nullptr, &write));
    WriteUtf16(commands, L"A = a.exe\r\nB = b.exe\r\n");
    // FILE_WRITE_ATTRIBUTES is enough to set the times and leaves the contents alone.
    HANDLE file = CreateFileW(commands.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The last access time is passed as null and stays as it is; creation and write time go back
    // to their old values.
    ASSERT_TRUE(SetFileTime(file, &creation, nullptr, &write));
    CloseHandle(file);
    LeftTrayClick(launcher, window, POINT{300, 200});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    // Needed for the check after Refresh: it proves that the old entries were still loaded up to
    // this point.
    ASSERT_EQ(MenuHeight(menu), oneRow) << "not reloaded without Refresh";
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // Refresh, chosen at another place, reloads and opens the main menu where
    // it was last.
    RightTrayClick(launcher, window, POINT{500, 300});
    HWND internal = launcher.WaitForMenu();
    ASSERT_TRUE(internal);
    PumpMessages(200);
    PressDown(internal, kDownToRefresh);
    PressKeys(internal, {VK_RETURN});
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Asks again in short waits, because the menu comes back only after the file has been
            // reloaded.
            menu = launcher.WaitForMenu(200);
            return menu && MenuHeight(menu) > oneRow;
        },
        5000))
        << "the main menu came back with both entries";
    RECT r = {};
    GetWindowRect(menu, &r);
    EXPECT_NEAR(r.left, 300, 2);
    EXPECT_NEAR(r.top, 200, 2);
    ASSERT_TRUE(CloseMenu(launcher, menu));
}
