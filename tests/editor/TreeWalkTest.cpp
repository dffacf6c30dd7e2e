// The editor's tree rules without a window: how command file entries become
// tree texts, what each entry is called and shows, the icon texts, the name
// rule, the search order and the title.
#include <vector>
#include <gtest/gtest.h>

#include "CommandFileCheck.h"
#include "EditorSettings.h"
#include "IconText.h"
#include "ItemTexts.h"
#include "NameRule.h"
#include "Options.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "TreeWalk.h"
#include "WinHandles.h"

using nbtest::Narrow;

TEST(EditorItemTexts, EntryTargetSplitsAtTheIconMarker) {
    struct Case {
        const wchar_t* target;
        const wchar_t* wantTarget;
        const wchar_t* wantIcon;
    } cases[] = {
        {L"calc.exe|||C:\\icons\\a.ico,2", L"calc.exe", L"C:\\icons\\a.ico,2"},
        {L" calc.exe  |||  C:\\a.ico ", L"calc.exe", L"C:\\a.ico"},
        // A quoted icon keeps what lies between the quotes; an index after the
        // closing quote is lost.
        {L"x.exe|||\"C:\\My Icons\\a.ico\",3", L"x.exe", L"C:\\My Icons\\a.ico"},
        {L"x.exe|||\"C:\\unclosed.ico", L"x.exe", L"C:\\unclosed.ico"},
        {L"x.exe|||", L"x.exe", L""},
        // Only the first marker splits.
        {L"a|||b|||c", L"a", L"b|||c"},
        // Without the marker the target stays as read, blanks included.
        {L" notepad.exe ", L" notepad.exe ", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        ItemTexts texts = ItemTextsFromEntry(L"N", c.target);
        EXPECT_EQ(texts.name, L"N");
        EXPECT_EQ(texts.target, c.wantTarget) << Narrow(c.target);
        EXPECT_EQ(texts.icon, c.wantIcon) << Narrow(c.target);
    }
}

TEST(EditorItemTexts, SubmenuIconComesFromTheHeaderTarget) {
    EXPECT_EQ(ItemTextsFromMenu(L"Tools", L"shell32.dll,4", L""),
              (ItemTexts{L"Tools", L"", L"shell32.dll,4"}));
    EXPECT_EQ(ItemTextsFromMenu(L"Tools", L"shell32.dll,4", L"own.ico"),
              (ItemTexts{L"Tools", L"", L"own.ico"}));
}

TEST(EditorItemTexts, KindsLabelsAndFallbackImages) {
    struct Case {
        bool children;
        ItemTexts texts;
        ItemKind kind;
        const wchar_t* label;
        FallbackImage image;
    } cases[] = {
        {true, {L"Tools", L"", L""}, ItemKind::Submenu, L"Tools", FallbackImage::Folder},
        {true, {L"", L"", L""}, ItemKind::Submenu, L"----------------", FallbackImage::Folder},
        {false,
         {L"", L"", L""},
         ItemKind::Separator,
         L"----------------",
         FallbackImage::Separator},
        {false, {L"Title", L"", L""}, ItemKind::Title, L"Title", FallbackImage::Title},
        {false,
         {L"", L"C:\\Games\\*", L""},
         ItemKind::FolderEntry,
         L"[* * *]",
         FallbackImage::Unknown},
        {false,
         {L"*.txt", L"C:\\Docs\\*", L""},
         ItemKind::FolderEntry,
         L"*.txt",
         FallbackImage::Unknown},
        {false, {L"", L"\\\\**", L""}, ItemKind::DriveList, L"*Computer*", FallbackImage::Unknown},
        {false,
         {L"Drives", L"\\\\**", L""},
         ItemKind::DriveList,
         L"Drives",
         FallbackImage::Unknown},
        {false, {L"", L"notepad.exe", L""}, ItemKind::Command, L"< ??? >", FallbackImage::Unknown},
        {false,
         {L"Edit", L"notepad.exe", L"a.ico"},
         ItemKind::Command,
         L"Edit",
         FallbackImage::Unknown},
        // An icon alone makes a command, not a title.
        {false, {L"", L"", L"a.ico"}, ItemKind::Command, L"< ??? >", FallbackImage::Unknown},
    };
    for (const Case& c : cases) {
        const std::string what = Narrow(c.texts.name + L"|" + c.texts.target + L"|" + c.texts.icon);
        EXPECT_EQ(KindOf(c.children, c.texts), c.kind) << what;
        EXPECT_EQ(ItemLabel(c.texts, L"*Computer*"), c.label) << what;
        EXPECT_EQ(FallbackImageOf(c.children, c.texts), c.image) << what;
    }
}

TEST(EditorItemTexts, IconIsAllowedForSubmenusAndPlainTargets) {
    EXPECT_TRUE(IconAllowed(true, L""));
    EXPECT_TRUE(IconAllowed(false, L"calc.exe"));
    EXPECT_FALSE(IconAllowed(false, L""));
    EXPECT_FALSE(IconAllowed(false, L"C:\\Games\\*"));
    EXPECT_FALSE(IconAllowed(false, L"\\\\**"));
}

TEST(EditorIconText, IndexCommaAndIndex) {
    struct Case {
        const wchar_t* text;
        size_t comma;
        bool parses;
        int index;
    } cases[] = {
        {L"a,b,12", 3, true, 12},
        {L"app.exe,", 7, false, 0},
        {L"a,1x", TString::npos, false, 0},
        {L"no comma", TString::npos, false, 0},
        {L"file.dll,0", 8, true, 0},
        {L"C:\\x,y\\shell32.dll,4", 18, true, 4},
        {L"big.dll,99999999999", 7, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIndexComma(c.text), c.comma) << Narrow(c.text);
        int index = -1;
        EXPECT_EQ(ParseIconIndex(c.text, c.comma, index), c.parses) << Narrow(c.text);
        if (c.parses) {
            EXPECT_EQ(index, c.index) << Narrow(c.text);
        }
    }
}

TEST(EditorIconText, FieldNormalisingAndChoices) {
    EXPECT_EQ(NormaliseIconField(L"\" C:\\x.ico \""), L"C:\\x.ico");
    EXPECT_EQ(NormaliseIconField(L"\"\""), L"");
    EXPECT_EQ(NormaliseIconField(L"C:\\x.ico"), L"C:\\x.ico");

    EXPECT_EQ(IconPathOf(L" C:\\three.ico ,2"), L"C:\\three.ico");
    // Choosing the first icon writes the bare path, any other one its index.
    EXPECT_EQ(IconChoiceText(L"C:\\three.ico", 2), L"C:\\three.ico,2");
    EXPECT_EQ(IconChoiceText(L"C:\\three.ico,2", 0), L"C:\\three.ico");
    EXPECT_EQ(IconChoiceText(L"C:\\three.ico,1", 1), L"C:\\three.ico,1");
}

TEST(EditorIconText, ChooserSelectionForTheField) {
    struct Case {
        const wchar_t* field;
        int count;
        int selection;
        const wchar_t* newField;
    } cases[] = {
        {L"C:\\three.ico", 3, 0, L"C:\\three.ico"},
        {L"C:\\three.ico,2", 3, 2, L"C:\\three.ico,2"},
        {L"C:\\three.ico ,2", 3, 2, L"C:\\three.ico,2"},
        // Index 0 is written as the bare path, so ",0" selects nothing.
        {L"C:\\three.ico,0", 3, -1, L"C:\\three.ico,0"},
        {L"C:\\three.ico,3", 3, -1, L"C:\\three.ico,3"},
        {L"C:\\three.ico,", 3, -1, L"C:\\three.ico,"},
        // Files with fewer than two icons leave the chooser off.
        {L"C:\\one.ico", 1, -1, L"C:\\one.ico"},
        {L"C:\\one.ico,1", 0, -1, L"C:\\one.ico,1"},
    };
    for (const Case& c : cases) {
        ChooserState state = ChooserSelection(c.field, c.count);
        EXPECT_EQ(state.selection, c.selection) << Narrow(c.field);
        EXPECT_EQ(state.field, c.newField) << Narrow(c.field);
    }
}

TEST(EditorNameRule, StructureCharactersAreRemoved) {
    struct Case {
        const wchar_t* text;
        bool valid;
        size_t first;
        const wchar_t* cleaned;
    } cases[] = {
        {L"Notepad", true, 0, L"Notepad"}, {L"A<B", false, 1, L"AB"}, {L"<a=b>", false, 0, L"ab"},
        {L"x = y", false, 2, L"x  y"},     {L"===", false, 0, L""},   {L"", true, 0, L""},
    };
    for (const Case& c : cases) {
        NameCheck check = CheckName(c.text);
        EXPECT_EQ(check.valid, c.valid) << Narrow(c.text);
        EXPECT_EQ(check.cleaned, c.cleaned) << Narrow(c.text);
        if (!c.valid) {
            EXPECT_EQ(check.firstInvalid, c.first) << Narrow(c.text);
        }
    }
}

TEST(EditorNameRule, NameFromTarget) {
    EXPECT_EQ(NameFromTarget(L"\"C:\\Tools\\App.exe\""), L"App");
    EXPECT_EQ(NameFromTarget(L"\"C:\\Program Files\\Go.BAT\" -x"), L"Go");
    EXPECT_EQ(NameFromTarget(L"C:\\Docs\\report.txt"), L"report.txt");
    EXPECT_EQ(NameFromTarget(L"notepad.exe file.txt"), L"notepad");
    EXPECT_EQ(NameFromTarget(L""), L"");
}

namespace {

// A tree as a table: node i has parent parent[i] (-1 for the root, node 0)
// and its children follow in table order.
struct TableTree {
    std::vector<int> parent;
    std::vector<TString> names;

    bool Valid(int node) const { return node >= 0 && node < static_cast<int>(parent.size()); }
    int Parent(int node) const { return Valid(node) ? parent[node] : -1; }
    int FirstChild(int node) const {
        for (int i = 0; i < static_cast<int>(parent.size()); ++i) {
            if (parent[i] == node)
                return i;
        }
        return -1;
    }
    int NextSibling(int node) const {
        for (int i = node + 1; Valid(node) && i < static_cast<int>(parent.size()); ++i) {
            if (parent[i] == parent[node])
                return i;
        }
        return -1;
    }
    int Add(int under, const TString& name) {
        parent.push_back(under);
        names.push_back(name);
        return static_cast<int>(parent.size()) - 1;
    }
};

// root: Notepad, Tools [Note Taker, Deep [NOTES]], ----, Paint, notebook
TableTree SearchTree() {
    TableTree tree;
    tree.Add(-1, L"root");
    tree.Add(0, L"Notepad");             // 1
    int tools = tree.Add(0, L"Tools");   // 2
    tree.Add(0, L"");                    // 3 separator
    tree.Add(0, L"Paint");               // 4
    tree.Add(tools, L"Note Taker");      // 5
    int deep = tree.Add(tools, L"Deep"); // 6
    tree.Add(deep, L"NOTES");            // 7
    tree.Add(0, L"notebook");            // 8
    return tree;
}

} // namespace

TEST(EditorSearch, MatchesInDepthFirstOrderAndWrap) {
    TableTree tree = SearchTree();
    auto nameOf = [&](int node) { return tree.names[node]; };
    std::vector<int> matches = FindMatches(tree, 0, L"note", nameOf);
    EXPECT_EQ(matches, (std::vector<int>{1, 5, 7, 8}));
    // Submenus match like entries; separators never do.
    EXPECT_EQ(FindMatches(tree, 0, L"t", nameOf), (std::vector<int>{1, 2, 5, 7, 4, 8}));
    EXPECT_TRUE(FindMatches(tree, 0, L"zzz", nameOf).empty());

    // Typing keeps a selection that matches, else takes the first match.
    EXPECT_EQ(SearchPosition(matches, 7), 2);
    EXPECT_EQ(SearchPosition(matches, 4), 0);
    // Enter walks through the matches and wraps after the last.
    int at = 1, walked = 0;
    std::vector<int> order;
    for (; walked < 5; ++walked) {
        at = matches[NextSearchPosition(matches, at)];
        order.push_back(at);
    }
    EXPECT_EQ(order, (std::vector<int>{5, 7, 8, 1, 5}));
    EXPECT_EQ(NextSearchPosition(matches, 4), 0);
    EXPECT_EQ(NextSearchPosition(std::vector<int>{}, 4), -1);
}

TEST(EditorSearch, WalkVisitsEveryNodeOnceAtAnyDepth) {
    TableTree tree = SearchTree();
    std::vector<int> entered, left;
    WalkSubtree(
        tree, 0, [&](int n) { entered.push_back(n); }, [&](int n) { left.push_back(n); });
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 5, 6, 7, 3, 4, 8}));
    EXPECT_EQ(left, (std::vector<int>{1, 5, 7, 6, 2, 3, 4, 8}));
    // Walking a subtree stays inside it.
    entered.clear();
    WalkSubtree(
        tree, 2, [&](int n) { entered.push_back(n); }, [](int) {});
    EXPECT_EQ(entered, (std::vector<int>{5, 6, 7}));

    EXPECT_TRUE(IsSameOrInside(tree, 7, 2));
    EXPECT_TRUE(IsSameOrInside(tree, 2, 2));
    EXPECT_FALSE(IsSameOrInside(tree, 2, 7));
    EXPECT_FALSE(IsSameOrInside(tree, 4, 2));
}

TEST(EditorSearch, PathLeadsToTheSameNodeInACopy) {
    // Tools [Note Taker, Deep [NOTES]] and a copy of it after notebook.
    TableTree tree = SearchTree();
    const int copy = tree.Add(0, L"Tools");
    tree.Add(copy, L"Note Taker");
    const int deep = tree.Add(copy, L"Deep");
    const int notes = tree.Add(deep, L"NOTES");
    EXPECT_EQ(PathFrom(tree, 2, 7), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(FollowPath(tree, copy, PathFrom(tree, 2, 7)), notes);
    EXPECT_EQ(FollowPath(tree, copy, PathFrom(tree, 2, 6)), deep);
    EXPECT_TRUE(PathFrom(tree, 2, 2).empty());
    EXPECT_EQ(FollowPath(tree, copy, PathFrom(tree, 2, 2)), copy);
    // A path the other tree does not have leads nowhere.
    EXPECT_FALSE(tree.Valid(FollowPath(tree, copy, std::vector<size_t>{2})));
    EXPECT_FALSE(tree.Valid(FollowPath(tree, copy, std::vector<size_t>{0, 0})));
}

TEST(EditorSettingsRules, PathsAndTitle) {
    EXPECT_EQ(SettingsPath(L""), L"NB.ini");
    EXPECT_EQ(SettingsPath(L"C:\\My Tools\\NB.ini"), L"C:\\My Tools\\NB.ini");
    EXPECT_EQ(EditorTitle(L"Nimbar Command Editor", L"NBCmd.txt"),
              L"Nimbar Command Editor  -  [ NBCmd.txt ]");
    EXPECT_EQ(WithModifiedMark(L"T"), L" * T");
    EXPECT_EQ(WithoutModifiedMark(L" * T"), L"T");
    EXPECT_EQ(WithoutModifiedMark(L"T"), L"T");
}

TEST(EditorSettingsRules, CommandFileAndSkinFromTheSettings) {
    nbtest::TempDir dir;
    struct Case {
        const wchar_t* ini;
        const wchar_t* command;
        const wchar_t* skin;
    } cases[] = {
        {L"[general]\r\ncommand = D:\\cmds.txt\r\nskin = Graphite\r\n", L"D:\\cmds.txt",
         L"Graphite"},
        {L"[general]\r\ncommand = \r\n", L"NBCmd.txt", L""},
        {L"[other]\r\ncommand = x.txt\r\n", L"NBCmd.txt", L""},
    };
    for (const Case& c : cases) {
        nbtest::WriteUtf16(dir / L"NB.ini", c.ini);
        CIniFile settings(dir / L"NB.ini", false);
        EXPECT_EQ(CommandFileFrom(settings), c.command) << Narrow(c.ini);
        EXPECT_EQ(SkinNameFrom(settings), c.skin) << Narrow(c.ini);
    }
    // A missing settings file gives the defaults and is not created.
    CIniFile missing(dir / L"none.ini", false);
    EXPECT_EQ(CommandFileFrom(missing), L"NBCmd.txt");
    EXPECT_EQ(GetFileAttributesW((dir / L"none.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Only a file that is there and was not read is kept from being written over.
TEST(EditorCommandFile, WhatStandsAtThePath) {
    ASSERT_TRUE(LoadLanguage(L""));
    nbtest::TempDir dir;
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"entries.txt", L"Notepad = notepad.exe\r\n"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"mark-only.txt", L""));
    ASSERT_TRUE(nbtest::WriteBytes(dir / L"empty.txt", std::string()));
    ASSERT_TRUE(nbtest::WriteBytes(dir / L"cp1252.txt", std::string("Caf\xE9 = notepad.exe\r\n")));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"nomark.txt", L"Notepad = notepad.exe\r\n", false));
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"folder.txt"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"locked.txt", L"Notepad = notepad.exe\r\n"));
    UniqueHandle lock(CreateFileW((dir / L"locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    struct Case {
        const wchar_t* name;
        CommandFileState state;
    } cases[] = {
        {L"entries.txt", CommandFileState::Readable},
        {L"mark-only.txt", CommandFileState::Readable},
        // Nothing in it can be lost.
        {L"empty.txt", CommandFileState::Readable},
        {L"missing.txt", CommandFileState::Missing},
        {L"no such folder\\NBCmd.txt", CommandFileState::Missing},
        {L"cp1252.txt", CommandFileState::NotUnicode},
        {L"nomark.txt", CommandFileState::NotUnicode},
        {L"folder.txt", CommandFileState::Folder},
        {L"locked.txt", CommandFileState::InUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        const TString path = dir / c.name;
        const CommandFileState state = InspectCommandFile(path);
        EXPECT_EQ(state, c.state);
        const bool free =
            c.state == CommandFileState::Readable || c.state == CommandFileState::Missing;
        EXPECT_EQ(MayReplaceFreely(state), free);
        // The message names the file, or there is none.
        const TString message = UnreadFileMessage(path, state);
        EXPECT_EQ(message.find(path) != TString::npos, !free) << Narrow(message);
    }
    // Open errors the test folder cannot produce under Wine.
    EXPECT_EQ(StateForOpenError(ERROR_ACCESS_DENIED), CommandFileState::NoAccess);
    EXPECT_EQ(StateForOpenError(ERROR_LOCK_VIOLATION), CommandFileState::InUse);
    EXPECT_EQ(StateForOpenError(ERROR_INVALID_NAME), CommandFileState::NotOpened);
    // Each reason has its own text.
    const TString reasons[] = {
        UnreadFileMessage(L"f", CommandFileState::Folder),
        UnreadFileMessage(L"f", CommandFileState::InUse),
        UnreadFileMessage(L"f", CommandFileState::NoAccess),
        UnreadFileMessage(L"f", CommandFileState::NotOpened),
        UnreadFileMessage(L"f", CommandFileState::NotUnicode),
    };
    for (size_t i = 0; i < std::size(reasons); ++i) {
        for (size_t j = i + 1; j < std::size(reasons); ++j)
            EXPECT_NE(reasons[i], reasons[j]) << i << " " << j;
    }
}
