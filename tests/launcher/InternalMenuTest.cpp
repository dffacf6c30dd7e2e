// The internal menu's data: its fixed rows, the Run and language entry texts,
// the skin and language lists, and the menu built from a real program folder.
#include <windows.h>
#include <gtest/gtest.h>

#include "InternalMenu.h"
#include "OwnerDrawMenu.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "resource.h"

using nbtest::Narrow;

// Checks the internal menu within the test process, with no launcher running. The first tests
// cover its parts that need no window: the row table, the entry texts, the numbering of names,
// lookups and the editor's command line. The others build the real menu from a temporary folder,
// which must be the current directory before BuildInternalMenu looks for skins and languages. The
// menu and its name lists are shared by the whole module, so each of these tests ends with
// DestroyInternalMenu to leave nothing for the next.
TEST(InternalMenuModel, RowsInMenuOrderWithTheirIcons) {
    struct Row {
        UINT command;
        int textId;
        const wchar_t* file;
        int resource;
    };
    // Command 0 stands for a row that sends no command itself: the two submenus and the separator.
    // Resource 0 means that there is no built-in icon to fall back on.
    const Row expected[10] = {
        {2003, MENU_Edit_Cmd, L"edit.ico", 116},
        {2002, MENU_Refresh, L"refresh.ico", 113},
        {0, MENU_Select_Skin, L"skin.ico", 112},
        {0, MENU_Language, L"language.ico", 135},
        {2007, MENU_Use_MClick, L"mclick.ico", 0},
        {2000, MENU_Start_With_OS, L"autostart.ico", 0},
        {0, 0, nullptr, 0},
        {2008, MENU_Run, L"run.ico", 0},
        {2005, MENU_About, L"about.ico", 115},
        {2004, MENU_Exit, L"exit.ico", 114},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const InternalMenuEntry& row = kInternalMenuEntries[i];
        EXPECT_EQ(row.command, expected[i].command);
        EXPECT_EQ(row.textId, expected[i].textId);
        // The separator has no icon file; null is turned into an empty text so that both sides can
        // be compared as strings.
        EXPECT_EQ(TString(row.iconFile ? row.iconFile : L""),
                  TString(expected[i].file ? expected[i].file : L""));
        EXPECT_EQ(row.iconResource, expected[i].resource);
        const InternalRow kind = i == 2   ? InternalRow::SkinSubmenu
                                 : i == 3 ? InternalRow::LanguageSubmenu
                                 : i == 6 ? InternalRow::Separator
                                          : InternalRow::Command;
        EXPECT_EQ(row.kind, kind);
    }
}

TEST(InternalMenuModel, RunAndLanguageEntryTexts) {
    EXPECT_EQ(RunEntryText(L"&Run", L""), L"&Run ...");
    EXPECT_EQ(RunEntryText(L"&Run", L"Ctrl + Alt + R"), L"&Run ...   Ctrl + Alt + R");

    EXPECT_EQ(LanguageEntryText(L"Deutsch", L"1.2", L"de.lng"), L"Deutsch 1.2 @ de.lng");
    // Missing name and version leave their blanks behind: "" + " " + "" + " @ " starts with two
    // blanks. The '&' is doubled so that the menu shows it instead of underlining the next letter.
    EXPECT_EQ(LanguageEntryText(L"", L"", L"R&D.lng"), L"  @ R&&D.lng");
    // Without a file name there is no entry, even if language and version are known.
    EXPECT_EQ(LanguageEntryText(L"Deutsch", L"1.2", L""), L"");
    EXPECT_EQ(LiteralMenuText(L"A&B&&C"), L"A&&B&&&&C");
}

TEST(InternalMenuModel, NamesOrderedCaseBlindOnceEachAndNumberedWithinTheRange) {
    // Five names go in and four come out: "BETA" equals "Beta" when case is ignored, and the
    // spelling that came first is kept.
    auto table = NumberNames({L"zeta", L"Beta", L"alpha", L"BETA", L"_x"}, 2051, 2999);
    ASSERT_EQ(table.size(), 4u);
    // '_' (0x5F) sorts before the lower-case letters.
    const wchar_t* names[] = {L"_x", L"alpha", L"Beta", L"zeta"};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].command, 2051 + i);
        EXPECT_EQ(table[i].name, names[i]);
    }

    // The range includes both ends, so 3497 to 3499 has room for three names; the fourth is
    // dropped and the others keep their numbers.
    auto capped = NumberNames({L"a", L"b", L"c", L"d"}, 3497, 3499);
    ASSERT_EQ(capped.size(), 3u);
    EXPECT_EQ(capped.back().command, 3499u);
    EXPECT_EQ(capped.back().name, L"c");

    EXPECT_TRUE(IsSkinFolderEntry(L"Blue", true));
    EXPECT_FALSE(IsSkinFolderEntry(L"Blue", false));
    EXPECT_FALSE(IsSkinFolderEntry(L".hidden", true));
    // The rule for a leading dot also keeps out the "." and ".." entries of a folder listing.
    EXPECT_FALSE(IsSkinFolderEntry(L"..", true));
}

TEST(InternalMenuModel, LookupAndCheckedPosition) {
    std::vector<NamedCommand> table = {{2051, L"Blue"}, {2052, L"R&D"}};
    ASSERT_NE(NameOfCommand(table, 2052), nullptr);
    EXPECT_EQ(*NameOfCommand(table, 2052), L"R&D");
    EXPECT_EQ(NameOfCommand(table, 2053), nullptr);

    // Position 0 is the built-in entry, so a name's position is its table index plus one: "R&D" at
    // index 1 gives 2. An unknown name falls back to 0.
    EXPECT_EQ(CheckedPosition(table, L"R&D"), 2);
    EXPECT_EQ(CheckedPosition(table, L"blue"), 0); // case-sensitive
    EXPECT_EQ(CheckedPosition(table, L""), 0);
    EXPECT_EQ(CheckedPosition(table, L"Gone"), 0);
}

TEST(InternalMenuModel, EditorCommandLine) {
    // The option is passed even when empty, so the editor gets the same form of argument in both
    // cases.
    EXPECT_EQ(EditorParameters(L""), L"\"--ini=\"");
    EXPECT_EQ(EditorParameters(L"C:\\My Files\\nb.ini"), L"\"--ini=C:\\My Files\\nb.ini\"");
    // A quote in the option cannot close the argument and add another.
    EXPECT_EQ(EditorParameters(L"a\" --evil=1 \"b"), L"\"--ini=a --evil=1 b\"");

    EXPECT_EQ(EditorPath(L"C:\\Tools"), L"C:\\Tools\\NBMenuCfg.exe");
    // A drive's root already ends in a backslash, and no second one is added.
    EXPECT_EQ(EditorPath(L"C:\\"), L"C:\\NBMenuCfg.exe");
}

// The menu built in a program folder with skins and language files.
TEST(InternalMenuBuild, SubmenusListSkinFoldersAndLanguageFiles) {
    nbtest::TempDir dir;
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"skin\\Blue"));
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"skin\\.svn"));
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"skin\\R&D"));
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"skin\\aqua"));
    // A plain file among the skins and, below, a folder named like a language file: neither may
    // appear in the menu.
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"skin\\file.txt", L"not a skin"));
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"Lng\\folder.lng"));
    // The language's name and version come from the comment lines at the top. The second file has
    // none, so its entry shows only the file name.
    ASSERT_TRUE(nbtest::WriteUtf16(
        dir / L"Lng\\de.lng", L";Language: Deutsch\r\n;Version: 2.1\r\nMENU_Exit=Beenden\r\n"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"Lng\\bare.lng", L"MENU_Exit=x\r\n"));
    nbtest::CurrentDir inside(dir.Path());

    BuildInternalMenu(nullptr);
    COwnerDrawMenu* menu = InternalMenu();
    ASSERT_NE(menu, nullptr);
    HMENU popup = menu->Handle();
    ASSERT_EQ(GetMenuItemCount(popup), 10);
    const UINT ids[10] = {2003, 2002, 0, 0, 2007, 2000, 0, 2008, 2005, 2004};
    for (int pos = 0; pos < 10; ++pos) {
        // GetMenuItemID gives no command number for a row that opens a submenu, so these rows are
        // checked by other means below.
        if (pos == 2 || pos == 3 || pos == 6)
            continue;
        EXPECT_EQ(GetMenuItemID(popup, pos), ids[pos]) << pos;
    }
    EXPECT_NE(GetMenuState(popup, 6, MF_BYPOSITION) & MF_SEPARATOR, 0u);

    HMENU skins = GetSubMenu(popup, 2);
    ASSERT_NE(skins, nullptr);
    ASSERT_EQ(GetMenuItemCount(skins), 4);
    EXPECT_EQ(GetMenuItemID(skins, 0), IDM_SKIN_INTERNAL);
    const wchar_t* skinNames[] = {L"aqua", L"Blue", L"R&D"};
    // The menu text has the '&' doubled while the name table keeps the folder's real name; the
    // table is what turns a command back into a name.
    const wchar_t* skinTexts[] = {L"aqua", L"Blue", L"R&&D"};
    for (int i = 0; i < 3; ++i) {
        UINT id = GetMenuItemID(skins, i + 1);
        // Numbers follow the sorted order, ignoring case: "aqua" comes before "Blue" although 'B'
        // has the smaller character code.
        EXPECT_EQ(id, IDM_SKIN_FIRST + i);
        ASSERT_NE(menu->ItemText(id), nullptr);
        EXPECT_EQ(*menu->ItemText(id), skinTexts[i]);
        ASSERT_NE(NameOfCommand(SkinNames(), id), nullptr);
        EXPECT_EQ(*NameOfCommand(SkinNames(), id), skinNames[i]);
    }

    HMENU languages = GetSubMenu(popup, 3);
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(GetMenuItemCount(languages), 3);
    EXPECT_EQ(GetMenuItemID(languages, 0), IDM_LANGUAGE_INTERNAL);
    // "bare.lng" sorts before "de.lng", so it gets 3002 and the other 3003.
    EXPECT_EQ(*menu->ItemText(3002), L"  @ bare.lng");
    EXPECT_EQ(*menu->ItemText(3003), L"Deutsch 2.1 @ de.lng");
    EXPECT_EQ(*NameOfCommand(LanguageNames(), 3003), L"de.lng");

    // The skin check mark: exactly one entry, the built-in one for an unknown name.
    EXPECT_TRUE(CheckSkinEntry(L"R&D"));
    EXPECT_NE(GetMenuState(skins, 3, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(skins, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    // Differs from the folder "Blue" only in case, and that already makes it unknown. The result
    // is false, and the mark moves from "R&D" to the built-in entry.
    EXPECT_FALSE(CheckSkinEntry(L"blue"));
    EXPECT_NE(GetMenuState(skins, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(skins, 3, MF_BYPOSITION) & MF_CHECKED, 0u);

    DestroyInternalMenu();
    EXPECT_EQ(InternalMenu(), nullptr);
}

TEST(InternalMenuBuild, MissingFoldersLeaveOnlyTheBuiltInEntries) {
    nbtest::TempDir dir;
    nbtest::CurrentDir inside(dir.Path());
    BuildInternalMenu(nullptr);
    ASSERT_NE(InternalMenu(), nullptr);
    HMENU popup = InternalMenu()->Handle();
    // The submenus exist even without folders behind them, so the rows after them keep their
    // positions.
    ASSERT_NE(GetSubMenu(popup, 2), nullptr);
    ASSERT_NE(GetSubMenu(popup, 3), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(popup, 2)), 1);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(popup, 3)), 1);
    EXPECT_TRUE(SkinNames().empty());
    EXPECT_TRUE(LanguageNames().empty());
    DestroyInternalMenu();
}

TEST(InternalMenuBuild, IconsAreLoadedWhenTheMenuIsNextShown) {
    nbtest::TempDir dir;
    nbtest::CurrentDir inside(dir.Path());
    // A skin's icon folder with two of the menu's icons.
    const TString icons = dir / L"icons";
    ASSERT_TRUE(nbtest::MakeDirs(icons));
    const TString sample = nbtest::ProgramDir() + L"\\NBTray.ico";
    for (const wchar_t* name : {L"\\exit.ico", L"\\about.ico"})
        ASSERT_TRUE(CopyFileW(sample.c_str(), (icons + name).c_str(), FALSE));
    BuildInternalMenu(nullptr);
    COwnerDrawMenu* menu = InternalMenu();
    ASSERT_NE(menu, nullptr);
    SetInternalMenuIcons(icons + L"\\");
    // Built and given a skin's icons, the menu holds none yet.
    EXPECT_EQ(menu->ItemIcon(IDM_EXIT), nullptr);
    EXPECT_EQ(menu->ItemIcon(IDM_ABOUT), nullptr);

    // Reads the icons for the folder set before. Until this call the menu has no icons, so
    // building it costs no icon loading.
    LoadPendingInternalMenuIcons();
    EXPECT_NE(menu->ItemIcon(IDM_EXIT), nullptr);
    EXPECT_NE(menu->ItemIcon(IDM_ABOUT), nullptr);
    // The skin folder has no run.ico, and this row's built-in resource is 0, so the entry stays
    // without an icon and nothing fails.
    EXPECT_EQ(menu->ItemIcon(IDM_RUN), nullptr) << "neither in the skin nor built in";
    DestroyInternalMenu();
}
