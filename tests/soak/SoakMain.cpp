// nbsoak: drives the real launcher through many cycles of what a user does
// (the main menu with a folder submenu, the internal menu, the run box typed
// into, the About box, skin and language switches, command file reloads) and
// fails when its handles, GDI objects or memory grow. Usage: nbsoak [cycles
// [action]]: 10000 cycles of the mix by default; an action (main, internal,
// runbox, about or switch) is repeated alone, to pin a leak to it. Run by
// scripts/soak.sh.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "LauncherHarness.h"
#include "ProcessCounts.h"
#include "SlowDrive.h"

using namespace nbtest;
using nbsoak::CountProcess;
using nbsoak::ProcessCounts;

namespace {

// Allowed growth from the first figures (after a warm-up) to the last.
const long kHandleSlack = 16;
const long kGdiSlack = 8;
const long kThreadSlack = 0;
const long long kMemorySlack = 4ll * 1024 * 1024;

// The counting itself must see objects come and go, or the soak proves
// nothing: tried on this process.
bool CountingWorks() {
    HANDLE self = GetCurrentProcess();
    ProcessCounts before = CountProcess(self);
    std::vector<HBRUSH> brushes;
    std::vector<HANDLE> events;
    for (int i = 0; i < 50; ++i)
        brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    for (int i = 0; i < 20; ++i)
        events.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    const size_t block = 16 * 1024 * 1024;
    char* memory =
        static_cast<char*>(VirtualAlloc(nullptr, block, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (size_t i = 0; memory && i < block; i += 4096)
        memory[i] = 1;
    ProcessCounts during = CountProcess(self);
    if (memory)
        VirtualFree(memory, 0, MEM_RELEASE);
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    for (HANDLE event : events)
        CloseHandle(event);
    ProcessCounts after = CountProcess(self);
    bool ok = before.ok && during.ok && after.ok && during.gdiObjects >= before.gdiObjects + 50 &&
              during.handles >= before.handles + 20 &&
              during.privateBytes >= before.privateBytes + block / 2 &&
              after.gdiObjects == before.gdiObjects && after.handles == before.handles;
    if (!ok)
        fprintf(stderr,
                "counting does not work here: GDI %lu -> %lu -> %lu, handles %lu -> %lu -> %lu, "
                "memory %zu -> %zu\n",
                before.gdiObjects, during.gdiObjects, after.gdiObjects, before.handles,
                during.handles, after.handles, static_cast<size_t>(before.privateBytes),
                static_cast<size_t>(during.privateBytes));
    return ok;
}

// A folder to browse: three subfolders of 40 files of a few types, files beside.
void MakeFolderToBrowse(const TString& root) {
    const wchar_t* types[] = {L".txt", L".ini", L".log", L".bmp", L".exe", L".lnk", L".zip"};
    for (const wchar_t* sub : {L"Alpha", L"Beta", L"Gamma"}) {
        MakeDirs(root + L"\\" + sub);
        for (int i = 0; i < 40; ++i)
            WriteUtf16(root + L"\\" + sub + L"\\file" + std::to_wstring(i) + types[i % 7], L"x");
    }
    for (int i = 0; i < 10; ++i)
        WriteUtf16(root + L"\\top" + std::to_wstring(i) + types[i % 7], L"x");
}

// Two command files that differ by one entry, so that a reload shows; `slow`,
// an entry on the slow drive, or none.
TString Commands(const TString& browse, bool extra, const TString& slow) {
    TString text = L"*.* = " + browse +
                   L"\\**\r\nNotepad = notepad.exe\r\n"
                   L"> Tools = shell32.dll,3\r\nCalc = calc.exe\r\n<\r\n";
    if (!slow.empty())
        text += L"Slow = " + slow + L"\r\n";
    if (extra)
        text += L"Extra = cmd.exe\r\n";
    return text;
}

void Key(HWND menu, WPARAM key) {
    PostMessageW(menu, WM_KEYDOWN, key, 0);
    PostMessageW(menu, WM_KEYUP, key, 0);
}

size_t OpenMenus(LauncherProcess& launcher) {
    return ProcessWindows(launcher.Id(), L"#32768").size();
}

// One cycle: a tray click opens the main menu, the first folder submenu is
// opened (and filled), both close again. The main menu's height, or -1.
int Cycle(LauncherProcess& launcher, HWND window) {
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONDOWN);
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONUP);
    HWND menu = launcher.WaitForMenu(10000);
    if (!menu)
        return -1;
    int height = MenuHeight(menu);
    Key(menu, VK_DOWN);
    Key(menu, VK_RIGHT);
    bool sub = WaitUntil([&] { return OpenMenus(launcher) >= 2; }, 5000);
    Key(menu, VK_ESCAPE);
    Key(menu, VK_ESCAPE);
    if (!WaitUntil([&] { return OpenMenus(launcher) == 0; }, 5000))
        return -1;
    return sub ? height : -1;
}

// The internal menu opened with a right click and closed with Escape.
bool InternalMenu(LauncherProcess& launcher, HWND window) {
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_RBUTTONDOWN);
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_RBUTTONUP);
    HWND menu = launcher.WaitForMenu(10000);
    return menu && CloseMenu(launcher, menu);
}

// The run box opened with its hotkey, typed into and closed with Escape.
// `path`: a folder path that opens the completion list; else the start of
// a menu entry's name, completed inline. Both show a preview.
bool RunBox(LauncherProcess& launcher, HWND window, bool path) {
    PostMessageW(window, WM_HOTKEY, kRunBoxHotkey, 0);
    HWND box = WaitForRunBox(launcher);
    if (!box)
        return false;
    HWND combo = GetDlgItem(box, kRunBoxCombo);
    // What the last box left (its history's text) goes first.
    SendMessageW(RunBoxEdit(box), EM_SETSEL, 0, -1);
    PressRunBoxKey(box, VK_DELETE);
    TypeInRunBox(box, path ? L"C:\\windows\\sy" : L"notep");
    bool shown = WaitUntil(
        [&] {
            const bool completed = path ? SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0
                                        : WindowText(RunBoxEdit(box)) == L"Notepad";
            return completed && !WindowText(GetDlgItem(box, kRunBoxPreview)).empty();
        },
        5000);
    // The first Escape may only close the completion list.
    for (int i = 0; i < 2 && IsWindowVisible(box); ++i) {
        PressRunBoxKey(box, VK_ESCAPE);
        WaitUntil([&] { return !IsWindowVisible(box); }, 1000);
    }
    return shown && !IsWindowVisible(box);
}

// Opens the internal menu and sends it `keys` at once (its loop takes them in
// turn); null when it did not open.
HWND InternalMenuKeys(LauncherProcess& launcher, HWND window, int downs, WPARAM last) {
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_RBUTTONDOWN);
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_RBUTTONUP);
    HWND menu = launcher.WaitForMenu(10000);
    if (!menu)
        return nullptr;
    for (int i = 0; i < downs; ++i)
        Key(menu, VK_DOWN);
    Key(menu, last);
    return menu;
}

// The About box opened from the internal menu, shown for a second, closed
// with Escape.
bool AboutBox(LauncherProcess& launcher, HWND window) {
    if (!InternalMenuKeys(launcher, window, kDownToAbout, VK_RETURN))
        return false;
    HWND box = WaitForAboutBox(launcher);
    if (!box)
        return false;
    Sleep(1000);
    PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(box, WM_KEYUP, VK_ESCAPE, 0);
    return AboutBoxGone(launcher);
}

// Chooses the entry `downs` rows below the first of the internal menu's
// submenu `submenu` (the skins or the languages).
bool ChooseInSubmenu(LauncherProcess& launcher, HWND window, int submenu, int downs) {
    HWND menu = InternalMenuKeys(launcher, window, submenu, VK_RIGHT);
    if (!menu || !WaitUntil([&] { return OpenMenus(launcher) == 2; }, 5000))
        return false;
    for (int i = 0; i < downs; ++i)
        Key(menu, VK_DOWN);
    Key(menu, VK_RETURN);
    return NoMenuOpen(launcher);
}

// The skins and languages the soak switches between, in the order the
// submenus list them: the built-in one and one it copies into the program
// folder. Every second switch returns to the state of the start, so the
// figures of every thousand cycles are taken in the same state.
const wchar_t* const kSkins[] = {L"", L"Graphite"};
const wchar_t* const kLanguages[] = {L"", L"de.lng"};

// Switches to the next skin and the next language, has the launcher save its
// settings (as at the session's end) and reads back what it stored.
bool SwitchSkinAndLanguage(LauncherProcess& launcher, HWND window, const TString& ini,
                           int& switches) {
    ++switches;
    const int skin = switches % 2, language = switches % 2;
    if (!ChooseInSubmenu(launcher, window, kDownToSkins, skin) ||
        !ChooseInSubmenu(launcher, window, kDownToLanguages, language) ||
        !launcher.Send(window, WM_ENDSESSION, TRUE, 0))
        return false;
    return SettingValue(ini, L"general", L"skin") == kSkins[skin] &&
           SettingValue(ini, L"general", L"language") == kLanguages[language];
}

void Print(const char* label, const ProcessCounts& c) {
    printf("%-10s handles %5lu   GDI objects %5lu   threads %3lu   private %8.1f KB   working set "
           "%8.1f KB\n",
           label, c.handles, c.gdiObjects, c.threads, c.privateBytes / 1024.0,
           c.workingSet / 1024.0);
    fflush(stdout);
}

enum class Action { MainMenu, InternalMenu, RunBox, AboutBox, Switch, Mix };

// The mix, by cycle number: the odd cycles open the main menu with a folder
// submenu; of the even ones, the 50th of each hundred switches the skin and
// the language, the 76th of every second hundred opens the About box, the
// 10th the run box, the others the internal menu.
Action MixedAction(int cycle) {
    if (cycle % 2 == 1)
        return Action::MainMenu;
    if (cycle % 100 == 50)
        return Action::Switch;
    if (cycle % 200 == 76)
        return Action::AboutBox;
    if (cycle % 100 == 10)
        return Action::RunBox;
    return Action::InternalMenu;
}

// The action named on the command line, to repeat alone when a leak is to be
// pinned to one; the mix when none or an unknown one is named.
Action NamedAction(const wchar_t* name) {
    const struct {
        const wchar_t* name;
        Action action;
    } names[] = {{L"main", Action::MainMenu},
                 {L"internal", Action::InternalMenu},
                 {L"runbox", Action::RunBox},
                 {L"about", Action::AboutBox},
                 {L"switch", Action::Switch}};
    for (const auto& entry : names) {
        if (name && wcscmp(name, entry.name) == 0)
            return entry.action;
    }
    return Action::Mix;
}

// How often each action ran, how often it failed, and how long it took.
struct Tally {
    const char* name;
    int runs = 0, failures = 0;
    DWORD ms = 0;
};

// Runs an action and counts it.
bool Run(Tally& tally, const std::function<bool()>& action) {
    const DWORD start = GetTickCount();
    const bool ok = action();
    tally.ms += GetTickCount() - start;
    ++tally.runs;
    if (!ok)
        ++tally.failures;
    return ok;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int cycles = argc > 1 ? _wtoi(argv[1]) : 10000;
    const Action only = NamedAction(argc > 2 ? argv[2] : nullptr);
    LocalFree(argv);
    if (!CountingWorks())
        return 2;

    TempDir data;
    MakeFolderToBrowse(data.Path());
    ProgramFolderCopy folder;
    CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite");
    MakeDirs(folder / L"Lng");
    CopyFileW((ProgramDir() + L"\\Lng\\de.lng").c_str(), (folder / L"Lng\\de.lng").c_str(), FALSE);
    const TString commandFile = folder / L"NBCmd.txt", ini = folder / L"NB.ini";
    // On the slow drive when there is one; Wine's look at each drive's root as
    // a process starts stays quick.
    std::unique_ptr<SlowDrive> slow;
    TString slowEntry;
    if (GetEnvironmentVariableW(L"NB_SLOW_DRIVE", nullptr, 0) != 0) {
        slow = std::make_unique<SlowDrive>();
        if (!slow->Ready() || !slow->MakeFile(L"soak\\slow.txt", "x") ||
            !slow->SetDelayQuickRoot(1000)) {
            fprintf(stderr, "the slow drive: %s\n", slow->Problem().c_str());
            return 1;
        }
        slowEntry = slow->OnDrive(L"soak\\slow.txt");
        printf("with %ls, whose every call waits a second\n", slowEntry.c_str());
    }
    WriteUtf16(commandFile, Commands(data.Path(), false, slowEntry));
    LauncherProcess launcher(folder, L"--sid=soak");
    HWND window = launcher.WaitForMainWindow(60000);
    HANDLE process =
        window ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, launcher.Id())
               : nullptr;
    if (!process) {
        fprintf(stderr, "the launcher did not start\n");
        return 1;
    }

    bool extra = false;
    auto reload = [&] {
        extra = !extra;
        WriteUtf16(commandFile, Commands(data.Path(), extra, slowEntry));
    };
    Tally mainMenus{"main menu with folder submenu"}, internalMenus{"internal menu"},
        runBoxes{"run box typed into"}, aboutBoxes{"About box for a second"},
        switches{"skin and language switch"}, reloads{"command file reload seen"};
    int switchCount = 0;
    // Warm-up: the icon cache, the skin and the languages, the boxes and the
    // system's own first-use allocations.
    for (int i = 0; i < 50; ++i) {
        if (i == 25)
            reload();
        if (Cycle(launcher, window) < 0) {
            fprintf(stderr, "warm-up cycle %d: the menu or its folder submenu did not open\n", i);
            return 1;
        }
    }
    bool warm = InternalMenu(launcher, window) && AboutBox(launcher, window);
    // The run box's first openings fill caches that last
    // (under Wine up to 16 GDI objects, then flat at the same ceiling).
    for (int i = 0; i < 30 && warm; ++i)
        warm = RunBox(launcher, window, i % 2 == 1);
    for (int i = 0; i < 6 && warm; ++i)
        warm = SwitchSkinAndLanguage(launcher, window, ini, switchCount);
    if (!warm) {
        fprintf(stderr, "warm-up: an internal menu, run box, About box or switch failed\n");
        return 1;
    }

    // The mix (see MixedAction), or one action alone. The command file is
    // reloaded every 100th cycle; the main menu of the next cycle shows it.
    ProcessCounts first = CountProcess(process);
    Print("start", first);
    DWORD started = GetTickCount();
    // Every thousand cycles; ten times in a shorter run, to see whether a
    // growth is steady or a single step.
    const int reportEvery = std::max(1, std::min(1000, cycles / 10));
    int lastHeight = 0;
    bool reloaded = false;
    for (int i = 1; i <= cycles; ++i) {
        switch (only == Action::Mix ? MixedAction(i) : only) {
        case Action::MainMenu: {
            int height = -1;
            Run(mainMenus, [&] { return (height = Cycle(launcher, window)) >= 0; });
            // The first main menu after a reload shows the entry it added or
            // removed.
            if (reloaded && height > 0 && lastHeight > 0)
                Run(reloads, [&] { return height != lastHeight; });
            reloaded = false;
            if (height > 0)
                lastHeight = height;
            break;
        }
        case Action::Switch:
            Run(switches,
                [&] { return SwitchSkinAndLanguage(launcher, window, ini, switchCount); });
            break;
        case Action::AboutBox:
            Run(aboutBoxes, [&] { return AboutBox(launcher, window); });
            break;
        case Action::RunBox:
            Run(runBoxes, [&] { return RunBox(launcher, window, runBoxes.runs % 2 == 1); });
            break;
        default:
            Run(internalMenus, [&] { return InternalMenu(launcher, window); });
            break;
        }
        if (i % 100 == 0) {
            reload();
            reloaded = true;
        }
        if (i % reportEvery == 0 && i < cycles) {
            char label[32];
            snprintf(label, sizeof label, "%d", i);
            Print(label, CountProcess(process));
        }
        const int failures = mainMenus.failures + internalMenus.failures + runBoxes.failures +
                             aboutBoxes.failures + switches.failures + reloads.failures;
        if (failures > 5 || !launcher.Running()) {
            fprintf(stderr, "cycle %d: %d actions failed, launcher %s\n", i, failures,
                    launcher.Running() ? "running" : "gone");
            return 1;
        }
    }
    ProcessCounts last = CountProcess(process);
    Print("end", last);
    bool alive = launcher.Running();
    long handleGrowth = static_cast<long>(last.handles) - static_cast<long>(first.handles);
    long gdiGrowth = static_cast<long>(last.gdiObjects) - static_cast<long>(first.gdiObjects);
    long threadGrowth = static_cast<long>(last.threads) - static_cast<long>(first.threads);
    long long memoryGrowth =
        static_cast<long long>(last.privateBytes) - static_cast<long long>(first.privateBytes);
    printf("%d cycles in %.0f s; growth: handles %+ld, GDI objects %+ld, threads %+ld, private "
           "memory %+.1f KB\n",
           cycles, (GetTickCount() - started) / 1000.0, handleGrowth, gdiGrowth, threadGrowth,
           memoryGrowth / 1024.0);
    for (const Tally* tally :
         {&mainMenus, &internalMenus, &runBoxes, &aboutBoxes, &switches, &reloads})
        printf("  %-30s %6d times, %d failed, %6.0f ms each\n", tally->name, tally->runs,
               tally->failures, tally->runs ? static_cast<double>(tally->ms) / tally->runs : 0.0);
    bool ok = alive && last.ok && handleGrowth <= kHandleSlack && gdiGrowth <= kGdiSlack &&
              threadGrowth <= kThreadSlack && memoryGrowth <= kMemorySlack;
    printf("%s\n", ok ? "soak passed" : "soak FAILED");
    CloseHandle(process);
    return ok ? 0 : 1;
}
