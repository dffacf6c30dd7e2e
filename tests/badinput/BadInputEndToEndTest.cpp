// The real Nimbar.exe against hostile files. Every case has a program folder
// of its own, so all launchers start side by side; then each case is checked
// in turn: the launcher starts and stays alive, shows the message that is due
// (and no other), opens its main menu on a tray click, and leaves every file
// of its folder byte for byte as it was, unless it was meant to change it.
#include <functional>
#include <map>
#include <memory>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

// Every file under `dir` with its bytes, by path relative to `dir`.
void Snapshot(const TString& dir, const TString& relative,
              std::map<TString, std::vector<unsigned char>>& files) {
    WIN32_FIND_DATAW data;
    // `relative` is empty or ends in a backslash, so the pattern is `dir\*` at the top and
    // `dir\Lng\*` one level down.
    HANDLE find = FindFirstFileW((dir + L"\\" + relative + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        TString name = data.cFileName;
        // Following these two entries would make the recursion walk the same folders without end.
        if (name == L"." || name == L"..")
            continue;
        // A folder gets no entry of its own, only the files in it do. An NB.ini that is a folder
        // is therefore absent from the map.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Snapshot(dir, relative + name + L"\\", files);
        else
            files[relative + name] = ReadBytes(dir + L"\\" + relative + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The main window once it exists (the creation handler may still be busy,
// or waiting on a message box); null when the process ends or time runs out.
HWND FindMainWindow(LauncherProcess& launcher, DWORD ms) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            std::vector<HWND> windows = ProcessWindows(launcher.Id(), L"Nimbar_WindowClass", false);
            found = windows.empty() ? nullptr : windows.front();
            // Stopping when the process is gone spares a crashed launcher's case the full wait of
            // `ms`.
            return found != nullptr || !launcher.Running();
        },
        ms);
    return found;
}

// Presses OK by a posted message, so the test does not block on the launcher, then waits up to ten
// seconds until the process has no dialog window left. Another dialog that stays open therefore
// makes this false, even when `box` itself has closed.
bool CloseMessageBox(LauncherProcess& launcher, HWND box) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return WaitUntil([&] { return ProcessWindows(launcher.Id(), L"#32770").empty(); }, 10000);
}

// Holds a file open for writing without letting anyone read it.
class FileLock {
public:
    // Sharing is granted for writing only, so a later open that asks for read access fails until
    // the handle is closed. OPEN_EXISTING means the file has to be written before it can be
    // locked.
    explicit FileLock(const TString& path)
        : m_handle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~FileLock() { Release(); }
    bool Held() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Held())
            CloseHandle(m_handle);
        // Makes a second call harmless: steps release the lock early, and the run and the
        // destructor release it again.
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// Declared ahead because Step takes a Case and Case in turn holds Steps.
struct Case;

// What a case does after the first menu, with the running launcher.
using Step = std::function<void(Case&, HWND window)>;

// One hostile situation and its expectations. Cases() fills the fields by position, so a field
// inserted in the middle shifts the values of every initializer that reaches past it. The members
// are destroyed in reverse order: the lock and the launcher go before the folder they use.
struct Case {
    const char* name;
    // Writes the hostile files into the folder (before the start).
    std::function<void(ProgramFolderCopy&)> prepare;
    // Part of the message box text due at start; none when null.
    const wchar_t* message = nullptr;
    // Runs before the files are compared, so whatever it rewrites must be listed in `mayChange`.
    // `atEnd` runs after the comparison and needs no such entry.
    Step after = nullptr;
    // Files the case means to change (by relative path) before the end.
    std::vector<TString> mayChange = {};
    // Ends the session (the save point) and checks what it leaves.
    Step atEnd = nullptr;
    bool withHookLibrary = true;
    // Limits each single wait of the run: for the main window, for the message due at start and
    // for the menu in OpenAndCloseMenu.
    DWORD startMs = 60000;
    // A file (relative path) held open without read sharing from before the
    // start until the case releases it.
    const wchar_t* lockedAtStart = nullptr;

    // Filled in by the run.
    std::unique_ptr<ProgramFolderCopy> folder;
    // Taken after `prepare`, so the hostile content itself is what must survive.
    std::map<TString, std::vector<unsigned char>> before;
    std::unique_ptr<LauncherProcess> launcher;
    std::unique_ptr<FileLock> lock;
};

// A failed ASSERT leaves only this helper, not the test that called it; during preparation the run
// notices it through HasFailure().
void WriteCommands(ProgramFolderCopy& folder, const TString& text, bool bom = true) {
    ASSERT_TRUE(WriteUtf16(folder / L"NBCmd.txt", text, bom));
}

void WriteSettings(ProgramFolderCopy& folder, const TString& text, bool bom = true) {
    ASSERT_TRUE(WriteUtf16(folder / L"NB.ini", text, bom));
}

// Three entries, so that the menu is taller than one with a single entry or none; the steps tell
// the menus apart by height alone.
const TString kSomeCommands = L"One = notepad.exe\r\nTwo = calc.exe\r\nThree = cmd.exe\r\n";
// `runposx` is read back after a save to show that existing values are kept.
const TString kSettings = L"[general]\r\ncommand = .\\NBCmd.txt\r\nrunposx = 12\r\n";

// The main menu opens on a tray click; its height, or -1 when none opened.
int OpenAndCloseMenu(Case& c, HWND window) {
    // Imitates a left click on the tray icon: the mouse message travels in lParam, button down
    // first, then up.
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONDOWN);
    PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONUP);
    // A large file may still be loading: the click is answered once it is in.
    HWND menu = c.launcher->WaitForMenu(c.startMs);
    if (!menu)
        return -1;
    // Measured before closing, while the menu window still exists.
    int height = MenuHeight(menu);
    EXPECT_TRUE(CloseMenu(*c.launcher, menu));
    return height;
}

// These repeat the beginnings of the built-in English texts STR_cmd_file_not_UNICODE and
// STR_Settings_not_read; rewording those texts means changing these too.
const wchar_t* const kNotUnicode = L"The command file is not saved in UNICODE(LE)!";
const wchar_t* const kSettingsNotRead = L"The settings file could not be read.";

// The session's end (the save point) leaves an unreadable settings file as it was.
void SettingsKeptAtEnd(Case& c, HWND window) {
    // The session ends while the lock is still held, so the save meets the same unreadable file as
    // the start did. Only then is the lock released, because ReadBytes could not open the file
    // before.
    EndSession(*c.launcher, window);
    if (c.lock)
        c.lock->Release();
    const TString ini = *c.folder / L"NB.ini";
    if (GetFileAttributesW(ini.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
        return;
    EXPECT_TRUE(ReadBytes(ini) == c.before[L"NB.ini"]) << "NB.ini saved over";
}

// A command file in UTF-8 gives the menu it gives in UTF-16.
void SameMenuAsInUtf16(Case& c, HWND window) {
    // Equal heights alone could also mean that both menus were empty. The last step rules that
    // out: with the entries removed the menu must become lower than the UTF-8 one.
    const int utf8 = OpenAndCloseMenu(c, window);
    WriteCommands(*c.folder, kSomeCommands);
    BumpWriteTime(*c.folder / L"NBCmd.txt", 5);
    EXPECT_EQ(OpenAndCloseMenu(c, window), utf8) << "three entries either way";
    WriteCommands(*c.folder, L"");
    // A larger step than the 5 before, so that this rewrite does not end up with the write time of
    // the previous one.
    BumpWriteTime(*c.folder / L"NBCmd.txt", 10);
    EXPECT_LT(OpenAndCloseMenu(c, window), utf8) << "not the empty menu";
}

// A menu that opened over no entries gets the entries once the file is fixed.
void FixedFileReloads(Case& c, HWND window) {
    // The first height is that of the menu without entries. A locked file already holds good
    // commands and only has to be released; any other file is replaced by one that can be read.
    const int empty = OpenAndCloseMenu(c, window);
    if (c.lock)
        c.lock->Release();
    else
        WriteCommands(*c.folder, kSomeCommands);
    BumpWriteTime(*c.folder / L"NBCmd.txt", 5);
    EXPECT_GT(OpenAndCloseMenu(c, window), empty) << "the entries arrive";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Case holds unique_ptrs and cannot be copied, so each one is built and then moved in; a
    // braced list of cases would not compile.
    auto add = [&cases](Case c) { cases.push_back(std::move(c)); };

    // --- The command file ---
    add({"command file without the mark",
         [](ProgramFolderCopy& f) { WriteCommands(f, kSomeCommands, false); },
         kNotUnicode,
         FixedFileReloads,
         {L"NBCmd.txt"}});
    // Not UTF-8 either: E9 announces a three-byte sequence, but the space after it is no
    // continuation byte.
    add({"command file in Windows-1252",
         [](ProgramFolderCopy& f) {
             ASSERT_TRUE(WriteBytes(f / L"NBCmd.txt", std::string("Caf\xE9 = notepad.exe\r\n")));
         },
         kNotUnicode,
         FixedFileReloads,
         {L"NBCmd.txt"}});
    // Everything is well formed up to the last byte: C3 announces two bytes and only one is left.
    add({"command file in UTF-8 cut in a character",
         [](ProgramFolderCopy& f) {
             ASSERT_TRUE(WriteBytes(f / L"NBCmd.txt",
                                    std::string("\xEF\xBB\xBFOne = notepad.exe\r\nCaf\xC3")));
         },
         kNotUnicode,
         FixedFileReloads,
         {L"NBCmd.txt"}});
    // Two cases with the same text, one with the mark and one without. C3 A9 is U+00E9: 3 shifted
    // left by six bits, plus 0x29. The lambda may keep the pointer `mark` after the loop because
    // it points to a string literal.
    for (const char* mark : {"\xEF\xBB\xBF", ""}) {
        add({*mark ? "command file in UTF-8 with its mark"
                   : "command file in UTF-8 as Notepad saves it",
             [mark](ProgramFolderCopy& f) {
                 ASSERT_TRUE(WriteBytes(f / L"NBCmd.txt", std::string(mark) +
                                                              "One = notepad.exe\r\nCaf\xC3\xA9 = "
                                                              "calc.exe\r\nThree = cmd.exe\r\n"));
             },
             nullptr,
             SameMenuAsInUtf16,
             {L"NBCmd.txt"}});
    }
    add({"empty command file",
         [](ProgramFolderCopy& f) { ASSERT_TRUE(WriteBytes(f / L"NBCmd.txt", std::string())); },
         nullptr,
         FixedFileReloads,
         {L"NBCmd.txt"}});
    // Like the file of zero bytes above, this counts as a readable file without entries: no
    // message is due, and the menu opens empty.
    add({"command file holding only the mark",
         [](ProgramFolderCopy& f) { WriteCommands(f, L""); },
         nullptr,
         FixedFileReloads,
         {L"NBCmd.txt"}});
    // Unlike a locked settings file, a locked command file brings no message at start.
    add({"command file locked at start",
         [](ProgramFolderCopy& f) { WriteCommands(f, kSomeCommands); },
         nullptr,
         FixedFileReloads,
         {L"NBCmd.txt"},
         nullptr,
         true,
         60000,
         L"NBCmd.txt"});
    // The example file plus one byte, so that the last UTF-16 unit is only half there.
    add({"command file with an odd byte count", [](ProgramFolderCopy& f) {
             auto bytes = ReadBytes(f / L"nbcmd.example");
             bytes.push_back('x');
             ASSERT_TRUE(WriteBytes(f / L"NBCmd.txt", bytes));
         }});
    // 5 * 1024 * 1024 units of two bytes each make the 10 MB. Ordinary entries follow the long
    // line.
    add({"command file with a 10 MB line", [](ProgramFolderCopy& f) {
             WriteCommands(f,
                           L"Long = " + TString(5 * 1024 * 1024, L'x') + L"\r\n" + kSomeCommands);
         }});
    // Every line opens a level and none is closed again, so the depth equals the line count. The
    // waits are raised to five minutes; the defaults before that value are spelled out only to
    // reach its position.
    add({"command file with 60,000 nested levels",
         [](ProgramFolderCopy& f) {
             TString text;
             for (int i = 0; i < 60000; ++i)
                 text += L">Level " + std::to_wstring(i) + L"\r\n";
             WriteCommands(f, L"Top = notepad.exe\r\n" + text);
         },
         nullptr,
         nullptr,
         {},
         nullptr,
         true,
         300000});
    add({"command file with odd names", [](ProgramFolderCopy& f) {
             TString text = L"R&D && Co\t= notepad.exe\r\n";
             text += L"\x202E"
                     L"txt.exe = notepad.exe\r\n";                             // right-to-left
             text += TString(1, wchar_t(0xD800)) + L" lone = notepad.exe\r\n"; // surrogates
             text += TString(1, wchar_t(0xDFFF)) + L" = notepad.exe\r\n";
             text += TString(1, wchar_t(0xFFFF)) + L" = notepad.exe\r\n";
             // The literal is split because a hex escape takes in every hex digit that follows:
             // joined, \x001Bb would be the single unit 0x1BB instead of an escape and a b.
             text += L"a\x0001\x0007\x001B"
                     L"b = notepad.exe\r\n"; // control units
             // The NUL is added as a unit of its own, since appending a plain literal would stop
             // at it.
             text += TString(L"nul") + wchar_t(0) + L"inside = notepad.exe\r\n";
             text += TString(10000, L'W') + L" = notepad.exe\r\n"; // very wide
             text += L" = notepad.exe\r\n";                        // no name
             text += L"=\r\n|||\r\n>\r\n<\r\n> = \r\n<\r\n";       // bare marks
             text += L"Icon = notepad.exe ||| C:\\no\\such.ico,-99999\r\n";
             text += L"Folder = C:\\no\\such\\folder\\**\r\n";
             text += L"*.*|*|** = %NO_SUCH_VARIABLE%\\*.*\r\n";
             WriteCommands(f, text);
         }});
    // The message is due only after the entry is chosen, so the field for the start stays null and
    // the step waits for the box itself.
    add({"a missing target chosen from the menu",
         [](ProgramFolderCopy& f) { WriteCommands(f, L"Missing = C:\\no\\such\\program.exe\r\n"); },
         nullptr,
         [](Case& c, HWND window) {
             PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONDOWN);
             PostMessageW(window, WM_TRAY_CALLBACK, 10, WM_LBUTTONUP);
             HWND menu = c.launcher->WaitForMenu(20000);
             ASSERT_TRUE(menu);
             PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
             PostMessageW(menu, WM_KEYUP, VK_DOWN, 0);
             PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
             PostMessageW(menu, WM_KEYUP, VK_RETURN, 0);
             HWND box = c.launcher->WaitForMessageBox(20000);
             ASSERT_TRUE(box) << "the failure is reported";
             EXPECT_TRUE(HasChildText(box, L"C:\\no\\such\\program.exe"))
                 << Narrow(AllChildTexts(box));
             // The box has to be gone before the step returns, as the run then expects no dialog
             // to be open.
             EXPECT_TRUE(CloseMessageBox(*c.launcher, box));
         }});
    add({"command file locked at reload",
         [](ProgramFolderCopy& f) { WriteCommands(f, kSomeCommands); },
         nullptr,
         [](Case& c, HWND window) {
             int three = OpenAndCloseMenu(c, window);
             // The file is changed and its write time moved before the lock is taken, so the next
             // click finds a newer file that it cannot read.
             WriteCommands(*c.folder, L"Only = notepad.exe\r\n");
             BumpWriteTime(*c.folder / L"NBCmd.txt", 5);
             FileLock lock(*c.folder / L"NBCmd.txt");
             ASSERT_TRUE(lock.Held());
             EXPECT_EQ(OpenAndCloseMenu(c, window), three) << "the entries it had stay";
             lock.Release();
             int one = OpenAndCloseMenu(c, window);
             EXPECT_LT(one, three) << "reloaded once the file can be read";
             // Needed beside the check above: OpenAndCloseMenu returns -1 when no menu opens, and
             // that would also be less than `three`.
             EXPECT_GT(one, 0);
         },
         {L"NBCmd.txt"}});

    // --- The settings file ---
    add({"settings file with 10,000 sections",
         [](ProgramFolderCopy& f) {
             TString text = kSettings;
             for (int i = 0; i < 10000; ++i)
                 text += L"[s" + std::to_wstring(i) + L"]\r\nk = v" + std::to_wstring(i) + L"\r\n";
             WriteSettings(f, text);
             WriteCommands(f, kSomeCommands);
         },
         nullptr,
         nullptr,
         {},
         [](Case& c, HWND window) {
             // The save rewrites NB.ini, yet the file is not in `mayChange`, because this step
             // runs after the files were compared.
             EndSession(*c.launcher, window);
             const TString ini = *c.folder / L"NB.ini";
             EXPECT_EQ(SettingValue(ini, L"s0", L"k"), L"v0");
             EXPECT_EQ(SettingValue(ini, L"s9999", L"k"), L"v9999") << "every section kept";
             EXPECT_EQ(SettingValue(ini, L"general", L"runposx"), L"12");
             // The prepared file has no hotkey section, so this value can only come from the save.
             EXPECT_EQ(SettingValue(ini, L"hotkey", L"ShowMenu"), L"Alt + LWin")
                 << "defaults added";
         }});

    add({"settings file without the mark",
         [](ProgramFolderCopy& f) {
             WriteSettings(f, kSettings, false);
             WriteCommands(f, kSomeCommands);
         },
         kSettingsNotRead,
         nullptr,
         {},
         SettingsKeptAtEnd});
    add({"settings file in Windows-1252",
         [](ProgramFolderCopy& f) {
             ASSERT_TRUE(WriteBytes(
                 f / L"NB.ini", std::string("[general]\r\nskin = Caf\xE9\r\nrunposx = 12\r\n")));
             WriteCommands(f, kSomeCommands);
         },
         kSettingsNotRead,
         nullptr,
         {},
         SettingsKeptAtEnd});
    // NB.ini is listed as changeable because the second snapshot cannot read it under the lock.
    // Its bytes are compared in SettingsKeptAtEnd instead, after the release.
    add({"settings file locked",
         [](ProgramFolderCopy& f) {
             WriteSettings(f, kSettings);
             WriteCommands(f, kSomeCommands);
         },
         kSettingsNotRead,
         nullptr,
         {L"NB.ini"},
         SettingsKeptAtEnd,
         true,
         60000,
         L"NB.ini"});
    add({"settings file that is a folder",
         [](ProgramFolderCopy& f) {
             ASSERT_TRUE(MakeDirs(f / L"NB.ini"));
             WriteCommands(f, kSomeCommands);
         },
         kSettingsNotRead,
         nullptr,
         {},
         SettingsKeptAtEnd});

    // --- Language, skin, hook library ---
    add({"missing language file", [](ProgramFolderCopy& f) {
             // LoadLanguage then leaves the English texts in force, and no message is due.
             WriteSettings(f, L"[general]\r\nlanguage = nosuch.lng\r\n");
         }});
    add({"damaged language file", [](ProgramFolderCopy& f) {
             ASSERT_TRUE(MakeDirs(f / L"Lng"));
             std::string junk;
             // A fixed formula gives the same junk in every run. It starts with 00 8A and never
             // exceeds 250, so the bytes FF FE of the mark cannot occur.
             for (int i = 0; i < 5000; ++i)
                 junk += static_cast<char>((i * 7919) % 251);
             ASSERT_TRUE(WriteBytes(f / L"Lng\\bad.lng", junk));
             // The mark is the first unit of the text itself, hence the `false` when writing. The
             // settings name bad.lng; odd.lng merely lies beside it.
             TString units(1, wchar_t(0xFEFF));
             for (int i = 0; i < 3000; ++i)
                 units += static_cast<wchar_t>((i * 40503u) % 0xFFFF);
             ASSERT_TRUE(WriteUtf16(f / L"Lng\\odd.lng", units, false));
             WriteSettings(f, L"[general]\r\nlanguage = bad.lng\r\n");
         }});
    // With the mark the file passes the check that turns bad.lng away, so its lines are parsed:
    // first junk that includes surrogates and a NUL, then an entry with a text of 100,000
    // characters.
    add({"damaged language file with the mark", [](ProgramFolderCopy& f) {
             ASSERT_TRUE(MakeDirs(f / L"Lng"));
             TString units;
             for (int i = 0; i < 3000; ++i)
                 units += static_cast<wchar_t>((i * 40503u) % 0xFFFF);
             units += L"\r\nMENU_Exit ==> " + TString(100000, L'z') + L"\r\n";
             ASSERT_TRUE(WriteUtf16(f / L"Lng\\odd.lng", units));
             WriteSettings(f, L"[general]\r\nlanguage = odd.lng\r\n");
         }});
    add({"damaged skin", [](ProgramFolderCopy& f) {
             const TString skin = f / L"skin\\Broken";
             ASSERT_TRUE(MakeDirs(skin + L"\\icons"));
             // Bitmaps cut short, with lying headers, and not bitmaps at all.
             std::string header("BM\xFF\xFF\xFF\x7F\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
             // Width and height both read 0x7FFFFFFF, and the file stops after 30 of the 54 header
             // bytes. The lengths are passed because the literals contain NULs, where std::string
             // would otherwise stop.
             header += std::string("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\x01\0\x20\0", 12);
             for (const wchar_t* name :
                  {L"bk.bmp", L"bkLeft.bmp", L"selbk.bmp", L"sep.bmp", L"side.bmp", L"tital.bmp"})
                 ASSERT_TRUE(WriteBytes(skin + L"\\" + name, header));
             ASSERT_TRUE(WriteBytes(skin + L"\\bkRight.bmp", std::string("BM")));
             ASSERT_TRUE(WriteBytes(skin + L"\\selbkLeft.bmp", std::string()));
             // An icon directory that announces 65,535 images and ends before the first.
             ASSERT_TRUE(
                 WriteBytes(skin + L"\\icons\\open.ico", std::string("\0\0\1\0\xFF\xFF", 6)));
             WriteSettings(f, L"[general]\r\nskin = Broken\r\n");
         }});
    add({"NB.dll missing with the middle click on",
         [](ProgramFolderCopy& f) { WriteSettings(f, L"[general]\r\nmidclick = 1\r\n"); },
         nullptr,
         nullptr,
         {},
         nullptr,
         false});
    return cases;
}

} // namespace

// Works in three passes: prepare and snapshot every folder, start all launchers, then check them
// one after another. While one case is checked the later launchers are already loading, which
// shortens their waits. A failed ASSERT ends the whole test, not just its case, whereas a failed
// EXPECT lets the remaining cases run.
TEST(BadInputEndToEnd, TheLauncherHoldsAgainstHostileFiles) {
    std::vector<Case> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        c.folder = std::make_unique<ProgramFolderCopy>(c.withHookLibrary);
        c.prepare(*c.folder);
        ASSERT_FALSE(HasFailure()) << c.name;
        // Must come before the lock, which would keep the snapshot from reading the file.
        Snapshot(c.folder->Path(), L"", c.before);
        if (c.lockedAtStart) {
            c.lock = std::make_unique<FileLock>(*c.folder / c.lockedAtStart);
            ASSERT_TRUE(c.lock->Held()) << c.name;
        }
    }
    // Side by side: every case has its own folder and instance name.
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i].launcher =
            std::make_unique<LauncherProcess>(*cases[i].folder, L"--sid=bad" + std::to_wstring(i));

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherProcess& launcher = *c.launcher;
        ASSERT_TRUE(launcher.Started());
        HWND window = FindMainWindow(launcher, c.startMs);
        ASSERT_TRUE(window) << "the launcher starts";
        // The box is answered before the tray click, and it must be gone for the check below that
        // no other message is open.
        if (c.message) {
            HWND box = launcher.WaitForMessageBox(c.startMs);
            ASSERT_TRUE(box) << "a message is due";
            EXPECT_TRUE(HasChildText(box, c.message)) << Narrow(AllChildTexts(box));
            ASSERT_TRUE(CloseMessageBox(launcher, box));
        }
        EXPECT_GT(OpenAndCloseMenu(c, window), 0) << "the main menu opens on a tray click";
        if (c.after)
            c.after(c, window);
        EXPECT_TRUE(ProcessWindows(launcher.Id(), L"#32770").empty()) << "no other message";
        EXPECT_TRUE(launcher.Running()) << "alive";

        std::map<TString, std::vector<unsigned char>> now;
        Snapshot(c.folder->Path(), L"", now);
        // Compares in one direction: a file that is missing or differs fails, while files the
        // launcher has added are not looked at.
        for (const auto& file : c.before) {
            bool mayChange = false;
            for (const TString& name : c.mayChange)
                mayChange = mayChange || name == file.first;
            if (!mayChange) {
                // The count comes first because operator[] would otherwise insert an empty entry
                // for a missing file.
                EXPECT_TRUE(now.count(file.first) && now[file.first] == file.second)
                    << Narrow(file.first) << " changed";
            }
        }
        if (c.atEnd)
            c.atEnd(c, window);
        // Also holds for cases whose last step ended the session: the process is expected to
        // outlive its save.
        EXPECT_TRUE(launcher.Running()) << "alive at the end";
        c.launcher.reset();
        if (c.lock)
            c.lock->Release();
    }
}
