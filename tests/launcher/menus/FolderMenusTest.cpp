// Folder entries of a real command file over real folder trees: what each mode
// puts into the menu, filling browse submenus as they are selected, and
// forgetting all of it after each showing.
#include <gtest/gtest.h>

#include "FolderFixtures.h"
#include "MenuTokens.h"
#include "MenuWithIcon.h"
#include "TestSupport.h"

using folderfix::MakeFile;
using folderfix::MakeFolder;

namespace {

const UINT kFirst = 3500;

// One token per item (see DescribeMenu): "~text" title, "text" command, "."
// the hidden open-folder item.
TString Describe(const CMenuWithIcon& menu, HMENU h) {
    return nbtest::DescribeMenu(menu, h,
                                [](const CMenuWithIcon& m, HMENU, int, const MENUITEMINFOW& info) {
                                    const TString* text = m.ItemText(info.wID);
                                    const TString shown = text ? *text : L"?";
                                    if (shown == L"< . >")
                                        return TString(L".");
                                    return ((info.fState & MFS_DISABLED) ? L"~" : L"") + shown;
                                });
}

// Position of the submenu item with this text, or -1.
int SubmenuPosition(const CMenuWithIcon& menu, HMENU h, const TString& text) {
    for (int pos = 0; pos < GetMenuItemCount(h); ++pos) {
        HMENU sub = GetSubMenu(h, pos);
        const TString* t = sub ? menu.SubmenuText(sub) : nullptr;
        if (t && *t == text)
            return pos;
    }
    return -1;
}

// Every submenu below `h` (not `h` itself).
void CollectSubmenus(HMENU h, std::vector<HMENU>& out) {
    for (int pos = 0; pos < GetMenuItemCount(h); ++pos) {
        if (HMENU sub = GetSubMenu(h, pos)) {
            out.push_back(sub);
            CollectSubmenus(sub, out);
        }
    }
}

// Selects a submenu as the user pointing at it would; returns its handle.
HMENU Open(CMenuWithIcon& menu, HMENU parent, const TString& text) {
    int pos = SubmenuPosition(menu, parent, text);
    if (pos < 0)
        return nullptr;
    menu.OnMenuSelect(parent, static_cast<UINT>(pos), MF_POPUP | MF_HILITE);
    return GetSubMenu(parent, pos);
}

class FolderMenus : public ::testing::Test {
protected:
    void SetUp() override {
        tools = dir / L"Tools";
        ASSERT_TRUE(MakeFile(tools + L"\\A.exe"));
        ASSERT_TRUE(MakeFile(tools + L"\\b.txt"));
        ASSERT_TRUE(MakeFile(tools + L"\\c.lnk"));
        ASSERT_TRUE(MakeFile(tools + L"\\a&b.txt"));
        ASSERT_TRUE(MakeFile(tools + L"\\secret.exe", true));
        ASSERT_TRUE(MakeFile(tools + L"\\Sub\\x.exe"));
        ASSERT_TRUE(MakeFile(tools + L"\\Sub\\y.txt"));
        ASSERT_TRUE(MakeFile(tools + L"\\Sub\\Deep\\z.exe"));
        ASSERT_TRUE(MakeFolder(tools + L"\\Empty"));
        ASSERT_TRUE(MakeFile(tools + L"\\R&D\\plan.txt"));
        ASSERT_TRUE(MakeFile(tools + L"\\Hid\\h.exe"));
        ASSERT_TRUE(SetFileAttributesW((tools + L"\\Hid").c_str(), FILE_ATTRIBUTE_HIDDEN));
    }

    // Loads a command file with these lines (CR LF added).
    int Load(const std::vector<TString>& lines) {
        TString body;
        for (const TString& line : lines)
            body += line + L"\r\n";
        const TString path = dir / L"NBCmd.txt";
        EXPECT_TRUE(nbtest::WriteUtf16(path, body));
        return menu.LoadCommands(path, kFirst);
    }
    TString Root() { return Describe(menu, menu.Handle()); }

    nbtest::TempDir dir;
    TString tools;
    CMenuWithIcon menu{nullptr, nullptr, nullptr};
};

TEST_F(FolderMenus, FilesModeListsFilesOnlyInNameOrder) {
    EXPECT_EQ(Load({L"Before = before.exe", L" = " + tools + L"\\*.*", L"After = after.exe"}), 6);
    EXPECT_EQ(Root(), L"Before a&&b.txt A.exe b.txt c After");
    // The ".lnk" item runs the shortcut itself.
    UINT c = GetMenuItemID(menu.Handle(), 4);
    EXPECT_EQ(menu.TargetOf(c), tools + L"\\c.lnk");
}

TEST_F(FolderMenus, FlatModeMixesFoldersAndFiles) {
    Load({L" = " + tools + L"\\*"});
    EXPECT_EQ(Root(), L"a&&b.txt A.exe b.txt c Empty R&&D Sub");
    UINT sub = GetMenuItemID(menu.Handle(), 6);
    EXPECT_EQ(menu.TargetOf(sub), tools + L"\\Sub");
}

TEST_F(FolderMenus, SlashesVariablesAndHiddenEntries) {
    folderfix::ScopedEnv var(L"NB_FOLDERS_ROOT", dir.Path());
    TString slashed = tools;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    Load({L"*.exe = " + slashed + L"/*.*", L"*.exe = %NB_FOLDERS_ROOT%\\Tools\\*.*"});
    EXPECT_EQ(Root(), L"A.exe A.exe");

    menu.m_showHidden = true;
    Load({L"*.exe = %NB_FOLDERS_ROOT%\\Tools\\**"});
    EXPECT_EQ(Root(), L"[Empty:] [Hid:] [R&&D:] [Sub:] A.exe secret.exe");
}

TEST_F(FolderMenus, TreeModeBuildsMatchingBranchesOnly) {
    int count = Load({L"*.exe = " + tools + L"\\*+*"});
    // Empty, R&D (no .exe) and the hidden folder are left out.
    EXPECT_EQ(Root(), L"[Sub: [Deep: z.exe] x.exe] A.exe");
    EXPECT_EQ(count, 1); // the entry's own level
    EXPECT_EQ(menu.NextId(), menu.LoadedEndId());
}

TEST_F(FolderMenus, VeryDeepTreeContinuesAsBrowseSubmenus) {
    TString deepest = dir / L"Deep";
    for (int i = 0; i < 40; ++i)
        deepest += L"\\d";
    ASSERT_TRUE(MakeFile(deepest + L"\\bottom.txt"));
    Load({L" = " + dir / L"Deep\\*+*"});

    // Walk down; levels past the limit are empty until opened.
    HMENU level = menu.Handle();
    int builtAtOnce = 0, openedLater = 0;
    for (int depth = 0; depth < 40; ++depth) {
        // The only submenu of a level ("< . >" comes first in opened ones).
        int pos = SubmenuPosition(menu, level, L"d");
        ASSERT_GE(pos, 0) << "depth " << depth;
        HMENU next = GetSubMenu(level, pos);
        if (GetMenuItemCount(next) == 0) {
            menu.OnMenuSelect(level, static_cast<UINT>(pos), MF_POPUP);
            ++openedLater;
            ASSERT_GT(GetMenuItemCount(next), 0) << "depth " << depth;
        } else {
            ++builtAtOnce;
        }
        level = next;
    }
    EXPECT_GT(builtAtOnce, 0);
    EXPECT_GT(openedLater, 0);
    EXPECT_NE(Describe(menu, level).find(L"bottom.txt"), TString::npos);
    menu.DiscardExpanded();
}

TEST_F(FolderMenus, BrowseFillsOnSelectAndForgetsAfterShowing) {
    EXPECT_EQ(Load({L"*.exe|*.lnk = " + tools + L"\\**"}), 2);
    EXPECT_EQ(Root(), L"[Empty:] [R&&D:] [Sub:] A.exe c");
    const UINT loadedEnd = menu.LoadedEndId();

    HMENU sub = Open(menu, menu.Handle(), L"Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Describe(menu, sub), L". [Deep:] - x.exe");
    // The hidden item opens the folder itself and is the default item.
    UINT openItem = GetMenuItemID(sub, 0);
    EXPECT_EQ(menu.TargetOf(openItem), tools + L"\\Sub\\");
    EXPECT_EQ(GetMenuDefaultItem(sub, TRUE, 0), 0u);

    // Nested folders inherit the entry's filter.
    HMENU deep = Open(menu, sub, L"Deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(Describe(menu, deep), L". z.exe");
    // Selecting again does not fill twice.
    Open(menu, menu.Handle(), L"Sub");
    EXPECT_EQ(Describe(menu, sub), L". [Deep: . z.exe] - x.exe");

    HMENU empty = Open(menu, menu.Handle(), L"Empty");
    EXPECT_EQ(Describe(menu, empty), L". ~Empty");
    EXPECT_GT(menu.NextId(), loadedEnd);

    menu.DiscardExpanded();
    EXPECT_EQ(menu.NextId(), loadedEnd);
    EXPECT_EQ(Root(), L"[Empty:] [R&&D:] [Sub:] A.exe c");
    EXPECT_FALSE(IsMenu(deep)); // destroyed with the items of Sub
    EXPECT_EQ(menu.ItemText(loadedEnd), nullptr);
    EXPECT_TRUE(menu.TargetOf(loadedEnd).empty());

    // The next showing reads the folder again.
    ASSERT_TRUE(MakeFile(tools + L"\\Sub\\new.exe"));
    Open(menu, menu.Handle(), L"Sub");
    EXPECT_EQ(Describe(menu, sub), L". [Deep:] - new.exe x.exe");
    menu.DiscardExpanded();
}

TEST_F(FolderMenus, LongListingsContinueInMorePopupsForgottenAfterShowing) {
    // Just over one popup of files, listed at load and filled on open.
    const int files = static_cast<int>(kPopupItemLimit) + 5;
    const TString big = dir / L"Root\\Big";
    for (int i = 0; i < files; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"\\f%05d.txt", i);
        ASSERT_TRUE(MakeFile(big + name));
    }
    // The file names in order, from popup to popup along the "More" chain,
    // each "More" selected to open it; the number of popups.
    auto walk = [&](HMENU popup, std::vector<TString>& names) {
        int popups = 0;
        for (; popup; ++popups) {
            const int count = GetMenuItemCount(popup);
            EXPECT_LE(count, static_cast<int>(kPopupItemLimit));
            HMENU next = GetSubMenu(popup, count - 1);
            for (int pos = 0; pos < count - (next ? 1 : 0); ++pos) {
                const TString* text = menu.ItemText(GetMenuItemID(popup, pos));
                if (text && *text != L"< . >")
                    names.push_back(*text);
            }
            if (next) {
                menu.OnMenuSelect(popup, static_cast<UINT>(count - 1), MF_POPUP);
                EXPECT_EQ(*menu.SubmenuText(next), L"More");
                EXPECT_EQ(menu.HeadOf(next), menu.HeadOf(popup));
            }
            popup = next;
        }
        return popups;
    };
    std::vector<TString> expected;
    for (int i = 0; i < files; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"f%05d.txt", i);
        expected.push_back(name);
    }

    EXPECT_EQ(Load({L" = " + big + L"\\*.*"}), files);
    std::vector<TString> listed;
    EXPECT_EQ(walk(menu.Handle(), listed), 2);
    EXPECT_EQ(listed, expected);

    Load({L" = " + dir / L"Root\\**"});
    HMENU opened = Open(menu, menu.Handle(), L"Big");
    ASSERT_NE(opened, nullptr);
    std::vector<TString> filled;
    EXPECT_EQ(walk(opened, filled), 2);
    EXPECT_EQ(filled, expected);
    HMENU more = GetSubMenu(opened, GetMenuItemCount(opened) - 1);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(menu.HeadOf(more), opened);

    menu.DiscardExpanded();
    EXPECT_EQ(GetMenuItemCount(opened), 0);
    EXPECT_FALSE(IsMenu(more));
    EXPECT_EQ(menu.SubmenuText(more), nullptr);
    // The next showing fills it the same way.
    filled.clear();
    Open(menu, menu.Handle(), L"Big");
    EXPECT_EQ(walk(opened, filled), 2);
    EXPECT_EQ(filled, expected);
    menu.DiscardExpanded();
}

TEST_F(FolderMenus, AmpersandsAreShownLiterally) {
    Load({L" = " + tools + L"\\**"});
    HMENU rd = Open(menu, menu.Handle(), L"R&&D");
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(Describe(menu, rd), L". plan.txt");
    UINT plan = GetMenuItemID(rd, 1);
    EXPECT_EQ(menu.TargetOf(plan), tools + L"\\R&D\\plan.txt");
    menu.DiscardExpanded();
}

TEST_F(FolderMenus, EmptyOrMissingFolderAddsNothingAtLoad) {
    for (const wchar_t* suffix : {L"\\*.*", L"\\*", L"\\**", L"\\*+*"}) {
        EXPECT_EQ(Load({L" = " + tools + L"\\Empty" + suffix, L" = " + dir / L"gone" + suffix}), 0)
            << nbtest::Narrow(suffix);
        // The menu's only item is then its empty-menu text.
        EXPECT_EQ(Root(), L"~Empty") << nbtest::Narrow(suffix);
    }
    // A folder entry without a recognised suffix, and a bare wildcard, add nothing.
    Load({L" = " + tools + L"*", L"x = " + tools + L"\\a*"});
    EXPECT_EQ(Root(), L"~Empty");
}

TEST_F(FolderMenus, DriveListLabelsAndFilling) {
    Load({L"*.none = \\\\**"});
    EXPECT_TRUE(menu.m_hasDriveList);
    int drives = GetMenuItemCount(menu.Handle());
    ASSERT_GT(drives, 0);
    for (int pos = 0; pos < drives; ++pos) {
        HMENU drive = GetSubMenu(menu.Handle(), pos);
        ASSERT_NE(drive, nullptr);
        const TString* label = menu.SubmenuText(drive);
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->find(L"(&"), TString::npos) << nbtest::Narrow(*label);
        EXPECT_EQ(label->find(L"(&A:)"), TString::npos);
        EXPECT_EQ(label->find(L"(&B:)"), TString::npos);
    }
    // Opening a drive lists its folders with the entry's filter (no files match).
    HMENU first = GetSubMenu(menu.Handle(), 0);
    menu.OnMenuSelect(menu.Handle(), 0, MF_POPUP);
    EXPECT_GT(GetMenuItemCount(first), 0);
    TString filled = Describe(menu, first);
    EXPECT_EQ(filled.find(L".txt"), TString::npos);
    menu.DiscardExpanded();
    EXPECT_EQ(GetMenuItemCount(first), 0);
}

TEST_F(FolderMenus, ShowAndDiscardCyclesLeakNothing) {
    Load({L"*.exe|*.txt = " + tools + L"\\**", L" = " + tools + L"\\*+*"});
    const UINT loadedEnd = menu.LoadedEndId();
    auto cycle = [&] {
        HMENU sub = Open(menu, menu.Handle(), L"Sub");
        Open(menu, sub, L"Deep");
        Open(menu, menu.Handle(), L"Empty");
        Open(menu, menu.Handle(), L"R&&D");
        // Paint every item of the filled submenu, icons included.
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof info.bmiHeader, 200, -22, 1, 32, BI_RGB};
        void* bits = nullptr;
        UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
        SelectGuard select(dc.get(), dib.get());
        for (int pos = 0; pos < GetMenuItemCount(sub); ++pos) {
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_MENU;
            HMENU child = GetSubMenu(sub, pos);
            dis.itemID = child ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(child))
                               : GetMenuItemID(sub, pos);
            dis.hwndItem = reinterpret_cast<HWND>(sub);
            dis.hDC = dc.get();
            dis.rcItem = {0, 0, 200, 22};
            menu.DrawItem(&dis);
        }
        // Everything made while open: nested submenus and their icons, and ids.
        std::vector<HMENU> made;
        CollectSubmenus(sub, made);
        CollectSubmenus(GetSubMenu(menu.Handle(), SubmenuPosition(menu, menu.Handle(), L"Empty")),
                        made);
        std::vector<HICON> icons;
        for (HMENU h : made)
            if (HICON icon = menu.SubmenuIcon(h))
                icons.push_back(icon);
        for (UINT id = loadedEnd; id < menu.NextId(); ++id)
            if (HICON icon = menu.ItemIcon(id))
                icons.push_back(icon);
        menu.DiscardExpanded();
        for (HMENU h : made)
            EXPECT_FALSE(IsMenu(h));
        for (HICON icon : icons)
            EXPECT_FALSE(folderfix::IconAlive(icon));
        return made.size();
    };
    ASSERT_GE(cycle(), 1u); // the first use also loads the shell's image lists
    // Menus and icons are tried one by one above; GDI objects are counted by
    // the headroom left, windows by what the thread owns.
    const long gdi = nbtest::GdiHeadroom();
    const size_t windows = nbtest::ThreadWindowCount();
    for (int i = 0; i < 60; ++i) {
        cycle();
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(menu.NextId(), loadedEnd) << "cycle " << i;
    }
    EXPECT_GE(nbtest::GdiHeadroom(), gdi - 2) << "GDI objects left behind";
    EXPECT_LE(nbtest::ThreadWindowCount(), windows);
    EXPECT_EQ(Root(), L"[Empty:] [R&&D:] [Sub:] a&&b.txt A.exe b.txt [R&&D: plan.txt] [Sub: "
                      L"[Deep: z.exe] x.exe y.txt] a&&b.txt A.exe b.txt c");
}

} // namespace
