// Speed of the main menu beside bare baselines measured in the same run: each
// line prints our figure, the baseline's, and their ratio (medians of several
// runs). Run by scripts/bench.sh; never by CTest.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "BenchSupport.h"
#include "MenuData.h"
#include "MenuWithIcon.h"
#include "PopupChain.h"
#include "TestSupport.h"
#include "WinHandles.h"

namespace {

using namespace nbbench;

// The bare load: read, split, and one owner-drawn item per entry, a popup per
// submenu.
void BareLoad(const TString& path) {
    std::vector<TString> lines = ReadLines(path);
    std::vector<HMENU> menus{CreatePopupMenu()};
    UINT id = 3500;
    for (const TString& line : lines) {
        size_t first = line.find_first_not_of(L" \t");
        if (first == TString::npos)
            continue;
        if (line[first] == L'>') {
            menus.push_back(CreatePopupMenu());
        } else if (line[first] == L'<') {
            HMENU done = menus.back();
            menus.pop_back();
            InsertMenuW(menus.back(), static_cast<UINT>(-1),
                        MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(done),
                        nullptr);
        } else {
            InsertMenuW(menus.back(), static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW, id++,
                        nullptr);
        }
    }
    DestroyMenu(menus.front());
}

// Milliseconds to build one popup of `count` owner-drawn items, added with
// InsertMenuW at the end, or with AppendMenuW.
double BuildPopup(int count, bool append) {
    HMENU popup = CreatePopupMenu();
    const double start = Now();
    for (int i = 0; i < count; ++i) {
        const UINT id = 3500 + static_cast<UINT>(i);
        if (append)
            AppendMenuW(popup, MF_OWNERDRAW, id, nullptr);
        else
            InsertMenuW(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW, id, nullptr);
    }
    const double took = Now() - start;
    DestroyMenu(popup);
    return took;
}

// Microseconds per item of the 100 items added to a popup that holds `count`.
double NextHundred(int count) {
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        InsertMenuW(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW,
                    3500 + static_cast<UINT>(i), nullptr);
    const double start = Now();
    for (int i = 0; i < 100; ++i)
        InsertMenuW(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW,
                    3500 + static_cast<UINT>(count + i), nullptr);
    const double took = Now() - start;
    DestroyMenu(popup);
    return took * 1000.0 / 100;
}

// The bare cost of an item as a popup grows, from which the popup item limit
// is chosen: the size up to which an item costs no more than twice what it
// costs in a small popup.
void ReportPopupGrowth(int runs) {
    std::printf("Bare cost per item as one popup grows (owner-drawn items; medians of %d)\n", runs);
    std::printf("%8s %18s %18s %22s\n", "items", "InsertMenuW us", "AppendMenuW us",
                "next 100 at size us");
    const int sizes[] = {100, 250, 500, 1000, 2000, 5000, 10000};
    double small = 0;
    int climbs = 0;
    for (int size : sizes) {
        std::vector<double> insert, append, next;
        for (int run = 0; run < runs; ++run) {
            insert.push_back(BuildPopup(size, false) * 1000.0 / size);
            append.push_back(BuildPopup(size, true) * 1000.0 / size);
            next.push_back(NextHundred(size));
        }
        const double marginal = MedianOf(next);
        std::printf("%8d %18.2f %18.2f %22.2f\n", size, MedianOf(insert), MedianOf(append),
                    marginal);
        if (size == sizes[0])
            small = marginal;
        else if (!climbs && marginal > 2 * small)
            climbs = size;
    }
    if (climbs)
        std::printf("An item costs more than twice a small popup's from %d items on.\n", climbs);
    else
        std::printf("An item costs no more than twice a small popup's up to %d items.\n",
                    sizes[std::size(sizes) - 1]);
    std::printf("Popup item limit (kPopupItemLimit): %d items, \"More\" included.\n\n",
                static_cast<int>(kPopupItemLimit));
}

// The bare first opening of a submenu of the benchmark's first group: 100
// owner-drawn items and one look-up per distinct icon among their targets.
// With `ownIcons`, a program's icon is read from the program file (its first
// icon), as the bare tray program does; else every icon is asked for by type.
void BareFirstOpening(bool ownIcons) {
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < 100; ++i)
        InsertMenuW(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW,
                    static_cast<UINT_PTR>(3500 + i), nullptr);
    const TString programs[] = {L"C:\\windows\\notepad.exe", L"C:\\windows\\regedit.exe",
                                L"C:\\windows\\system32\\cmd.exe"};
    const TString others[] = {L"x.txt", L"x.html", L"C:\\"};
    auto byType = [](const TString& path) {
        SHFILEINFOW info = {};
        SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
        if (info.hIcon)
            DestroyIcon(info.hIcon);
    };
    for (const TString& program : programs) {
        if (!ownIcons) {
            byType(program);
            continue;
        }
        HICON icon = nullptr;
        ExtractIconExW(program.c_str(), 0, nullptr, &icon, 1);
        if (icon)
            DestroyIcon(icon);
    }
    for (const TString& other : others)
        byType(other);
    DestroyMenu(popup);
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ComApartment com; // as the launcher's GUI thread has it
    const int kRuns = 5;
    nbtest::TempDir dir;
    const TString docs = dir / L"Docs";
    MakeDocuments(docs);
    const TString nested10k = dir / L"nested10k.txt";
    const TString nested20k = dir / L"nested20k.txt";
    const TString flat1k = dir / L"flat1k.txt";
    const TString small = dir / L"small200.txt";
    nbtest::WriteUtf16(nested10k, NestedFile(docs, 100));
    nbtest::WriteUtf16(nested20k, NestedFile(docs, 200));
    nbtest::WriteUtf16(flat1k, FlatFile(docs, 1000));
    const TString flat10k = dir / L"flat10k.txt";
    nbtest::WriteUtf16(flat10k, FlatFile(docs, 10000));
    const TString flat100k = dir / L"flat100k.txt";
    nbtest::WriteUtf16(flat100k, FlatFile(docs, 100000));
    nbtest::WriteUtf16(small, FlatFile(docs, 200));
    const TString browse = dir / L"Browse";
    MakeFiles(browse + L"\\Big1250", 1250);
    MakeFiles(browse + L"\\Big5000", 5000);
    const TString folders = dir / L"folders.txt";
    nbtest::WriteUtf16(folders, L" = " + browse + L"\\**\r\n");

    ReportPopupGrowth(kRuns);
    Header();

    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    // Warm the file cache and the shell once.
    menu.LoadCommands(nested10k, 3500);
    BareLoad(nested10k);

    // Each of our figures is timed in turn with its baseline.
    const MedianPair load10k = MediansInTurn(
        kRuns, [&] { menu.LoadCommands(nested10k, 3500); }, [&] { BareLoad(nested10k); });
    Row("Load, 10,000 entries (100 x 100)", load10k.first, load10k.second, "<= 2x");
    const MedianPair load1k = MediansInTurn(
        kRuns, [&] { menu.LoadCommands(flat1k, 3500); }, [&] { BareLoad(flat1k); });
    Row("Load, flat 1,000 entries", load1k.first, load1k.second, "<= 2x");
    const MedianPair loadFlat10k = MediansInTurn(
        kRuns, [&] { menu.LoadCommands(flat10k, 3500); }, [&] { BareLoad(flat10k); });
    Row("Load, flat 10,000 entries (bare: one popup)", loadFlat10k.first, loadFlat10k.second,
        "<= 2x");
    const MedianPair load20k = MediansInTurn(
        kRuns, [&] { menu.LoadCommands(nested20k, 3500); },
        [&] { menu.LoadCommands(nested10k, 3500); });
    Row("Load, 20,000 entries against 10,000 (linear: 2x)", load20k.first, load20k.second,
        "<= 2.2x");
    // Every popup holds at most kPopupItemLimit items, so ten times the
    // entries should cost ten times the time, not more. A menu of each size,
    // so that each load takes apart a menu of its own size.
    CMenuWithIcon menu100k(nullptr, nullptr, nullptr);
    menu100k.LoadCommands(flat100k, 3500);
    const MedianPair loadFlat100k = MediansInTurn(
        3, [&] { menu100k.LoadCommands(flat100k, 3500); },
        [&] { menu.LoadCommands(flat10k, 3500); });
    Row("Load, flat 100,000 entries against flat 10,000 (linear: 10x)", loadFlat100k.first,
        loadFlat100k.second, "");

    const MedianPair parse = MediansInTurn(
        kRuns,
        [&] {
            CMenuData model(L"root", L"", L"");
            model.Load(nested10k);
        },
        [&] { ReadLines(nested10k); });
    Row("Parsing, 10,000 entries (CMenuData::Load)", parse.first, parse.second, "<= 1.5x");

    // First opening of a 100-entry submenu, icons included: a fresh load each
    // time, so nothing is cached yet. Two baselines: one that asks for every
    // icon by type only, which never opens a file, and one that reads each
    // program's own icon from the program file, as the menu must show it.
    const MedianPair open = MediansInTurn(
        kRuns, [&] { menu.OnMenuSelect(menu.Handle(), 0, MF_POPUP); },
        [&] { BareFirstOpening(false); }, [&] { menu.LoadCommands(nested10k, 3500); });
    Row("First opening of a 100-entry submenu, icons by type only", open.first, open.second, "");
    const MedianPair openOwn = MediansInTurn(
        kRuns, [&] { menu.OnMenuSelect(menu.Handle(), 0, MF_POPUP); },
        [&] { BareFirstOpening(true); }, [&] { menu.LoadCommands(nested10k, 3500); });
    Row("First opening of a 100-entry submenu, programs' own icons", openOwn.first, openOwn.second,
        "<= 1.5x");

    menu.LoadCommands(folders, 3500);
    for (int size : {1250, 5000}) {
        const TString folder = browse + L"\\Big" + std::to_wstring(size);
        int position = -1;
        for (int pos = 0; pos < GetMenuItemCount(menu.Handle()); ++pos) {
            const TString* text = menu.SubmenuText(GetSubMenu(menu.Handle(), pos));
            if (text && *text == L"Big" + std::to_wstring(size))
                position = pos;
        }
        const MedianPair fill = MediansInTurn(
            kRuns, [&] { menu.OnMenuSelect(menu.Handle(), static_cast<UINT>(position), MF_POPUP); },
            [&] {
                HMENU popup = CreatePopupMenu();
                WIN32_FIND_DATAW data;
                HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
                UINT id = 3500;
                if (find != INVALID_HANDLE_VALUE) {
                    do
                        InsertMenuW(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW,
                                    id++, nullptr);
                    while (FindNextFileW(find, &data));
                    FindClose(find);
                }
                DestroyMenu(popup);
            },
            [&] { menu.DiscardExpanded(); });
        menu.DiscardExpanded();
        const std::string what =
            "Fill on open with icons, " + std::to_string(size) + "-file folder";
        Row(what.c_str(), fill.first, fill.second, size == 5000 ? "<= 1.5x" : "");
    }
    return 0;
}
