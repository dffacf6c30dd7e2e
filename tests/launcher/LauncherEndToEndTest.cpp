// The real Nimbar.exe under Wine: first start, single instance, the main
// window's close and session end, tray clicks, the command file watch and the
// middle-click hook.
#include <cstdio>
#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include "IniFile.h"
#include "LauncherHarness.h"

using namespace nbtest;

namespace {

bool RemoveTrayIcon(HWND window) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 10;
    return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

} // namespace

TEST(LauncherEndToEnd, FirstStartWritesEveryDefaultAndCopiesTheExample) {
    ProgramFolderCopy folder;
    LauncherProcess launcher(folder, L"");
    ASSERT_TRUE(launcher.Started());
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    EXPECT_EQ(ReadBytes(folder / L"NBCmd.txt"), ReadBytes(folder / L"nbcmd.example"));

    // Closing the window is ignored.
    ASSERT_TRUE(launcher.Send(window, WM_CLOSE, 0, 0));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(launcher.Running());

    // Nothing reaches the disk before a save point; the session's end is one.
    EndSession(launcher, window);
    const TString ini = folder / L"NB.ini";
    const struct {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } expected[] = {
        {L"general", L"language", L""},
        {L"general", L"skin", L""},
        {L"general", L"command", L".\\NBCmd.txt"},
        {L"general", L"runicon", L".\\NBRun.ico"},
        {L"general", L"trayicon", L".\\NBTray.ico"},
        {L"general", L"midclick", L"0"},
        {L"general", L"showhidden", L"0"},
        {L"general", L"runposx", L"300"},
        {L"general", L"runposy", L"400"},
        {L"general", L"theme", L"auto"},
        {L"general", L"confirm_exit", L"<absent>"},
        {L"general", L"priority", L"<absent>"},
        {L"general", L"nosysmenu", L"<absent>"},
        {L"hotkey", L"ShowMenu", L"Alt + LWin"},
        {L"hotkey", L"ShowContextMenu", L"Alt + RWin"},
        {L"hotkey", L"RunDialog", L"Ctrl + LWin"},
        {L"hotkey", L"ShowMenuAtMouse", L"Shift + LWin"},
        {L"hotkey", L"ShowContextMenu_alt", L"Ctrl + Alt + LWin"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(SettingValue(ini, e.section, e.key), e.value) << Narrow(e.key);
    EXPECT_TRUE(launcher.Running()) << "the session's end alone does not end the launcher";
}

namespace {

// Windows' choice of light or dark apps for the current user; deleted again
// with the guard.
class AppsTheme {
public:
    explicit AppsTheme(DWORD light) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &light,
                        sizeof light);
    }
    ~AppsTheme() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme"); }
    void Set(DWORD light) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &light,
                        sizeof light);
    }

private:
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
};

// The colour at the right end of the main menu's first item.
COLORREF FirstItemBackground(LauncherProcess& launcher, HWND window) {
    LeftTrayClick(launcher, window, POINT{100, 100});
    HWND menu = launcher.WaitForMenu();
    if (!menu)
        return CLR_INVALID;
    WaitForInputIdle(launcher.Handle(), 5000);
    Sleep(200);
    RECT r = {};
    GetWindowRect(menu, &r);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, r.right - 8, r.top + 10);
    ReleaseDC(nullptr, screen);
    CloseMenu(launcher, menu);
    return colour;
}

} // namespace

TEST(LauncherEndToEnd, MenusFollowWindowsLightOrDarkUnlessTheSettingSaysOtherwise) {
    AppsTheme windows(0); // dark apps
    struct Case {
        const wchar_t* setting; // none: absent
        bool dark;
    };
    int run = 0;
    for (const Case& c :
         {Case{nullptr, true}, Case{L"light", false}, Case{L"DARK", true}, Case{L"sepia", true}}) {
        SCOPED_TRACE(c.setting ? Narrow(c.setting) : "absent");
        ProgramFolderCopy folder;
        WriteCommandFile(folder / L"NBCmd.txt", 1, true);
        if (c.setting)
            WriteUtf16(folder / L"NB.ini", TString(L"[general]\r\ntheme = ") + c.setting + L"\r\n");
        LauncherProcess launcher(folder, L"--sid=theme" + std::to_wstring(run++));
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        const COLORREF background = FirstItemBackground(launcher, window);
        ASSERT_NE(background, CLR_INVALID);
        EXPECT_EQ(background, c.dark ? RGB(43, 43, 43) : RGB(255, 255, 255));
        if (!c.setting) {
            // Windows switched to light apps: the next menu follows, no restart.
            windows.Set(1);
            EXPECT_EQ(FirstItemBackground(launcher, window), RGB(255, 255, 255));
            windows.Set(0);
            EndSession(launcher, window);
            EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"theme"), L"auto");
        }
    }
}

TEST(LauncherEndToEnd, OwnSettingsFileKeepsAnExistingCommandFile) {
    ProgramFolderCopy folder;
    WriteCommandFile(folder / L"NBCmd.txt", 1, true);
    const auto before = ReadBytes(folder / L"NBCmd.txt");
    WriteUtf16(folder / L"my.ini",
               L"[general]\r\nrunposx = 12\r\nmidclick = yes\r\npriority = High\r\n");

    LauncherProcess launcher(folder, L"--ini=my.ini --sid=own");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    EndSession(launcher, window);

    EXPECT_EQ(ReadBytes(folder / L"NBCmd.txt"), before) << "never copied over an existing file";
    const TString ini = folder / L"my.ini";
    EXPECT_EQ(SettingValue(ini, L"general", L"command"), L".\\NBCmd.txt");
    EXPECT_EQ(SettingValue(ini, L"general", L"runposx"), L"12");
    EXPECT_EQ(SettingValue(ini, L"general", L"runposy"), L"400");
    EXPECT_EQ(SettingValue(ini, L"general", L"midclick"), L"0") << "yes is not on";
    EXPECT_EQ(SettingValue(ini, L"general", L"priority"), L"High") << "never written";
    EXPECT_EQ(GetFileAttributesW((folder / L"NB.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetPriorityClass(launcher.Handle()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
}

TEST(LauncherEndToEnd, SingleInstancePerName) {
    ProgramFolderCopy folder;
    LauncherProcess first(folder, L"--sid=one");
    HWND firstWindow = first.WaitForMainWindow();
    ASSERT_TRUE(firstWindow);

    // Another name runs beside it, a very long one too.
    LauncherProcess other(folder, L"--sid=two");
    LauncherProcess longName(folder, L"--sid=" + TString(200, L'n'));
    ASSERT_TRUE(other.WaitForMainWindow());
    ASSERT_TRUE(longName.WaitForMainWindow());

    // The same name hands over: the first shows its main menu, the second ends.
    LauncherProcess second(folder, L"--sid=one");
    DWORD code = 99;
    ASSERT_TRUE(second.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
    HWND menu = first.WaitForMenu();
    ASSERT_TRUE(menu) << "the running launcher shows its main menu";
    EXPECT_TRUE(CloseMenu(first, menu));
    EXPECT_TRUE(other.Running());
    EXPECT_TRUE(ProcessWindows(other.Id(), L"#32768").empty());

    // Without a name the window's title is empty, and that is what is looked for.
    LauncherProcess unnamed(folder, L"");
    HWND unnamedWindow = unnamed.WaitForMainWindow();
    ASSERT_TRUE(unnamedWindow);
    LauncherProcess unnamed2(folder, L"");
    ASSERT_TRUE(unnamed2.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
    menu = unnamed.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(CloseMenu(unnamed, menu));

    // "false" switches the test off; "False" does not.
    LauncherProcess free1(folder, L"--sid=one --single-instance=false");
    LauncherProcess free2(folder, L"--sid=one --single-instance=false");
    EXPECT_TRUE(free1.WaitForMainWindow());
    EXPECT_TRUE(free2.WaitForMainWindow());
    LauncherProcess notFree(folder, L"--sid=one --single-instance=False");
    EXPECT_TRUE(notFree.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
}

TEST(LauncherEndToEnd, TrayClickOpensTheMainMenuAtTheMouse) {
    ProgramFolderCopy folder;
    LauncherProcess launcher(folder, L"--sid=tray");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    LeftTrayClick(launcher, window, POINT{420, 260});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    RECT r = {};
    GetWindowRect(menu, &r);
    EXPECT_NEAR(r.left, 420, 2);
    EXPECT_NEAR(r.top, 260, 2);
    // Painted once the menu's loop waits for input.
    WaitForInputIdle(launcher.Handle(), 5000);
    SaveScreenshot(L"launcher-tray-menu");
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // A press dragged away before the release opens nothing.
    SetCursorPos(420, 260);
    ASSERT_TRUE(launcher.Send(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONDOWN));
    SetCursorPos(500, 300);
    ASSERT_TRUE(launcher.Send(window, WM_TRAY_CALLBACK, 10, WM_MOUSEMOVE));
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONUP);
    EXPECT_FALSE(launcher.WaitForMenu(1000));
}

TEST(LauncherEndToEnd, TheTrayIconAnswersTheKeyboard) {
    ProgramFolderCopy folder;
    WriteCommandFile(folder / L"NBCmd.txt", 1, true);
    LauncherProcess launcher(folder, L"--sid=keys");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    const int mainHeight = MainMenuHeight(launcher, window, POINT{200, 150});
    ASSERT_GT(mainHeight, 0);

    // As the shell sends them (notification version 4): the event and the
    // icon's number in lParam, the icon's place in wParam. The mouse is
    // elsewhere: a menu opened from the keyboard opens at the icon.
    SetCursorPos(50, 50);
    const WPARAM icon = MAKEWPARAM(600, 450);
    HWND menu = nullptr;
    struct Key {
        UINT event;
        bool mainMenu;
        const char* what;
    };
    for (const Key& key :
         {Key{NIN_KEYSELECT, true, "Enter or Space: the main menu"},
          Key{WM_CONTEXTMENU, false, "Shift+F10 or the menu key: the internal menu"}}) {
        SCOPED_TRACE(key.what);
        PostMessageW(window, WM_TRAY_CALLBACK, icon, MAKELPARAM(key.event, 10));
        menu = launcher.WaitForMenu();
        ASSERT_TRUE(menu);
        RECT r = {};
        GetWindowRect(menu, &r);
        EXPECT_NEAR(r.left, 600, 2);
        EXPECT_NEAR(r.top, 450, 2);
        EXPECT_EQ(MenuHeight(menu) == mainHeight, key.mainMenu);
        ASSERT_TRUE(CloseMenu(launcher, menu));
    }

    // A right click: the release opens the internal menu, and the context
    // menu request the shell sends after it opens nothing more, even when it
    // comes only once the menu has closed.
    for (UINT event : {WM_RBUTTONDOWN, WM_RBUTTONUP})
        PostMessageW(window, WM_TRAY_CALLBACK, icon, MAKELPARAM(event, 10));
    menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_NE(MenuHeight(menu), mainHeight);
    ASSERT_TRUE(CloseMenu(launcher, menu));
    PostMessageW(window, WM_TRAY_CALLBACK, icon, MAKELPARAM(WM_CONTEXTMENU, 10));
    EXPECT_FALSE(launcher.WaitForMenu(1000)) << "one menu for one click";
}

TEST(LauncherEndToEnd, ChangedCommandFileIsReloadedBeforeTheNextMenu) {
    ProgramFolderCopy folder;
    const TString commands = folder / L"NBCmd.txt";
    WriteCommandFile(commands, 1, true);
    LauncherProcess launcher(folder, L"--sid=watch");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    const int oneEntry = MainMenuHeight(launcher, window, POINT{100, 100});
    ASSERT_GT(oneEntry, 0);

    WriteCommandFile(commands, 6, true);
    BumpWriteTime(commands, 5);
    LeftTrayClick(launcher, window, POINT{100, 100});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    const int sixEntries = MenuHeight(menu);
    EXPECT_GT(sixEntries, oneEntry + 4 * (oneEntry / 2)) << "the new entries are there";
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // A close too many (a slip when editing by hand) hides nothing after it.
    WriteUtf16(commands, L"A = a.exe\r\n<\r\nB = b.exe\r\nC = c.exe\r\nD = d.exe\r\n"
                         L"E = e.exe\r\nF = f.exe\r\n");
    BumpWriteTime(commands, 7);
    LeftTrayClick(launcher, window, POINT{100, 100});
    menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuHeight(menu), sixEntries) << "every entry after the stray '<'";
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // Saved without the byte order mark: the user is told once, the menu keeps
    // its entries.
    WriteCommandFile(commands, 2, false);
    BumpWriteTime(commands, 10);
    LeftTrayClick(launcher, window, POINT{100, 100});
    HWND box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(HasChildText(box, L"UNICODE"));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuHeight(menu), sixEntries);
    ASSERT_TRUE(CloseMenu(launcher, menu));

    LeftTrayClick(launcher, window, POINT{100, 100});
    menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(ProcessWindows(launcher.Id(), L"#32770").empty()) << "told only once";
    ASSERT_TRUE(CloseMenu(launcher, menu));
}

TEST(LauncherEndToEnd, MiddleClickOnTheDesktopThroughNBdll) {
    ProgramFolderCopy folder;
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nmidclick = 1\r\n");
    LauncherProcess launcher(folder, L"--sid=hook");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    SendMiddleClickAt(POINT{640, 500});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu) << "the hook reported the click";
    RECT r = {};
    GetWindowRect(menu, &r);
    EXPECT_NEAR(r.left, 640, 2);
    EXPECT_NEAR(r.top, 500, 2);
    ASSERT_TRUE(CloseMenu(launcher, menu));
}

TEST(LauncherEndToEnd, MissingHookLibraryLeavesTheMiddleClickOff) {
    ProgramFolderCopy folder(false);
    LauncherProcess launcher(folder, L"--sid=nohook");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    SendMiddleClickAt(POINT{640, 500});
    EXPECT_FALSE(launcher.WaitForMenu(1000));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"midclick"), L"0");

    // Asked for, but not there: still no menu, and the launcher runs on.
    ProgramFolderCopy asked(false);
    WriteUtf16(asked / L"NB.ini", L"[general]\r\nmidclick = 1\r\n");
    LauncherProcess launcher2(asked, L"--sid=nohook2");
    HWND window2 = launcher2.WaitForMainWindow();
    ASSERT_TRUE(window2);
    SendMiddleClickAt(POINT{640, 500});
    EXPECT_FALSE(launcher2.WaitForMenu(1000));
    EXPECT_TRUE(launcher2.Running());
}

TEST(LauncherEndToEnd, TrayIconComesBackAfterAShellRestartAndAHandOver) {
    ProgramFolderCopy folder;
    LauncherProcess launcher(folder, L"--sid=shell");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    const TString tip = L"Nimbar [shell]";
    ASSERT_TRUE(TrayIconShown(window, tip));

    // The taskbar went away with the icon; the new one announces itself.
    ASSERT_TRUE(RemoveTrayIcon(window));
    ASSERT_FALSE(TrayIconShown(window, tip));
    PostMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return TrayIconShown(window, tip); }, 10000));

    // A second launcher with the same name also puts it back.
    ASSERT_TRUE(RemoveTrayIcon(window));
    LauncherProcess second(folder, L"--sid=shell");
    DWORD code = 99;
    ASSERT_TRUE(second.WaitForExit(20000, &code));
    EXPECT_TRUE(WaitUntil([&] { return TrayIconShown(window, tip); }, 10000));
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(CloseMenu(launcher, menu));
}

TEST(LauncherEndToEnd, LanguageFromTheSettingsFile) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(MakeDirs(folder / L"Lng"));
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\Lng\\de.lng").c_str(),
                          (folder / L"Lng\\de.lng").c_str(), FALSE));
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nlanguage = de.lng\r\n");
    WriteUtf16(folder / L"other.ini", L"[general]\r\nlanguage = xx.lng\r\n");

    // A language that cannot be loaded (missing for one start, say) gives the
    // English texts for this run, and the choice is kept for the next.
    struct Case {
        const wchar_t* arguments;
        const wchar_t* settings;
        const wchar_t* word; // of the message about a file without its mark
        const wchar_t* stored;
        const char* why;
    };
    const Case cases[] = {
        {L"--sid=de", L"NB.ini", L"Befehlsdatei", L"de.lng", "the text of Lng\\de.lng"},
        {L"--sid=xx --ini=other.ini", L"other.ini", L"command file", L"xx.lng",
         "the built-in English text"},
    };
    int bump = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteCommandFile(folder / L"NBCmd.txt", 1, true);
        LauncherProcess launcher(folder, c.arguments);
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        WriteCommandFile(folder / L"NBCmd.txt", 1, false);
        BumpWriteTime(folder / L"NBCmd.txt", bump += 5);
        LeftTrayClick(launcher, window, POINT{100, 100});
        HWND box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_TRUE(HasChildText(box, c.word));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        HWND menu = launcher.WaitForMenu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(CloseMenu(launcher, menu));
        EndSession(launcher, window);
        EXPECT_EQ(SettingValue(folder / c.settings, L"general", L"language"), c.stored);
    }
}

namespace {

// The colour in the middle of a bitmap file.
COLORREF BitmapCentre(const TString& path) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap)
        return CLR_INVALID;
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, info.bmWidth / 2, info.bmHeight / 2);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colour;
}

bool Near(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= 12 && abs(GetGValue(a) - GetGValue(b)) <= 12 &&
           abs(GetBValue(a) - GetBValue(b)) <= 12;
}

// Share of the pixels across the middle row of the menu's only item that show
// `colour`.
double ShareOfColourInItemRow(HWND menu, COLORREF colour) {
    RECT r = {};
    GetWindowRect(menu, &r);
    int y = (r.top + r.bottom) / 2;
    HDC screen = GetDC(nullptr);
    int matching = 0, total = 0;
    for (int x = r.left + 4; x < r.right - 4; ++x, ++total)
        matching += Near(GetPixel(screen, x, y), colour);
    ReleaseDC(nullptr, screen);
    return total ? static_cast<double>(matching) / total : 0.0;
}

} // namespace

TEST(LauncherEndToEnd, SkinFromTheSettingsFile) {
    ProgramFolderCopy folder;
    const TString skin = L"Graphite";
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\" + skin, folder / (L"skin\\" + skin)));
    const COLORREF background = BitmapCentre(folder / (L"skin\\" + skin + L"\\bk.bmp"));
    ASSERT_NE(background, CLR_INVALID);
    WriteCommandFile(folder / L"NBCmd.txt", 1, true);

    struct Case {
        const wchar_t* setting;
        bool skinned;
        const wchar_t* stored;
    };
    const Case cases[] = {
        {L"Graphite", true, L"Graphite"},
        {L"", false, L""},
        {L"NoSuchSkin", false, L""},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.setting));
        WriteUtf16(folder / L"NB.ini", TString(L"[general]\r\nskin = ") + c.setting + L"\r\n");
        // An instance name of its own, so that a start never meets the instance
        // of the case before while that one is still being taken down.
        LauncherProcess launcher(folder, L"--sid=skin" + std::to_wstring(run++));
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        LeftTrayClick(launcher, window, POINT{200, 200});
        HWND menu = launcher.WaitForMenu();
        ASSERT_TRUE(menu);
        PumpMessages(300);
        if (c.skinned)
            SaveScreenshot(L"launcher-skinned-menu");
        double share = ShareOfColourInItemRow(menu, background);
        if (c.skinned)
            EXPECT_GT(share, 0.5) << "the item is painted with the skin's bk.bmp";
        else
            EXPECT_LT(share, 0.2) << "the built-in colours";
        ASSERT_TRUE(CloseMenu(launcher, menu));
        EndSession(launcher, window);
        EXPECT_EQ(SettingValue(folder / L"NB.ini", L"general", L"skin"), c.stored);
    }
}

TEST(LauncherEndToEnd, DarkPaletteAndDarkSkinFromTheSettingsFile) {
    // The built-in dark palette, and the dark skin with the light texts its
    // colors.ini names, on the example commands: the menu lies mostly on the
    // look's background, its texts in the look's text colour.
    ProgramFolderCopy folder;
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Midnight", folder / L"skin\\Midnight"));
    ASSERT_TRUE(
        CopyFileW((folder / L"nbcmd.example").c_str(), (folder / L"NBCmd.txt").c_str(), FALSE));
    struct Look {
        const wchar_t* settings;
        COLORREF background;
        COLORREF text;
        const wchar_t* screenshot;
    };
    const Look looks[] = {
        {L"theme = dark\r\nskin =\r\n", RGB(43, 43, 43), RGB(242, 242, 242), L"launcher-dark-menu"},
        {L"theme = light\r\nskin = Midnight\r\n", BitmapCentre(folder / L"skin\\Midnight\\bk.bmp"),
         RGB(0xEE, 0xF0, 0xF4), L"launcher-midnight-menu"},
    };
    int run = 0;
    for (const Look& look : looks) {
        SCOPED_TRACE(Narrow(look.screenshot));
        WriteUtf16(folder / L"NB.ini", TString(L"[general]\r\n") + look.settings);
        LauncherProcess launcher(folder, L"--sid=dark" + std::to_wstring(run++));
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        LeftTrayClick(launcher, window, POINT{200, 200});
        HWND menu = launcher.WaitForMenu();
        ASSERT_TRUE(menu);
        PumpMessages(300);
        SaveScreenshot(look.screenshot);
        RECT r = {};
        GetWindowRect(menu, &r);
        const int area = (r.right - r.left) * (r.bottom - r.top);
        EXPECT_GT(CountScreenPixels(r, look.background, 12), area * 2 / 5)
            << "the look's background";
        // The texts' column: right of the icons (whose light parts could pass
        // for text), left of the submenu arrows.
        const RECT texts = {r.left + (r.right - r.left) / 4, r.top, r.right - 24, r.bottom};
        EXPECT_GT(CountScreenPixels(texts, look.text, 12), 50) << "the texts in the look's colour";
        std::printf("%ls: menu at %ld,%ld-%ld,%ld\n", look.screenshot, r.left, r.top, r.right,
                    r.bottom);
        ASSERT_TRUE(CloseMenu(launcher, menu));
        EndSession(launcher, window);
    }
}

TEST(LauncherEndToEnd, ChosenEntryRuns) {
    ProgramFolderCopy folder;
    const TString helper = folder / L"recordargs.exe";
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), helper.c_str(), FALSE));
    const TString record = folder / L"record.txt";
    WriteUtf16(folder / L"NBCmd.txt",
               L"Record = \"" + helper + L"\" chosen \"C:\\My Docs\\a.txt\" -n\r\n");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
    LauncherProcess launcher(folder, L"--sid=run");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    LeftTrayClick(launcher, window, POINT{200, 200});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    // The menu loop reads the launcher thread's keys: select the entry, run it.
    ChooseMenuEntry(menu, 0);
    Record run = WaitForRecord(record);
    ASSERT_TRUE(run.ran) << "the entry's program ran";
    // The program sees the arguments as written: the quotes group the path.
    const std::vector<TString> expected = {L"chosen", L"C:\\My Docs\\a.txt", L"-n"};
    EXPECT_EQ(run.crtArgs, expected) << Narrow(run.commandLine);
    EXPECT_EQ(run.shellArgs, expected) << Narrow(run.commandLine);
    EXPECT_TRUE(NoMenuOpen(launcher));
    EXPECT_TRUE(launcher.Running());
}
