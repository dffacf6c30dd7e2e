// The middle-click hook of the real Nimbar.exe never holds up the mouse: while
// the launcher's own thread is busy for seconds (here: reloading a very large
// command file), mouse input injected from this process is delivered at once,
// and the middle click still opens the menu afterwards.
#include <algorithm>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

double NowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Whether the window's thread takes a message within `ms`.
bool Answers(HWND window, UINT ms) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, ms, &result) != 0;
}

// A command file that takes the launcher seconds to load: `menus` submenus of
// `entries` commands each.
void WriteLargeCommandFile(const TString& path, int menus, int entries) {
    TString text;
    text.reserve(static_cast<size_t>(menus) * entries * 40);
    for (int m = 0; m < menus; ++m) {
        text += L">\tMenu " + std::to_wstring(m) + L" = shell32.dll,3\r\n";
        for (int e = 0; e < entries; ++e)
            text += L"\tEntry " + std::to_wstring(e) + L" = notepad.exe\r\n";
        text += L"<\r\n";
    }
    ASSERT_TRUE(WriteUtf16(path, text));
}

// One mouse move of a pixel, as the mouse sends it; returns how long the call took.
double TimedMouseMove(int dx) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    const double start = NowMs();
    SendInput(1, &input, sizeof input);
    return NowMs() - start;
}

} // namespace

TEST(HookThreadEndToEnd, MouseInputIsNotHeldUpWhileTheLauncherIsBusy) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(WriteUtf16(folder / L"NB.ini", L"[general]\r\nmidclick = 1\r\n"));
    LauncherProcess launcher(folder, L"--sid=busyhook");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    // The next tray click finds the file changed and reloads it: a million
    // entries keep the launcher's thread busy for about two seconds. The
    // file is read by a disk worker: read within the check's budget, it is
    // loaded before the menu opens; read later, the old menu opens and the
    // reload runs once it has closed.
    const TString commands = folder / L"NBCmd.txt";
    WriteLargeCommandFile(commands, 4000, 250);
    BumpWriteTime(commands, 5);
    LeftTrayClick(launcher, window, POINT{600, 400});
    const auto menuOpen = [&] { return !ProcessWindows(launcher.Id(), L"#32768").empty(); };
    ASSERT_TRUE(WaitUntil([&] { return !Answers(window, 50) || menuOpen(); }, 10000));
    if (Answers(window, 50) && menuOpen()) {
        ASSERT_TRUE(CloseMenu(launcher, launcher.WaitForMenu()));
        ASSERT_TRUE(WaitUntil([&] { return !Answers(window, 50); }, 10000))
            << "the launcher got busy";
    }

    // The mouse moves a pixel to and fro every 20 ms until the launcher
    // answers again.
    const double busy = NowMs();
    double slowest = 0;
    int moves = 0;
    while (!Answers(window, 5) && NowMs() - busy < 30000) {
        slowest = std::max(slowest, TimedMouseMove(moves % 2 ? 1 : -1));
        ++moves;
        Sleep(20);
    }
    const double busyFor = NowMs() - busy;
    std::printf("busy for %.0f ms: %d mouse moves, the slowest took %.1f ms\n", busyFor, moves,
                slowest);
    ASSERT_GE(busyFor, 1000.0) << "busy long enough for a held-up move to show";
    EXPECT_LT(slowest, 500.0) << "a mouse move waited for the launcher's thread";
    HWND menu = launcher.WaitForMenu(30000);
    if (!menu) {
        LeftTrayClick(launcher, window, POINT{600, 400});
        menu = launcher.WaitForMenu(30000);
    }
    ASSERT_TRUE(menu) << "the reloaded menu";
    ASSERT_TRUE(CloseMenu(launcher, menu));

    // The hook is still there and reports the middle click.
    SendMiddleClickAt(POINT{640, 500});
    menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu) << "the hook reported the click";
    ASSERT_TRUE(CloseMenu(launcher, menu));
}
