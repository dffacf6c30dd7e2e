// The main menu in this process with a folder on the slow drive: a folder
// submenu that is not listed within its budget opens with its waiting item,
// which its files replace when the listing comes; a load goes on without a
// folder entry's listing and is built again with it; the drive list shows
// every drive at once and the labels of the quick ones while the slow one is
// still asked.
#include <string>
#include <windows.h>
#include <gtest/gtest.h>

#include "MenuWithIcon.h"
#include "ResponsivenessProbe.h"
#include "SlowDrive.h"
#include "TestSupport.h"
#include "TextStore.h"

using namespace nbtest;

namespace {

const UINT kFirst = 3500;

TString TextAt(CMenuWithIcon& menu, HMENU popup, int pos) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!GetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &info))
        return L"<none>";
    const TString* text =
        info.hSubMenu ? menu.SubmenuText(info.hSubMenu) : menu.ItemText(menu.KeyAt(popup, pos));
    return text ? *text : L"<no text>";
}

class SlowFolderMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(slow.Ready()) << slow.Problem();
        LoadLanguage(TString()); // the English texts
    }
    int Load(const TString& body) {
        const TString path = dir / L"NBCmd.txt";
        EXPECT_TRUE(WriteUtf16(path, body));
        return menu.LoadCommands(path, kFirst);
    }

    SlowDrive slow;
    TempDir dir;
    CMenuWithIcon menu{nullptr, nullptr, nullptr};
};

TEST_F(SlowFolderMenu, ASubmenuNotListedInItsBudgetShowsItsWaitingItemThenItsFiles) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(slow.MakeFile(L"list\\docs\\file" + std::to_wstring(i) + L".txt", "x"));
    Load(L"* = S:\\list\\**\r\n"); // listed at load while the drive is quick
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 1);
    HMENU docs = GetSubMenu(menu.Handle(), 0);
    ASSERT_TRUE(docs);
    ASSERT_TRUE(slow.SetDelay(300));
    // Selecting the folder's item fills its submenu, as the menu does.
    menu.OnMenuSelect(menu.Handle(), 0, MF_POPUP);
    ASSERT_EQ(GetMenuItemCount(docs), 1);
    EXPECT_EQ(TextAt(menu, docs, 0), L"Waiting for S:\\list\\docs...");
    EXPECT_TRUE(GetMenuState(docs, 0, MF_BYPOSITION) & MF_GRAYED);
    // The listing comes: the open-folder item and the three files.
    EXPECT_TRUE(menu.SettleWork(120000));
    ASSERT_EQ(GetMenuItemCount(docs), 4);
    EXPECT_EQ(TextAt(menu, docs, 1), L"file0.txt");
    EXPECT_EQ(TextAt(menu, docs, 3), L"file2.txt");
}

TEST_F(SlowFolderMenu, ALoadGoesOnWithoutASlowListingAndIsBuiltAgainWithIt) {
    ASSERT_TRUE(slow.MakeFile(L"load\\a.txt", "x"));
    ASSERT_TRUE(slow.MakeFile(L"load\\b.txt", "x"));
    ASSERT_TRUE(slow.SetDelay(300));
    Load(L"Local = notepad.exe\r\n*.txt = S:\\load\\*.*\r\nAfter = calc.exe\r\n");
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 3);
    EXPECT_EQ(TextAt(menu, menu.Handle(), 1), L"Waiting for S:\\load...");
    EXPECT_EQ(TextAt(menu, menu.Handle(), 2), L"After");
    EXPECT_TRUE(menu.SettleWork(120000));
    // The answer's message, posted as the listing came, builds the menu again.
    const ULONGLONG until = GetTickCount64() + 10000;
    while (GetMenuItemCount(menu.Handle()) != 4 && GetTickCount64() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 4);
    EXPECT_EQ(TextAt(menu, menu.Handle(), 1), L"a.txt");
    EXPECT_EQ(TextAt(menu, menu.Handle(), 2), L"b.txt");
    EXPECT_EQ(TextAt(menu, menu.Handle(), 3), L"After");
}

// The position of the drive `letter` in the drive list `drives`; -1 if absent.
int DrivePosition(CMenuWithIcon& menu, HMENU drives, wchar_t letter) {
    const TString mark = TString(L"(&") + letter + L":)";
    for (int pos = 0; pos < GetMenuItemCount(drives); ++pos)
        if (TextAt(menu, drives, pos).find(mark) != TString::npos)
            return pos;
    return -1;
}

TEST_F(SlowFolderMenu, TheDriveListShowsEveryDriveAtOnceAndTheQuickOnesLabelsFirst) {
    // A window of this thread, pinged while the list is built and prepared.
    UniqueWindow window(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    ASSERT_TRUE(slow.SetDelay(500));
    HMENU drives = nullptr;
    {
        ResponsivenessProbe probe(window.get());
        Load(L" = \\\\**\r\n"); // the drives, in the main menu
        drives = menu.Handle();
        menu.PrepareIcons(drives); // what opening the list does first
        probe.Stop();
        // Asking the slow drive for its label or type takes seconds.
        EXPECT_LT(probe.LongestMs(), 500.0) << probe.Pings() << " pings";
    }
    const int local = DrivePosition(menu, drives, L'C');
    const int slowPos = DrivePosition(menu, drives, L'S');
    ASSERT_GE(local, 0);
    ASSERT_GE(slowPos, 0);
    EXPECT_EQ(TextAt(menu, drives, slowPos), L"(&S:)");
    // C: gets its label while S: still has none.
    const ULONGLONG until = GetTickCount64() + 5000;
    while (TextAt(menu, drives, local) == L"(&C:)" && GetTickCount64() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(10);
    }
    EXPECT_NE(TextAt(menu, drives, local), L"(&C:)");
    EXPECT_EQ(TextAt(menu, drives, slowPos), L"(&S:)");
    EXPECT_TRUE(menu.SettleWork(120000));
}

} // namespace
