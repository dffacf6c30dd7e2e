// A skinned main menu really shown under the test display: the user types the
// mnemonics of a command-file submenu and of a browse folder inside it, the
// folder is filled while the menu is open, and everything it added is gone once
// the menu has closed. Saves the screen as folder-menu.bmp on the way.
#include <string>
#include <vector>
#include <windows.h>
#include <oleacc.h>
#include <gtest/gtest.h>

#include "FolderFixtures.h"
#include "MenuWithIcon.h"
#include "Skin.h"
#include "TestSupport.h"

namespace {

struct ShowScript {
    CMenuWithIcon* menu = nullptr;
    HWND target = nullptr;
    int step = 0;
    int filledItems = -1;
    TString screenshot;
    // Items of the open popups that carry their text for screen readers, and
    // a description of those that do not.
    int named = 0;
    std::vector<std::string> unnamed;
};
ShowScript g_script;

// Checks that every item of `popup` but separators carries its text as drawn
// in an MSAAMENUINFO at the start of its data.
void CheckScreenReaderNames(const CMenuWithIcon& menu, HMENU popup, ShowScript& s) {
    for (int pos = 0; popup && pos < GetMenuItemCount(popup); ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &info) ||
            (info.fType & MFT_SEPARATOR))
            continue;
        const TString* text =
            info.hSubMenu ? menu.SubmenuText(info.hSubMenu) : menu.ItemText(info.wID);
        const auto* name = reinterpret_cast<const MSAAMENUINFO*>(info.dwItemData);
        if (text && name && name->dwMSAASignature == static_cast<DWORD>(MSAA_MENU_SIG) &&
            TString(name->pszWText, name->cchWText) == *text)
            ++s.named;
        else
            s.unnamed.push_back("item " + std::to_string(pos) + " " +
                                (text ? nbtest::Narrow(*text) : std::string("(no text)")));
    }
}

HMENU SubmenuNamed(CMenuWithIcon& menu, HMENU parent, const TString& text) {
    for (int pos = 0; pos < GetMenuItemCount(parent); ++pos) {
        HMENU sub = GetSubMenu(parent, pos);
        const TString* t = sub ? menu.SubmenuText(sub) : nullptr;
        if (t && *t == text)
            return sub;
    }
    return nullptr;
}

// One step per tick: open "Projects", open "Alpha", record, then close.
void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
    ShowScript& s = g_script;
    switch (s.step++) {
    case 0:
        PostMessageW(s.target, WM_CHAR, L'p', 0);
        break;
    case 1:
        PostMessageW(s.target, WM_CHAR, L'a', 0);
        break;
    case 2:
        break; // let the submenu paint
    case 3: {
        HMENU projects = SubmenuNamed(*s.menu, s.menu->Handle(), L"&Projects");
        HMENU alpha = projects ? SubmenuNamed(*s.menu, projects, L"Alpha") : nullptr;
        s.filledItems = alpha ? GetMenuItemCount(alpha) : -1;
        for (HMENU open : {s.menu->Handle(), projects, alpha})
            CheckScreenReaderNames(*s.menu, open, s);
        s.screenshot = nbtest::SaveScreenshot(L"folder-menu");
        break;
    }
    case 4:
    case 5:
    case 6:
        // Escape closes one level at a time, as the user would.
        PostMessageW(s.target, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    default:
        // Keeps closing until the menu loop has ended; the timer goes with Show.
        EndMenu();
        PostMessageW(s.target, WM_CANCELMODE, 0, 0);
        break;
    }
}

TEST(FolderMenuShow, FilledWhileOpenAndDiscardedAfterClosing) {
    nbtest::TempDir dir;
    const TString projects = dir / L"Projects";
    for (const wchar_t* file :
         {L"Alpha\\Design notes.txt", L"Alpha\\build.cmd", L"Alpha\\Reports\\q1.txt",
          L"Alpha\\Reports\\q2.txt", L"Alpha\\Sketches\\logo.bmp", L"Alpha\\readme.md",
          L"Alpha\\R&D plan.txt", L"Beta\\todo.txt", L"Gamma\\setup.ini", L"overview.txt",
          L"contacts.csv"})
        ASSERT_TRUE(folderfix::MakeFile(projects + L"\\" + file));

    const TString skin = nbtest::ProgramDir() + L"\\skin\\Daylight\\";
    auto icon = [&skin](const wchar_t* name) {
        return static_cast<HICON>(LoadImageW(nullptr, (skin + L"icons\\" + name).c_str(),
                                             IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    };
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.SetStateIcons(icon(L"open.ico"), icon(L"close.ico"), icon(L"unknown.ico"));
    SkinBitmaps bitmaps = LoadSkinBitmaps(skin);
    ASSERT_EQ(bitmaps.Count(), 11);
    menu.SetSkinBitmaps(bitmaps);

    const TString commands = L"Nimbar = x\r\n"
                             L"&Notepad = C:\\windows\\notepad.exe\r\n"
                             L"&Registry = C:\\windows\\regedit.exe\r\n"
                             L"&Command prompt = C:\\windows\\system32\\cmd.exe\r\n"
                             L"\r\n"
                             L">&Projects\r\n"
                             L"\t = " +
                             projects +
                             L"\\**\r\n"
                             L"<\r\n"
                             L">&Tools\r\n"
                             L"\tNothing here = nothing.exe\r\n"
                             L"<\r\n";
    const TString file = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(file, commands));
    menu.LoadCommands(file, 3500);
    const UINT loadedEnd = menu.LoadedEndId();

    g_script = ShowScript();
    g_script.menu = &menu;
    g_script.target = menu.Window();
    UINT_PTR timer = SetTimer(nullptr, 0, 400, ScriptTick);
    ASSERT_NE(timer, 0u);
    int chosen = menu.Show(40, 40, nullptr, 0);
    KillTimer(nullptr, timer);

    EXPECT_FALSE(menu.IsCommandId(static_cast<UINT>(chosen))); // closed without a choice
    EXPECT_GE(g_script.step, 4) << "the menu closed before the script ran";
    // "< . >", Reports, Sketches, a separator and four files.
    EXPECT_EQ(g_script.filledItems, 8);
    // The six items of the main menu (not its separator), the five of
    // Projects (Alpha, Beta, Gamma and two files) and the seven Alpha was
    // filled with when it opened (the hidden "< . >" item among them).
    EXPECT_EQ(g_script.named, 6 + 5 + 7);
    EXPECT_TRUE(g_script.unnamed.empty()) << g_script.unnamed.front();
    EXPECT_FALSE(g_script.screenshot.empty());
    // Closing took back the ids and emptied the browse folders.
    EXPECT_EQ(menu.NextId(), loadedEnd);
    HMENU projectsMenu = SubmenuNamed(menu, menu.Handle(), L"&Projects");
    ASSERT_NE(projectsMenu, nullptr);
    HMENU alpha = SubmenuNamed(menu, projectsMenu, L"Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(GetMenuItemCount(alpha), 0);
}

} // namespace
