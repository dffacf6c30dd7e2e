// The real Nimbar.exe under Wine while one of its menus is open: triggers that
// arrive then open no second menu and reload nothing under the open one, the
// entry chosen is the entry shown, and a reload asked for meanwhile runs once
// the menu has closed. And a main menu with nothing to show still answers.
#include <memory>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

constexpr UINT WM_SHOW_INSTANCE = WM_USER + 3;
constexpr WPARAM kHotkeyShowMenu = 1;
constexpr WPARAM kHotkeyContextMenu = 2;

// A program folder with the recorder helper beside the launcher; the launcher
// passes NB_RECORD_FILE on to what it starts.
class MenuGateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        m_helper = m_folder / L"recordargs.exe";
        ASSERT_TRUE(
            CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), m_helper.c_str(), FALSE));
        m_record = m_folder / L"record.txt";
    }
    TString Entry(const TString& name) const {
        return name + L" = \"" + m_helper + L"\" " + name + L"\r\n";
    }
    void WriteCommands(const TString& body, bool bom = true) {
        ASSERT_TRUE(WriteUtf16(m_folder / L"NBCmd.txt", body, bom));
    }
    // The argument the helper was started with last, or "<none>".
    TString TakeRun() {
        Record run = WaitForRecord(m_record);
        DeleteFileW(m_record.c_str());
        return run.ran && run.shellArgs.size() == 1 ? run.shellArgs[0] : TString(L"<none>");
    }
    void Start(const TString& sid) {
        SetEnvironmentVariableW(L"NB_RECORD_FILE", m_record.c_str());
        m_launcher.reset(new LauncherProcess(m_folder, L"--sid=" + sid));
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        m_window = m_launcher->WaitForMainWindow();
    }
    size_t OpenMenus() { return ProcessWindows(m_launcher->Id(), L"#32768").size(); }

    ProgramFolderCopy m_folder;
    TString m_helper, m_record;
    std::unique_ptr<LauncherProcess> m_launcher;
    HWND m_window = nullptr;
};

} // namespace

TEST_F(MenuGateEndToEnd, TriggersUnderAnOpenMenuNeitherReloadNorOpenASecondMenu) {
    WriteCommands(Entry(L"first") + Entry(L"second"));
    Start(L"gate");
    ASSERT_TRUE(m_window);
    LeftTrayClick(*m_launcher, m_window, POINT{200, 200});
    HWND menu = m_launcher->WaitForMenu();
    ASSERT_TRUE(menu);

    // The file changes while the menu is open, and every trigger that could
    // reload it or open another menu arrives.
    WriteCommands(Entry(L"replaced") + Entry(L"first"));
    BumpWriteTime(m_folder / L"NBCmd.txt", 5);
    PostMessageW(m_window, WM_HOTKEY, kHotkeyShowMenu, 0);
    PostMessageW(m_window, WM_SHOW_INSTANCE, 0, 0);
    PostMessageW(m_window, WM_HOTKEY, kHotkeyContextMenu, 0);
    EXPECT_FALSE(WaitUntil([&] { return OpenMenus() != 1; }, 1500))
        << "the open menu stays, and no second one opens";
    const std::vector<HWND> menus = ProcessWindows(m_launcher->Id(), L"#32768");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus.front(), menu);

    // The entry chosen is the one the open menu shows.
    ChooseMenuEntry(menu, 0);
    EXPECT_EQ(TakeRun(), L"first");
    ASSERT_TRUE(WaitUntil([&] { return OpenMenus() == 0; }, 5000));

    // The next menu shows the changed file.
    LeftTrayClick(*m_launcher, m_window, POINT{200, 200});
    menu = m_launcher->WaitForMenu();
    ASSERT_TRUE(menu);
    ChooseMenuEntry(menu, 0);
    EXPECT_EQ(TakeRun(), L"replaced");
    EXPECT_TRUE(m_launcher->Running());
}

TEST_F(MenuGateEndToEnd, AReloadAskedForUnderAnOpenMenuRunsWhenItCloses) {
    WriteCommands(Entry(L"first"));
    Start(L"later");
    ASSERT_TRUE(m_window);
    LeftTrayClick(*m_launcher, m_window, POINT{200, 200});
    HWND menu = m_launcher->WaitForMenu();
    ASSERT_TRUE(menu);

    // Saved without the byte order mark: the reload tells the user so, which
    // shows when it runs.
    WriteCommands(Entry(L"other"), false);
    BumpWriteTime(m_folder / L"NBCmd.txt", 5);
    PostMessageW(m_window, WM_HOTKEY, kHotkeyShowMenu, 0);
    EXPECT_FALSE(m_launcher->WaitForMessageBox(1000)) << "nothing is reloaded under the menu";
    ASSERT_TRUE(CloseMenu(*m_launcher, menu));

    HWND box = m_launcher->WaitForMessageBox();
    ASSERT_TRUE(box) << "the reload ran once the menu had closed";
    EXPECT_TRUE(HasChildText(box, L"UNICODE"));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(
        WaitUntil([&] { return ProcessWindows(m_launcher->Id(), L"#32770").empty(); }, 5000));

    // The menu kept its entries.
    LeftTrayClick(*m_launcher, m_window, POINT{200, 200});
    menu = m_launcher->WaitForMenu();
    ASSERT_TRUE(menu);
    ChooseMenuEntry(menu, 0);
    EXPECT_EQ(TakeRun(), L"first");
}

TEST_F(MenuGateEndToEnd, AMenuWithNothingToShowStillOpensWithItsEmptyText) {
    struct Case {
        const char* name;
        bool bom;
        bool locked;
    };
    const Case cases[] = {
        {"only the byte order mark", true, false},
        {"locked by another program", true, true},
        {"not UTF-16", false, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCommands(c.bom ? TString() : Entry(L"x"), c.bom);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.locked)
            held = CreateFileW((m_folder / L"NBCmd.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        Start(L"empty" + std::to_wstring(run++));
        ASSERT_TRUE(m_window);
        // A command file that is not UTF-16 is reported first.
        if (!c.bom) {
            HWND box = m_launcher->WaitForMessageBox();
            ASSERT_TRUE(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        LeftTrayClick(*m_launcher, m_window, POINT{300, 300});
        HWND menu = m_launcher->WaitForMenu();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        ASSERT_TRUE(menu) << "the tray click shows the main menu";
        EXPECT_GT(MenuHeight(menu), 8) << "with one item";
        WaitForInputIdle(m_launcher->Handle(), 5000);
        if (run == 1)
            SaveScreenshot(L"launcher-empty-menu");
        ASSERT_TRUE(CloseMenu(*m_launcher, menu));
        m_launcher.reset();
    }
}
