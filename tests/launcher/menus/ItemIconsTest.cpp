// Icons of the main menu's items: what loading extracts for commands and
// submenus, the icons chosen when an item is drawn, the run dialog's large icons
// and the fallback icons.
#include <algorithm>
#include <vector>
#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include "FolderFixtures.h"
#include "MenuScale.h"
#include "MenuWithIcon.h"
#include "TestSupport.h"

using folderfix::Canvas;
using folderfix::Hue;
using folderfix::HueOf;
using folderfix::IconCentreColor;

namespace {

const UINT kFirst = 3500;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kOpen = RGB(250, 200, 0);
const COLORREF kClosed = RGB(120, 60, 0);
const COLORREF kGeneric = RGB(255, 0, 255);
const RECT kIconArea = {6, 3, 22, 19};

class ItemIcons : public ::testing::Test {
protected:
    void Load(const std::vector<TString>& lines) {
        TString body;
        for (const TString& line : lines)
            body += line + L"\r\n";
        const TString path = dir / L"NBCmd.txt";
        ASSERT_TRUE(nbtest::WriteUtf16(path, body));
        menu.LoadCommands(path, kFirst);
    }
    UINT IdAt(HMENU h, int pos) { return GetMenuItemID(h, pos); }
    // Draws one item of `container` 200 x 22 on white.
    void Draw(Canvas& canvas, UINT id, HMENU container, UINT state = 0) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemState = state;
        dis.hwndItem = reinterpret_cast<HWND>(container);
        dis.hDC = canvas.dc();
        dis.rcItem = {0, 0, 200, 22};
        menu.DrawItem(&dis);
    }
    static UINT SubmenuId(HMENU sub) { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub)); }
    int Pixels(const Canvas& canvas, COLORREF color) { return canvas.Count(color, kIconArea); }

    nbtest::TempDir dir;
    CMenuWithIcon menu{folderfix::SolidIcon(kOpen), folderfix::SolidIcon(kClosed),
                       folderfix::SolidIcon(kGeneric)};
};

TEST_F(ItemIcons, CommandsGetTheirIconWhenTheirPopupOpens) {
    const TString dll = folderfix::IconDllPath();
    const TString link = dir / L"tool.lnk";
    ASSERT_TRUE(folderfix::MakeShortcut(link, folderfix::IconFilePath(L"red.ico"), dll, 2));
    Load({L"Custom = notepad.exe|||" + dll + L",1",
          L"File = " + folderfix::IconFilePath(L"red.ico"), L"Link = " + link,
          L"Quoted = \"" + folderfix::IconFilePath(L"green.ico") + L"\" -x", L"Title = x"});
    // Loading looks nothing up.
    for (int pos = 0; pos < 5; ++pos)
        EXPECT_EQ(menu.ItemIcon(IdAt(menu.Handle(), pos)), nullptr) << "item " << pos;
    EXPECT_EQ(menu.IconSourceCount(), 0u);

    menu.PrepareIcons(menu.Handle()); // what showing the menu does first
    const struct {
        int pos;
        Hue hue;
    } expected[] = {{0, Hue::Green}, {1, Hue::Red}, {2, Hue::Blue}, {3, Hue::Green}};
    for (const auto& e : expected)
        EXPECT_EQ(HueOf(IconCentreColor(menu.ItemIcon(IdAt(menu.Handle(), e.pos)))), e.hue)
            << "item " << e.pos;
    EXPECT_EQ(menu.ItemIcon(IdAt(menu.Handle(), 4)), nullptr); // titles have none
}

// At another DPI the icons are looked up again at that DPI's icon size, from
// the same sources (a shortcut's icon location, a library's icon by index).
TEST_F(ItemIcons, LookedUpAgainAtTheIconSizeOfANewDpi) {
    const TString dll = folderfix::IconDllPath();
    const TString link = dir / L"tool.lnk";
    ASSERT_TRUE(folderfix::MakeShortcut(link, folderfix::IconFilePath(L"red.ico"), dll, 2));
    Load({L"Custom = notepad.exe|||" + dll + L",1", L"Link = " + link,
          L"File = " + folderfix::IconFilePath(L"red.ico")});
    const struct {
        int pos;
        Hue hue;
    } expected[] = {{0, Hue::Green}, {1, Hue::Blue}, {2, Hue::Red}};
    for (int dpi : {96, 144, 192, 120}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        menu.SetDpi(dpi);
        menu.PrepareIcons(menu.Handle());
        for (const auto& e : expected) {
            HICON icon = menu.ItemIcon(IdAt(menu.Handle(), e.pos));
            EXPECT_EQ(folderfix::IconWidth(icon), MenuIconSizeForDpi(dpi)) << "item " << e.pos;
            EXPECT_EQ(HueOf(IconCentreColor(icon)), e.hue) << "item " << e.pos;
        }
    }
}

TEST_F(ItemIcons, OneIconPerSourceAndNoLookupOncePainted) {
    // Two entries naming the same icon, one through a variable in a custom
    // icon text, and twenty documents of one type.
    const TString red = dir / L"red copy.ico";
    ASSERT_TRUE(CopyFileW(folderfix::IconFilePath(L"red.ico").c_str(), red.c_str(), FALSE));
    SetEnvironmentVariableW(L"NB_ICON_DIR", dir.Path().c_str());
    std::vector<TString> lines = {L"Red1 = " + red,
                                  L"Red2 = notepad.exe|||%NB_ICON_DIR%\\red copy.ico"};
    const TString docs = dir / L"docs";
    for (int i = 0; i < 20; ++i) {
        const TString doc = docs + L"\\note" + std::to_wstring(i) + L".txt";
        ASSERT_TRUE(folderfix::MakeFile(doc));
        lines.push_back(L"Doc" + std::to_wstring(i) + L" = " + doc);
    }
    Load(lines);
    menu.PrepareIcons(menu.Handle());
    SetEnvironmentVariableW(L"NB_ICON_DIR", nullptr);

    EXPECT_EQ(menu.IconSourceCount(), 2u); // the icon file and the text type
    HICON red1 = menu.ItemIcon(IdAt(menu.Handle(), 0));
    EXPECT_EQ(HueOf(IconCentreColor(red1)), Hue::Red);
    EXPECT_EQ(menu.ItemIcon(IdAt(menu.Handle(), 1)), red1);
    HICON first = menu.ItemIcon(IdAt(menu.Handle(), 2));
    ASSERT_NE(first, nullptr);
    for (int pos = 3; pos < 22; ++pos)
        EXPECT_EQ(menu.ItemIcon(IdAt(menu.Handle(), pos)), first) << pos;

    // Painting uses what was looked up: the file can be gone by then.
    ASSERT_TRUE(DeleteFileW(red.c_str()));
    Canvas canvas(200, 22, kWhite);
    Draw(canvas, IdAt(menu.Handle(), 0), menu.Handle());
    EXPECT_EQ(HueOf(canvas.At(14, 11)), Hue::Red);
}

TEST_F(ItemIcons, OnlyTheItemsTheScreenShowsAreLookedUpBeforeTheyArePainted) {
    // Three screens of entries, each with an icon file of its own.
    const int itemHeight = menu.Metrics().itemHeight;
    ASSERT_GT(itemHeight, 0);
    const int shown = GetSystemMetrics(SM_CYSCREEN) / itemHeight;
    std::vector<TString> lines;
    for (int i = 0; i < 3 * shown; ++i) {
        const TString icon = dir / (L"icon" + std::to_wstring(i) + L".ico");
        ASSERT_TRUE(CopyFileW(folderfix::IconFilePath(L"red.ico").c_str(), icon.c_str(), FALSE));
        lines.push_back(L"Icon" + std::to_wstring(i) + L" = " + icon);
    }
    Load(lines);
    menu.PrepareIcons(menu.Handle());
    for (int pos = 0; pos < shown; ++pos)
        EXPECT_NE(menu.ItemIcon(IdAt(menu.Handle(), pos)), nullptr) << pos;
    EXPECT_LE(menu.IconSourceCount(), static_cast<size_t>(shown + 1));
    const int last = 3 * shown - 1;
    EXPECT_EQ(menu.ItemIcon(IdAt(menu.Handle(), last)), nullptr);

    // Scrolled into view, an item is asked for as it is painted: the generic
    // icon stands in until the answer comes, and the next paint shows it.
    Canvas canvas(200, 22, kWhite);
    Draw(canvas, IdAt(menu.Handle(), last), menu.Handle());
    EXPECT_EQ(Pixels(canvas, kGeneric), 256);
    EXPECT_EQ(menu.ItemIcon(IdAt(menu.Handle(), last)), nullptr);
    ASSERT_TRUE(menu.SettleWork(20000));
    Canvas again(200, 22, kWhite);
    Draw(again, IdAt(menu.Handle(), last), menu.Handle());
    EXPECT_EQ(HueOf(IconCentreColor(menu.ItemIcon(IdAt(menu.Handle(), last)))), Hue::Red);
    EXPECT_EQ(HueOf(again.At(14, 11)), Hue::Red);
}

TEST_F(ItemIcons, MissingTargetDrawsTheGenericIconAndTitlesNone) {
    // A shortcut whose target is gone shows the generic icon too.
    const TString link = dir / L"gone.lnk";
    ASSERT_TRUE(folderfix::MakeShortcut(link, dir / L"missing\\tool.exe"));
    Load({L"Gone = " + dir / L"missing\\tool.exe", L"Title = x", L"Link = " + link});
    for (UINT gone : {IdAt(menu.Handle(), 0), IdAt(menu.Handle(), 2)}) {
        EXPECT_EQ(menu.ItemIcon(gone), nullptr);
        Canvas canvas(200, 22, kWhite);
        Draw(canvas, gone, menu.Handle());
        EXPECT_EQ(Pixels(canvas, kGeneric), 256);
    }

    Canvas title(200, 22, kWhite);
    Draw(title, IdAt(menu.Handle(), 1), menu.Handle(), ODS_DISABLED);
    EXPECT_EQ(Pixels(title, kGeneric), 0);
}

TEST_F(ItemIcons, SubmenusShowHeaderIconOrOpenAndClosedIcons) {
    const TString blue = folderfix::IconFilePath(L"blue.ico");
    Load({L">Plain", L"A = a.exe", L"<", L">With = " + blue, L"B = b.exe", L"<"});
    HMENU plain = GetSubMenu(menu.Handle(), 0);
    HMENU with = GetSubMenu(menu.Handle(), 1);
    EXPECT_EQ(menu.SubmenuIcon(with), nullptr); // looked up when the popup opens
    menu.PrepareIcons(menu.Handle());
    EXPECT_EQ(menu.SubmenuIcon(plain), nullptr);
    EXPECT_EQ(HueOf(IconCentreColor(menu.SubmenuIcon(with))), Hue::Blue);

    Canvas closed(200, 22, kWhite), open(200, 22, kWhite), grayed(200, 22, kWhite);
    Draw(closed, SubmenuId(plain), menu.Handle());
    Draw(open, SubmenuId(plain), menu.Handle(), ODS_SELECTED);
    Draw(grayed, SubmenuId(plain), menu.Handle(), ODS_GRAYED);
    EXPECT_EQ(Pixels(closed, kClosed), 256);
    EXPECT_EQ(Pixels(open, kOpen), 256);
    EXPECT_EQ(Pixels(grayed, kOpen) + Pixels(grayed, kClosed), 0);
}

TEST_F(ItemIcons, FolderItemsAreDrawnFromTheSystemImageList) {
    ASSERT_TRUE(folderfix::MakeFile(dir / L"Docs\\Sub\\note.txt"));
    ASSERT_TRUE(folderfix::MakeFile(dir / L"Docs\\readme.txt"));
    Load({L" = " + dir / L"Docs\\**"});
    HMENU sub = GetSubMenu(menu.Handle(), 0);
    ASSERT_NE(sub, nullptr);
    menu.OnMenuSelect(menu.Handle(), 0, MF_POPUP);
    ASSERT_EQ(GetMenuItemCount(sub), 2); // the hidden item and note.txt
    UINT note = IdAt(sub, 1);
    EXPECT_EQ(menu.ItemIcon(note), nullptr); // nothing extracted on open

    Canvas canvas(200, 22, kWhite);
    Draw(canvas, note, sub);
    EXPECT_EQ(Pixels(canvas, kGeneric), 0);
    EXPECT_GT(256 - Pixels(canvas, kWhite), 10); // the shell's icon for a text file
    menu.DiscardExpanded();
}

TEST_F(ItemIcons, MorePopupsLookLikeTheMenuTheyContinue) {
    // A folder just over one popup long, filled on open.
    const TString big = dir / L"Root\\Big";
    for (size_t i = 0; i <= kPopupItemLimit; ++i)
        ASSERT_TRUE(folderfix::MakeFile(big + L"\\n" + std::to_wstring(i) + L".txt"));
    Load({L" = " + dir / L"Root\\**"});
    HMENU opened = GetSubMenu(menu.Handle(), 0);
    ASSERT_NE(opened, nullptr);
    menu.OnMenuSelect(menu.Handle(), 0, MF_POPUP);
    const int count = GetMenuItemCount(opened);
    HMENU more = GetSubMenu(opened, count - 1);
    ASSERT_NE(more, nullptr);

    // "More" is a submenu item like any: the closed icon, the open one while selected.
    Canvas closed(200, 22, kWhite), open(200, 22, kWhite);
    Draw(closed, SubmenuId(more), opened);
    Draw(open, SubmenuId(more), opened, ODS_SELECTED);
    EXPECT_GT(Pixels(closed, kClosed), 200);
    EXPECT_GT(Pixels(open, kOpen), 200);
    // A file in it shows the shell's icon, as the folder's own files do.
    menu.PrepareIcons(more);
    Canvas file(200, 22, kWhite);
    Draw(file, GetMenuItemID(more, 0), more);
    EXPECT_EQ(Pixels(file, kGeneric), 0);
    EXPECT_GT(256 - Pixels(file, kWhite), 10);
    menu.DiscardExpanded();
}

TEST_F(ItemIcons, ListedNamesAreNotExpanded) {
    // A listed file whose name looks like a variable is looked up by that name;
    // the same text written in the command file is expanded.
    const TString listed = dir / L"Listed";
    ASSERT_TRUE(folderfix::MakeFile(listed + L"\\%NB_RED%"));
    ASSERT_TRUE(CopyFileW(folderfix::IconFilePath(L"red.ico").c_str(),
                          (listed + L"\\red.ico").c_str(), FALSE));
    SetEnvironmentVariableW(L"NB_RED", L"red.ico");
    Load({L" = " + listed + L"\\*.*", L"Written = " + listed + L"\\%NB_RED%"});
    menu.PrepareIcons(menu.Handle());
    SetEnvironmentVariableW(L"NB_RED", nullptr);
    ASSERT_EQ(menu.TargetOf(IdAt(menu.Handle(), 0)), listed + L"\\%NB_RED%");
    EXPECT_NE(HueOf(IconCentreColor(menu.ItemIcon(IdAt(menu.Handle(), 0)))), Hue::Red);
    EXPECT_EQ(HueOf(IconCentreColor(menu.ItemIcon(IdAt(menu.Handle(), 1)))), Hue::Red); // red.ico
    EXPECT_EQ(HueOf(IconCentreColor(menu.ItemIcon(IdAt(menu.Handle(), 2)))), Hue::Red);
}

// The run box finds a command's large icon itself, off its thread, from
// where the menu says the icon comes from.
TEST_F(ItemIcons, IconSourcesForTheRunBox) {
    const TString dll = folderfix::IconDllPath();
    const TString listed = dir / L"listed";
    ASSERT_TRUE(nbtest::MakeDirs(listed));
    ASSERT_TRUE(nbtest::WriteUtf16(listed + L"\\a.txt", L"x"));
    Load({L"Custom = notepad.exe|||" + dll + L",1", L"Lib = " + dll, L" = " + listed + L"\\*.*"});
    const UINT custom = IdAt(menu.Handle(), 0), lib = IdAt(menu.Handle(), 1),
               file = IdAt(menu.Handle(), 2);
    struct Case {
        UINT id;
        bool found;
        TString source;
        bool listingItem;
    };
    const Case cases[] = {
        {custom, true, dll + L",1", false},      {lib, true, dll, false},
        {file, true, listed + L"\\a.txt", true}, {kFirst - 1, false, L"", false},
        {menu.LoadedEndId(), false, L"", false},
    };
    for (const Case& c : cases) {
        TString source;
        bool listingItem = false;
        EXPECT_EQ(menu.CommandIconSource(c.id, source, listingItem), c.found) << c.id;
        if (c.found) {
            EXPECT_EQ(source, c.source);
            EXPECT_EQ(listingItem, c.listingItem) << nbtest::Narrow(source);
        }
    }
    EXPECT_EQ(menu.GetIconForPath(dll, IconMode::ImageList, 0, false),
              nullptr); // mode 0 gives none
}

TEST_F(ItemIcons, StateIconsReplacedAndOldOnesDestroyed) {
    Load({L">Plain", L"A = a.exe", L"<", L"Gone = " + dir / L"nope.exe"});
    HICON open = folderfix::SolidIcon(RGB(0, 200, 0));
    HICON closed = folderfix::SolidIcon(RGB(0, 0, 200));
    HICON generic = folderfix::SolidIcon(RGB(200, 0, 0));
    menu.SetStateIcons(open, closed, generic);
    Canvas canvas(200, 22, kWhite);
    Draw(canvas, IdAt(menu.Handle(), 1), menu.Handle());
    EXPECT_EQ(Pixels(canvas, RGB(200, 0, 0)), 256);

    // Handing the same icons over again keeps them.
    menu.SetStateIcons(open, closed, generic);
    EXPECT_TRUE(folderfix::IconAlive(open));
    HICON newer = folderfix::SolidIcon(RGB(0, 100, 0));
    menu.SetStateIcons(newer, closed, generic);
    EXPECT_FALSE(folderfix::IconAlive(open));
    EXPECT_TRUE(folderfix::IconAlive(newer));
}

// A source of state icons that counts what it was asked for.
struct CountingSource {
    static int asked[3];
    static HICON Load(StateIcon which) {
        ++asked[static_cast<int>(which)];
        const COLORREF colours[3] = {RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 0, 0)};
        return folderfix::SolidIcon(colours[static_cast<int>(which)]);
    }
};
int CountingSource::asked[3] = {};

TEST_F(ItemIcons, StateIconsFromASourceAreLoadedWhenFirstDrawnAndOnce) {
    Load({L">Plain", L"A = a.exe", L"<", L"Gone = " + dir / L"nope.exe"});
    CountingSource::asked[0] = CountingSource::asked[1] = CountingSource::asked[2] = 0;
    menu.SetStateIconSource(CountingSource::Load);
    HMENU top = menu.Handle();
    const UINT plain = SubmenuId(GetSubMenu(top, 0));
    struct Step {
        UINT id;
        UINT state;
        COLORREF colour;
        int asked[3]; // open, closed, generic after the drawing
    };
    const Step steps[] = {
        {plain, 0, RGB(0, 0, 200), {0, 1, 0}},
        {plain, 0, RGB(0, 0, 200), {0, 1, 0}},
        {plain, ODS_SELECTED, RGB(0, 200, 0), {1, 1, 0}},
        {IdAt(top, 1), 0, RGB(200, 0, 0), {1, 1, 1}},
        {IdAt(top, 1), 0, RGB(200, 0, 0), {1, 1, 1}},
    };
    for (const Step& step : steps) {
        Canvas canvas(200, 22, kWhite);
        Draw(canvas, step.id, top, step.state);
        EXPECT_EQ(Pixels(canvas, step.colour), 256);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CountingSource::asked[i], step.asked[i]) << "state " << i;
    }

    // A new source (another skin) drops the icons held; they load again.
    menu.SetStateIconSource(CountingSource::Load);
    Canvas canvas(200, 22, kWhite);
    Draw(canvas, plain, top);
    EXPECT_EQ(CountingSource::asked[1], 2);
    EXPECT_EQ(Pixels(canvas, RGB(0, 0, 200)), 256);
}

// The pixels of an icon drawn 16 x 16 on white.
std::vector<COLORREF> IconPixels(HICON icon) {
    Canvas canvas(16, 16, kWhite);
    DrawIconEx(canvas.dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

TEST_F(ItemIcons, ABareProgramNameShowsTheProgramsOwnIcon) {
    // "notepad.exe", the commonest entry of all, names no folder.
    Load({L"Notepad = notepad.exe"});
    menu.PrepareIcons(menu.Handle());
    HICON shown = menu.ItemIcon(IdAt(menu.Handle(), 0));
    ASSERT_NE(shown, nullptr);
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    HICON own = nullptr;
    ASSERT_EQ(ExtractIconExW((TString(windows) + L"\\notepad.exe").c_str(), 0, nullptr, &own, 1),
              1u);
    UniqueIcon ownIcon(own);
    const std::vector<COLORREF> expected = IconPixels(own);
    EXPECT_NE(std::count(expected.begin(), expected.end(), kWhite), 256) << "a real picture";
    EXPECT_TRUE(IconPixels(shown) == expected) << "the program's own first icon";
}

// The 16 x 16 icon area of an item drawn with Draw.
std::vector<COLORREF> IconArea(const Canvas& canvas) {
    std::vector<COLORREF> pixels;
    for (int y = kIconArea.top; y < kIconArea.bottom; ++y)
        for (int x = kIconArea.left; x < kIconArea.right; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

// The shell's small icon of a folder or drive as IconPixels draws it, or
// (`imageList`) its image in the system image list drawn 16 x 16.
std::vector<COLORREF> ShellIconPixels(const TString& path, bool imageList) {
    SHFILEINFOW info = {};
    if (imageList) {
        HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
            path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        if (!list)
            return {};
        Canvas canvas(16, 16, kWhite);
        ImageList_DrawEx(list, info.iIcon, canvas.dc(), 0, 0, 16, 16, CLR_NONE, CLR_NONE,
                         ILD_NORMAL);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back(canvas.At(x, y));
        return pixels;
    }
    if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON))
        return {};
    UniqueIcon icon(info.hIcon);
    return IconPixels(icon.get());
}

TEST_F(ItemIcons, FolderSubmenusShowTheirFoldersIconsAndDrivesTheirDrives) {
    ASSERT_TRUE(folderfix::MakeFile(dir / L"Browse\\Sub\\Deeper\\a.txt"));
    ASSERT_TRUE(folderfix::MakeFile(dir / L"Tree\\Sub\\b.txt"));
    Load({L"* = " + dir / L"Browse\\**", L"* = " + dir / L"Tree\\*+*", L"* = \\\\**"});
    HMENU top = menu.Handle();
    struct Shown {
        HMENU submenu;
        HMENU container;
        TString path;
        const char* what;
        bool imageList = false; // drawn from the system image list
    };
    std::vector<Shown> shown;
    HMENU browsed = GetSubMenu(top, 0);
    ASSERT_NE(browsed, nullptr);
    shown.push_back({browsed, top, dir / L"Browse\\Sub", "a browsed subfolder"});
    ASSERT_NE(GetSubMenu(top, 1), nullptr);
    shown.push_back({GetSubMenu(top, 1), top, dir / L"Tree\\Sub", "a tree subfolder"});
    const int count = GetMenuItemCount(top);
    ASSERT_GT(count, 2) << "the drives";
    for (int pos = 2; pos < count; ++pos) {
        HMENU drive = GetSubMenu(top, pos);
        ASSERT_NE(drive, nullptr);
        const TString* label = menu.SubmenuText(drive);
        ASSERT_NE(label, nullptr);
        const size_t letter = label->find(L"(&");
        ASSERT_NE(letter, TString::npos);
        shown.push_back({drive, top, label->substr(letter + 2, 2) + L"\\", "a drive"});
    }
    // Opening the browsed subfolder lists its own subfolder.
    menu.OnMenuSelect(top, 0, MF_POPUP);
    HMENU opened = nullptr;
    for (int pos = 0; pos < GetMenuItemCount(browsed) && !opened; ++pos)
        opened = GetSubMenu(browsed, pos);
    ASSERT_NE(opened, nullptr);
    shown.push_back(
        {opened, browsed, dir / L"Browse\\Sub\\Deeper", "a subfolder found on opening", true});
    menu.PrepareIcons(top);

    for (const Shown& item : shown) {
        SCOPED_TRACE(std::string(item.what) + " " + nbtest::Narrow(item.path));
        const std::vector<COLORREF> expected = ShellIconPixels(item.path, item.imageList);
        ASSERT_EQ(expected.size(), 256u);
        Canvas canvas(200, 22, kWhite);
        Draw(canvas, SubmenuId(item.submenu), item.container);
        EXPECT_EQ(Pixels(canvas, kClosed) + Pixels(canvas, kOpen), 0) << "no fallback icon";
        EXPECT_TRUE(IconArea(canvas) == expected) << "the shell's icon of that folder";
    }
    menu.DiscardExpanded();
}

} // namespace
