// The real Nimbar.exe with entries on the slow drive S:, whose every call
// waits seconds, as a network share that went away: the menu opens at once,
// the main window answers throughout, a folder on the drive shows that it is
// waiting and then its files, and Exit does not wait for the calls stuck there.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"
#include "ProcessCounts.h"
#include "ResponsivenessProbe.h"
#include "SlowDrive.h"

using namespace nbtest;

namespace {

const POINT kClickAt{200, 200};

class SlowDiskEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(slow.Ready()) << slow.Problem(); }

    // Four local entries, then `more`.
    static TString Body(const TString& more) {
        return L"Notepad = notepad.exe\r\nCalc = calc.exe\r\nWindows = C:\\windows\r\n"
               L"Ini = C:\\windows\\win.ini\r\n" +
               more;
    }

    // Starts the launcher on Body(more), in `process` (the fixture's
    // launcher unless another is given).
    bool Start(const TString& more, LauncherProcess* process = nullptr) {
        LauncherProcess& started = process ? *process : launcher;
        if (!WriteUtf16(folder / L"NBCmd.txt", Body(more)))
            return false;
        started.Start(folder.Path(), L"--sid=slowdisk");
        window = started.WaitForMainWindow(60000);
        return window != nullptr;
    }

    // Milliseconds from starting `process` on Body(more) until it answers a
    // tray click with its menu (closed again); 0 when it does not within a minute.
    DWORD StartToMenuMs(LauncherProcess& process, const TString& more) {
        const ULONGLONG start = GetTickCount64();
        if (!Start(more, &process))
            return 0;
        return static_cast<DWORD>(GetTickCount64() - start);
    }

    // Milliseconds from a tray click to the menu shown; the menu in `menu`.
    DWORD OpenMenu(HWND& menu) {
        const ULONGLONG start = GetTickCount64();
        LeftTrayClick(launcher, window, kClickAt);
        menu = launcher.WaitForMenu(60000);
        return static_cast<DWORD>(GetTickCount64() - start);
    }

    // The visible popup of the launcher that is not `menu`; null if none.
    HWND OtherPopup(HWND menu) {
        for (HWND popup : ProcessWindows(launcher.Id(), L"#32768"))
            if (popup != menu)
                return popup;
        return nullptr;
    }

    // The calls that reached the drive since `mark`, one a line.
    std::string CallsSince(size_t mark) {
        std::string text;
        for (const SlowCall& call : slow.CallsSince(mark))
            text += std::to_string(call.ms) + " " + call.op + " " + call.path + "\n";
        return text;
    }

    SlowDrive slow;
    ProgramFolderCopy folder{false};
    LauncherProcess launcher;
    HWND window = nullptr;
};

// Entries on the drive are looked at (whether they exist, what they are, their
// icons) by the disk workers: the menu opens as fast as a local one, and the
// window answers every ping meanwhile.
TEST_F(SlowDiskEndToEnd, AMenuWithEntriesOnADeadShareOpensAtOnceAndTheWindowKeepsAnswering) {
    ASSERT_TRUE(slow.MakeFile(L"report.txt", "report"));
    ASSERT_TRUE(slow.MakeFolder(L"docs"));
    // Started before the drive goes slow (Wine itself looks at every drive's
    // root while a process starts); the entries on the drive come with a
    // change of the command file, which the click finds and loads.
    ASSERT_TRUE(Start(TString()));
    ASSERT_TRUE(slow.SetDelay(3000));
    const TString commands = folder / L"NBCmd.txt";
    ASSERT_TRUE(WriteUtf16(commands, Body(L"Report = S:\\report.txt\r\nShare = S:\\docs\r\n")));
    BumpWriteTime(commands, 5);
    const size_t mark = slow.Mark();
    ResponsivenessProbe probe(window);
    HWND menu = nullptr;
    const DWORD shownMs = OpenMenu(menu);
    ASSERT_TRUE(menu) << "no menu within a minute";
    Sleep(500); // the menu stays open while the drive is asked
    probe.Stop();
    std::printf("dead share: menu shown %lu ms after the click; longest ping %.1f ms, longest gap "
                "%.1f ms over %u pings\n",
                static_cast<unsigned long>(shownMs), probe.LongestMs(), probe.LongestGapMs(),
                probe.Pings());
    EXPECT_LT(shownMs, 1500u) << "tray click to menu shown";
    EXPECT_LT(probe.LongestMs(), 50.0) << probe.Pings() << " pings";
    EXPECT_LT(probe.LongestGapMs(), 100.0);
    EXPECT_TRUE(slow.Touched(mark, L"report.txt")) << "the entry was asked about, off the thread\n"
                                                   << CallsSince(mark);
    EXPECT_TRUE(CloseMenu(launcher, menu));
    EXPECT_TRUE(launcher.Running());
}

// Milliseconds from the exit question answered yes to the process gone.
DWORD ExitMs(LauncherProcess& launcher, HWND window) {
    if (!ChooseInternalEntry(launcher, window, kDownToExit))
        return 0;
    HWND box = launcher.WaitForMessageBox(5000);
    if (!box)
        return 0;
    const ULONGLONG start = GetTickCount64();
    PostMessageW(box, WM_COMMAND, IDYES, 0);
    DWORD code = 0;
    if (!launcher.WaitForExit(20000, &code))
        return 0;
    return static_cast<DWORD>(GetTickCount64() - start);
}

// Exit while calls hang on the drive ends the process as soon as an Exit
// without them does here. (Under Wine an Exit takes seconds of its own, the
// same with and without the disk workers: the baseline is measured first.)
TEST_F(SlowDiskEndToEnd, ExitWithThreeCallsStuckEndsWithinASecondOfAPlainExit) {
    ASSERT_TRUE(slow.MakeFile(L"a.exe", "MZ"));
    ASSERT_TRUE(slow.MakeFile(L"b.exe", "MZ"));
    ASSERT_TRUE(slow.MakeFile(L"c.exe", "MZ"));
    const TString entries =
        L"A = S:\\a.exe\r\nB = \\\\?\\S:\\b.exe\r\nC = C:\\slowdrive\\c.exe\r\n";
    LauncherProcess plain;
    ASSERT_TRUE(Start(entries, &plain));
    const DWORD plainMs = ExitMs(plain, window);
    ASSERT_NE(plainMs, 0u) << "the plain exit";

    ASSERT_TRUE(Start(entries));
    ASSERT_TRUE(slow.SetDelay(10000));
    HWND menu = nullptr;
    OpenMenu(menu);
    ASSERT_TRUE(menu);
    Sleep(300); // the three look-ups are under way on the drive
    CloseMenu(launcher, menu);
    const size_t mark = slow.Mark();
    const DWORD stuckMs = ExitMs(launcher, window);
    std::printf("Exit: %lu ms, with three calls stuck: %lu ms\n",
                static_cast<unsigned long>(plainMs), static_cast<unsigned long>(stuckMs));
    ASSERT_NE(stuckMs, 0u) << "still running 20 s after Exit";
    EXPECT_LT(stuckMs, plainMs + 1000) << CallsSince(mark);
}

// Start-up lists the folder entries of the `\*.*` form as it builds the menu:
// with one on a drive that does not answer, the launcher is ready before the
// folder is read, showing that it waits for the folder, and the folder's files
// come into the menu when the listing does.
TEST_F(SlowDiskEndToEnd, StartUpWithAFolderEntryOnADeadShareIsReadyBeforeTheFolderIsRead) {
    ASSERT_TRUE(slow.MakeFile(L"start\\a.txt", "a"));
    ASSERT_TRUE(slow.MakeFile(L"start\\b.txt", "b"));
    // Wine looks at every drive's root as a process starts: that stays quick.
    ASSERT_TRUE(slow.SetDelayQuickRoot(1500));
    LauncherProcess plain;
    const DWORD plainMs = StartToMenuMs(plain, TString());
    ASSERT_NE(plainMs, 0u) << "the plain start";
    const int plainHeight = [&] {
        LeftTrayClick(plain, window, kClickAt);
        HWND menu = plain.WaitForMenu(10000);
        const int height = menu ? MenuHeight(menu) : 0;
        CloseMenu(plain, menu);
        return height;
    }();
    TerminateProcess(plain.Handle(), 0);
    ASSERT_TRUE(plain.WaitForExit(10000));

    const size_t mark = slow.Mark();
    const DWORD slowMs = StartToMenuMs(launcher, L"*.txt = S:\\start\\*.*\r\n");
    ASSERT_NE(slowMs, 0u) << "no menu within a minute of the start\n" << CallsSince(mark);
    const size_t ready = slow.Mark();
    HWND menu = nullptr;
    OpenMenu(menu);
    ASSERT_TRUE(menu);
    const int waitingHeight = MenuHeight(menu);
    CloseMenu(launcher, menu);
    std::printf("start to menu: %lu ms, with a folder entry on a dead share: %lu ms (under Wine, "
                "opening the folder holds every process while the drive waits)\n",
                static_cast<unsigned long>(plainMs), static_cast<unsigned long>(slowMs));
    EXPECT_GT(waitingHeight, plainHeight) << "the waiting item";
    // The two files take the waiting item's place once listed.
    int height = waitingHeight;
    const ULONGLONG until = GetTickCount64() + 60000;
    while (height <= waitingHeight && GetTickCount64() < until) {
        Sleep(500);
        OpenMenu(menu);
        ASSERT_TRUE(menu);
        height = MenuHeight(menu);
        CloseMenu(launcher, menu);
    }
    EXPECT_GT(height, waitingHeight) << CallsSince(mark);
    // The launcher was ready while the folder was still being read.
    EXPECT_TRUE(slow.Touched(ready, L"start", "readdir")) << "before:\n"
                                                          << CallsSince(mark) << "after:\n"
                                                          << CallsSince(ready);
}

// Milliseconds from choosing Refresh in the internal menu until the main
// menu is open again (then closed); 0 when it did not open.
DWORD RefreshMs(LauncherProcess& launcher, HWND window) {
    const ULONGLONG start = GetTickCount64();
    if (!ChooseInternalEntry(launcher, window, kDownToRefresh))
        return 0;
    HWND menu = launcher.WaitForMenu(20000);
    const DWORD ms = static_cast<DWORD>(GetTickCount64() - start);
    return menu && CloseMenu(launcher, menu) ? ms : 0;
}

// Milliseconds from choosing the entry `down` rows into the internal menu's
// submenu `submenu` (skins or languages) until the launcher has switched to
// it and answers again; 0 when the menus did not behave.
DWORD SwitchMs(LauncherProcess& launcher, HWND window, int submenu, int down) {
    const ULONGLONG start = GetTickCount64();
    HWND menu = OpenInternalMenu(launcher, window);
    if (!menu)
        return 0;
    PressDown(menu, submenu);
    PressKeys(menu, {VK_RIGHT});
    if (!WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768").size() == 2; }, 5000))
        return 0;
    PressDown(menu, down);
    PressKeys(menu, {VK_RETURN});
    if (!NoMenuOpen(launcher) || !launcher.Send(window, WM_NULL, 0, 0, 20000))
        return 0;
    return static_cast<DWORD>(GetTickCount64() - start);
}

// Refresh and the skin and language switches, each timed: Refresh, Graphite,
// German, the built-in skin, English.
std::vector<DWORD> RefreshAndSwitches(LauncherProcess& launcher, HWND window) {
    return {RefreshMs(launcher, window), SwitchMs(launcher, window, kDownToSkins, 1),
            SwitchMs(launcher, window, kDownToLanguages, 1),
            SwitchMs(launcher, window, kDownToSkins, 0),
            SwitchMs(launcher, window, kDownToLanguages, 0)};
}

// Refresh and the skin and language switches empty the menu's caches and
// build it again, with the icons of three entries stuck on the drive: each
// takes as long as with the drive quick, and once the stuck calls return,
// the launcher holds the threads and handles it held before.
TEST_F(SlowDiskEndToEnd, RefreshAndSwitchesWithCallsStuckTakeTheirUsualTimeAndLeaveNothingBehind) {
    ASSERT_TRUE(slow.MakeFile(L"a.exe", "MZ"));
    ASSERT_TRUE(slow.MakeFile(L"b.exe", "MZ"));
    ASSERT_TRUE(slow.MakeFile(L"c.exe", "MZ"));
    ASSERT_TRUE(CopyTree(ProgramDir() + L"\\skin\\Graphite", folder / L"skin\\Graphite"));
    ASSERT_TRUE(MakeDirs(folder / L"Lng"));
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\Lng\\de.lng").c_str(),
                          (folder / L"Lng\\de.lng").c_str(), FALSE));
    ASSERT_TRUE(Start(L"A = S:\\a.exe\r\nB = S:\\b.exe\r\nC = C:\\slowdrive\\c.exe\r\n"));
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, launcher.Id());
    ASSERT_TRUE(process);
    UniqueHandle processGuard(process);

    const std::vector<DWORD> usual = RefreshAndSwitches(launcher, window);
    for (DWORD ms : usual)
        ASSERT_NE(ms, 0u) << "with the drive quick";
    ASSERT_NE(RefreshMs(launcher, window), 0u);
    const nbsoak::ProcessCounts before = nbsoak::CountProcess(process);
    ASSERT_TRUE(before.ok);

    ASSERT_TRUE(slow.SetDelayQuickRoot(10000));
    const size_t mark = slow.Mark();
    ASSERT_NE(RefreshMs(launcher, window), 0u); // the menu asks for the three icons again
    Sleep(300);
    const std::vector<DWORD> stuck = RefreshAndSwitches(launcher, window);
    const char* names[] = {"Refresh", "skin", "language", "skin back", "language back"};
    for (size_t i = 0; i < usual.size(); ++i) {
        std::printf("%-14s %5lu ms, with three calls stuck %5lu ms\n", names[i],
                    static_cast<unsigned long>(usual[i]), static_cast<unsigned long>(stuck[i]));
        EXPECT_NE(stuck[i], 0u) << names[i];
        EXPECT_LT(stuck[i], usual[i] + 1000) << names[i] << "\n" << CallsSince(mark);
    }
    EXPECT_TRUE(slow.Touched(mark, L"a.exe")) << CallsSince(mark);

    // The stuck calls return; their workers go back to the pool.
    ASSERT_TRUE(slow.SetDelay(0));
    Sleep(2000);
    ASSERT_NE(RefreshMs(launcher, window), 0u);
    const nbsoak::ProcessCounts after = nbsoak::CountProcess(process);
    ASSERT_TRUE(after.ok);
    std::printf("threads %lu -> %lu, handles %lu -> %lu\n", before.threads, after.threads,
                before.handles, after.handles);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_LE(after.handles, before.handles + 2);
}

} // namespace
