// The main menu as the user meets it: a real TrackPopupMenuEx popup under the X
// server, driven by posted keys or closed by EndMenu from a timer, with a
// screenshot; and handle hygiene over many load, show and discard cycles.
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "MenuTestSupport.h"
#include "LauncherHarness.h"
#include "MenuWithIcon.h"
#include "TestSupport.h"

using nbtest::TempDir;

namespace {

const UINT kFirst = 3500;

// What the timer does while the popup runs modally.
struct PopupScript {
    CMenuWithIcon* menu = nullptr;
    bool driveWithKeys = false;
    TString screenshotName;
    int tick = 0;
    bool popupVisible = false;
    INT_PTR selectedAfterDown = -1;
    TString screenshot;
};
PopupScript* g_script = nullptr;

HWND VisiblePopup() {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

void CALLBACK OnScriptTick(HWND, UINT, UINT_PTR, DWORD) {
    PopupScript& s = *g_script;
    ++s.tick;
    HWND popup = VisiblePopup();
    if (s.tick == 1) {
        s.popupVisible = popup != nullptr;
        if (s.driveWithKeys && popup)
            PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        else
            EndMenu();
    } else if (s.tick == 2 && s.driveWithKeys && popup) {
        s.selectedAfterDown = s.menu->Selected();
        // The first entry is now drawn selected.
        if (!s.screenshotName.empty())
            s.screenshot = nbtest::SaveScreenshot(s.screenshotName);
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        EndMenu(); // a safety net: never leave the test hanging in the menu
    }
}

int ShowScripted(CMenuWithIcon& menu, PopupScript& script, UINT delayMs) {
    script.menu = &menu;
    g_script = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, delayMs, &OnScriptTick);
    int result = menu.Show(40, 40, nullptr, 0);
    KillTimer(nullptr, timer);
    g_script = nullptr;
    return result;
}

HICON ShellIcon(int index) {
    HICON small = nullptr;
    ExtractIconExW(L"shell32.dll", index, nullptr, &small, 1);
    return small;
}

// Copies the helper that records how it was started to `helper`, and has it
// record into `record`; the caller clears NB_RECORD_FILE when done.
bool StartRecording(const TString& helper, const TString& record) {
    if (!CopyFileW((nbtest::ProgramDir() + L"\\recordargs.exe").c_str(), helper.c_str(), FALSE))
        return false;
    return SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str()) != FALSE;
}

TEST(MainMenuPopup, KeysChooseAnEntryThatThenRuns) {
    TempDir dir;
    const TString helper = dir / L"rec.exe", record = dir / L"record.txt";
    ASSERT_TRUE(StartRecording(helper, record));

    TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"&Record = \"" + helper +
                                             L"\" chosen\r\n"
                                             L"Nimbar = -\r\n"
                                             L"\r\n"
                                             L">&Tools\r\n"
                                             L"\tCalculator = calc.exe\r\n"
                                             L"<\r\n"
                                             L"&Notepad = notepad.exe\r\n"
                                             L"Tom && Jerry = tj.exe\r\n"));
    CMenuWithIcon menu(ShellIcon(4), ShellIcon(3), ShellIcon(2));
    ASSERT_EQ(menu.LoadCommands(path, kFirst), 5);

    PopupScript script;
    script.driveWithKeys = true;
    script.screenshotName = L"menus-main-menu";
    menutest::MessageBoxCloser messages;
    int chosen = ShowScripted(menu, script, 700);
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    EXPECT_EQ(nbtest::Narrow(messages.Seen()), "") << "failure reports were shown";

    EXPECT_TRUE(script.popupVisible);
    EXPECT_FALSE(script.screenshot.empty());
    EXPECT_EQ(script.selectedAfterDown, static_cast<INT_PTR>(kFirst));
    EXPECT_EQ(chosen, static_cast<int>(kFirst));
    ASSERT_TRUE(nbtest::WaitForRecord(record).ran);
    EXPECT_NE(nbtest::ReadUtf16(record).find(L" chosen"), TString::npos);
    EXPECT_EQ(menu.NextId(), menu.LoadedEndId());
}

// Keys posted to the open popup, one a tick; then the menu is closed.
std::vector<WPARAM>* g_keys = nullptr;
size_t g_keyTick = 0;

void CALLBACK OnKeyTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = VisiblePopup();
    if (popup && g_keyTick < g_keys->size())
        PostMessageW(popup, WM_KEYDOWN, (*g_keys)[g_keyTick++], 0);
    else
        EndMenu();
}

TEST(MainMenuPopup, AnEntryWithALocalIdRunsFromThePopupItWasChosenIn) {
    // Every entry lies in the local range: the root's second item and the
    // submenu's share an id, and only the popup tells them apart.
    TempDir dir;
    const TString helper = dir / L"rec.exe", record = dir / L"record.txt";
    ASSERT_TRUE(StartRecording(helper, record));
    TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"Alpha = alpha.exe\r\n"
                                         L"Root = \"" +
                                             helper +
                                             L"\" root\r\n"
                                             L">Sub\r\n"
                                             L"\tBeta = beta.exe\r\n"
                                             L"\tInner = \"" +
                                             helper +
                                             L"\" inner\r\n"
                                             L"<\r\n"));
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    ASSERT_EQ(menu.LoadCommands(path, kLocalIdBase), 4);
    HMENU sub = GetSubMenu(menu.Handle(), 2);
    ASSERT_EQ(GetMenuItemID(menu.Handle(), 1), kLocalIdBase + 1);
    ASSERT_EQ(GetMenuItemID(sub, 1), kLocalIdBase + 1);

    // Down to Sub, into it, down to Inner, Enter.
    std::vector<WPARAM> keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN};
    g_keys = &keys;
    g_keyTick = 0;
    menutest::MessageBoxCloser messages;
    UINT_PTR timer = SetTimer(nullptr, 0, 400, &OnKeyTick);
    const int chosen = menu.Show(40, 40, nullptr, 0);
    KillTimer(nullptr, timer);
    g_keys = nullptr;
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    EXPECT_EQ(nbtest::Narrow(messages.Seen()), "") << "failure reports were shown";

    EXPECT_EQ(g_keyTick, keys.size());
    EXPECT_EQ(chosen, static_cast<int>(kLocalIdBase + 3));
    ASSERT_TRUE(nbtest::WaitForRecord(record).ran);
    EXPECT_NE(nbtest::ReadUtf16(record).find(L" inner"), TString::npos);
    EXPECT_EQ(nbtest::ReadUtf16(record).find(L" root"), TString::npos);
}

TEST(MainMenuPopup, CancelledMenuRunsNothing) {
    TempDir dir;
    TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"A = a.exe\r\nB = b.exe\r\n"));
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(path, kFirst);
    PopupScript script;
    EXPECT_EQ(ShowScripted(menu, script, 300), 0);
    EXPECT_TRUE(script.popupVisible);
    EXPECT_EQ(menu.Selected(), -1);
    EXPECT_FALSE(VisiblePopup());
}

// --- High contrast -------------------------------------------------------------------

// Wine has no high contrast switch: the system colours of a high contrast
// scheme (white and cyan on black) are set while the guard lives, and the
// choice is handed to the open menu.
class HighContrastColours {
public:
    HighContrastColours() {
        for (size_t i = 0; i < kCount; ++i)
            m_old[i] = GetSysColor(kElements[i]);
        m_set = SetSysColors(static_cast<int>(kCount), kElements, kScheme) != FALSE;
    }
    ~HighContrastColours() { SetSysColors(static_cast<int>(kCount), kElements, m_old); }
    HighContrastColours(const HighContrastColours&) = delete;
    HighContrastColours& operator=(const HighContrastColours&) = delete;
    bool Set() const { return m_set; }

    static constexpr size_t kCount = 5;
    static constexpr int kElements[kCount] = {COLOR_MENU, COLOR_MENUTEXT, COLOR_HIGHLIGHT,
                                              COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    static constexpr COLORREF kScheme[kCount] = {RGB(0, 0, 0), RGB(255, 255, 255),
                                                 RGB(26, 235, 255), RGB(0, 0, 0), RGB(63, 242, 63)};

private:
    COLORREF m_old[kCount] = {};
    bool m_set = false;
};

struct HighContrastScript {
    CMenuWithIcon* menu = nullptr;
    int tick = 0;
    RECT popup = {};
    int menuPixels = 0; // pixels of the scheme's menu colour across the second item
    int textPixels = 0; // and of its text colour in the item's text
    TString screenshot;
};
HighContrastScript* g_contrast = nullptr;

void CALLBACK OnContrastTick(HWND, UINT, UINT_PTR, DWORD) {
    HighContrastScript& s = *g_contrast;
    HWND popup = VisiblePopup();
    ++s.tick;
    if (s.tick == 1 && popup) {
        s.menu->SetHighContrast(true);
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0); // the first entry selected, and drawn again
        InvalidateRect(popup, nullptr, TRUE);
    } else if (s.tick == 2 && popup) {
        GetWindowRect(popup, &s.popup);
        RECT item = {};
        GetMenuItemRect(nullptr, s.menu->Handle(), 1, &item);
        const int middle = (item.top + item.bottom) / 2;
        s.menuPixels = nbtest::CountScreenPixels(RECT{item.left, middle, item.right, middle + 1},
                                                 HighContrastColours::kScheme[0]);
        // Its text, right of the icon (white paper) and left of where an arrow goes.
        const RECT text = {item.left + (item.right - item.left) / 4, item.top, item.right - 24,
                           item.bottom};
        s.textPixels = nbtest::CountScreenPixels(text, HighContrastColours::kScheme[1]);
        s.screenshot = nbtest::SaveScreenshot(L"menus-high-contrast");
        EndMenu();
    } else {
        EndMenu();
    }
}

TEST(MainMenuPopup, HighContrastDrawsInTheSystemColoursWithoutTheSkin) {
    TempDir dir;
    TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"Notepad = notepad.exe\r\n"
                                         L"Calculator = calc.exe\r\n"
                                         L"Command Prompt = cmd.exe\r\n"
                                         L"\r\n"
                                         L">Tools\r\n\tRegistry Editor = regedit.exe\r\n<\r\n"
                                         L"Windows Folder = %windir%\r\n"));
    CMenuWithIcon menu(ShellIcon(4), ShellIcon(3), ShellIcon(2));
    ASSERT_EQ(menu.LoadCommands(path, kFirst), 5);
    // A skin whose every piece would hide the system colours: green bitmaps.
    HBITMAP piece = menutest::MakeSolidBitmap(RGB(0, 160, 0), 6, 22);
    SkinBitmaps skin;
    const SharedBitmap shared(piece);
    for (SharedBitmap& each : skin)
        each = shared;
    menu.SetSkinBitmaps(skin);
    HighContrastColours colours;
    ASSERT_TRUE(colours.Set());

    HighContrastScript script;
    script.menu = &menu;
    g_contrast = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, 700, &OnContrastTick);
    menu.Show(40, 40, nullptr, 0);
    KillTimer(nullptr, timer);
    g_contrast = nullptr;
    DeleteObject(piece);

    EXPECT_FALSE(script.screenshot.empty());
    const int width = script.popup.right - script.popup.left;
    EXPECT_GT(script.menuPixels, width / 2) << "the item lies on the system's menu colour";
    EXPECT_GT(script.textPixels, 20) << "its text in the system's menu text colour";
    std::printf("high contrast menu at %ld,%ld-%ld,%ld\n", script.popup.left, script.popup.top,
                script.popup.right, script.popup.bottom);
}

// --- Handle hygiene ----------------------------------------------------------------

void CollectMenus(HMENU menu, std::vector<HMENU>& out) {
    out.push_back(menu);
    for (int pos = 0; pos < GetMenuItemCount(menu); ++pos)
        if (HMENU sub = GetSubMenu(menu, pos))
            CollectMenus(sub, out);
}

// What a leak would raise: GDI objects in use (counted by the headroom left,
// since GetGuiResources is a stub under Wine) and the thread's windows. Menus
// and icons are tried one by one where they are handed out.
struct GuiCounts {
    long gdiHeadroom;
    size_t windows;
};
GuiCounts Counts() {
    return {nbtest::GdiHeadroom(), nbtest::ThreadWindowCount()};
}

TEST(MenuHygiene, LoadShowDiscardReloadLeavesNothingBehind) {
    TempDir dir;
    TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"A = a.exe\r\n\r\nT = -\r\n>S\r\n\tB = b.exe\r\n"
                                         L"\t>Deep\r\n\t\tC = c.exe\r\n\t<\r\n<\r\n"));
    CMenuWithIcon menu(menutest::MakeSolidIcon(RGB(1, 1, 1)), menutest::MakeSolidIcon(RGB(2, 2, 2)),
                       menutest::MakeSolidIcon(RGB(3, 3, 3)));
    menu.SetSkinBitmaps(SkinBitmaps());
    GuiCounts baseline = {};
    std::vector<HMENU> previousMenus;
    std::vector<HICON> previousIcons;
    for (int cycle = 0; cycle < 40; ++cycle) {
        ASSERT_EQ(menu.LoadCommands(path, kFirst), 4);
        for (HMENU old : previousMenus)
            ASSERT_FALSE(IsMenu(old)) << "cycle " << cycle;
        for (HICON old : previousIcons)
            ASSERT_FALSE(menutest::IconAlive(old)) << "cycle " << cycle;
        previousMenus.clear();
        previousIcons.clear();
        CollectMenus(menu.Handle(), previousMenus);
        for (UINT id : {kFirst, kFirst + 2, kFirst + 3}) {
            HICON icon = menutest::MakeSolidIcon(RGB(9, 9, 9));
            menu.SetItemIcon(id, icon);
            previousIcons.push_back(icon);
        }
        if (cycle % 10 == 0) { // the popup itself, now and then: it is slow
            PopupScript script;
            ShowScripted(menu, script, 50);
        }
        menu.DiscardExpanded();
        if (cycle == 4)
            baseline = Counts();
    }
    GuiCounts after = Counts();
    EXPECT_GE(after.gdiHeadroom, baseline.gdiHeadroom - 2) << "GDI objects left behind";
    EXPECT_LE(after.windows, baseline.windows);
}

TEST(MenuHygiene, MenusComeAndGoWithoutLeavingWindowsOrBitmaps) {
    HBITMAP side = menutest::MakeSolidBitmap(RGB(5, 5, 5), 6, 22);
    std::vector<HWND> windows;
    SkinBitmaps skin = menutest::SkinOf({{SkinPiece::Side, side}});
    for (int i = 0; i < 30; ++i) {
        COwnerDrawMenu menu(nullptr, 6);
        menu.SetSkinBitmaps(skin);
        windows.push_back(menu.Window());
        // The bitmap outlives every menu but the last one to hold it.
        CMenuWithIcon other(nullptr, nullptr, nullptr);
        other.SetSkinBitmaps(skin);
        if (i == 29) {
            skin = SkinBitmaps(); // the two menus hold it alone now
            break;
        }
        menu.SetSkinBitmaps(SkinBitmaps());
    }
    for (HWND w : windows)
        EXPECT_FALSE(IsWindow(w));
    BITMAP info;
    EXPECT_EQ(GetObjectW(side, sizeof info, &info), 0);
}

// Painting creates one brush per fill and measuring one DC per item; any of them
// left behind would use up the process's GDI handles long before this ends.
TEST(MenuHygiene, PaintingAndMeasuringKeepNoGdiObjects) {
    COwnerDrawMenu menu(nullptr, 6);
    menu.InsertItem(1, L"Item", -1, menutest::MakeSolidIcon(RGB(255, 0, 0)));
    menu.SetSkinBitmaps(
        menutest::SkinOf({{SkinPiece::Separator, menutest::MakeSolidBitmap(RGB(0, 9, 0), 4, 5)}}));
    menutest::Canvas canvas(120, 22, RGB(255, 0, 255));
    const UINT states[] = {0, ODS_SELECTED, ODS_DISABLED, ODS_GRAYED | ODS_DISABLED, ODS_CHECKED};
    // Wine's table holds 65536 GDI handles, Windows gives a process 10000; every
    // paint fills at least twice. The menu keeps one brush per colour and one
    // measuring DC for its life, and the system makes what it needs for a font
    // once, so the count starts after each state was painted and an item
    // measured once.
    for (UINT state : states) {
        DRAWITEMSTRUCT dis = menutest::DrawRequest(canvas.dc(), 1, state, RECT{0, 0, 120, 22});
        menu.DrawItem(&dis);
        dis = menutest::DrawRequest(canvas.dc(), 0, state, RECT{0, 0, 120, 22});
        menu.DrawItem(&dis);
    }
    MEASUREITEMSTRUCT first = {ODT_MENU, 0, 1, 0, 0, 0};
    menu.MeasureItem(&first);
    GuiCounts before = Counts();
    for (int i = 0; i < 35000; ++i) {
        DRAWITEMSTRUCT dis = menutest::DrawRequest(canvas.dc(), (i % 7) ? 1u : 0u, states[i % 5],
                                                   RECT{0, 0, 120, 22});
        menu.DrawItem(&dis);
    }
    for (int i = 0; i < 70000; ++i) {
        MEASUREITEMSTRUCT mis = {ODT_MENU, 0, 1, 0, 0, 0};
        menu.MeasureItem(&mis);
    }
    GuiCounts after = Counts();
    EXPECT_GE(after.gdiHeadroom, before.gdiHeadroom - 2) << "GDI objects left behind";
    UniqueBrush probe(CreateSolidBrush(RGB(1, 2, 3)));
    EXPECT_TRUE(probe);
    DRAWITEMSTRUCT dis = menutest::DrawRequest(canvas.dc(), 1, ODS_SELECTED, RECT{0, 0, 120, 22});
    menu.DrawItem(&dis);
    EXPECT_EQ(canvas.At(6, 10), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 10), RGB(55, 109, 184));
}

} // namespace
