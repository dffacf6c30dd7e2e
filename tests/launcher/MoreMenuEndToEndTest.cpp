// The real Nimbar.exe with a command file and a folder just over one popup
// long: the popup ends with "More", whose submenu holds the rest, and the last
// entry of all is reached with the keyboard and runs.
#include <string>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"
#include "PopupChain.h"

using namespace nbtest;

namespace {

class MoreMenuEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        helper = folder / L"recordargs.exe";
        record = folder / L"record.txt";
        ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), helper.c_str(), FALSE));
    }

    // Starts the launcher on `commands`, opens the main menu with a tray
    // click and presses `keys` in it.
    void OpenAndPress(const TString& commands, std::initializer_list<WPARAM> keys) {
        ASSERT_TRUE(WriteUtf16(folder / L"NBCmd.txt", commands));
        SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
        launcher.Start(folder.Path(), L"--sid=more");
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        LeftTrayClick(launcher, window, POINT{200, 200});
        HWND menu = launcher.WaitForMenu();
        ASSERT_TRUE(menu);
        PressKeys(menu, keys);
    }

    ProgramFolderCopy folder;
    LauncherProcess launcher;
    TString helper, record;
};

// Up from no selection reaches a popup's last item: "More", whose popup opens
// with Right, its first item selected; Up again wraps to its last item.
TEST_F(MoreMenuEndToEnd, TheLastEntryOfALongFileIsReachedThroughMore) {
    const int entries = static_cast<int>(kPopupItemLimit) + 5;
    TString body;
    for (int i = 0; i + 1 < entries; ++i)
        body += L"Entry " + std::to_wstring(i) + L" = \"" + helper + L"\" entry" +
                std::to_wstring(i) + L"\r\n";
    body += L"Last = \"" + helper + L"\" last\r\n";
    OpenAndPress(body, {VK_UP, VK_RIGHT, VK_UP, VK_RETURN});
    Record run = WaitForRecord(record);
    ASSERT_TRUE(run.ran) << "the last entry ran";
    EXPECT_EQ(run.crtArgs, std::vector<TString>{L"last"});
    EXPECT_TRUE(NoMenuOpen(launcher));
    EXPECT_TRUE(launcher.Running());
}

TEST_F(MoreMenuEndToEnd, TheLastFileOfALongFolderIsReachedThroughMore) {
    const TString big = folder / L"Root\\Big";
    ASSERT_TRUE(CreateDirectoryW((folder / L"Root").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(big.c_str(), nullptr));
    for (size_t i = 0; i < kPopupItemLimit + 5; ++i) {
        const TString name = big + L"\\f" + std::to_wstring(10000 + i) + L".txt";
        UniqueHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
    }
    // Last in name order.
    ASSERT_TRUE(CopyFileW(helper.c_str(), (big + L"\\zz-last.exe").c_str(), FALSE));
    // Down selects and fills the folder, Right opens it.
    OpenAndPress(L" = " + folder / L"Root\\**" + L"\r\n",
                 {VK_DOWN, VK_RIGHT, VK_UP, VK_RIGHT, VK_UP, VK_RETURN});
    Record run = WaitForRecord(record);
    ASSERT_TRUE(run.ran) << "the folder's last file ran";
    EXPECT_NE(run.commandLine.find(L"zz-last.exe"), TString::npos) << Narrow(run.commandLine);
    EXPECT_TRUE(NoMenuOpen(launcher));
    EXPECT_TRUE(launcher.Running());
}

} // namespace
