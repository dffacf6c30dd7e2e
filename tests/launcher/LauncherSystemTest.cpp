// The launcher's system edges: the Run key, the command file's byte order
// mark, and loading NB.dll with its middle-click report.
#include <vector>
#include <gtest/gtest.h>

#include "Autostart.h"
#include "CommandFile.h"
#include "HookLibrary.h"
#include "MainMenu.h"
#include "NBHook.h"
#include "TestSupport.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// False means a missing value or one that is not REG_SZ, so true also vouches for the type.
bool ReadRunValue(TString& value) {
    wchar_t buffer[1024] = {};
    // One character is held back from the size offered, so the zeroed buffer always ends in a
    // terminator.
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Nimbar", RRF_RT_ANY, &type, buffer, &bytes) !=
        ERROR_SUCCESS)
        return false;
    value = buffer;
    return type == REG_SZ;
}

// ASSERT_EQ returns from this helper only: a failure marks the test as failed, but the caller runs
// on.
void WriteRunValue(const TString& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    UniqueKey owned(key);
    RegSetValueExW(key, L"Nimbar", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

TString ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

TEST(Autostart, SetQueryRemoveInTheRunKey) {
    // The Run key outlives the process, so a value left by an earlier run must go first. The
    // answer is ignored because either state is fine here.
    Autostart(AutostartAction::Remove);
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::Absent);

    ASSERT_EQ(Autostart(AutostartAction::Set), AutostartAnswer::Done);
    TString stored;
    ASSERT_TRUE(ReadRunValue(stored));
    EXPECT_EQ(stored, L"\"" + ThisProgram() + L"\"");
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::ThisProgram);

    // Another program's path is not this one; the same path in other letters,
    // or without its quotes, is: paths compare as Windows compares them.
    WriteRunValue(L"\"C:\\Elsewhere\\Nimbar.exe\"");
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::OtherProgram);
    TString upper = L"\"" + ThisProgram() + L"\"";
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(towupper(c));
    WriteRunValue(upper);
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::ThisProgram);
    WriteRunValue(ThisProgram());
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::ThisProgram);
    // One letter more inside the quotes: comparing only the leading part would take this for the
    // same program.
    WriteRunValue(L"\"" + ThisProgram() + L"x\"");
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::OtherProgram);

    EXPECT_EQ(Autostart(AutostartAction::Remove), AutostartAnswer::Done);
    EXPECT_FALSE(ReadRunValue(stored));
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::Absent);
    EXPECT_EQ(Autostart(AutostartAction::Remove), AutostartAnswer::Done)
        << "removing an absent value";
}

// Without quotes Windows could split the command at the space and try C:\Program.exe first. The
// path is passed in, so no such program need exist.
TEST(Autostart, PathWithSpacesIsQuoted) {
    const TString program = L"C:\\Program Files\\Nimbar\\Nimbar.exe";
    ASSERT_EQ(AutostartFor(AutostartAction::Set, program), AutostartAnswer::Done);
    TString stored;
    ASSERT_TRUE(ReadRunValue(stored));
    EXPECT_EQ(stored, L"\"C:\\Program Files\\Nimbar\\Nimbar.exe\"");
    EXPECT_EQ(AutostartFor(AutostartAction::Query, program), AutostartAnswer::ThisProgram);
    EXPECT_EQ(AutostartFor(AutostartAction::Set, L""), AutostartAnswer::Failed)
        << "no module path, nothing written";
    AutostartFor(AutostartAction::Remove, program);
}

TEST(CommandFile, ByteOrderMarkDecidesTheKind) {
    TempDir dir;
    WriteUtf16(dir / L"unicode.txt", L"A = b\r\n", true);
    // E9 opens a three-byte UTF-8 sequence, but a space follows, so this is not valid UTF-8. In
    // the next file C3 A9 is a complete sequence, and that file counts as Unicode without any
    // mark.
    WriteBytes(dir / L"ansi.txt", std::string("Caf\xE9 = b\r\n"));
    WriteBytes(dir / L"utf8.txt", std::string("Caf\xC3\xA9 = b\r\n"));
    WriteBytes(dir / L"empty.txt", std::string());
    // The length is given because the text holds a zero: the bytes are FE FF 00 41, and without
    // the 4 the string would stop after FF.
    WriteBytes(dir / L"bigendian.txt", std::string("\xFE\xFF\0A", 4));
    EXPECT_EQ(ClassifyTextFile(dir / L"unicode.txt"), TextFileKind::Unicode);
    EXPECT_EQ(ClassifyTextFile(dir / L"utf8.txt"), TextFileKind::Unicode) << "as Notepad saves";
    EXPECT_EQ(ClassifyTextFile(dir / L"ansi.txt"), TextFileKind::NotUnicode);
    EXPECT_EQ(ClassifyTextFile(dir / L"empty.txt"), TextFileKind::Unicode) << "nothing to lose";
    EXPECT_EQ(ClassifyTextFile(dir / L"bigendian.txt"), TextFileKind::NotUnicode);
    EXPECT_EQ(ClassifyTextFile(dir / L"missing.txt"), TextFileKind::CannotOpen);
    EXPECT_EQ(ReloadMainMenu(dir / L"missing.txt"), -1);
}

namespace {

// Filled through a plain callback function, which can carry no state of its own, hence a global.
// True is the note appearing, false its removal.
std::vector<bool> g_notes;
void RecordNote(bool refreshing) {
    g_notes.push_back(refreshing);
}

} // namespace

TEST(CommandFile, RefreshingIsNotedForReloadsButNotForTheFirstLoad) {
    // The first load runs before the user has seen anything. (The shell under
    // Wine shows no balloons to look for, so the note is recorded here.)
    TempDir dir;
    // Declared after dir and so destroyed first; Windows does not remove a folder that is still
    // the current directory.
    CurrentDir inside(dir.Path());
    WriteUtf16(dir / L"NBCmd.txt", L"A = a.exe\r\n", true);
    g_notes.clear();
    // Set before the first load, so that a note from that load would be caught.
    SetRefreshNote(RecordNote);
    CreateMainMenu();
    LoadCommandFileAtStart();
    EXPECT_TRUE(g_notes.empty());

    WriteUtf16(dir / L"NBCmd.txt", L"A = a.exe\r\nB = b.exe\r\n", true);
    CheckCommandFile(false);
    EXPECT_EQ(g_notes, (std::vector<bool>{true, false})) << "shown, then taken away";
    CheckCommandFile(false);
    EXPECT_EQ(g_notes.size(), 2u) << "nothing changed, nothing reloaded";
    DestroyMainMenu();
    SetRefreshNote(nullptr);
}

namespace {

// A stand-in for the launcher's main window that records the hook's reports.
std::vector<WPARAM> g_reports;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOOK_CLICK)
        g_reports.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window that is not shown, under the launcher's class name. What it receives lands in
// g_reports, so a test clears that list before each click it counts.
class ReportWindow {
public:
    ReportWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kLauncherWindowClass;
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, kLauncherWindowClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    }
    ~ReportWindow() { DestroyWindow(m_window); }
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

// The button events carry no position and act where the cursor is, so it is moved first. Down and
// up go in one call, so no other input can come between them.
DWORD WINAPI InjectMiddleClick(void* param) {
    const POINT* at = static_cast<const POINT*>(param);
    SetCursorPos(at->x, at->y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
    SendInput(2, inputs, sizeof(INPUT));
    return 0;
}

// Sends a middle click from another thread while this one pumps messages, as
// the hook runs on the thread that opened it.
void MiddleClickAt(POINT at) {
    HANDLE thread = CreateThread(nullptr, 0, InjectMiddleClick, &at, 0, nullptr);
    // Polls with a zero timeout and pumps 20 ms between tries, for at most 100 rounds or about two
    // seconds. A blocking wait would keep this thread from running the hook.
    for (int i = 0; i < 100 && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; ++i)
        PumpMessages(20);
    CloseHandle(thread);
    // The click can be finished before its report is handled, so pumping goes on for a while; this
    // also gives an unwanted report time to show up.
    PumpMessages(200);
}

} // namespace

// The first argument of EnableMidClickHook says whether to change anything, the second which state
// is wanted. With false, false it only answers whether the hook is loaded.
TEST(HookLibrary, LoadsFromTheProgramFolderReportsAndUnloads) {
    ReportWindow window;
    ASSERT_TRUE(window.get());
    EXPECT_FALSE(EnableMidClickHook(false, false));
    ASSERT_TRUE(EnableMidClickHook(true, true)) << "NB.dll beside the test program";
    EXPECT_TRUE(EnableMidClickHook(false, false));
    // The full path checks which copy was loaded. GetModuleHandleW adds no reference, so asking
    // does not keep NB.dll from being freed later.
    EXPECT_TRUE(GetModuleHandleW((ProgramDir() + L"\\NB.dll").c_str()));

    g_reports.clear();
    MiddleClickAt(POINT{700, 600});
    ASSERT_EQ(g_reports.size(), 1u) << "one report per click on the desktop";
    EXPECT_EQ(g_reports[0], 0u);

    // Loading again while loaded keeps one working hook.
    ASSERT_TRUE(EnableMidClickHook(true, true));
    g_reports.clear();
    MiddleClickAt(POINT{701, 601});
    EXPECT_EQ(g_reports.size(), 1u);

    // One unload must be enough after two loads, so the repeated load may not leave an extra
    // reference on the DLL.
    EXPECT_FALSE(EnableMidClickHook(true, false));
    EXPECT_FALSE(EnableMidClickHook(false, false));
    EXPECT_FALSE(GetModuleHandleW((ProgramDir() + L"\\NB.dll").c_str())) << "freed";
    g_reports.clear();
    MiddleClickAt(POINT{700, 600});
    EXPECT_TRUE(g_reports.empty()) << "no reports once unloaded";
}
