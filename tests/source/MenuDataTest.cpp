// The command file model: reading real UTF-16 files, the fixed write layout,
// the round trip, and the safe replace on save.
#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "MenuData.h"
#include "TestSupport.h"

using nbtest::TempDir;

namespace {

// A compact picture of a tree: one token per entry, "[...]" around submenus,
// "-" for a separator, "name=target" otherwise.
std::wstring Describe(const CMenuData& menu) {
    // Calls itself for each submenu, so it suits shallow trees only; the deep nesting test walks
    // the levels in a loop instead. An empty submenu m is shown as [m=:], with no blank after the
    // colon.
    std::wstring out;
    for (size_t i = 0; i < menu.Count(); ++i) {
        if (!out.empty())
            out += L" ";
        // Menu returns null for a plain entry, which is what tells the two kinds apart here.
        if (const CMenuData* sub = menu.Menu(i)) {
            out += L"[" + TString(sub->Name()) + L"=" + TString(sub->Target()) + L":";
            std::wstring inner = Describe(*sub);
            out += inner.empty() ? L"" : L" " + inner;
            out += L"]";
        } else {
            const CItem* item = menu.Item(i);
            // The icon is not looked at, neither here nor for submenus. A separator that carries
            // an icon is still shown as "-", so tests that care about icons must ask Icon
            // directly.
            if (item->Name().empty() && item->Target().empty())
                out += L"-";
            else
                out += TString(item->Name()) + L"=" + TString(item->Target());
        }
    }
    return out;
}

// Goes through a real file instead of handing the text to Parse. The checks use EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value.
std::wstring LoadText(const TString& body, int* count = nullptr) {
    TempDir dir;
    TString path = dir / L"NBCmd.txt";
    EXPECT_TRUE(nbtest::WriteUtf16(path, body));
    CMenuData root(L"root", L"", L"");
    int n = root.Load(path);
    if (count)
        *count = n;
    return Describe(root);
}

} // namespace

TEST(MenuDataRead, LinesBecomeEntries) {
    struct Case {
        const char* name;
        TString body;
        std::wstring tree;
    };
    // The rows pin how each line is read. Only the first '=' splits, so "a = b = c" has the name a
    // and the target "b = c". A submenu's icon file is kept as its target. A close without an open
    // submenu is skipped together with the rest of its line, and reading goes on at the same
    // level.
    const Case cases[] = {
        {"trailing CRLF adds no separator", L"a = x\r\n", L"a=x"},
        {"empty lines are separators, also before EOF", L"a = x\r\n\r\nb = y\r\n\r\n",
         L"a=x - b=y -"},
        {"last line without line break is read", L"a = x\r\nb = y", L"a=x b=y"},
        {"comment cut, also inside a target", L"Run = notepad.exe ; opens the editor\r\n",
         L"Run=notepad.exe"},
        {"comment-only line adds nothing", L"; just a note\r\na = x\r\n", L"a=x"},
        {"first '=' splits", L"a = b = c\r\n", L"a=b = c"},
        {"line without '=' is a title", L"Title\r\n", L"Title="},
        {"only '=' is a separator-like entry", L" = \r\n", L"-"},
        {"braces work like angle brackets", L"{ Tools\r\nx = y\r\n}\r\nz = w\r\n",
         L"[Tools=: x=y] z=w"},
        {"submenu icon in target, nested", L">Tools = t.ico\r\n>Sub\r\nX = y.exe\r\n<\r\n<\r\n",
         L"[Tools=t.ico: [Sub=: X=y.exe]]"},
        {"'<' first closes nothing, the rest is read", L"<\r\na = x\r\n", L"a=x"},
        {"unclosed submenu ends at EOF", L"a = x\r\n>Sub\r\nb = y\r\nc = z",
         L"a=x [Sub=: b=y c=z]"},
        {"a close too many at top level is skipped", L"a = x\r\n} tail\r\nb = y\r\n", L"a=x b=y"},
        {"a close too many after a submenu", L">S\r\nb = y\r\n<\r\n<\r\nc = z\r\n",
         L"[S=: b=y] c=z"},
        {"white space trimmed", L"\t  name  =  target  \r\n", L"name=target"},
        {"lone CR and LF line ends", L"a = x\rb = y\nc = z\r", L"a=x b=y c=z"},
        {"U+FFFF is text, reading goes on", TString(L"a = x") + wchar_t(0xFFFF) + L"y\r\nb = z\r\n",
         TString(L"a=x") + wchar_t(0xFFFF) + L"y b=z"},
        {"U+FFFF alone on a line is an entry", TString(1, wchar_t(0xFFFF)) + L"\r\nb = z",
         TString(1, wchar_t(0xFFFF)) + L"= b=z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadText(c.body), c.tree);
    }
}

TEST(MenuDataRead, CountsPlainEntriesOfTopLevel) {
    // Starts at -1 so that an untouched count cannot pass for a result. Of the four entries at top
    // level only a and c count; the separator, the submenu S and the entry inside S do not.
    int count = -1;
    LoadText(L"a = x\r\n\r\n>S\r\nb = y\r\n<\r\nc\r\n", &count);
    EXPECT_EQ(count, 2);
}

TEST(MenuDataRead, RefusedFilesLeaveTheTreeAlone) {
    TempDir dir;
    CMenuData root(L"root", L"", L"");
    // Gives the tree something to lose: a Load that cleared it before noticing the refusal would
    // fail the last check.
    root.AddItem(0, L"keep", L"me", L"");
    TString noBom = dir / L"nobom.txt";
    // The false leaves out the byte order mark, so this is UTF-16 text that nothing identifies as
    // such.
    ASSERT_TRUE(nbtest::WriteUtf16(noBom, L"a = x\r\n", false));
    EXPECT_EQ(root.Load(noBom), 0);
    EXPECT_EQ(root.Load(dir / L"missing.txt"), 0);
    EXPECT_EQ(Describe(root), L"keep=me");
}

TEST(MenuDataRead, DeepNestingIsHarmless) {
    // 60,000 nested submenus: the reader, writer and destructor must not recurse.
    const int depth = 60000;
    TString body;
    // Each line takes 4 units, so 6 per level leaves room for the leaf line too and the text is
    // not copied while it grows.
    body.reserve(depth * 6);
    for (int i = 0; i < depth; ++i)
        body += L">s\r\n";
    // No closing lines follow: the end of the file has to close all 60,000 submenus.
    body += L"leaf = x.exe\r\n";
    TempDir dir;
    TString path = dir / L"deep.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, body));
    {
        // The tree lives in a block of its own, so its destructor runs on the full depth here,
        // before the writing part begins.
        CMenuData root(L"root", L"", L"");
        root.Load(path);
        const CMenuData* level = &root;
        int seen = 0;
        // Goes down as long as the only entry is a submenu. It stops at the level that holds the
        // leaf, so `seen` is the number of submenus passed.
        while (level->Count() == 1 && level->Menu(0)) {
            level = level->Menu(0);
            ++seen;
        }
        EXPECT_EQ(seen, depth);
        ASSERT_EQ(level->Count(), 1u);
        EXPECT_EQ(level->Item(0)->Target(), L"x.exe");
    }
    // Written without recursion, and with the indentation capped: 5,000
    // levels indented one tab per level would take 50 MB.
    CMenuData root(L"root", L"", L"");
    CMenuData* level = &root;
    for (int i = 0; i < 5000; ++i) {
        // Each new submenu becomes the next parent, which builds a chain of single children.
        level->AddMenu(0, L"s", L"", L"");
        level = level->Menu(0);
    }
    level->AddItem(0, L"leaf", L"x.exe", L"");
    TString copy = dir / L"deep-copy.txt";
    ASSERT_TRUE(root.Save(copy, L'\t', 0, 1));
    // With one tab per level, the 10,000 opening and closing lines would average 2,500 tabs of 2
    // bytes, which is 50 MB. Staying under 2 MB is only possible if the indentation stops growing.
    EXPECT_LT(nbtest::ReadBytes(copy).size(), 2u * 1024 * 1024);
    CMenuData again(L"root", L"", L"");
    again.Load(copy);
    // The two trees are compared by their serialized text, since Describe would recurse through
    // all 5,000 levels.
    EXPECT_EQ(again.Serialize(L'\t', 0, 1), root.Serialize(L'\t', 0, 1));
    const CMenuData* deepest = &again;
    // Stops at the first missing level instead of calling through a null pointer; the assertion
    // below then reports it.
    for (int i = 0; i < 5000 && deepest; ++i)
        deepest = deepest->Menu(0);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->Item(0)->Target(), L"x.exe");
}

TEST(MenuDataModel, AddAndAccess) {
    CMenuData menu(L"root", L"", L"");
    EXPECT_TRUE(menu.AddItem(0, L"b", L"", L""));
    // Inserting at 0 moves "b" to index 1. An index equal to the count appends, as the next line
    // does with 2.
    EXPECT_TRUE(menu.AddItem(0, L"a", L"", L""));
    EXPECT_TRUE(menu.AddMenu(2, L"m", L"", L""));
    // Three entries exist, so 3 would still append. 4 would leave a gap and is refused with the
    // menu unchanged.
    EXPECT_FALSE(menu.AddItem(4, L"late", L"", L""));
    EXPECT_FALSE(menu.AddMenu(4, L"late", L"", L""));
    EXPECT_EQ(Describe(menu), L"a= b= [m=:]");
    EXPECT_TRUE(menu.IsMenu(2));
    EXPECT_FALSE(menu.IsMenu(0));
    // Index 3 lies past the end. Asking for it is allowed and gives false here and null from Item;
    // Menu likewise gives null for a plain entry.
    EXPECT_FALSE(menu.IsMenu(3));
    EXPECT_EQ(menu.Item(3), nullptr);
    EXPECT_EQ(menu.Menu(0), nullptr);
    menu.Clear();
    EXPECT_EQ(menu.Count(), 0u);
}

TEST(MenuDataModel, EntriesKeepTheirTexts) {
    // Parsed texts do not depend on the caller's string.
    TString text = L">Tools = tools.ico\r\nEdit = notepad.exe\r\n<\r\nRun = cmd.exe\r\n";
    CMenuData read(L"root", L"", L"");
    EXPECT_EQ(read.Parse(text), 1);
    // Same length, so the string writes over the buffer it has. An entry that still pointed into
    // it would now read as # signs.
    text.assign(text.size(), L'#'); // the same buffer, overwritten
    EXPECT_EQ(Describe(read), L"[Tools=tools.ico: Edit=notepad.exe] Run=cmd.exe");

    // An entry handed to another menu keeps its texts when the menu that read
    // it is gone.
    CMenuData other(L"other", L"", L"");
    {
        CMenuData source(L"root", L"", L"");
        source.Parse(L"Keep = keep.exe\r\nDrop = drop.exe\r\n");
        // Moves the first entry out and then erases its emptied slot, so that `source` is left
        // with Drop alone when the block ends and destroys it.
        other.m_items.push_back(std::move(source.m_items.front()));
        source.m_items.erase(source.m_items.begin());
    }
    // Large allocations right after the source is gone make it likely that its freed memory is
    // reused; a text still pointing there would show x or y.
    CMenuData filler(L"root", L"", L"");
    filler.Parse(TString(20000, L'x') + L" = " + TString(20000, L'y'));
    EXPECT_EQ(Describe(other), L"Keep=keep.exe");

    // A text may be set from the entry's own texts.
    struct Case {
        const char* name;
        void (*set)(CItem&);
        const wchar_t* wantName;
        const wchar_t* wantTarget;
        const wchar_t* wantIcon;
    };
    // Each setter is given text that belongs to the entry it is changing. Such a setter must take
    // what it needs before it releases or overwrites the old storage, or it would read its own
    // leftovers.
    const Case cases[] = {
        {"name from target", [](CItem& e) { e.SetName(e.Target()); }, L"target.exe", L"target.exe",
         L"icon.ico"},
        {"target from name", [](CItem& e) { e.SetTarget(e.Name()); }, L"Name", L"Name",
         L"icon.ico"},
        {"icon from part of target", [](CItem& e) { e.SetIcon(e.Target().substr(0, 6)); }, L"Name",
         L"target.exe", L"target"},
        {"name from itself, longer",
         [](CItem& e) {
             // Eight units in place of four: the new name does not fit where the old one was.
             TString longer = TString(e.Name()) + TString(e.Name());
             e.SetName(longer);
         },
         L"NameName", L"target.exe", L"icon.ico"},
        {"all emptied",
         [](CItem& e) {
             e.SetName({});
             e.SetTarget({});
             e.SetIcon({});
         },
         L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs on an entry made by Parse and on one made by AddItem, as the two may
        // hold their texts differently.
        for (bool parsed : {false, true}) {
            CMenuData menu(L"root", L"", L"");
            if (parsed) {
                menu.Parse(L"Name = target.exe\r\n");
                // The line format has no separate icon field on reading, so the icon is set
                // afterwards to give both variants the same start.
                menu.Item(0)->SetIcon(L"icon.ico");
            } else {
                menu.AddItem(0, L"Name", L"target.exe", L"icon.ico");
            }
            CItem& entry = *menu.Item(0);
            c.set(entry);
            EXPECT_EQ(entry.Name(), c.wantName) << "parsed " << parsed;
            EXPECT_EQ(entry.Target(), c.wantTarget) << "parsed " << parsed;
            EXPECT_EQ(entry.Icon(), c.wantIcon) << "parsed " << parsed;
        }
    }
}

TEST(MenuDataWrite, FixedLayoutAndRoundTrip) {
    CMenuData root(L"root", L"", L"");
    root.AddItem(0, L"Notepad", L"C:\\Windows\\notepad.exe", L"");
    root.AddItem(1, L"", L"", L"");
    root.AddMenu(2, L"Tools", L"", L"");
    // This pointer refers to the submenu inside root, so what is added through it lands in the
    // tree that is saved.
    CMenuData* tools = root.Menu(2);
    tools->AddItem(0, L"Calc", L"calc.exe", L"C:\\icons\\calc.ico");
    tools->AddMenu(1, L"Sub", L"", L"");
    tools->Menu(1)->AddItem(0, L"X", L"y.exe", L"");

    TempDir dir;
    TString path = dir / L"out.txt";
    ASSERT_TRUE(root.Save(path, L'\t', 0, 1));
    // The layout has to match to the unit: mark first, a tab between '>' and a submenu's name,
    // children one tab deeper, the closing '<' level with its opening, and a separator as a bare
    // line break.
    const TString expected = TString(1, wchar_t(0xFEFF)) +
                             L"Notepad = C:\\Windows\\notepad.exe\r\n"
                             L"\r\n"
                             L">\tTools = \r\n"
                             L"\tCalc = calc.exe|||C:\\icons\\calc.ico\r\n"
                             L"\t>\tSub = \r\n"
                             L"\t\tX = y.exe\r\n"
                             L"\t<\r\n"
                             L"<\r\n";
    EXPECT_EQ(nbtest::ReadUtf16(path), expected);

    CMenuData back(L"root", L"", L"");
    back.Load(path);
    EXPECT_EQ(Describe(back), L"Notepad=C:\\Windows\\notepad.exe - "
                              L"[Tools=: Calc=calc.exe|||C:\\icons\\calc.ico [Sub=: X=y.exe]]");
    // Saving writes the icon behind ||| in the target's line, and reading leaves it there. After a
    // reload the target is the whole text calc.exe|||C:\icons\calc.ico and the icon field is
    // empty.
    EXPECT_EQ(back.Menu(2)->Item(0)->Icon(), L"");
}

TEST(MenuDataWrite, OddEntriesAndIndentation) {
    CMenuData root(L"root", L"", L"");
    root.AddMenu(0, L"", L"", L"");           // nameless submenu
    root.AddItem(1, L"", L"target.exe", L""); // no name
    root.AddItem(2, L"", L"", L"icon.ico");   // separator with an icon
    root.Menu(0)->AddMenu(0, L"Deep", L"", L"");
    root.Menu(0)->Menu(0)->AddItem(0, L"X", L"x", L"");

    // Starts at 2 blanks and steps by 4: the outer submenu sits at 2, Deep at 6, and X at 7, one
    // blank further, as the step of 4 serves the first level down only. A nameless submenu is
    // written without " = ", while a nameless entry keeps it. The separator gets neither
    // indentation nor its icon.
    EXPECT_EQ(root.Serialize(L' ', 2, 4), L"  >\r\n"
                                          L"      >\tDeep = \r\n"
                                          L"       X = x\r\n"
                                          L"      <\r\n"
                                          L"  <\r\n"
                                          L"   = target.exe\r\n"
                                          L"\r\n");

    TempDir dir;
    TString path = dir / L"odd.txt";
    ASSERT_TRUE(root.Save(path, L'\t', 0, 1));
    CMenuData back(L"root", L"", L"");
    back.Load(path);
    // The separator's icon was not written, so it comes back as an ordinary separator.
    EXPECT_EQ(Describe(back), L"[=: [Deep=: X=x]] =target.exe -");
}

TEST(MenuDataWrite, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    TString path = dir / L"NBCmd.txt";
    const TString original = L"Old = old.exe\r\n";
    ASSERT_TRUE(nbtest::WriteUtf16(path, original));
    const std::vector<unsigned char> before = nbtest::ReadBytes(path);

    CMenuData root(L"root", L"", L"");
    // Each line is 39 units or 78 bytes, about 390,000 bytes in all, so every fault position below
    // falls inside the file.
    for (int i = 0; i < 5000; ++i)
        root.AddItem(root.Count(), L"Entry", L"C:\\some\\long\\path\\program.exe", L"");

    // The device fails after 100 bytes, then after 70,000 (past the first chunk).
    for (long long failAt : {0LL, 100LL, 70000LL}) {
        SCOPED_TRACE(failAt);
        // The fault stays set until it is reset with -1, which has to happen before the last save
        // of this test, as that one is meant to succeed.
        SetWriteFaultForTesting(failAt);
        EXPECT_FALSE(root.Save(path, L'\t', 0, 1));
        SetWriteFaultForTesting(-1);
        EXPECT_EQ(nbtest::ReadBytes(path), before);
    }

    // Nothing but the original is left in the folder.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dir.Path() + L"\\*").c_str(), &data);
    int files = 0;
    // FindFirstFileW already delivers the first entry, hence the test at the bottom. The "." and
    // ".." entries are directories and drop out; a temporary file left by a failed save would
    // raise the count above 1.
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++files;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    EXPECT_EQ(files, 1);

    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(root.Save(dir / L"no\\such\\folder\\x.txt", L'\t', 0, 1));

    // The same tree and path that failed three times now succeed, so the earlier refusals came
    // from the fault alone.
    EXPECT_TRUE(root.Save(path, L'\t', 0, 1));
    CMenuData back(L"root", L"", L"");
    back.Load(path);
    EXPECT_EQ(back.Count(), 5000u);
}
