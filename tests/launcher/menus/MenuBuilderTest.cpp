// CMenuWithIcon built from real command files: the items, kinds and ids the user
// gets, the stored targets, arguments and icon texts, name lookups, discarding
// what was expanded on open, and running an entry.
#include <gtest/gtest.h>

#include <vector>
#include <windows.h>
#include <shellapi.h>
#include <oleacc.h>

#include "MenuTestSupport.h"
#include "MenuTokens.h"
#include "MenuWithIcon.h"
#include "TestSupport.h"
#include "TextStore.h"

using nbtest::TempDir;

namespace {

const UINT kFirst = 3500;

// One token per item (see DescribeMenu): "T:text#id" title, "C:text#id" command.
TString Describe(const CMenuWithIcon& menu, HMENU h) {
    return nbtest::DescribeMenu(
        menu, h, [](const CMenuWithIcon& m, HMENU sub, int pos, const MENUITEMINFOW& info) {
            const TString* text = m.ItemText(m.KeyAt(sub, pos));
            const UINT state = GetMenuState(sub, static_cast<UINT>(pos), MF_BYPOSITION);
            const bool disabled = (state & MF_DISABLED) && !(state & MF_GRAYED);
            return (disabled ? L"T:" : L"C:") + (text ? *text : L"?") + L"#" +
                   std::to_wstring(info.wID);
        });
}

class MenuFile {
public:
    explicit MenuFile(const TString& body) : m_path(m_dir / L"NBCmd.txt") {
        EXPECT_TRUE(nbtest::WriteUtf16(m_path, body));
    }
    const TString& Path() const { return m_path; }
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    TString m_path;
};

const wchar_t* const kCommands = L"Notepad = notepad.exe\r\n"
                                 L"&Notepad = C:\\Windows\\notepad.exe\r\n"
                                 L"\r\n"
                                 L"Section = x\r\n"
                                 L" = C:\\app.exe\r\n"
                                 L"Share = \\\\server\\share\\x.exe\r\n"
                                 L">Sub\r\n"
                                 L"\tInner = inner.exe\r\n"
                                 L"\t>Deeper\r\n"
                                 L"\t\tDeep = deep.exe\r\n"
                                 L"\t<\r\n"
                                 L"<\r\n"
                                 L"App = \"C:\\Program Files\\App\\app.exe\" -a \"b c\"\r\n"
                                 L"Plain = notepad.exe readme.txt\r\n"
                                 L"Icon1 = notepad.exe ||| \"C:\\icons\\n.ico\",3\r\n"
                                 L"Icon2 = notepad.exe|||shell32.dll,4\r\n"
                                 L">Empty\r\n"
                                 L"\tOnly = \\x\r\n"
                                 L"<\r\n"
                                 L">Seps\r\n"
                                 L"\r\n"
                                 L"<\r\n"
                                 L"Tom && Jerry = tj.exe\r\n";

TEST(MenuBuilder, CommandFileBecomesOwnerDrawnItems) {
    MenuFile file(kCommands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    EXPECT_EQ(menu.LoadCommands(file.Path(), kFirst), 11);
    EXPECT_EQ(Describe(menu, menu.Handle()),
              L"C:Notepad#3500 C:&Notepad#3501 - T:Section#3502 C:< ??? >#3503 "
              L"[Sub: C:Inner#3504 [Deeper: C:Deep#3505]] "
              L"C:App#3506 C:Plain#3507 C:Icon1#3508 C:Icon2#3509 [Seps: -] "
              L"C:Tom && Jerry#3510");
    EXPECT_EQ(menu.FirstId(), kFirst);
    EXPECT_EQ(menu.NextId(), 3511u);
    EXPECT_EQ(menu.LoadedEndId(), 3511u);
}

TEST(MenuBuilder, TargetsArgumentsAndIconTexts) {
    MenuFile file(kCommands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);
    struct Case {
        UINT id;
        const wchar_t* target;
        const wchar_t* arguments;
        const wchar_t* icon;
    } cases[] = {
        {3500, L"notepad.exe", L"", L""},
        {3502, L"", L"", L""}, // title: nothing stored
        {3503, L"C:\\app.exe", L"", L""},
        {3506, L"C:\\Program Files\\App\\app.exe", L"-a \"b c\"", L""},
        {3507, L"notepad.exe readme.txt", L"", L""},
        {3508, L"notepad.exe", L"", L"C:\\icons\\n.ico"},
        {3509, L"notepad.exe", L"", L"shell32.dll,4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu.TargetOf(c.id), c.target) << c.id;
        EXPECT_EQ(menu.ArgumentsOf(c.id), c.arguments) << c.id;
        EXPECT_EQ(menu.IconTextOf(c.id), c.icon) << c.id;
    }
}

TEST(MenuBuilder, UnreadableFileGivesAnEmptyMenuAndReloadStartsOver) {
    TempDir dir;
    CMenuWithIcon menu(nullptr, nullptr, nullptr, L"Leer");
    EXPECT_EQ(menu.EmptyText(), L"Leer");
    // Nothing loaded: the menu's one item is the empty-menu text, a title.
    EXPECT_EQ(menu.LoadCommands(dir / L"missing.txt", kFirst), 0);
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 1);
    ASSERT_NE(menu.ItemText(kFirst), nullptr);
    EXPECT_EQ(*menu.ItemText(kFirst), L"Leer");
    EXPECT_EQ(menu.TargetOf(kFirst), L"");
    EXPECT_TRUE(GetMenuState(menu.Handle(), kFirst, MF_BYCOMMAND) & MF_DISABLED);
    TString command;
    EXPECT_EQ(menu.FindCommand(L"Leer", command), 0u);

    TString noBom = dir / L"nobom.txt";
    nbtest::WriteUtf16(noBom, L"A = a.exe\r\n", false);
    EXPECT_EQ(menu.LoadCommands(noBom, kFirst), 0);
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 1);
    MenuFile onlyMark(L"");
    EXPECT_EQ(menu.LoadCommands(onlyMark.Path(), kFirst), 0);
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 1);

    MenuFile file(kCommands);
    menu.LoadCommands(file.Path(), kFirst);
    HMENU first = menu.Handle();
    EXPECT_EQ(menu.LoadCommands(file.Path(), 4000), 11);
    EXPECT_FALSE(IsMenu(first));
    EXPECT_EQ(menu.FirstId(), 4000u);
    EXPECT_EQ(menu.NextId(), 4011u);
    EXPECT_EQ(menu.TargetOf(3500), L"");
    EXPECT_EQ(menu.TargetOf(4000), L"notepad.exe");
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 12);
}

TEST(MenuBuilder, DefaultEmptyText) {
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    EXPECT_EQ(menu.EmptyText(), L"Empty");
}

TEST(MenuBuilder, FindCommandByExactNameLaterEntryWins) {
    MenuFile file(kCommands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);
    TString command;
    EXPECT_EQ(menu.FindCommand(L"NOTEPAD", command), 3501u);
    EXPECT_EQ(command, L"\"C:\\Windows\\notepad.exe\"");
    EXPECT_EQ(menu.FindCommand(L"app", command), 3506u);
    EXPECT_EQ(command, L"\"C:\\Program Files\\App\\app.exe\" -a \"b c\"");
    EXPECT_EQ(menu.FindCommand(L"tom & jerry", command), 3510u);
    EXPECT_EQ(menu.FindCommand(L"deep", command), 3505u);

    command = L"unchanged";
    EXPECT_EQ(menu.FindCommand(L"Section", command), 0u); // titles are never found
    EXPECT_EQ(menu.FindCommand(L"note", command), 0u);
    EXPECT_EQ(menu.FindCommand(L"", command), 0u);
    EXPECT_EQ(menu.FindCommand(TString(260, L'a'), command), 0u);
    EXPECT_EQ(command, L"unchanged");
}

TEST(MenuBuilder, FindMatchingNamesListsDisplayNames) {
    MenuFile file(kCommands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);

    std::vector<TString> names;
    EXPECT_EQ(menu.FindMatchingNames(L"PAD", names, false), 1);
    EXPECT_EQ(names, std::vector<TString>{L"Notepad"});

    names.assign({L"NOTEPAD"});
    EXPECT_EQ(menu.FindMatchingNames(L"pad", names, false), 0);
    EXPECT_EQ(menu.FindMatchingNames(L"pad", names, true), 1);
    EXPECT_EQ(names.size(), 2u);

    names.clear();
    EXPECT_EQ(menu.FindMatchingNames(L"n", names, false), 5);
    // In key order; the title "Section" is left out.
    EXPECT_EQ(names, (std::vector<TString>{L"Icon1", L"Icon2", L"Inner", L"Notepad", L"Plain"}));
    EXPECT_EQ(menu.FindMatchingNames(L"", names, false), 0);
}

TEST(MenuBuilder, MatchingEntriesComeInMenuOrderWithoutTitles) {
    MenuFile file(kCommands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);
    auto matching = [&menu](const TString& typed) {
        std::vector<std::pair<TString, MatchKind>> found;
        menu.ForEachMatchingEntry(
            typed, [&](UINT id, MatchKind kind) { found.emplace_back(menu.EntryName(id), kind); });
        return found;
    };
    using Found = std::vector<std::pair<TString, MatchKind>>;
    // The title "Section" is left out; of the two entries named Notepad the
    // later one is found, by its name as shown.
    EXPECT_EQ(matching(L"N"), (Found{{L"Notepad", MatchKind::Contiguous},
                                     {L"Inner", MatchKind::Contiguous},
                                     {L"Plain", MatchKind::Contiguous},
                                     {L"Icon1", MatchKind::Contiguous},
                                     {L"Icon2", MatchKind::Contiguous}}));
    EXPECT_EQ(matching(L"tj"), (Found{{L"Tom & Jerry", MatchKind::Initials}}));
    EXPECT_EQ(matching(L"ntpd"), (Found{{L"Notepad", MatchKind::InOrder}}));
    EXPECT_TRUE(matching(L"").empty());
    TString command;
    EXPECT_NE(menu.EntryOfKey(L"tom & jerry"), 0u);
    EXPECT_EQ(menu.EntryOfKey(L"tom & jerry"), menu.FindCommand(L"Tom & Jerry", command));
}

TEST(MenuBuilder, PastTheSequentialIdsEntriesTakeTheIdOfTheirPosition) {
    // Ids travel in 16 bits: from the local range on, an entry's id is that of
    // its position in its popup, and its command number goes on as its key.
    MenuFile file(L"A = a.exe\r\nB = b.exe\r\n&C = c.exe\r\nD = d.exe\r\n"
                  L">Sub\r\n\t&E = e.exe\r\n\tF = f.exe\r\n<\r\nG = g.exe\r\n");
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    const UINT first = kLocalIdBase - 2;
    EXPECT_EQ(menu.LoadCommands(file.Path(), first), 7);
    EXPECT_EQ(Describe(menu, menu.Handle()),
              L"C:A#65033 C:B#65034 C:&C#65037 C:D#65038 [Sub: C:&E#65035 C:F#65036] C:G#65040");
    EXPECT_EQ(menu.NextId(), first + 7);
    EXPECT_FALSE(menu.IsCommandId(CMenuWithIcon::kOverflowId));
    EXPECT_FALSE(menu.Execute(CMenuWithIcon::kOverflowId));
    EXPECT_EQ(menu.TargetOf(first + 6), L"g.exe");
    EXPECT_EQ(menu.KeyAt(menu.Handle(), 5), first + 6);
    TString command;
    EXPECT_EQ(menu.FindCommand(L"g", command), first + 6);
    EXPECT_EQ(menu.FindCommand(L"e", command), first + 4);

    // A local id is told by the popup it was last selected or run in.
    HMENU sub = GetSubMenu(menu.Handle(), 4);
    EXPECT_EQ(menu.ChosenCommand(kLocalIdBase + 2), 0u); // nothing selected yet
    EXPECT_EQ(menu.ChosenCommand(first + 1), first + 1); // sequential: its own number
    menu.OnMenuSelect(menu.Handle(), kLocalIdBase + 2, MF_OWNERDRAW);
    EXPECT_EQ(menu.ChosenCommand(kLocalIdBase + 2), first + 2);
    menu.OnMenuSelect(sub, kLocalIdBase + 1, MF_OWNERDRAW);
    EXPECT_EQ(menu.ChosenCommand(kLocalIdBase + 1), first + 5);
    EXPECT_EQ(menu.ChosenCommand(kLocalIdBase + 2), 0u); // not the popup seen last
    EXPECT_EQ(menu.OnMenuChar(sub, L'e'), MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(menu.ChosenCommand(kLocalIdBase), first + 4);
    EXPECT_EQ(menu.OnMenuChar(menu.Handle(), L'c'), MAKELRESULT(2, MNC_EXECUTE));
    EXPECT_EQ(menu.ChosenCommand(kLocalIdBase + 2), first + 2);

    // Labelled for screen readers, whose label takes the item data's place,
    // the items keep their keys and are named by their own texts.
    for (int round = 0; round < 2; ++round) {
        menu.LabelForScreenReaders(sub);
        EXPECT_EQ(menu.KeyAt(sub, 0), first + 4);
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoW(sub, 1, TRUE, &info));
        const auto* name = reinterpret_cast<const MSAAMENUINFO*>(info.dwItemData);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(TString(name->pszWText), L"F");
    }
}

// A menu's "More" chain walked as the user would, selecting each "More" to
// open it: the ids of its commands and titles in order, the item count of
// each popup, and the submenus other than "More" met on the way.
struct ChainWalk {
    std::vector<UINT> ids;
    std::vector<UINT> keys; // of the same items
    std::vector<int> sizes;
    std::vector<TString> submenus;
};

ChainWalk WalkChain(CMenuWithIcon& menu, HMENU popup) {
    ChainWalk walk;
    while (popup) {
        const int count = GetMenuItemCount(popup);
        walk.sizes.push_back(count);
        HMENU next = nullptr;
        for (int pos = 0; pos < count; ++pos) {
            HMENU sub = GetSubMenu(popup, pos);
            const TString* text = sub ? menu.SubmenuText(sub) : nullptr;
            if (sub && pos == count - 1 && text && *text == GetText(STR_More)) {
                menu.OnMenuSelect(popup, static_cast<UINT>(pos), MF_POPUP);
                next = sub;
            } else if (sub)
                walk.submenus.push_back(text ? *text : L"?");
            else if (UINT id = GetMenuItemID(popup, pos)) {
                walk.ids.push_back(id);
                walk.keys.push_back(menu.KeyAt(popup, pos));
            }
        }
        popup = next;
    }
    return walk;
}

TEST(MenuBuilder, LongMenusContinueInMorePopupsWithEveryEntryReachable) {
    // Two popups and a bit of entries, a separator where the first popup
    // fills up, and a submenu at the end.
    const int limit = static_cast<int>(kPopupItemLimit);
    const int entries = 2 * limit + 10;
    TString body;
    for (int i = 0; i < entries; ++i) {
        if (i == limit - 1)
            body += L"\r\n";
        body += L"E" + std::to_wstring(i) + L" = e" + std::to_wstring(i) + L".exe\r\n";
    }
    body += L">Sub\r\n\tInner = inner.exe\r\n<\r\n";
    MenuFile file(body);
    LoadLanguage(TString()); // the English texts
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    EXPECT_EQ(menu.LoadCommands(file.Path(), kFirst), entries + 1);
    EXPECT_EQ(GetText(STR_More), L"More");

    const ChainWalk walk = WalkChain(menu, menu.Handle());
    ASSERT_EQ(walk.sizes.size(), 3u);
    // The separator at the first popup's end dropped out to make room for "More".
    EXPECT_EQ(walk.sizes[0], limit);
    EXPECT_EQ(walk.sizes[1], limit);
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), limit);
    std::vector<UINT> expected;
    for (int i = 0; i < entries; ++i)
        expected.push_back(kFirst + static_cast<UINT>(i));
    expected.push_back(kFirst + static_cast<UINT>(entries)); // Inner, in Sub below
    std::vector<UINT> ids = walk.ids;
    ASSERT_EQ(walk.submenus, std::vector<TString>{L"Sub"});
    TString command;
    ids.push_back(menu.FindCommand(L"inner", command));
    EXPECT_EQ(ids, expected);
    for (int i : {0, limit - 1, limit, entries - 1})
        EXPECT_EQ(menu.TargetOf(kFirst + static_cast<UINT>(i)),
                  L"e" + std::to_wstring(i) + L".exe");

    // Where the sequential ids run out, the same chain goes on in local ids:
    // every entry is there, under its own number, each id that of its position
    // in its popup, also for the item the second split moved on.
    const UINT first = kLocalIdBase - 5;
    EXPECT_EQ(menu.LoadCommands(file.Path(), first), entries + 1);
    const ChainWalk local = WalkChain(menu, menu.Handle());
    EXPECT_EQ(local.sizes, walk.sizes);
    EXPECT_EQ(local.submenus, walk.submenus);
    ASSERT_EQ(local.keys.size(), static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const UINT key = first + static_cast<UINT>(i);
        ASSERT_EQ(local.keys[i], key) << i;
        EXPECT_EQ(menu.TargetOf(key), L"e" + std::to_wstring(i) + L".exe") << i;
        ASSERT_NE(menu.ItemText(key), nullptr) << i;
        EXPECT_EQ(*menu.ItemText(key), L"E" + std::to_wstring(i)) << i;
    }
    EXPECT_EQ(menu.FindCommand(L"inner", command), first + static_cast<UINT>(entries));
    HMENU popup = menu.Handle();
    while (popup) {
        const int count = GetMenuItemCount(popup);
        for (int pos = 0; pos < count; ++pos) {
            const UINT id = GetMenuItemID(popup, pos);
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            const UINT key = menu.KeyAt(popup, pos);
            EXPECT_EQ(id, key < kLocalIdBase ? key : kLocalIdBase + static_cast<UINT>(pos))
                << "key " << key;
        }
        popup = GetSubMenu(popup, count - 1);
        if (popup && GetMenuItemCount(popup) == 1)
            popup = nullptr; // Sub, not "More"
    }
    // The entry the second split moved on is chosen by its new id.
    HMENU third = GetSubMenu(GetSubMenu(menu.Handle(), limit - 1), limit - 1);
    ASSERT_NE(third, nullptr);
    menu.OnMenuSelect(third, GetMenuItemID(third, 0), MF_OWNERDRAW);
    EXPECT_EQ(menu.ChosenCommand(GetMenuItemID(third, 0)), first + 2 * limit - 2);
}

TEST(MenuBuilder, TitlesAtTheEndOfAFullPopupMoveOnWithTheEntryTheyHead) {
    const int limit = static_cast<int>(kPopupItemLimit);
    TString body;
    for (int i = 0; i < limit - 3; ++i)
        body += L"E" + std::to_wstring(i) + L" = e.exe\r\n";
    body += L"Heading\r\nSubheading\r\nHeaded = h.exe\r\nNext = n.exe\r\n";
    MenuFile file(body);
    LoadLanguage(TString());
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);
    const ChainWalk walk = WalkChain(menu, menu.Handle());
    ASSERT_EQ(walk.sizes, (std::vector<int>{limit - 2, 4}));
    HMENU more = GetSubMenu(menu.Handle(), limit - 3);
    ASSERT_NE(more, nullptr);
    std::vector<TString> moved;
    for (int pos = 0; pos < GetMenuItemCount(more); ++pos) {
        const TString* text = menu.ItemText(menu.KeyAt(more, pos));
        moved.push_back(text ? *text : L"?");
    }
    EXPECT_EQ(moved, (std::vector<TString>{L"Heading", L"Subheading", L"Headed", L"Next"}));
}

// Lists the submenus a load made, opened or not.
class RecordingMenu : public CMenuWithIcon {
public:
    RecordingMenu() : CMenuWithIcon(nullptr, nullptr, nullptr) {}
    std::vector<HMENU> Submenus() const {
        std::vector<HMENU> submenus;
        for (const auto& popup : m_popups)
            submenus.push_back(popup.first);
        return submenus;
    }
};

TEST(MenuBuilder, MorePopupsOfALoadAreFilledWhenFirstOpenedAndOwnWhatWaitsInThem) {
    // Three popups of entries and a submenu, which waits in the third.
    const int limit = static_cast<int>(kPopupItemLimit);
    TString body;
    for (int i = 0; i < 2 * limit; ++i)
        body += L"E" + std::to_wstring(i) + L" = e" + std::to_wstring(i) + L".exe\r\n";
    body += L">Sub\r\n\tInner = inner.exe\r\n<\r\n";
    MenuFile file(body);
    LoadLanguage(TString());
    RecordingMenu menu;
    menu.LoadCommands(file.Path(), kFirst);
    HMENU more = GetSubMenu(menu.Handle(), limit - 1);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(GetMenuItemCount(more), 0);
    // Found by name and run by number before their popup was ever opened.
    TString command;
    EXPECT_EQ(menu.FindCommand(L"E700", command), kFirst + 700);
    EXPECT_EQ(menu.FindCommand(L"inner", command), kFirst + 2 * limit);
    EXPECT_EQ(menu.TargetOf(kFirst + 2 * limit - 1),
              L"e" + std::to_wstring(2 * limit - 1) + L".exe");
    const std::vector<HMENU> submenus = menu.Submenus();
    ASSERT_EQ(submenus.size(), 3u); // Sub and two "More" popups
    for (HMENU submenu : submenus)
        EXPECT_TRUE(IsMenu(submenu));

    // Selecting "More" puts its items in, once.
    menu.OnMenuSelect(menu.Handle(), static_cast<UINT>(limit - 1), MF_POPUP);
    ASSERT_EQ(GetMenuItemCount(more), limit);
    EXPECT_EQ(menu.KeyAt(more, 0), kFirst + static_cast<UINT>(limit - 1));
    menu.OnMenuSelect(menu.Handle(), static_cast<UINT>(limit - 1), MF_POPUP);
    EXPECT_EQ(GetMenuItemCount(more), limit);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(more, limit - 1)), 0); // the next one still waits

    // A new load takes apart every submenu of the old one, also those waiting
    // in popups never opened.
    menu.LoadCommands(file.Path(), kFirst);
    for (HMENU submenu : submenus)
        EXPECT_FALSE(IsMenu(submenu));
}

TEST(MenuBuilder, DeeplyNestedFileStopsAtAShowableDepthAndSaysSo) {
    // Far deeper than a stack frame per level, or a menu handle per level, allows.
    const int kLevels = 60000;
    TString body = L"Top = top.exe\r\n";
    for (int i = 0; i < kLevels; ++i)
        body += L">L\r\n\tAt = at.exe\r\n";
    MenuFile file(body);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    const int shown = menu.LoadCommands(file.Path(), kFirst);
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 1000);
    int depth = 0;
    HMENU level = menu.Handle();
    while (HMENU sub = GetSubMenu(level, GetMenuItemCount(level) - 1)) {
        level = sub;
        ++depth;
    }
    EXPECT_EQ(depth, shown - 1);
    // The deepest level shown ends with the disabled overflow item.
    EXPECT_EQ(Describe(menu, level),
              L"C:At#" + std::to_wstring(kFirst + depth) + L" T:\u2026#65535");
    EXPECT_EQ(menu.LoadCommands(file.Path(), kFirst), shown);
    EXPECT_FALSE(IsMenu(level));
}

// Stands in for folder expansion: registers submenus the way filling on open does.
class ExpandingMenu : public CMenuWithIcon {
public:
    ExpandingMenu() : CMenuWithIcon(nullptr, nullptr, nullptr) {}
    HMENU AddTopFolder(HMENU parent, const TString& name) {
        HMENU sub = AttachNewSubmenu(parent);
        RegisterFolder(sub, FolderKind::Browse, L"C:\\Folder\\*", InternString(L"*.exe"));
        NameSubmenu(sub, name, L"C:\\Folder", 1, TextOrigin::CommandFile);
        return sub;
    }
    HMENU AddOpenedFolder(HMENU parent, const TString& name) {
        HMENU sub = AttachNewSubmenu(parent);
        RegisterFolder(sub, FolderKind::Opened, L"C:\\Folder\\Sub\\*", 0);
        NameSubmenu(sub, name, L"C:\\Folder\\Sub", 1, TextOrigin::CommandFile);
        SetSubmenuIcon(sub, menutest::MakeSolidIcon(RGB(1, 2, 3)));
        return sub;
    }
};

TEST(MenuBuilder, DiscardExpandedTakesBackIdsAndEmptiesTopFolders) {
    MenuFile file(L"A = a.exe\r\nB = b.exe\r\n");
    ExpandingMenu menu;
    menu.LoadCommands(file.Path(), kFirst);
    HMENU top = menu.AddTopFolder(menu.Handle(), L"Folder");

    // What filling on open adds while the menu is shown.
    menu.AddCommand(top, L"< . >", L"C:\\Folder\\", 0, L"");
    HMENU opened = menu.AddOpenedFolder(top, L"Sub");
    HICON openedIcon = menu.SubmenuIcon(opened);
    menu.AddCommand(opened, L"x.exe", L"C:\\Folder\\Sub\\x.exe", 0, L"");
    menu.AddCommand(top, L"tool.exe", L"C:\\Folder\\tool.exe", 0, L"");
    EXPECT_EQ(menu.NextId(), 3505u);
    EXPECT_EQ(GetMenuItemCount(top), 3);

    menu.DiscardExpanded();
    EXPECT_EQ(menu.NextId(), menu.LoadedEndId());
    EXPECT_EQ(menu.LoadedEndId(), 3502u);
    EXPECT_EQ(GetMenuItemCount(top), 0);
    EXPECT_FALSE(IsMenu(opened));
    EXPECT_FALSE(menutest::IconAlive(openedIcon));
    EXPECT_EQ(menu.SubmenuText(opened), nullptr);
    for (UINT id = 3502; id < 3505; ++id) {
        EXPECT_EQ(menu.ItemText(id), nullptr) << id;
        EXPECT_EQ(menu.TargetOf(id), L"") << id;
        EXPECT_FALSE(menu.IsCommandId(id));
    }
    // The loaded entries and the top folder itself stay.
    EXPECT_EQ(menu.TargetOf(3501), L"b.exe");
    EXPECT_EQ(*menu.SubmenuText(top), L"Folder");
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 3);

    // The ids are handed out again next time.
    EXPECT_EQ(menu.AddCommand(top, L"again.exe", L"C:\\Folder\\again.exe", 0, L""), 1);
    EXPECT_EQ(GetMenuItemID(top, 0), 3502u);
}

// --- Running entries ---------------------------------------------------------------

// Whether two paths name the same file. The shell may hand a program another
// spelling of its path than the one it was given (under Wine, now and then,
// through another drive letter), so the recorded program name is compared by
// the file it names.
bool SameFile(const TString& a, const TString& b) {
    if (_wcsicmp(a.c_str(), b.c_str()) == 0)
        return true;
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const TString* paths[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        UniqueHandle file(CreateFileW(paths[i]->c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file || !GetFileInformationByHandle(file.get(), &info[i]))
            return false;
    }
    return info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

std::vector<TString> SplitArgs(const TString& commandLine) {
    std::vector<TString> args;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine.c_str(), &argc);
    for (int i = 0; argv && i < argc; ++i)
        args.push_back(argv[i]);
    LocalFree(argv);
    return args;
}

class RecordedRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The helper is copied into a folder with a blank in its name.
        TString folder = m_dir / L"App Dir";
        ASSERT_TRUE(nbtest::MakeDirs(folder));
        m_helper = folder + L"\\record args.exe";
        ASSERT_TRUE(CopyFileW((nbtest::ProgramDir() + L"\\recordargs.exe").c_str(),
                              m_helper.c_str(), FALSE));
        m_record = m_dir / L"record.txt";
        SetEnvironmentVariableW(L"NB_RECORD_FILE", m_record.c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        EXPECT_EQ(nbtest::Narrow(m_messages.Seen()), "") << "failure reports were shown";
    }

    menutest::MessageBoxCloser m_messages;
    TempDir m_dir;
    TString m_helper;
    TString m_record;
};

TEST_F(RecordedRun, ExecuteStartsTheQuotedProgramWithItsArguments) {
    MenuFile file(L"Title = -\r\nRun = \"" + m_helper + L"\" -a first\r\n");
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);

    EXPECT_FALSE(menu.Execute(0));          // cancelled menu
    EXPECT_FALSE(menu.Execute(kFirst + 2)); // beyond the loaded ids
    EXPECT_TRUE(menu.Execute(kFirst));      // a title runs nothing
    EXPECT_FALSE(nbtest::WaitForRecord(m_record, 300).ran);

    EXPECT_TRUE(menu.Execute(kFirst + 1));
    ASSERT_TRUE(nbtest::WaitForRecord(m_record).ran);
    std::vector<TString> args = SplitArgs(nbtest::ReadRecord(m_record).commandLine);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_TRUE(SameFile(args[0], m_helper)) << nbtest::Narrow(args[0]);
    EXPECT_EQ(args[1], L"-a");
    EXPECT_EQ(args[2], L"first");
}

TEST(MenuExecute, AnEntryThatDoesNotStartIsReportedInAMessageBox) {
    ASSERT_TRUE(LoadLanguage(L""));
    TempDir dir;
    const TString missing = dir / L"missing.exe";
    MenuFile file(L"Gone = \"" + missing + L"\" arg\r\n");
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);
    menutest::MessageBoxCloser boxes;
    // The box is closed by the watcher; the menu waits for it.
    EXPECT_FALSE(menu.Execute(kFirst));
    // It shows the target without its arguments.
    EXPECT_EQ(nbtest::Narrow(boxes.Seen()),
              nbtest::Narrow(GetText(STR_Failed) + L": " + missing + L"\n"));
}

TEST_F(RecordedRun, UnquotedTargetIsOneProgramName) {
    // The stored target 'C:\...\record args.exe' with a blank is passed whole, so
    // the program with the blank in its name starts.
    MenuFile file(L"Run = " + m_helper + L"\r\n");
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    menu.LoadCommands(file.Path(), kFirst);
    EXPECT_TRUE(menu.Execute(kFirst));
    ASSERT_TRUE(nbtest::WaitForRecord(m_record).ran);
    std::vector<TString> args = SplitArgs(nbtest::ReadRecord(m_record).commandLine);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_TRUE(SameFile(args[0], m_helper))
        << nbtest::Narrow(args[0]) << " against " << nbtest::Narrow(m_helper);
}

} // namespace
