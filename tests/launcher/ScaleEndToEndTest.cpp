// The real Nimbar.exe on a screen of 100 %, 150 % and 200 %: the screen's
// LogPixels setting is changed for the launcher started next (and put back
// afterwards), the main menu with a folder submenu and the internal menu are
// opened and photographed, and every popup has grown with the scale.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

SIZE WindowSize(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

struct Popups {
    SIZE main = {};
    SIZE folder = {};
    SIZE internal = {};
};

// A program folder with the Graphite skin, a few commands with icons and a
// folder submenu of subfolders and files.
void PrepareFolder(const ProgramFolderCopy& folder) {
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite"));
    const TString projects = folder / L"Projects";
    for (const wchar_t* sub : {L"", L"\\Alpha", L"\\Beta", L"\\Gamma"})
        CreateDirectoryW((projects + sub).c_str(), nullptr);
    for (const wchar_t* file : {L"\\notes.txt", L"\\plan.txt", L"\\setup.ini"})
        ASSERT_TRUE(WriteUtf16(projects + file, L"x"));
    ASSERT_TRUE(WriteUtf16(folder / L"NBCmd.txt", L"> Projects = shell32.dll,3\r\n"
                                                  L"\t*.txt|*.ini = " +
                                                      projects +
                                                      L"\\**\r\n"
                                                      L"<\r\n"
                                                      L"Notepad = notepad.exe\r\n"
                                                      L"Command Prompt = cmd.exe\r\n"
                                                      L"Registry Editor = regedit.exe\r\n"
                                                      L"\r\n"
                                                      L"Windows Folder = %windir%\r\n"));
    ASSERT_TRUE(WriteUtf16(folder / L"NB.ini", L"[general]\r\nskin = Graphite\r\n"));
}

// Starts the launcher at `dpi`, photographs its menus and measures them.
void ShowMenusAt(int dpi, Popups& popups) {
    ScreenDpiSetting setting(static_cast<DWORD>(dpi));
    ASSERT_TRUE(setting.Set());
    ProgramFolderCopy folder;
    ASSERT_NO_FATAL_FAILURE(PrepareFolder(folder));
    LauncherProcess launcher(folder, L"--sid=scale" + std::to_wstring(dpi));
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    const std::wstring percent = std::to_wstring(dpi * 100 / 96);

    // The main menu with the folder submenu, its first entry, open.
    LeftTrayClick(launcher, window, POINT{60, 40});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    PressKeys(menu, {VK_DOWN, VK_RIGHT});
    ASSERT_TRUE(
        WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000))
        << "the folder submenu opened";
    PumpMessages(400);
    std::vector<HWND> open = ProcessWindows(launcher.Id(), L"#32768");
    for (HWND popup : open) {
        SIZE size = WindowSize(popup);
        // The submenu lies to the right of the main menu.
        RECT r = {};
        GetWindowRect(popup, &r);
        if (r.left > 60 + 10)
            popups.folder = size;
        else
            popups.main = size;
    }
    SaveScreenshot(L"scale-" + percent + L"-main-menu");
    PressKeys(menu, {VK_ESCAPE, VK_ESCAPE});
    ASSERT_TRUE(NoMenuOpen(launcher));

    // The internal menu with its skin submenu.
    HWND internal = OpenInternalMenu(launcher, window);
    ASSERT_TRUE(internal);
    popups.internal = WindowSize(internal);
    for (int i = 0; i < kDownToSkins; ++i)
        PressKeys(internal, {VK_DOWN});
    PressKeys(internal, {VK_RIGHT});
    WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000);
    PumpMessages(400);
    SaveScreenshot(L"scale-" + percent + L"-internal-menu");
    PressKeys(internal, {VK_ESCAPE, VK_ESCAPE});
    EXPECT_TRUE(launcher.Running());
}

void ExpectScaled(SIZE at100, SIZE scaled, int dpi, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_GT(at100.cx, 0);
    ASSERT_GT(at100.cy, 0);
    // Heights follow the DPI closely (items, separators, skin rows); widths
    // follow the font, whose sizes are whole pixels.
    const double factor = dpi / 96.0;
    EXPECT_NEAR(static_cast<double>(scaled.cy) / at100.cy, factor, factor * 0.12);
    EXPECT_NEAR(static_cast<double>(scaled.cx) / at100.cx, factor, factor * 0.2);
}

} // namespace

TEST(ScaleEndToEnd, MenusGrowWithTheScreenDpi) {
    Popups at100, at150, at200;
    ASSERT_NO_FATAL_FAILURE(ShowMenusAt(96, at100));
    ASSERT_NO_FATAL_FAILURE(ShowMenusAt(144, at150));
    ASSERT_NO_FATAL_FAILURE(ShowMenusAt(192, at200));
    ExpectScaled(at100.main, at150.main, 144, "main menu at 150 %");
    ExpectScaled(at100.folder, at150.folder, 144, "folder submenu at 150 %");
    ExpectScaled(at100.internal, at150.internal, 144, "internal menu at 150 %");
    ExpectScaled(at100.main, at200.main, 192, "main menu at 200 %");
    ExpectScaled(at100.folder, at200.folder, 192, "folder submenu at 200 %");
    ExpectScaled(at100.internal, at200.internal, 192, "internal menu at 200 %");
}
