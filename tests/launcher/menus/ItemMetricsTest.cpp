// The pure rules of the owner-drawn menus and the main menu: entry kinds and
// text splitting, mnemonics and the menu-char decision, measured sizes, paint
// styles, the sizes derived from skin bitmaps, and how long lists are spread
// over "More" popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildPlan.h"
#include "CommandEntry.h"
#include "ItemColors.h"
#include "ItemMetrics.h"
#include "MenuMnemonic.h"
#include "PopupChain.h"
#include "SkinMetrics.h"
#include "TestSupport.h"

namespace {

TEST(CommandEntryRules, EntryKindFollowsTargetAndName) {
    struct Case {
        bool submenu;
        const wchar_t* name;
        const wchar_t* target;
        EntryKind kind;
    } cases[] = {
        {true, L"Tools", L"", EntryKind::Submenu},
        {false, L"Tools", L"C:\\t.exe", EntryKind::Command},
        {false, L"Name", L"x", EntryKind::Title},
        {false, L"Name", L"", EntryKind::Title},
        {false, L"", L"x", EntryKind::Separator},
        {false, L"", L"", EntryKind::Separator},
        {false, L"", L"C:\\app.exe", EntryKind::Command},
        {false, L"Share", L"\\\\server\\share", EntryKind::Skipped},
        {false, L"Rel", L"\\x", EntryKind::Skipped},
        {false, L"Drives", L"\\\\**", EntryKind::Folder},
        {false, L"Drives", L"\\\\*", EntryKind::Skipped},
        {false, L"*.exe", L"C:\\Tools\\**", EntryKind::Folder},
        {false, L"", L"C:\\Tools*", EntryKind::Folder}, // rejected later by expansion
        {false, L"Back", L"\\", EntryKind::Title},      // one character
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEntry(c.submenu, c.name, c.target), c.kind)
            << nbtest::Narrow(c.name) << " = " << nbtest::Narrow(c.target);
}

TEST(CommandEntryRules, IconTextIsSplitOffAfterThreeBars) {
    struct Case {
        const wchar_t* text;
        const wchar_t* target;
        const wchar_t* icon;
    } cases[] = {
        {L"notepad.exe ||| \"C:\\icons\\n.ico\",3", L"notepad.exe", L"C:\\icons\\n.ico"},
        {L"notepad.exe|||shell32.dll,4", L"notepad.exe", L"shell32.dll,4"},
        {L"notepad.exe|||\"C:\\icons\\open", L"notepad.exe", L"C:\\icons\\open"},
        {L"a.exe|||x.ico|||y.ico", L"a.exe", L"x.ico|||y.ico"},
        {L"  spaced.exe  ", L"  spaced.exe  ", L""}, // no marker: untouched
        {L"|||x.ico", L"", L"x.ico"},
    };
    for (const Case& c : cases) {
        TargetAndIcon split = SplitIconText(c.text);
        EXPECT_EQ(split.target, c.target) << nbtest::Narrow(c.text);
        EXPECT_EQ(split.iconText, c.icon) << nbtest::Narrow(c.text);
    }
}

TEST(CommandEntryRules, OnlyAQuotedProgramIsSplitFromItsArguments) {
    struct Case {
        const wchar_t* text;
        const wchar_t* target;
        const wchar_t* arguments;
    } cases[] = {
        {L"\"C:\\Program Files\\App\\app.exe\" -a \"b c\"", L"C:\\Program Files\\App\\app.exe",
         L"-a \"b c\""},
        {L"notepad.exe readme.txt", L"notepad.exe readme.txt", L""},
        {L"\"C:\\a b\\x.exe\"", L"C:\\a b\\x.exe", L""},
        {L"\"C:\\a b\\x.exe\"   ", L"C:\\a b\\x.exe", L""},
        {L"\"C:\\no close", L"\"C:\\no close", L""},
        {L"\"\"", L"", L""},
    };
    for (const Case& c : cases) {
        TargetAndArguments split = SplitQuotedTarget(c.text);
        EXPECT_EQ(split.target, c.target) << nbtest::Narrow(c.text);
        EXPECT_EQ(split.arguments, c.arguments) << nbtest::Narrow(c.text);
    }
}

TEST(CommandEntryRules, NamesAndKeys) {
    EXPECT_EQ(CommandDisplayName(L""), L"< ??? >");
    EXPECT_EQ(CommandDisplayName(L"Edit"), L"Edit");
    EXPECT_EQ(NameKey(L"&Notepad"), L"notepad");
    EXPECT_EQ(NameKey(L"Tom && Jerry"), L"tom & jerry");
    EXPECT_EQ(NameKey(L"End&"), L"end");
    EXPECT_EQ(NameKey(L"&&&X"), L"&x");
}

// The build steps in short: "name=target" for a command, "T:name" for a title,
// "-" for a separator, "F:name=target" for a folder entry, "[" and
// "](name=target)" around a submenu, "^" for one too deep.
std::wstring DescribePlan(const std::vector<BuildStep>& steps) {
    std::wstring out;
    for (const BuildStep& step : steps) {
        if (!out.empty())
            out += L" ";
        switch (step.kind) {
        case BuildStep::Kind::Open:
            out += L"[";
            break;
        case BuildStep::Kind::Close:
            out += L"](" + step.name + L"=" + step.target + L")";
            break;
        case BuildStep::Kind::Overflow:
            out += L"^";
            break;
        case BuildStep::Kind::Entry:
            switch (step.entry) {
            case EntryKind::Command:
                out += step.name + L"=" + step.target;
                break;
            case EntryKind::Title:
                out += L"T:" + step.name + step.target;
                break;
            case EntryKind::Separator:
                out += L"-" + step.name + step.target;
                break;
            case EntryKind::Folder:
                out += L"F:" + step.name + L"=" + step.target;
                break;
            default:
                out += L"?";
            }
        }
    }
    return out;
}

TEST(BuildPlanRules, StepsFollowTheFileInOrder) {
    struct Case {
        const char* name;
        const wchar_t* file;
        size_t maxDepth;
        const wchar_t* steps;
    };
    const Case cases[] = {
        {"entries of each kind", L"a = x.exe\r\n\r\nHeading = -\r\nDocs = C:\\Docs\\*\r\n", 25,
         L"a=x.exe - T:Heading F:Docs=C:\\Docs\\*"},
        {"a skipped entry makes no step", L"a = x.exe\r\nb = \\server\\share\r\nc = y.exe", 25,
         L"a=x.exe c=y.exe"},
        {"submenus end with their header's texts",
         L">Tools = tools.ico\r\nb = y.exe\r\n>Inner\r\n<\r\n<\r\nc = z.exe\r\n", 25,
         L"[ b=y.exe [ ](Inner=) ](Tools=tools.ico) c=z.exe"},
        {"a level too deep is one overflow step, without its entries",
         L">A\r\n>B\r\n>C\r\nc = z.exe\r\n<\r\nb = y.exe\r\n<\r\n<\r\nd = w.exe\r\n", 2,
         L"[ [ ^ b=y.exe ](B=) ](A=) d=w.exe"},
        {"an unclosed submenu ends with the file", L">A\r\na = x.exe\r\n", 25, L"[ a=x.exe ](A=)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMenuData model(L"root", L"", L"");
        model.Parse(c.file);
        std::vector<BuildStep> steps = PlanBuild(model, c.maxDepth);
        model.Clear(); // the steps keep their own texts
        EXPECT_EQ(DescribePlan(steps), c.steps);
    }
}

// Items written as one character each: 'e' an entry, 't' a title, '-' a
// separator.
std::vector<PopupItem> PopupItems(const std::string& kinds) {
    std::vector<PopupItem> items;
    for (char c : kinds)
        items.push_back(c == 't'   ? PopupItem::Title
                        : c == '-' ? PopupItem::Separator
                                   : PopupItem::Entry);
    return items;
}

// The popups as "e0 e1 | e2 e3": each item as its kind and index, a bar
// where "More" leads on to the next popup.
std::string DescribeChain(const std::string& kinds,
                          const std::vector<std::vector<size_t>>& popups) {
    std::string out;
    for (size_t p = 0; p < popups.size(); ++p) {
        if (p > 0)
            out += " |";
        for (size_t index : popups[p])
            out += (out.empty() ? "" : " ") + std::string(1, kinds[index]) + std::to_string(index);
    }
    return out;
}

TEST(PopupChainRules, FullPopupsContinueInMore) {
    struct Case {
        const char* name;
        std::string items;
        size_t limit;
        const char* popups;
    };
    const Case cases[] = {
        {"an empty list is one empty popup", "", 3, ""},
        {"a list that fits needs no More", "eee", 3, "e0 e1 e2"},
        {"the last item moves on to make room for More", "eeee", 3, "e0 e1 | e2 e3"},
        {"chained as often as needed", "eeeeeeeee", 3, "e0 e1 | e2 e3 | e4 e5 | e6 e7 e8"},
        {"a separator at the end drops out instead", "ee-e", 3, "e0 e1 | e3"},
        {"a separator that comes to a full popup stays between its neighbours", "eee-e", 3,
         "e0 e1 | e2 -3 e4"},
        {"a separator never heads a popup", "ee--e", 3, "e0 e1 | e4"},
        {"a title moves on with what it heads", "etee", 3, "e0 | t1 e2 e3"},
        {"titles move on within half the popup", "ettttte", 6, "e0 t1 t2 | t3 t4 t5 e6"},
        {"no separator right above More", "e-te", 3, "e0 | t2 e3"},
        {"a limit below two counts as two", "eee", 0, "e0 | e1 e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeChain(c.items, ChainPopups(PopupItems(c.items), c.limit)), c.popups);
    }
}

TEST(PopupChainRules, EveryItemThatShowsIsReachedOnceInOrder) {
    // A long mixed list: every entry and title is in exactly one popup, in the
    // list's order; no popup holds more than the limit ("More" counted); no
    // separator heads a More popup or stands right above "More".
    std::string kinds = "e";
    for (int i = 1; i < 5000; ++i)
        kinds += (i * 7) % 11 == 0 ? '-' : (i * 5) % 13 == 0 ? 't' : 'e';
    kinds += "tttttttttttttttttttttttttttttttttttt---eee";
    for (size_t limit : {2, 3, 10, 37, 1000}) {
        SCOPED_TRACE(limit);
        const std::vector<std::vector<size_t>> popups = ChainPopups(PopupItems(kinds), limit);
        std::vector<size_t> shown;
        for (size_t p = 0; p < popups.size(); ++p) {
            const std::vector<size_t>& popup = popups[p];
            const bool last = p + 1 == popups.size();
            EXPECT_LE(popup.size() + (last ? 0 : 1), limit < 2 ? 2 : limit) << "popup " << p;
            if (!last) {
                ASSERT_FALSE(popup.empty()) << "popup " << p;
                EXPECT_NE(kinds[popup.back()], '-') << "popup " << p;
            }
            if (p > 0) {
                ASSERT_FALSE(popup.empty()) << "popup " << p;
                EXPECT_NE(kinds[popup.front()], '-') << "popup " << p;
            }
            for (size_t index : popup)
                if (kinds[index] != '-')
                    shown.push_back(index);
        }
        std::vector<size_t> expected;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] != '-')
                expected.push_back(i);
        EXPECT_EQ(shown, expected);
    }
}

TEST(Mnemonics, CharacterAfterTheLastSingleAmpersandElseTheFirst) {
    struct Case {
        const wchar_t* text;
        wchar_t mnemonic;
    } cases[] = {
        {L"&Apple", L'A'},       {L"B&ell", L'e'}, {L"Ant", L'A'},
        {L"Tom && Jerry", L'T'}, {L"a&b&c", L'c'}, {L"x&&&y", L'y'},
        {L"End&", L'E'},         {L"", 0},         {L"&&", L'&'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << nbtest::Narrow(c.text);
    EXPECT_TRUE(MnemonicMatches(L"&Apple", L'a'));
    EXPECT_TRUE(MnemonicMatches(L"B&ell", L'E'));
    EXPECT_FALSE(MnemonicMatches(L"B&ell", L'b'));
    EXPECT_TRUE(MnemonicMatches(L"Tom && Jerry", L't'));
}

TEST(Mnemonics, RepeatedPressesCycleThroughMatchesAndWrap) {
    std::vector<MenuCharMatch> matches = {{0, 101}, {1, 102}, {3, 0x10020}};
    MenuCharDecision d = DecideMenuChar(matches, -1, false);
    EXPECT_EQ(d.action, MenuCharAction::Select);
    EXPECT_EQ(d.position, 0);
    EXPECT_EQ(DecideMenuChar(matches, 101, false).position, 1);
    EXPECT_EQ(DecideMenuChar(matches, 102, false).position, 3);     // submenu, by handle
    EXPECT_EQ(DecideMenuChar(matches, 0x10020, false).position, 0); // wraps
    EXPECT_EQ(DecideMenuChar(matches, 555, false).position, 0);     // selection elsewhere

    std::vector<MenuCharMatch> single = {{2, 7}};
    EXPECT_EQ(DecideMenuChar(single, -1, false).action, MenuCharAction::Execute);
    EXPECT_EQ(DecideMenuChar(single, -1, false).position, 2);
    EXPECT_EQ(DecideMenuChar(single, -1, true).action, MenuCharAction::Select);
    EXPECT_EQ(DecideMenuChar({}, -1, false).action, MenuCharAction::Ignore);

    EXPECT_EQ(MenuCharResult({MenuCharAction::Execute, 2}), MAKELRESULT(2, MNC_EXECUTE));
    EXPECT_EQ(MenuCharResult({MenuCharAction::Select, 1}), MAKELRESULT(1, MNC_SELECT));
    EXPECT_EQ(MenuCharResult({}), MAKELRESULT(0, MNC_IGNORE));
}

TEST(ItemMetricsRules, MeasuredSizes) {
    ItemSize sep = SeparatorSize();
    EXPECT_EQ(sep.width, 1u);
    EXPECT_EQ(sep.height, 5u);
    EXPECT_EQ(sep.result, 1);

    ItemSize base = BaseItemSize(false, 30);
    EXPECT_EQ(base.height, 22u);
    EXPECT_EQ(base.width, 80u);
    EXPECT_EQ(BaseItemSize(true, 30).height, 30u);

    const MenuMetrics withSide = MenuMetricsForDpi(96, 6);
    const MenuMetrics plain = MenuMetricsForDpi(96, 0);
    ItemSize text = TextItemSize(base, SIZE{100, 16}, withSide);
    EXPECT_EQ(text.width, 140u);
    EXPECT_EQ(text.height, 22u);
    EXPECT_EQ(text.result, 140);
    EXPECT_EQ(TextItemSize(base, SIZE{100, 40}, plain).height, 40u);
    EXPECT_EQ(TextItemSize(base, SIZE{500, 16}, plain).width, 384u);
    EXPECT_EQ(TextItemSize(base, SIZE{350, 16}, plain).width, 384u);
    EXPECT_EQ(TextItemSize(base, SIZE{349, 16}, plain).width, 383u);

    ItemSize hidden = HiddenItemSize(base);
    EXPECT_EQ(hidden.height, 0u);
    EXPECT_EQ(hidden.result, 80);
}

TEST(ItemMetricsRules, IconAndCheckPositions) {
    POINT p = IconOrigin(6, 10, SIZE{16, 16});
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 13);
    p = IconOrigin(0, 0, SIZE{32, 32});
    EXPECT_EQ(p.x, -2);
    EXPECT_EQ(p.y, -5);
    EXPECT_EQ(CheckIconCentre(6, false, 16), 20);
    EXPECT_EQ(CheckIconCentre(6, true, 16), 36);
    EXPECT_EQ(CheckIconCentre(0, true, 32), 46);
}

// Every size scales with the monitor's DPI; icons take the standard size at or
// below 16 scaled, so they are loaded at a size icon files hold.
TEST(ItemMetricsRules, ScaleWithTheDpi) {
    struct Row {
        int dpi;
        int icon, height, indent, centre, maxWidth, separator, side;
    };
    const Row rows[] = {
        {96, 16, 22, 34, 14, 384, 5, 6},    {120, 20, 28, 43, 18, 480, 6, 8},
        {144, 24, 33, 51, 21, 576, 8, 9},   {168, 24, 39, 60, 25, 672, 9, 11},
        {192, 32, 44, 68, 28, 768, 10, 12}, {288, 32, 66, 102, 42, 1152, 15, 18},
        {72, 16, 17, 26, 11, 288, 4, 5},    {0, 16, 22, 34, 14, 384, 5, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dpi);
        const MenuMetrics m = MenuMetricsForDpi(r.dpi, 6);
        EXPECT_EQ(m.iconSize, r.icon);
        EXPECT_EQ(MenuIconSizeForDpi(r.dpi), r.icon);
        EXPECT_EQ(m.itemHeight, r.height);
        EXPECT_EQ(m.textIndent, r.indent);
        EXPECT_EQ(m.iconCentre, r.centre);
        EXPECT_EQ(m.itemMaxWidth, r.maxWidth);
        EXPECT_EQ(m.separatorHeight, r.separator);
        EXPECT_EQ(m.sideWidth, r.side);
        EXPECT_GE(m.line, 1);
        // The icon fits its row and ends left of the text.
        EXPECT_LE(m.iconSize, m.itemHeight);
        EXPECT_LT(m.iconCentre + m.iconSize / 2, m.textIndent);
    }
    // Band edges: 125 % is the first DPI with 20-pixel icons.
    EXPECT_EQ(MenuIconSizeForDpi(119), 16);
    EXPECT_EQ(MenuIconSizeForDpi(120), 20);
    EXPECT_EQ(MenuIconSizeForDpi(143), 20);
    EXPECT_EQ(MenuIconSizeForDpi(191), 24);
    EXPECT_EQ(MenuMetricsForDpi(96, 0).sideWidth, 0);

    // Measured and placed at 200 %: everything doubles, a skin row of 30 too.
    const MenuMetrics big = MenuMetricsForDpi(192, 6);
    EXPECT_EQ(BaseItemSize(true, 30, big).height, 60u);
    EXPECT_EQ(BaseItemSize(false, 30, big).height, 44u);
    EXPECT_EQ(BaseItemSize(false, 0, big).width, 160u);
    EXPECT_EQ(SeparatorSize(big).height, 10u);
    EXPECT_EQ(TextItemSize(BaseItemSize(false, 0, big), SIZE{200, 30}, big).width, 280u);
    EXPECT_EQ(TextItemSize(BaseItemSize(false, 0, big), SIZE{900, 50}, big).width, 768u);
    EXPECT_EQ(TextItemSize(BaseItemSize(false, 0, big), SIZE{900, 50}, big).height, 50u);
    POINT p = IconOrigin(12, 0, SIZE{32, 32}, big);
    EXPECT_EQ(p.x, 24);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(CheckIconCentre(12, true, 32, big), 72);
}

TEST(ItemColorRules, TableAndStyles) {
    MenuColorTable t = DefaultMenuColors();
    EXPECT_EQ(ColorOf(t, MenuColor::SideBand), RGB(55, 109, 184));
    EXPECT_EQ(ColorOf(t, MenuColor::SeparatorLine), RGB(166, 166, 166));
    EXPECT_EQ(ColorOf(t, MenuColor::SelectedBackground), RGB(235, 235, 255));

    EXPECT_EQ(ClassifyPaintedItem(0, ODS_SELECTED), PaintedKind::Separator);
    EXPECT_EQ(ClassifyPaintedItem(5, ODS_GRAYED | ODS_DISABLED), PaintedKind::Grayed);
    EXPECT_EQ(ClassifyPaintedItem(5, ODS_DISABLED | ODS_SELECTED), PaintedKind::Title);
    EXPECT_EQ(ClassifyPaintedItem(5, ODS_SELECTED), PaintedKind::Selected);
    EXPECT_EQ(ClassifyPaintedItem(5, 0), PaintedKind::Normal);

    SkinAvailability none;
    ItemPaintStyle sel = ChooseItemPaintStyle(PaintedKind::Selected, none);
    RECT work = WorkingRect(RECT{10, 0, 110, 22}, sel);
    EXPECT_EQ(sel.underlayColor, MenuColor::SelectionFrame);
    EXPECT_EQ(sel.fill, MenuColor::SelectedBackground);
    EXPECT_TRUE(work.left == 11 && work.top == 1 && work.right == 109 && work.bottom == 21);

    ItemPaintStyle sepStyle = ChooseItemPaintStyle(PaintedKind::Separator, none);
    work = WorkingRect(RECT{0, 40, 100, 45}, sepStyle);
    EXPECT_TRUE(work.top == 42 && work.bottom == 43);

    SkinAvailability skinned;
    skinned.title = skinned.selection = skinned.separator = true;
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Title, skinned).source,
              BackgroundSource::TitleBitmap);
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Selected, skinned).source,
              BackgroundSource::SelectionBitmap);
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Separator, skinned).source,
              BackgroundSource::SeparatorBitmap);
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Title, none).text, MenuColor::TitleText);
}

TEST(SkinMetricsRules, EndPiecesAreUsedOnlyAtTheirHeight) {
    auto piece = [](int w, int h) { return PieceSize{true, w, h}; };
    SkinPieceSizes none;
    SkinMetrics m = DeriveSkinMetrics(none);
    EXPECT_EQ(m.backgroundHeight, 22);
    EXPECT_EQ(m.titleWidth, 0);

    SkinPieceSizes p;
    p.background = piece(10, 30);
    p.backgroundLeft = piece(4, 25);  // wrong height: ignored
    p.backgroundRight = piece(5, 30); // used
    p.selection = piece(8, 30);
    p.selectionLeft = piece(3, 22); // selection ends must be 22 high
    p.selectionRight = piece(3, 30);
    p.separator = piece(6, 4);
    p.separatorLeft = piece(2, 4);
    p.title = piece(50, 20); // not 22 high: unused
    m = DeriveSkinMetrics(p);
    EXPECT_EQ(m.backgroundHeight, 30);
    EXPECT_EQ(m.backgroundWidth, 10);
    EXPECT_EQ(m.backgroundLeftWidth, 0);
    EXPECT_EQ(m.backgroundRightWidth, 5);
    EXPECT_EQ(m.selectionHeight, 30);
    EXPECT_EQ(m.selectionLeftWidth, 3);
    EXPECT_EQ(m.selectionRightWidth, 0);
    EXPECT_EQ(m.separatorLeftWidth, 2);
    EXPECT_EQ(m.titleWidth, 0);

    SkinPieceSizes noBackground;
    noBackground.backgroundLeft = piece(4, 22);
    noBackground.title = piece(40, 22);
    m = DeriveSkinMetrics(noBackground);
    EXPECT_EQ(m.backgroundLeftWidth, 4);
    EXPECT_EQ(m.titleWidth, 40);
}

} // namespace
