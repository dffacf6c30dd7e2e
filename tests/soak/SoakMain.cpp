// nbsoak: opens and closes the real launcher's main menu many times, with a
// folder submenu filled on every opening and the command file reloaded every
// hundred cycles, and fails when the launcher's handles, GDI objects or memory
// grow. Usage: nbsoak [cycles] (default 2000). Run by scripts/soak.sh.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "LauncherHarness.h"
#include "ProcessCounts.h"

using namespace nbtest;
using nbsoak::CountProcess;
using nbsoak::ProcessCounts;

namespace {

// Allowed growth from the first figures (after a warm-up) to the last.
const long kHandleSlack = 16;
const long kGdiSlack = 8;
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

// Two command files that differ by one entry, so that a reload shows.
TString Commands(const TString& browse, bool extra) {
    TString text = L"*.* = " + browse +
                   L"\\**\r\nNotepad = notepad.exe\r\n"
                   L"> Tools = shell32.dll,3\r\nCalc = calc.exe\r\n<\r\n";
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

void Print(const char* label, const ProcessCounts& c) {
    printf("%-10s handles %5lu   GDI objects %5lu   private %8.1f KB   working set %8.1f KB\n",
           label, c.handles, c.gdiObjects, c.privateBytes / 1024.0, c.workingSet / 1024.0);
    fflush(stdout);
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int cycles = argc > 1 ? _wtoi(argv[1]) : 2000;
    const int reloadEvery = 100;
    LocalFree(argv);
    if (!CountingWorks())
        return 2;

    TempDir data;
    MakeFolderToBrowse(data.Path());
    ProgramFolderCopy folder;
    const TString commandFile = folder / L"NBCmd.txt";
    WriteUtf16(commandFile, Commands(data.Path(), false));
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
    int heights[2] = {0, 0};
    auto reload = [&] {
        extra = !extra;
        WriteUtf16(commandFile, Commands(data.Path(), extra));
    };
    // Warm-up: the icon cache and the system's own first-use allocations.
    for (int i = 0; i < 50; ++i) {
        if (i == 25)
            reload();
        int height = Cycle(launcher, window);
        if (height < 0) {
            fprintf(stderr, "warm-up cycle %d: the menu or its folder submenu did not open\n", i);
            return 1;
        }
        heights[extra] = height;
    }
    ProcessCounts first = CountProcess(process);
    Print("start", first);
    DWORD started = GetTickCount();
    int failures = 0;
    for (int i = 1; i <= cycles; ++i) {
        int height = Cycle(launcher, window);
        if (height < 0 && ++failures > 3) {
            fprintf(stderr, "cycle %d: the menu or its folder submenu did not open\n", i);
            return 1;
        }
        // The entry added or removed by the last reload shows.
        if (height > 0 && i % reloadEvery == 1 && heights[!extra] != 0 &&
            height == heights[!extra]) {
            fprintf(stderr, "cycle %d: the command file was not reloaded\n", i);
            return 1;
        }
        if (i % reloadEvery == 0) {
            char label[32];
            snprintf(label, sizeof label, "%d", i);
            Print(label, CountProcess(process));
            reload();
        }
    }
    ProcessCounts last = CountProcess(process);
    Print("end", last);
    bool alive = launcher.Running();
    long handleGrowth = static_cast<long>(last.handles) - static_cast<long>(first.handles);
    long gdiGrowth = static_cast<long>(last.gdiObjects) - static_cast<long>(first.gdiObjects);
    long long memoryGrowth =
        static_cast<long long>(last.privateBytes) - static_cast<long long>(first.privateBytes);
    printf("%d cycles in %.0f s; growth: handles %+ld, GDI objects %+ld, private memory %+.1f KB; "
           "%d cycles without their submenu\n",
           cycles, (GetTickCount() - started) / 1000.0, handleGrowth, gdiGrowth,
           memoryGrowth / 1024.0, failures);
    bool ok = alive && last.ok && handleGrowth <= kHandleSlack && gdiGrowth <= kGdiSlack &&
              memoryGrowth <= kMemorySlack;
    printf("%s\n", ok ? "soak passed" : "soak FAILED");
    CloseHandle(process);
    return ok ? 0 : 1;
}
