// The settings file of the real Nimbar.exe edited by hand while the launcher
// runs: at each moment the launcher saves, the hand edit (keys, a section and
// a comment) and the launcher's own change are all in the file.
#include <functional>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

// Opens the run box with its hotkey, types `text` into it and presses Enter.
void EnterInRunBox(LauncherProcess& launcher, HWND window, const TString& text) {
    PostMessageW(window, WM_HOTKEY, kRunBoxHotkey, 0);
    HWND box = WaitForRunBox(launcher);
    ASSERT_TRUE(box);
    TypeInRunBox(box, text);
    PressRunBoxKey(box, VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
}

} // namespace

TEST(SettingsHandEditEndToEnd, HandEditsAndTheLaunchersChangesBothReachTheFile) {
    struct Case {
        const char* name;
        std::function<void(LauncherProcess&, HWND)> change, save;
        const wchar_t *section, *key, *changed; // the launcher's change; nullptr: absent
        // The save starts the (stand-in) editor: it is waited for, as a process
        // whose parent is ended while it starts can be left hanging by Wine.
        bool startsEditor;
    };
    const auto midClickOn = [](LauncherProcess& launcher, HWND window) {
        ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToMidClick));
        ASSERT_TRUE(NoMenuOpen(launcher));
    };
    const Case cases[] = {
        {"an internal menu change, saved by the Edit command", midClickOn,
         [](LauncherProcess& launcher, HWND window) {
             ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToEdit));
         },
         L"general", L"midclick", L"1", true},
        {"the run box's history cleared, saved at the session's end",
         [](LauncherProcess& launcher, HWND window) { EnterInRunBox(launcher, window, L"-clear"); },
         [](LauncherProcess& launcher, HWND window) { EndSession(launcher, window); }, L"history",
         L"01", nullptr, false},
        {"an internal menu change, saved at Exit", midClickOn,
         [](LauncherProcess& launcher, HWND window) {
             ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToExit));
             ASSERT_TRUE(launcher.WaitForExit(10000));
         },
         L"general", L"midclick", L"1", false},
    };
    const TString before = L"[general]\r\nconfirm_exit = 0\r\nmidclick = 0\r\nshowhidden = 0\r\n"
                           L"[history]\r\n01 = old\r\n";
    const TString comment = L"; shown hidden files, by hand";
    const TString byHand = L"[general]\r\nconfirm_exit = 0\r\nmidclick = 0\r\n" + comment +
                           L"\r\nshowhidden = 1\r\n"
                           L"[history]\r\n01 = old\r\n"
                           L"[mine]\r\nnote = by hand\r\n";
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolderCopy folder;
        const TString ini = folder / L"NB.ini";
        ASSERT_TRUE(WriteUtf16(ini, before));
        // The Edit command starts a stand-in editor that records its start.
        ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(),
                              (folder / L"NBMenuCfg.exe").c_str(), FALSE));
        const TString record = folder / L"record.txt";
        SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
        LauncherProcess launcher(folder, L"--sid=byhand" + std::to_wstring(run++));
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        HWND window = launcher.WaitForMainWindow();
        ASSERT_TRUE(window);

        ASSERT_TRUE(WriteUtf16(ini, byHand));
        c.change(launcher, window);
        c.save(launcher, window);
        // Only the launcher writes its defaults: the file was saved.
        ASSERT_TRUE(WaitUntil(
            [&] { return SettingValue(ini, L"general", L"command") == L".\\NBCmd.txt"; }, 5000));
        EXPECT_EQ(SettingValue(ini, c.section, c.key), c.changed ? c.changed : L"<absent>")
            << "the launcher's change";
        EXPECT_EQ(SettingValue(ini, L"general", L"showhidden"), L"1") << "the key edited by hand";
        EXPECT_EQ(SettingValue(ini, L"mine", L"note"), L"by hand") << "the section added by hand";
        const TString around = L"midclick = " + SettingValue(ini, L"general", L"midclick") +
                               L"\r\n" + comment + L"\r\nshowhidden = 1\r\n";
        EXPECT_NE(ReadUtf16(ini).find(around), TString::npos)
            << "the comment written by hand, in its place";
        if (c.startsEditor) {
            EXPECT_TRUE(WaitForRecord(record).ran) << "the editor was started";
        }
    }
}
