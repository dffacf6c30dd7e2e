// The real Nimbar.exe with a hand-made command file nested 60,000 levels deep:
// it starts, and a tray click opens the main menu.
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

TEST(DeepMenuEndToEnd, SixtyThousandLevelFileStartsAndOpens) {
    ProgramFolderCopy folder;
    TString body = L"Top = top.exe\r\n";
    for (int i = 0; i < 60000; ++i)
        body += L">Level\r\n";
    body += L"Bottom = bottom.exe\r\n";
    ASSERT_TRUE(WriteUtf16(folder / L"NBCmd.txt", body));

    LauncherProcess launcher(folder, L"--sid=deep");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(launcher.Running());
    LeftTrayClick(launcher, window, POINT{300, 200});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(CloseMenu(launcher, menu));
    EXPECT_TRUE(launcher.Running());
}
