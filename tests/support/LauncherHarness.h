#pragma once
// Runs the real Nimbar.exe in a fresh program folder and watches it from the
// outside: its main window, its popup menus and message boxes, its settings
// file. Every launcher started here is ended when its guard goes, also when a
// test fails half-way.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "WinHandles.h"

namespace nbtest {

// A scratch program folder holding Nimbar.exe and the files beside it.
class ProgramFolderCopy {
public:
    // Copies Nimbar.exe, the example command file, the two icon files and the
    // About box's logo, and NB.dll when `withHookLibrary`.
    explicit ProgramFolderCopy(bool withHookLibrary = true);
    const TString& Path() const { return m_dir.Path(); }
    TString operator/(const TString& name) const { return m_dir / name; }

private:
    TempDir m_dir;
};

// A program started by a test; terminated (if still running) when the guard goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `commandLine` in `workingFolder`; false when it could not be
    // started or this guard holds a process already.
    bool Launch(TString commandLine, const TString& workingFolder);
    bool Started() const { return static_cast<bool>(m_process); }
    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process.get(); }
    // Waits for the process to end; false on time-out. `exitCode` receives its code.
    bool WaitForExit(DWORD ms, DWORD* exitCode = nullptr);
    bool Running();

private:
    UniqueHandle m_process;
    DWORD m_id = 0;
};

// One launcher process; terminated (if still running) when the guard goes.
class LauncherProcess : public ChildProcess {
public:
    // None started yet (see Start).
    LauncherProcess() = default;
    // Starts `folder`\Nimbar.exe with the arguments, from another working folder.
    LauncherProcess(const ProgramFolderCopy& folder, const TString& arguments)
        : LauncherProcess(folder.Path(), arguments) {}
    // The same for any folder that holds Nimbar.exe.
    LauncherProcess(const TString& folder, const TString& arguments) { Start(folder, arguments); }

    // Starts the launcher of a guard made without one; false when it could
    // not be started.
    bool Start(const TString& folder, const TString& arguments);
    // The process's main window ("Nimbar_WindowClass") once the launcher has
    // finished starting and runs its message loop; null when that does not
    // happen within `ms`.
    HWND WaitForMainWindow(DWORD ms = 20000);
    // A visible popup menu of this process, polled for up to `ms`; null if none.
    HWND WaitForMenu(DWORD ms = 5000);
    // A visible message box of this process, polled for up to `ms`; null if none.
    HWND WaitForMessageBox(DWORD ms = 5000);
    // Sends a message and waits for the launcher to handle it (not for
    // messages that open a menu: those run until the menu closes).
    bool Send(HWND mainWindow, UINT message, WPARAM wParam, LPARAM lParam, DWORD ms = 10000);

private:
    // The first visible top-level window of `className` of this process,
    // polled for up to `ms`; null if none.
    HWND WaitForWindow(const wchar_t* className, DWORD ms);
};

// Polls `condition` every 20 ms until it holds or `ms` passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms);

// The top-level windows of a class that belong to a process (by default only
// the visible ones).
std::vector<HWND> ProcessWindows(DWORD processId, const wchar_t* className,
                                 bool visibleOnly = true);

// The texts of a window's children (a message box's message among them).
std::vector<TString> ChildTexts(HWND window);
// Whether one of those texts contains `part`.
bool HasChildText(HWND window, const TString& part);
// Those texts joined into one, each followed by " | ".
TString AllChildTexts(HWND window);

// Closes an open popup menu of the launcher (Escape in its menu loop) and
// waits until no menu is open.
bool CloseMenu(LauncherProcess& launcher, HWND menu);

// Waits until no menu window of the launcher is left, hidden ones included: a
// hidden menu window may still be in its menu loop, which ignores triggers.
bool NoMenuOpen(LauncherProcess& launcher, DWORD ms = 5000);

// The launcher's tray notification message.
constexpr UINT WM_TRAY_CALLBACK = WM_USER + 1;

// A value of a settings file, or "<absent>".
TString SettingValue(const TString& iniPath, const TString& section, const TString& key);

// Ends the session for the launcher, which then writes its settings.
void EndSession(LauncherProcess& launcher, HWND window);

// A left click on the tray icon with the mouse at `at`. The press is handled
// before the release is posted (the release opens a modal menu, so it cannot
// be sent).
void LeftTrayClick(LauncherProcess& launcher, HWND window, POINT at);

// A right click on the tray icon with the mouse at `at`, handled like the left one.
void RightTrayClick(LauncherProcess& launcher, HWND window, POINT at);

// A middle click at `at`, as the mouse sends it, for another process's hook.
void SendMiddleClickAt(POINT at);

// Opens the internal menu with a right click on the tray icon and lets its
// menu loop settle before keys arrive; null when no menu opened.
HWND OpenInternalMenu(LauncherProcess& launcher, HWND window);

// Keys for an open menu; its modal loop reads the launcher thread's messages.
void PressKeys(HWND menu, std::initializer_list<WPARAM> keys);

// The Down key `times` times, one key after the other as PressKeys sends them.
void PressDown(HWND menu, int times);

// Rows of the internal menu reached with the Down key from no selection.
constexpr int kDownToEdit = 1;
constexpr int kDownToRefresh = 2;
constexpr int kDownToSkins = 3;
constexpr int kDownToLanguages = 4;
constexpr int kDownToMidClick = 5;
constexpr int kDownToStartWithWindows = 6;
constexpr int kDownToRun = 7;
constexpr int kDownToAbout = 8;
constexpr int kDownToExit = 9;

// Opens the internal menu (see OpenInternalMenu) and chooses the row `downs`
// Down keys away; false when no menu opened.
bool ChooseInternalEntry(LauncherProcess& launcher, HWND window, int downs);

// Whether the launcher's tray icon is there: only an existing icon can be
// changed (its tip becomes `tip`).
bool TrayIconShown(HWND window, const TString& tip);

// Height of a popup menu window.
int MenuHeight(HWND menu);

// Opens the main menu with a left click on the tray icon at `at` and closes it
// again: its height, or 0 (and a failure) when it did not open or close.
int MainMenuHeight(LauncherProcess& launcher, HWND window, POINT at);

// The run box: its hotkey's number, its combo box and its preview line.
constexpr WPARAM kRunBoxHotkey = 3;
constexpr int kRunBoxCombo = 131;
constexpr int kRunBoxPreview = 133;
// The visible run box of a launcher (its dialog with the combo box), polled
// for up to `ms`; null if none.
HWND WaitForRunBox(LauncherProcess& launcher, DWORD ms = 5000);
// The edit field of the run box's combo box.
HWND RunBoxEdit(HWND box);
// Types into the box's edit field as keystrokes would arrive there.
void TypeInRunBox(HWND box, const TString& text);
// A key pressed and released in the box's edit field.
void PressRunBoxKey(HWND box, WPARAM key);
// A window's text, asked across processes (at most 2047 units).
TString WindowText(HWND window);

// The launcher's About box (a dialog captioned "About Nimbar"), hidden ones
// too unless `visibleOnly`; null if none.
HWND FindAboutBox(LauncherProcess& launcher, bool visibleOnly = true);
// The visible About box, polled for up to `ms`; null if none.
HWND WaitForAboutBox(LauncherProcess& launcher, DWORD ms = 5000);
// Chooses About in the internal menu; the box that opens, or null.
HWND OpenAboutBox(LauncherProcess& launcher, HWND window);
// Closing hides the box before its modal loop ends, and triggers stay ignored
// until that loop has ended and the box is destroyed: waits until it is gone.
bool AboutBoxGone(LauncherProcess& launcher);

// The pixels of a part of the screen as it shows now, row by row (0x00RRGGBB
// as a 32-bit DIB holds them); empty when they cannot be read.
std::vector<std::uint32_t> ScreenPixels(RECT area);
// How many pixels of a part of the screen show `colour`, each channel within
// `tolerance`.
int CountScreenPixels(RECT area, COLORREF colour, int tolerance = 0);
// The pixels of a window as the screen shows it.
std::vector<std::uint32_t> WindowPixels(HWND window);

// Moves a file's write time `seconds` ahead of now, so that a change within the
// clock's resolution still counts as a change.
void BumpWriteTime(const TString& path, int seconds);

// Chooses the entry at `position` (0: the first) of an open menu with the
// keyboard: Down that many times and once more, then Enter.
void ChooseMenuEntry(HWND menu, int position);

// A command file of `count` commands, with or without the byte order mark.
void WriteCommandFile(const TString& path, int count, bool bom);

// Sets the screen DPI that programs started from now on see (Wine reads
// HKCU\Control Panel\Desktop\LogPixels when a program starts) and restores the
// value that was there, or its absence, when it goes.
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi);
    ~ScreenDpiSetting();
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;
    bool Set() const { return m_set; }

private:
    bool m_had = false;
    bool m_set = false;
    DWORD m_old = 0;
};

// A test with a launcher of its own: a fresh program folder to prepare, then
// Start. The launcher ends before its folder goes.
class LauncherTest : public ::testing::Test {
protected:
    // Writes a command file of `commands` entries (negative: the folder keeps
    // what it has), starts the launcher with the arguments and waits for its
    // main window; false when that did not come.
    bool Start(const TString& arguments, int commands = -1);

    ProgramFolderCopy folder;
    LauncherProcess launcher;
    HWND window = nullptr;
};

} // namespace nbtest
