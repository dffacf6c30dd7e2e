// slowdisk_bench: the real launcher with entries on the slow drive S:, whose
// every call waits 3 s, beside the same launcher without them, in the same
// run, each start in turn with its pair: a tray click to the main menu shown
// with two entries on the drive on its first screen, and a start with a
// folder entry of the `\*.*` form on the drive, to the tray icon and to a
// tray click answered. Every sample is a new start, so that nothing of the
// drive is known yet. Medians of 5. Run through scripts/with-slowdrive.sh by
// scripts/bench.sh; never by CTest.
#include <cstdio>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "BenchSupport.h"
#include "LauncherHarness.h"
#include "SlowDrive.h"
#include "TestSupport.h"

using namespace nbbench;
using namespace nbtest;

namespace {

constexpr UINT kTrayMessage = WM_USER + 1;
constexpr DWORD kDelayMs = 3000;

// Twenty local entries: programs, documents and folders of the system.
TString LocalEntries() {
    const wchar_t* const targets[] = {L"notepad.exe", L"calc.exe", L"C:\\windows",
                                      L"C:\\windows\\win.ini", L"regedit.exe"};
    TString text;
    for (int i = 0; i < 20; ++i)
        text += L"Local " + std::to_wstring(i) + L" = " + targets[i % 5] + L"\r\n";
    return text;
}

HWND Visible(DWORD pid, const wchar_t* className) {
    const std::vector<HWND> windows = ProcessWindows(pid, className, true);
    return windows.empty() ? nullptr : windows.front();
}

// The milliseconds of a tray click answered by the shown menu, which is closed.
double ClickToMenu(LauncherProcess& launcher, HWND window) {
    const double start = Now();
    PostMessageW(window, kTrayMessage, kTrayId, WM_LBUTTONDOWN);
    PostMessageW(window, kTrayMessage, kTrayId, WM_LBUTTONUP);
    const double ms = TimeUntil(start, [&] { return Visible(launcher.Id(), L"#32768"); });
    if (HWND menu = Visible(launcher.Id(), L"#32768"))
        CloseMenu(launcher, menu);
    return ms;
}

struct Sample {
    double tray = -1;  // start to main window and tray icon
    double ready = -1; // start to the first tray click answered
    double click = -1; // a later first click, with the start settled
};

// Starts the launcher of `folder` on `commands`: with `settle`, waits for
// the start to settle and times the first click alone; else times the start
// to the tray icon and to the first click answered.
Sample StartOnce(const ProgramFolderCopy& folder, const TString& commands, bool settle) {
    Sample sample;
    if (!WriteUtf16(folder / L"NBCmd.txt", commands))
        return sample;
    LauncherProcess launcher; // ended when it goes
    const double start = Now();
    if (!launcher.Start(folder.Path(), L"--sid=slowbench"))
        return sample;
    HWND window = nullptr;
    sample.tray = TimeUntil(start, [&] {
        if (!window) {
            const std::vector<HWND> found =
                ProcessWindows(launcher.Id(), L"Nimbar_WindowClass", false);
            window = found.empty() ? nullptr : found.front();
        }
        return window && TrayIconThere(window);
    });
    if (sample.tray < 0)
        return sample;
    if (settle) {
        // Start-up is over once the window answers.
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &answer);
        Sleep(300);
        sample.click = ClickToMenu(launcher, window);
    } else {
        PostMessageW(window, kTrayMessage, kTrayId, WM_LBUTTONDOWN);
        PostMessageW(window, kTrayMessage, kTrayId, WM_LBUTTONUP);
        sample.ready = TimeUntil(start, [&] { return Visible(launcher.Id(), L"#32768"); });
        if (HWND menu = Visible(launcher.Id(), L"#32768"))
            CloseMenu(launcher, menu);
    }
    TerminateProcess(launcher.Handle(), 0);
    launcher.WaitForExit(10000);
    return sample;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SlowDrive slow;
    if (!slow.Ready()) {
        std::printf("slowdisk_bench needs the slow drive: %s\n", slow.Problem().c_str());
        return 1;
    }
    slow.MakeFile(L"bench\\report.txt", "report");
    slow.MakeFile(L"bench\\tool.exe", "MZ");
    for (int i = 0; i < 30; ++i)
        slow.MakeFile(L"bench\\listed\\file" + std::to_wstring(i) + L".txt", "x");
    // Wine looks at every drive's root as a process starts; that stays quick.
    if (!slow.SetDelayQuickRoot(kDelayMs)) {
        std::printf("the slow drive did not take its delay\n");
        return 1;
    }
    ProgramFolderCopy folder(false);
    SetCursorPos(200, 150);
    const TString local = LocalEntries();
    const TString twoSlow = L"Report = " + slow.OnDrive(L"bench\\report.txt") + L"\r\nTool = " +
                            slow.OnDrive(L"bench\\tool.exe") + L"\r\n" + local;
    const TString listed = local + L"*.txt = " + slow.OnDrive(L"bench\\listed\\*.*") + L"\r\n";

    const int kRuns = 5;
    std::vector<double> clickLocal, clickSlow, trayLocal, traySlow, readyLocal, readySlow;
    for (int run = 0; run <= kRuns; ++run) { // the first run warms up, untimed
        const Sample a = StartOnce(folder, local, true);
        const Sample b = StartOnce(folder, twoSlow, true);
        const Sample c = StartOnce(folder, local, false);
        const Sample d = StartOnce(folder, listed, false);
        if (run == 0)
            continue;
        for (auto [list, value] :
             {std::pair{&clickLocal, a.click}, std::pair{&clickSlow, b.click},
              std::pair{&trayLocal, c.tray}, std::pair{&traySlow, d.tray},
              std::pair{&readyLocal, c.ready}, std::pair{&readySlow, d.ready}}) {
            if (value >= 0)
                list->push_back(value);
            else
                std::printf("(run %d: a sample did not finish)\n", run);
        }
    }
    std::printf("Every call on the drive waits %lu ms.\n", static_cast<unsigned long>(kDelayMs));
    Header();
    Row("Tray click to menu, 20 local + 2 on a dead share", MedianOf(clickSlow),
        MedianOf(clickLocal), "<= 1.2x");
    Row("Start to tray icon, with a \\*.* entry on a dead share", MedianOf(traySlow),
        MedianOf(trayLocal), "<= 1.2x");
    Row("Start to ready, with a \\*.* entry on a dead share", MedianOf(readySlow),
        MedianOf(readyLocal), "");
    return 0;
}
