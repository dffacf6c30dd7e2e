// The settings file of the real Nimbar.exe under Wine when it must not be
// written: a launcher that hands over to a running one never writes it, and a
// file that exists but cannot be read is reported once and never replaced.
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

// Ends the launcher with the internal menu's Exit, answering its question.
void ExitThroughTheInternalMenu(LauncherProcess& launcher, HWND window) {
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToExit));
    HWND box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box) << "the exit question";
    PostMessageW(box, WM_COMMAND, IDYES, 0);
    DWORD code = 1;
    ASSERT_TRUE(launcher.WaitForExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

} // namespace

TEST(SettingsFileEndToEnd, ALauncherThatHandsOverNeverWritesTheSettingsFile) {
    ProgramFolderCopy folder;
    LauncherProcess first(folder, L"--sid=hand --ini=first.ini");
    HWND window = first.WaitForMainWindow();
    ASSERT_TRUE(window);

    // A settings file without the "language" key (which a start adds), and
    // one that does not exist yet.
    const TString existing = folder / L"NB.ini";
    ASSERT_TRUE(WriteUtf16(existing, L"[general]\r\nskin = Graphite\r\n"));
    const auto before = ReadBytes(existing);
    const TString missing = folder / L"missing.ini";

    for (const TString& arguments :
         {TString(L"--sid=hand"), TString(L"--sid=hand --ini=missing.ini")}) {
        SCOPED_TRACE(Narrow(arguments));
        LauncherProcess second(folder, arguments);
        DWORD code = 99;
        ASSERT_TRUE(second.WaitForExit(20000, &code));
        EXPECT_EQ(code, 0u);
        HWND menu = first.WaitForMenu();
        ASSERT_TRUE(menu) << "handed over: the running launcher shows its menu";
        ASSERT_TRUE(CloseMenu(first, menu));
    }
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);

    // No running window to hand over to (the name is taken, the window not
    // there yet): the launcher says so and ends, writing nothing either.
    UniqueHandle taken(CreateMutexW(nullptr, FALSE, L"Nimbar_TestIfFirstInstance_alone"));
    ASSERT_TRUE(taken);
    LauncherProcess alone(folder, L"--sid=alone --ini=alone.ini");
    HWND box = alone.WaitForMessageBox();
    ASSERT_TRUE(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 99;
    ASSERT_TRUE(alone.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(GetFileAttributesW((folder / L"alone.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SettingsFileEndToEnd, AnUnreadableSettingsFileIsReportedOnceAndNeverReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
        bool locked;
    };
    const std::string ascii = "[general]\r\nlanguage = de.lng\r\nconfirm_exit = 0\r\n";
    std::string utf16NoMark;
    for (char c : ascii)
        utf16NoMark += std::string(1, c) + '\0';
    const std::string utf16 = "\xFF\xFE" + utf16NoMark;
    const Case cases[] = {
        {"Windows-1252", "[general]\r\nskin = Caf\xE9\r\nconfirm_exit = 0\r\n", false},
        {"UTF-16 without the mark", utf16NoMark, false},
        {"locked by another program", utf16, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolderCopy folder;
        const TString ini = folder / L"NB.ini";
        ASSERT_TRUE(WriteBytes(ini, c.bytes));
        const auto before = ReadBytes(ini);
        UniqueHandle lock;
        if (c.locked) {
            lock.reset(CreateFileW(ini.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(lock);
        }
        LauncherProcess launcher(folder, L"--sid=unread" + std::to_wstring(run++));
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        HWND box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box) << "the user is told";
        EXPECT_TRUE(HasChildText(box, ini)) << "naming the file: " << Narrow(AllChildTexts(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));

        // Every moment that saves the settings: the session's end, then Exit
        // (the defaults ask first) with the window's end and the process exit.
        EndSession(launcher, window);
        EXPECT_TRUE(ProcessWindows(launcher.Id(), L"#32770").empty()) << "told only once";
        ExitThroughTheInternalMenu(launcher, window);
        lock.reset();
        EXPECT_EQ(ReadBytes(ini), before) << "the user's file is left as it was";
    }

    // Once the file can be read again, the launcher says nothing and saves.
    ProgramFolderCopy folder;
    const TString ini = folder / L"NB.ini";
    ASSERT_TRUE(WriteBytes(ini, utf16));
    LauncherProcess launcher(folder, L"--sid=readable");
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(launcher.WaitForMessageBox(500));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(ini, L"general", L"confirm_exit"), L"0");
    EXPECT_EQ(SettingValue(ini, L"general", L"command"), L".\\NBCmd.txt") << "defaults added";
}

namespace {

// A UTF-16 text file (with its mark) in UTF-8, as today's Notepad saves it.
std::vector<unsigned char> InUtf8(const std::vector<unsigned char>& utf16, bool mark) {
    std::vector<unsigned char> out;
    if (mark)
        out = {0xEF, 0xBB, 0xBF};
    if (utf16.size() < 2)
        return out;
    const std::string text =
        Narrow(TString(reinterpret_cast<const wchar_t*>(utf16.data() + 2), (utf16.size() - 2) / 2));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

} // namespace

TEST(SettingsFileEndToEnd, AUtf8SettingsFileIsReadAndOnlyRewrittenWhenSomethingChanged) {
    // The file the launcher leaves after its first start, with every setting.
    ProgramFolderCopy folder;
    const TString ini = folder / L"NB.ini";
    {
        LauncherProcess first(folder, L"--sid=utf8first");
        HWND window = first.WaitForMainWindow();
        ASSERT_TRUE(window);
        EndSession(first, window);
    }
    const std::vector<unsigned char> utf16 = ReadBytes(ini);
    ASSERT_GT(utf16.size(), 100u);
    ASSERT_TRUE(utf16[0] == 0xFF && utf16[1] == 0xFE);

    for (bool mark : {true, false}) {
        SCOPED_TRACE(mark ? "with the UTF-8 mark" : "without it");
        const std::vector<unsigned char> utf8 = InUtf8(utf16, mark);
        ASSERT_TRUE(WriteBytes(ini, utf8));
        LauncherProcess launcher(folder, mark ? L"--sid=utf8mark" : L"--sid=utf8bare");
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);
        EXPECT_FALSE(launcher.WaitForMessageBox(1000)) << "read without a word";
        EndSession(launcher, window);
        EXPECT_EQ(ReadBytes(ini), utf8) << "nothing changed, nothing written";

        // A change is saved as the launcher always saves: in UTF-16, with
        // every other value as it was.
        ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToMidClick));
        ASSERT_TRUE(NoMenuOpen(launcher));
        EndSession(launcher, window);
        const std::vector<unsigned char> saved = ReadBytes(ini);
        ASSERT_GE(saved.size(), 2u);
        EXPECT_TRUE(saved[0] == 0xFF && saved[1] == 0xFE) << "UTF-16 LE with its mark";
        EXPECT_EQ(SettingValue(ini, L"general", L"midclick"), L"1");
        EXPECT_EQ(SettingValue(ini, L"hotkey", L"ShowMenu"), L"Alt + LWin");
        EXPECT_EQ(SettingValue(ini, L"general", L"command"), L".\\NBCmd.txt");
        ASSERT_TRUE(WriteBytes(ini, utf16));
    }
}
