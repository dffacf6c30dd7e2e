// Times building the main menu from a large command file and filling a large
// folder submenu on open, next to the bare costs they are built from: listing
// the folder and inserting owner-drawn items. Run by hand:
//   scripts/wine-run.sh $PWD/build-X/wineprefix x86_64 build-X/bin/folder_bench.exe
#include <cstdio>
#include <vector>
#include <windows.h>

#include "BenchSupport.h"
#include "MenuWithIcon.h"
#include "TestSupport.h"
#include "WinHandles.h"

namespace {

using namespace nbbench;

void Report(const char* what, int items, Timing t) {
    // Milliseconds times 1000 over the items gives microseconds each: a median of 50 ms for 10,000
    // items prints 5.00. An item count of 0 is divided as 1.
    std::printf("%-44s %6d items  best %8.2f ms  median %8.2f ms  %6.2f us/item\n", what, items,
                t.best, t.median, 1000.0 * t.median / (items > 0 ? items : 1));
}

// Searches one menu level and returns the first submenu whose text matches. The position is
// written only on a match; the caller needs it because a popup is selected by index, not by id.
HMENU FindSubmenu(CMenuWithIcon& menu, HMENU parent, const TString& text, int& position) {
    for (int pos = 0; pos < GetMenuItemCount(parent); ++pos) {
        HMENU sub = GetSubMenu(parent, pos);
        const TString* t = sub ? menu.SubmenuText(sub) : nullptr;
        if (t && *t == text) {
            position = pos;
            return sub;
        }
    }
    return nullptr;
}

} // namespace

int main() {
    // Unbuffered, so each figure shows as soon as it is measured and is not lost if a later step
    // crashes.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Declared before the menu, so it is destroyed after it.
    ComApartment com; // as the launcher's GUI thread has it
    const int kRuns = 5;
    nbtest::TempDir dir;
    const TString parent = dir / L"Browse";
    const int sizes[] = {1250, 2500, 5000};
    for (int size : sizes)
        MakeFiles(parent + L"\\Big" + std::to_wstring(size), size);

    // 10,000 commands: 100 submenus of 100 entries; targets that do not exist,
    // so loading pays for the icon search but finds nothing to extract.
    TString commands;
    for (int s = 0; s < 100; ++s) {
        commands += L">Group " + std::to_wstring(s) + L"\r\n";
        for (int i = 0; i < 100; ++i)
            commands += L"\tEntry " + std::to_wstring(s * 100 + i) + L" = " + dir.Path() +
                        L"\\missing\\tool" + std::to_wstring(i) + L".exe\r\n";
        commands += L"<\r\n";
    }
    // This entry brings in the Browse folder. Its Big folders are later looked up in the main menu
    // itself, not below a submenu.
    commands += L" = " + parent + L"\\**\r\n";
    const TString file = dir / L"NBCmd.txt";
    nbtest::WriteUtf16(file, commands);

    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    int loaded = 0;
    // Each run loads into the same menu object, and the folder tests below use what the last run
    // left there.
    Timing load = Measure(3, [&] { loaded = menu.LoadCommands(file, 3500); });
    Report("LoadCommands, 10,000-entry command file", loaded, load);
    // One lookup is too short to time well, so a run makes 1000 and Report divides by the same
    // number. Each icon is destroyed at once to keep handles from piling up, and that cost is part
    // of the figure.
    Timing search = Measure(3, [&] {
        for (int i = 0; i < 1000; ++i)
            DestroyIcon(
                menu.GetIconForPath(dir / L"missing\\tool.exe", IconMode::OwnIcon, 0, false));
    });
    Report("  of which: icon search, missing target", 1000, search);
    const TString notepad = L"C:\\windows\\notepad.exe";
    Timing found = Measure(3, [&] {
        for (int i = 0; i < 1000; ++i)
            DestroyIcon(menu.GetIconForPath(notepad, IconMode::OwnIcon, 0, false));
    });
    Report("  icon of an existing program", 1000, found);

    for (int size : sizes) {
        std::printf("\n-- folder of %d files --\n", size);
        const TString folder = parent + L"\\Big" + std::to_wstring(size);
        // The count is dropped, since only the time of the walk matters; the per-item figure uses
        // the number of files made.
        Timing list = Measure(kRuns, [&] { CountFound(folder + L"\\*"); });
        Report("bare enumeration (FindFirstFile loop)", size, list);

        // Creating and destroying the popup is timed too. A new popup each run means every run
        // starts from an empty menu.
        Timing insert = Measure(kRuns, [&] {
            HMENU popup = CreatePopupMenu();
            for (int i = 0; i < size; ++i)
                InsertMenuW(popup, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW,
                            static_cast<UINT_PTR>(10000 + i), nullptr);
            DestroyMenu(popup);
        });
        Report("bare insertion (InsertMenuW owner-drawn)", size, insert);

        // The lookup is done once per size, outside the timing. The runs below rely on the handle
        // and the position staying valid after each discard.
        int position = -1;
        HMENU big = FindSubmenu(menu, menu.Handle(), L"Big" + std::to_wstring(size), position);
        if (!big) {
            std::printf("submenu not found\n");
            return 1;
        }
        int filled = 0;
        std::vector<double> fills, discards;
        for (int run = 0; run < kRuns; ++run) {
            double t0 = Now();
            // Stands in for the user moving onto the submenu, which is what makes it fill.
            menu.OnMenuSelect(menu.Handle(), static_cast<UINT>(position), MF_POPUP);
            double t1 = Now();
            // Must be read before the discard. It falls between t1 and t2, so its small cost
            // counts towards the discard.
            filled = GetMenuItemCount(big);
            // Empties the submenu again so that the next run has to fill it anew. Measure times
            // one step per run, so this loop keeps two lists of its own and hands them to
            // Summarise.
            menu.DiscardExpanded();
            double t2 = Now();
            fills.push_back(t1 - t0);
            discards.push_back(t2 - t1);
        }
        Report("fill on open (OnMenuSelect)", filled, Summarise(fills));
        Report("discard after closing (DiscardExpanded)", filled, Summarise(discards));
    }
    return 0;
}
