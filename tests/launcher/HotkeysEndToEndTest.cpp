// The real Nimbar.exe under Wine: the five hotkeys from the settings file and
// what WM_HOTKEY opens.
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

// Runs the launcher as a separate process and looks at its hotkeys from two sides. WM_HOTKEY
// messages put straight into its window show what each number opens, with no key pressed; trying
// to register a combination from the test process shows whether the launcher holds it, since
// Windows gives a combination to one holder at a time. The settings file must therefore be written
// before Start, and the probed combinations must not be in use by anything else on the desktop.
constexpr UINT kAllThree = MOD_CONTROL | MOD_ALT | MOD_SHIFT;

// Whether this process can take the combination now (and gives it back):
// false while the launcher holds it.
bool CombinationFree(UINT modifiers, UINT key) {
    // The window is never shown; it only owns the registration, which Windows allows just for a
    // window of the calling thread.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    const bool free = RegisterHotKey(probe, 77, modifiers, key) != FALSE;
    // A successful try has really taken the combination, so it is released before anyone else, the
    // launcher included, asks for it.
    if (free)
        UnregisterHotKey(probe, 77);
    DestroyWindow(probe);
    return free;
}

} // namespace

// The empty class gives these tests a suite name of their own; the folder, the launcher, its
// window and Start come from LauncherTest.
class HotkeysEndToEnd : public LauncherTest {};

TEST_F(HotkeysEndToEnd, HotkeyNumbersOpenTheMainMenuAtTheirPoints) {
    ASSERT_TRUE(Start(L"--sid=hotkeys"));

    // Number 1: the top-left corner of the primary screen, wherever the mouse is.
    SetCursorPos(400, 300);
    // Posted rather than sent, because an open menu runs its own message loop and a sent message
    // could keep this thread waiting until the menu closes.
    PostMessageW(window, WM_HOTKEY, 1, 0);
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    RECT r = {};
    GetWindowRect(menu, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // Number 4: at the mouse.
    SetCursorPos(350, 220);
    PostMessageW(window, WM_HOTKEY, 4, 0);
    menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    GetWindowRect(menu, &r);
    EXPECT_NEAR(r.left, 350, 2);
    EXPECT_NEAR(r.top, 220, 2);
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // Numbers outside 1 to 5 do nothing.
    ASSERT_TRUE(launcher.Send(window, WM_HOTKEY, 0, 0));
    ASSERT_TRUE(launcher.Send(window, WM_HOTKEY, 6, 0));
    EXPECT_FALSE(launcher.WaitForMenu(1000));
    EXPECT_TRUE(launcher.Running());
}

TEST_F(HotkeysEndToEnd, RegistersTheValidTextsOnlyAndKeepsWhatIsWritten) {
    // One kind of text per line: a valid one, one with an empty part between two plus signs, one
    // with an unknown modifier, one in small letters without spaces, and one with Del as its key.
    WriteUtf16(folder / L"NB.ini", L"[hotkey]\r\n"
                                   L"ShowMenu = Ctrl + Alt + Shift + F9\r\n"
                                   L"ShowContextMenu = Ctrl + + F10\r\n"
                                   L"RunDialog = Hyper + F11\r\n"
                                   L"ShowMenuAtMouse = ctrl+alt+shift+F12\r\n"
                                   L"ShowContextMenu_alt = Ctrl + Alt + Del\r\n");
    // Another program holds the combination of ShowMenuAtMouse.
    HWND holder = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // Taken before the launcher starts, so that its own attempt at this combination is refused.
    ASSERT_TRUE(RegisterHotKey(holder, 1, kAllThree, VK_F12));

    ASSERT_TRUE(Start(L"--sid=hotkeytexts"));
    EXPECT_FALSE(CombinationFree(kAllThree, VK_F9)) << "ShowMenu is registered";
    // These probes ask for what a lenient reading would have registered: Ctrl + F10 if the empty
    // part were skipped, plain F11 if the unknown modifier were dropped.
    EXPECT_TRUE(CombinationFree(MOD_CONTROL, VK_F10));
    EXPECT_TRUE(CombinationFree(0, VK_F11));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, VK_DELETE));
    // The holder has to let go first: while it has the combination, the probe fails whatever the
    // launcher did.
    UnregisterHotKey(holder, 1);
    DestroyWindow(holder);
    EXPECT_TRUE(CombinationFree(kAllThree, VK_F12)) << "a taken combination is not retried";
    EXPECT_TRUE(launcher.Running());

    // The texts stay as written, with no default put in their place.
    EndSession(launcher, window);
    const TString ini = folder / L"NB.ini";
    EXPECT_EQ(SettingValue(ini, L"hotkey", L"ShowContextMenu"), L"Ctrl + + F10");
    EXPECT_EQ(SettingValue(ini, L"hotkey", L"RunDialog"), L"Hyper + F11");
    EXPECT_EQ(SettingValue(ini, L"hotkey", L"ShowMenuAtMouse"), L"ctrl+alt+shift+F12");
}

TEST_F(HotkeysEndToEnd, FirstStartRegistersTheDefaults) {
    // Without this check, a combination already in use elsewhere would pass for one the launcher
    // registered.
    ASSERT_TRUE(CombinationFree(MOD_ALT | MOD_WIN, VK_LWIN));
    ASSERT_TRUE(Start(L"--sid=hotkeydefaults"));
    // LWin counts both as modifier and as key: the text "Alt + LWin" becomes MOD_ALT | MOD_WIN
    // with VK_LWIN.
    EXPECT_FALSE(CombinationFree(MOD_ALT | MOD_WIN, VK_LWIN));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_ALT | MOD_WIN, VK_LWIN));
    EXPECT_FALSE(CombinationFree(MOD_SHIFT | MOD_WIN, VK_LWIN));
    // Written at once, not only at the first save point (Exit).
    const TString ini = folder / L"NB.ini";
    EXPECT_TRUE(WaitUntil(
        [&] { return SettingValue(ini, L"hotkey", L"ShowMenu") == L"Alt + LWin"; }, 5000));
    EXPECT_EQ(SettingValue(ini, L"hotkey", L"ShowContextMenu_alt"), L"Ctrl + Alt + LWin");

    // A start that finds every setting writes nothing.
    TerminateProcess(launcher.Handle(), 0);
    // A terminated process saves nothing on its way out, so the file is still as the start left
    // it. Waiting for its end keeps a late write from falling after the time is taken.
    ASSERT_TRUE(launcher.WaitForExit(5000));
    WIN32_FILE_ATTRIBUTE_DATA before = {};
    ASSERT_TRUE(GetFileAttributesExW(ini.c_str(), GetFileExInfoStandard, &before));
    LauncherProcess second(folder, L"--sid=hotkeydefaults");
    HWND secondWindow = second.WaitForMainWindow();
    ASSERT_TRUE(secondWindow);
    DWORD_PTR answer = 0;
    // An answer to WM_NULL shows that the second launcher is handling messages; the pause after it
    // leaves time for a delayed write.
    ASSERT_TRUE(SendMessageTimeoutW(secondWindow, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &answer));
    Sleep(500);
    WIN32_FILE_ATTRIBUTE_DATA after = {};
    ASSERT_TRUE(GetFileAttributesExW(ini.c_str(), GetFileExInfoStandard, &after));
    // Equal times rule out even a rewrite with the same content, which comparing the settings
    // would not notice.
    EXPECT_EQ(CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime), 0);
}

TEST_F(HotkeysEndToEnd, ContextMenuHotkeysOpenTheInternalMenuAtTheCorner) {
    ASSERT_TRUE(Start(L"--sid=hotkeyinternal", 1));
    SetCursorPos(420, 330);

    PostMessageW(window, WM_HOTKEY, 1, 0);
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    // Both kinds of menu open at the same corner, so the height is what tells them apart below.
    const int mainMenuHeight = MenuHeight(menu);
    ASSERT_TRUE(CloseMenu(launcher, menu));

    for (WPARAM number : {2, 5}) {
        PostMessageW(window, WM_HOTKEY, number, 0);
        menu = launcher.WaitForMenu();
        ASSERT_TRUE(menu) << number;
        RECT r = {};
        GetWindowRect(menu, &r);
        EXPECT_EQ(r.left, 0) << number;
        EXPECT_EQ(r.top, 0) << number;
        EXPECT_GT(MenuHeight(menu), mainMenuHeight) << number << ": not the one-entry main menu";
        // Closed before the next number is posted, or the next wait could find this menu instead
        // of a new one.
        ASSERT_TRUE(CloseMenu(launcher, menu));
    }
}
