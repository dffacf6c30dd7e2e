/*
 * Runs the launcher as a separate process and drives it from outside with window messages, posted
 * keys and mouse input, then reads back its windows, texts and screen pixels. A test starts the
 * process, waits for the main window, which also proves that the message loop runs, and only then
 * clicks the tray icon or chooses menu entries. Windows are found by process id and class name,
 * and waiting for them is done by polling with WaitUntil. Keys and clicks are mostly posted, so a
 * true result often means "delivered" and the effect has to be awaited separately.
 */
#include "LauncherHarness.h"

#include <cstdlib>
#include <shellapi.h>
#include <gtest/gtest.h>

#include "IniFile.h"

namespace nbtest {

// Tests the condition before looking at the clock, so it is tried at least once even with ms at 0.
// The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
// 32 ms.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(20);
    }
}

ProgramFolderCopy::ProgramFolderCopy(bool withHookLibrary) {
    std::vector<const wchar_t*> files = {L"Nimbar.exe", L"nbcmd.example", L"NBTray.ico",
                                         L"NBRun.ico", L"NBLogo.bmp"};
    if (withHookLibrary)
        files.push_back(L"NB.dll");
    for (const wchar_t* name : files)
        CopyFileW((ProgramDir() + L"\\" + name).c_str(), (m_dir / name).c_str(), FALSE);
}

// Takes the command line by value because CreateProcessW may write into the buffer it is given.
// One object stands for one process, hence the refusal when one was started already.
bool ChildProcess::Launch(TString commandLine, const TString& workingFolder) {
    if (Started())
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.c_str(), &startup, &started))
        return false;
    UniqueHandle thread(started.hThread); // not needed: closed at once
    m_process.reset(started.hProcess);
    m_id = started.dwProcessId;
    return true;
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        // TerminateProcess only begins the end of the process. Waiting for it lets its open files
        // close before a test removes the folder they are in.
        TerminateProcess(m_process.get(), 1);
        WaitForSingleObject(m_process.get(), 10000);
    }
}

// On a timeout, or without a process, it returns false and leaves exitCode as it was.
bool ChildProcess::WaitForExit(DWORD ms, DWORD* exitCode) {
    if (!m_process || WaitForSingleObject(m_process.get(), ms) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        GetExitCodeProcess(m_process.get(), exitCode);
    return true;
}

bool ChildProcess::Running() {
    return m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT;
}

bool LauncherProcess::Start(const TString& folder, const TString& arguments) {
    // From the test program's folder, not the launcher's: the launcher must
    // move into its own folder itself.
    return Launch(L"\"" + folder + L"\\Nimbar.exe\" " + arguments, ProgramDir());
}

namespace {

// Carries the search terms into the EnumWindows callback and the matches out of it, through the
// one LPARAM the callback gets.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (pid == search->processId && wcscmp(cls, search->className) == 0 &&
        (!search->visibleOnly || IsWindowVisible(window)))
        search->found.push_back(window);
    // Returning TRUE keeps the enumeration going, so all matches are collected and not just the
    // first.
    return TRUE;
}

std::vector<HWND> FindWindows(DWORD processId, const wchar_t* className, bool visibleOnly) {
    WindowSearch search{processId, className, visibleOnly, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectText(HWND child, LPARAM param) {
    wchar_t text[1024] = {};
    // GetWindowText does not fetch the text of a control in another process, so WM_GETTEXT is sent
    // instead. A control that does not answer within two seconds is left out of the list.
    if (SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK,
                            2000, nullptr))
        reinterpret_cast<std::vector<TString>*>(param)->push_back(text);
    return TRUE;
}

} // namespace

std::vector<HWND> ProcessWindows(DWORD processId, const wchar_t* className, bool visibleOnly) {
    return FindWindows(processId, className, visibleOnly);
}

std::vector<TString> ChildTexts(HWND window) {
    std::vector<TString> texts;
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool HasChildText(HWND window, const TString& part) {
    for (const TString& text : ChildTexts(window)) {
        if (text.find(part) != TString::npos)
            return true;
    }
    return false;
}

TString AllChildTexts(HWND window) {
    TString all;
    for (const TString& text : ChildTexts(window))
        all += text + L" | ";
    return all;
}

// Returns the window only after a menu has opened and closed again. The time limit applies to each
// wait anew, so the whole call can take longer than ms.
HWND LauncherProcess::WaitForMainWindow(DWORD ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            std::vector<HWND> windows = FindWindows(Id(), L"Nimbar_WindowClass", false);
            found = windows.empty() ? nullptr : windows.front();
            // Also ends the wait when the process has exited, so a launcher that fails at start-up
            // does not use up the whole time limit.
            return found != nullptr || !Running();
        },
        ms);
    if (!found)
        return nullptr;
    // The window exists while its creation handler still builds the rest, and
    // messages sent to it may be handled in between. Posted messages are only
    // taken by the message loop, which runs once start-up is over: a tray
    // click, posted, opens the main menu from there.
    PostMessageW(found, WM_USER + 1, 10, WM_LBUTTONDOWN);
    PostMessageW(found, WM_USER + 1, 10, WM_LBUTTONUP);
    HWND menu = WaitForMenu(ms);
    if (!menu || !CloseMenu(*this, menu))
        return nullptr;
    return found;
}

HWND LauncherProcess::WaitForWindow(const wchar_t* className, DWORD ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            std::vector<HWND> windows = ProcessWindows(Id(), className);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        ms);
    return found;
}

// #32768 is the window class Windows gives to popup menus.
HWND LauncherProcess::WaitForMenu(DWORD ms) {
    return WaitForWindow(L"#32768", ms);
}

// #32770 is the class of dialogs in general, so this returns whichever visible dialog of the
// launcher is found first, not only a message box.
HWND LauncherProcess::WaitForMessageBox(DWORD ms) {
    return WaitForWindow(L"#32770", ms);
}

// True means that the message was handled in time. What the handler returned is dropped.
bool LauncherProcess::Send(HWND mainWindow, UINT message, WPARAM wParam, LPARAM lParam, DWORD ms) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(mainWindow, message, wParam, lParam, SMTO_BLOCK, ms, &result) != 0;
}

// One Escape closes only the innermost popup. With a submenu open the parent menu stays, and the
// wait for no menu ends in false.
bool CloseMenu(LauncherProcess& launcher, HWND menu) {
    // The menu's modal loop reads every message of the launcher's thread.
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0);
    return NoMenuOpen(launcher);
}

// Hidden menu windows count as well, so this waits until they are destroyed and not merely out of
// sight.
bool NoMenuOpen(LauncherProcess& launcher, DWORD ms) {
    return WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32768", false).empty(); }, ms);
}

// The marker keeps a missing key apart from one that is present with an empty value.
TString SettingValue(const TString& iniPath, const TString& section, const TString& key) {
    CIniFile ini(iniPath, false);
    TString value;
    return ini.Get(section, key, value) ? value : TString(L"<absent>");
}

void EndSession(LauncherProcess& launcher, HWND window) {
    ASSERT_TRUE(launcher.Send(window, WM_ENDSESSION, TRUE, 0));
}

// Sets the time relative to now, not to the file's present write time. A failed ASSERT_NE leaves
// only this function; the calling test goes on.
void BumpWriteTime(const TString& path, int seconds) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // A FILETIME counts units of 100 ns, ten million to the second, so 2 seconds add 20,000,000.
    // Negative seconds work too, because the unsigned arithmetic wraps round to a subtraction. The
    // sum is done on the joined 64 bits so that the low half carries into the high one.
    t.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ull;
    now.dwLowDateTime = t.LowPart;
    now.dwHighDateTime = t.HighPart;
    SetFileTime(file, nullptr, nullptr, &now);
    CloseHandle(file);
}

// The position counts from 0 among the entries that the Down key stops at; separators are skipped.
// A menu without a selection needs one Down for its first entry, hence position + 1 presses.
void ChooseMenuEntry(HWND menu, int position) {
    // The menu loop reads the launcher thread's keys.
    for (int i = 0; i <= position; ++i) {
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYUP, VK_DOWN, 0);
    }
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(menu, WM_KEYUP, VK_RETURN, 0);
}

// The button-down message is sent, so it has been handled when the button-up is posted. Posting
// returns at once, even if the handler then stays in a menu's modal loop, where a send would block
// until its time limit.
void LeftTrayClick(LauncherProcess& launcher, HWND window, POINT at) {
    SetCursorPos(at.x, at.y);
    ASSERT_TRUE(launcher.Send(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONDOWN));
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONUP);
}

void RightTrayClick(LauncherProcess& launcher, HWND window, POINT at) {
    SetCursorPos(at.x, at.y);
    ASSERT_TRUE(launcher.Send(window, WM_TRAY_CALLBACK, 10, WM_RBUTTONDOWN));
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_RBUTTONUP);
}

// Goes through the system's input queue, unlike the posted tray messages, so the click reaches
// whatever window lies under the cursor at that moment.
void SendMiddleClickAt(POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
    SendInput(2, inputs, sizeof(INPUT));
}

HWND OpenInternalMenu(LauncherProcess& launcher, HWND window) {
    RightTrayClick(launcher, window, POINT{200, 150});
    HWND menu = launcher.WaitForMenu();
    // The popup window can be visible a little before its loop takes keys, and callers press keys
    // as soon as this returns.
    if (menu)
        Sleep(300);
    return menu;
}

void PressKeys(HWND menu, std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) {
        PostMessageW(menu, WM_KEYDOWN, key, 0);
        PostMessageW(menu, WM_KEYUP, key, 0);
        Sleep(50);
    }
}

void PressDown(HWND menu, int times) {
    for (int i = 0; i < times; ++i)
        PressKeys(menu, {VK_DOWN});
}

// True says only that the menu opened and the keys were posted. Whether the entry took effect must
// be awaited by the caller, as OpenAboutBox does.
bool ChooseInternalEntry(LauncherProcess& launcher, HWND window, int downs) {
    HWND menu = OpenInternalMenu(launcher, window);
    if (!menu)
        return false;
    PressDown(menu, downs);
    PressKeys(menu, {VK_RETURN});
    return true;
}

// NIM_MODIFY fails when the window has no icon with this id, and that answers the question. On
// success the icon's tooltip has been replaced by tip.
bool TrayIconShown(HWND window, const TString& tip) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 10;
    data.uFlags = NIF_TIP;
    // One character fewer than the array holds is copied, so the zero from the initialisation
    // stays as terminator.
    wcsncpy(data.szTip, tip.c_str(), ARRAYSIZE(data.szTip) - 1);
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Returns the pixels row by row from the top, with red in bits 16 to 23. An empty vector stands
// for an empty area as well as for a failed capture.
std::vector<std::uint32_t> ScreenPixels(RECT area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return {};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    UniqueMemoryDc memory(CreateCompatibleDC(screen));
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen, width, height));
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before
        // the pixels are read.
        SelectObject(memory.get(), old);
    }
    ReleaseDC(nullptr, screen);
    if (!memory || !bitmap ||
        !GetDIBits(memory.get(), bitmap.get(), 0, height, pixels.data(), &info, DIB_RGB_COLORS))
        return {};
    return pixels;
}

// The tolerance applies to each channel alone. With tolerance 15 and RGB(255, 128, 32), the pixel
// 0x00F08020 counts because its red, 240, is just 15 away. A failed capture counts as 0.
int CountScreenPixels(RECT area, COLORREF colour, int tolerance) {
    int count = 0;
    for (std::uint32_t pixel : ScreenPixels(area)) {
        const int red = static_cast<int>((pixel >> 16) & 0xFF);
        const int green = static_cast<int>((pixel >> 8) & 0xFF);
        const int blue = static_cast<int>(pixel & 0xFF);
        count += abs(red - GetRValue(colour)) <= tolerance &&
                 abs(green - GetGValue(colour)) <= tolerance &&
                 abs(blue - GetBValue(colour)) <= tolerance;
    }
    return count;
}

// Reads the screen and not the window itself, so anything lying on top of the window is in the
// result.
std::vector<std::uint32_t> WindowPixels(HWND window) {
    RECT r = {};
    if (!GetWindowRect(window, &r))
        return {};
    return ScreenPixels(r);
}

int MenuHeight(HWND menu) {
    RECT r = {};
    GetWindowRect(menu, &r);
    return r.bottom - r.top;
}

int MainMenuHeight(LauncherProcess& launcher, HWND window, POINT at) {
    LeftTrayClick(launcher, window, at);
    HWND menu = launcher.WaitForMenu();
    EXPECT_TRUE(menu) << "the main menu opened";
    if (!menu)
        return 0;
    // Measured before the menu is closed, since its handle is no longer valid afterwards.
    const int height = MenuHeight(menu);
    const bool closed = CloseMenu(launcher, menu);
    EXPECT_TRUE(closed) << "the main menu closed";
    return closed ? height : 0;
}

// The Run box shares its class with the other dialogs of the launcher; only the combo box inside
// it tells them apart.
HWND WaitForRunBox(LauncherProcess& launcher, DWORD ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : ProcessWindows(launcher.Id(), L"#32770")) {
                if (GetDlgItem(window, kRunBoxCombo))
                    found = window;
            }
            return found != nullptr;
        },
        ms);
    return found;
}

// The text field is a child of the combo box, and typed characters have to go to that child to be
// entered.
HWND RunBoxEdit(HWND box) {
    return FindWindowExW(GetDlgItem(box, kRunBoxCombo), nullptr, L"Edit", nullptr);
}

void TypeInRunBox(HWND box, const TString& text) {
    HWND edit = RunBoxEdit(box);
    for (wchar_t c : text)
        PostMessageW(edit, WM_CHAR, c, 1);
}

void PressRunBoxKey(HWND box, WPARAM key) {
    HWND edit = RunBoxEdit(box);
    PostMessageW(edit, WM_KEYDOWN, key, 1);
    // In the key-up message bits 30 and 31 mark a key that was down and is being released; the low
    // 1 is the repeat count.
    PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
}

// Text beyond 2047 characters is cut off, and a window that does not answer within two seconds
// gives an empty string.
TString WindowText(HWND window) {
    wchar_t text[2048] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        nullptr);
    return text;
}

// The caption is what sets this box apart from other dialogs. GetWindowTextW suffices here because
// for a top-level window of another process it does return the caption.
HWND FindAboutBox(LauncherProcess& launcher, bool visibleOnly) {
    for (HWND box : ProcessWindows(launcher.Id(), L"#32770", visibleOnly)) {
        wchar_t caption[64] = {};
        GetWindowTextW(box, caption, 64);
        if (TString(caption) == L"About Nimbar")
            return box;
    }
    return nullptr;
}

HWND WaitForAboutBox(LauncherProcess& launcher, DWORD ms) {
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindAboutBox(launcher)) != nullptr; }, ms);
    return box;
}

HWND OpenAboutBox(LauncherProcess& launcher, HWND window) {
    if (!ChooseInternalEntry(launcher, window, kDownToAbout))
        return nullptr;
    return WaitForAboutBox(launcher);
}

bool AboutBoxGone(LauncherProcess& launcher) {
    // Hidden boxes are searched too, so one that was only hidden does not pass as gone.
    return WaitUntil([&] { return FindAboutBox(launcher, false) == nullptr; }, 5000);
}

// A count of 0 still writes the file, just without entries.
void WriteCommandFile(const TString& path, int count, bool bom) {
    TString text;
    for (int i = 0; i < count; ++i)
        text += L"Entry " + std::to_wstring(i) + L" = notepad.exe\r\n";
    ASSERT_TRUE(WriteUtf16(path, text, bom));
}

// A negative count writes no command file at all. The result of launcher.Start needs no check:
// without a running process WaitForMainWindow gives up at once and the window stays null.
bool LauncherTest::Start(const TString& arguments, int commands) {
    if (commands >= 0)
        WriteCommandFile(folder / L"NBCmd.txt", commands, true);
    launcher.Start(folder.Path(), arguments);
    window = launcher.WaitForMainWindow();
    return window != nullptr;
}

namespace {

const wchar_t* const kDesktopKey = L"Control Panel\\Desktop";

bool WriteLogPixels(DWORD value) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &value,
                           sizeof value) == ERROR_SUCCESS;
}

} // namespace

// Remembers whether the user had a LogPixels value at all, because "absent" has to be restored
// differently from any number.
ScreenDpiSetting::ScreenDpiSetting(DWORD dpi) {
    DWORD size = sizeof m_old;
    m_had = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr,
                         &m_old, &size) == ERROR_SUCCESS;
    m_set = WriteLogPixels(dpi);
}

ScreenDpiSetting::~ScreenDpiSetting() {
    // A value that was not there before is deleted again and not written back, so the user's
    // registry ends as it began.
    if (m_had)
        WriteLogPixels(m_old);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
}

} // namespace nbtest
