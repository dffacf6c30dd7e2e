// The run box of the real Nimbar.exe under Wine: the hotkey opens it at its
// stored position, typed text shows the resolved command, Enter runs it and
// keeps it in the history, Escape closes, the special inputs, the error box.
#include <windows.h>
#include <gtest/gtest.h>

#include "FileStrFnc.h"
#include "LauncherHarness.h"

using namespace nbtest;

namespace {

bool PreviewIs(HWND box, const TString& expected) {
    return WaitUntil([&] { return WindowText(GetDlgItem(box, kRunBoxPreview)) == expected; }, 5000);
}

// Another dialog of the launcher than the run box (an error box), polled for
// up to 5 seconds; null if none.
HWND WaitForOtherDialog(LauncherProcess& launcher, HWND box) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : ProcessWindows(launcher.Id(), L"#32770")) {
                if (window != box)
                    found = window;
            }
            return found != nullptr;
        },
        5000);
    return found;
}

} // namespace

// A launcher whose command file holds one entry for the recorder helper.
class RunDialogEndToEnd : public LauncherTest {
protected:
    // Starts the launcher with that command file and `ini` as its settings.
    bool StartWithRecorder(const TString& ini = TString()) {
        CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), helper.c_str(), FALSE);
        WriteUtf16(folder / L"NBCmd.txt", L"Record = \"" + helper + L"\" fixed\r\n");
        if (!ini.empty())
            WriteUtf16(folder / L"NB.ini", ini);
        SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
        const bool started = Start(L"--sid=runbox");
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        return started;
    }

    HWND Open() {
        PostMessageW(window, WM_HOTKEY, kRunBoxHotkey, 0);
        return WaitForRunBox(launcher);
    }

    const TString helper = folder / L"recordargs.exe";
    const TString record = folder / L"record.txt";
};

TEST_F(RunDialogEndToEnd, HotkeyOpensTheBoxWhereItWasAndEnterRunsTheTypedEntry) {
    ASSERT_TRUE(StartWithRecorder(L"[general]\r\nrunposx = 150\r\nrunposy = 120\r\n"));
    HWND box = Open();
    ASSERT_TRUE(box);
    RECT r = {};
    GetWindowRect(box, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(WindowText(box), L"Run");

    // A menu entry's name with more arguments resolves to the entry's program.
    TypeInRunBox(box, L"record typed words");
    const TString expected = L"\"" + helper + L"\" fixed typed words";
    ASSERT_TRUE(PreviewIs(box, expected)) << Narrow(WindowText(GetDlgItem(box, kRunBoxPreview)));
    PressRunBoxKey(box, VK_RETURN);
    Record ran = WaitForRecord(record);
    ASSERT_TRUE(ran.ran) << "Enter ran the preview";
    EXPECT_NE(ran.commandLine.find(L"recordargs.exe\" fixed typed words"), TString::npos)
        << Narrow(ran.commandLine);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000)) << "the box closed";

    EndSession(launcher, window);
    // The first key completed the entry's name inline, in its own case.
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), L"Record typed words");

    // The next box shows the text of the last one.
    box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(RunBoxEdit(box)), L"Record typed words");
    EXPECT_TRUE(launcher.Running());
}

TEST_F(RunDialogEndToEnd, ALongCommandRunsWhole) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    // Past 260 characters: what runs and what is kept is all that was typed.
    TString argument(300, L'a');
    argument += L"END";
    const TString typed = L"\"" + helper + L"\" " + argument;
    TypeInRunBox(box, typed);
    ASSERT_TRUE(PreviewIs(box, typed)) << Narrow(WindowText(GetDlgItem(box, kRunBoxPreview)));
    PressRunBoxKey(box, VK_RETURN);
    Record ran = WaitForRecord(record);
    ASSERT_TRUE(ran.ran);
    EXPECT_NE(ran.commandLine.find(L" " + argument), TString::npos) << Narrow(ran.commandLine);
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), typed);
}

TEST_F(RunDialogEndToEnd, AFailingCommandShowsTheErrorAndKeepsTheBox) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    TypeInRunBox(box, L"C:\\no such folder\\nothing.exe");
    ASSERT_TRUE(PreviewIs(box, L"\"C:\\no such folder\\nothing.exe\""));
    PressRunBoxKey(box, VK_RETURN);
    HWND message = WaitForOtherDialog(launcher, box);
    ASSERT_TRUE(message);
    EXPECT_EQ(WindowText(message), L"Failed To Execute:");
    std::vector<TString> texts = ChildTexts(message);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"C:\\no such folder\\nothing.exe"),
              texts.end());
    EXPECT_TRUE(IsWindowVisible(box)) << "the box is shown again behind the error";
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(message); }, 5000));
    EXPECT_TRUE(IsWindow(box));

    // Escape closes it.
    PressRunBoxKey(box, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), L"<absent>");
}

TEST_F(RunDialogEndToEnd, ClearEmptiesTheHistoryAndExitEndsTheLauncher) {
    ASSERT_TRUE(StartWithRecorder(L"[history]\r\n01 = first\r\n02 = second\r\n"));
    HWND box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(SendDlgItemMessageW(box, kRunBoxCombo, CB_GETCOUNT, 0, 0), 2) << "the stored history";
    TypeInRunBox(box, L"-clear");
    PressRunBoxKey(box, VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), L"<absent>");

    box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(RunBoxEdit(box)), L"") << "the next box starts empty";
    EXPECT_EQ(SendDlgItemMessageW(box, kRunBoxCombo, CB_GETCOUNT, 0, 0), 0);
    TypeInRunBox(box, L":exit");
    PressRunBoxKey(box, VK_RETURN);
    DWORD code = 1;
    EXPECT_TRUE(launcher.WaitForExit(10000, &code)) << "the launcher ended";
    EXPECT_EQ(code, 0u);
}

TEST_F(RunDialogEndToEnd, HidingAndShowingWithinASecondKeepsTheSameBox) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    TypeInRunBox(box, L"kept");
    ASSERT_TRUE(WaitUntil([&] { return WindowText(RunBoxEdit(box)) == L"kept"; }, 5000));
    PostMessageW(window, WM_HOTKEY, kRunBoxHotkey, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }, 5000));
    PostMessageW(window, WM_HOTKEY, kRunBoxHotkey, 0);
    EXPECT_EQ(WaitForRunBox(launcher), box) << "the same dialog again";
    // Hidden for a second, it is gone.
    PostMessageW(window, WM_HOTKEY, kRunBoxHotkey, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    // Its text lives on.
    box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(RunBoxEdit(box)), L"kept");
}

TEST_F(RunDialogEndToEnd, TypingAFolderPathOffersItsEntries) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    TypeInRunBox(box, L"C:\\windows\\sy");
    HWND combo = GetDlgItem(box, kRunBoxCombo);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000))
        << "several candidates open the list";
    // The keys are posted and every prefix is completed as it arrives ("C:\windows\s"
    // already offers "system.ini"): wait for the completion of the whole typed text,
    // the part after the 13 typed units selected.
    TString text;
    DWORD start = 0, end = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            text = WindowText(RunBoxEdit(box));
            SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            TString lower = text;
            return text.size() > 13 && ToLower(lower).compare(0, 13, L"c:\\windows\\sy") == 0 &&
                   start == 13 && end == text.size();
        },
        5000))
        << Narrow(text) << ", selected " << start << ".." << end;
    PumpMessages(300);
    EXPECT_TRUE(PreviewIs(box, L"\"" + text + L"\""))
        << Narrow(text) << " / " << Narrow(WindowText(GetDlgItem(box, kRunBoxPreview)));
    SaveScreenshot(L"run-box");
}

TEST_F(RunDialogEndToEnd, TheInternalMenusRunEntryOpensTheBox) {
    ASSERT_TRUE(StartWithRecorder());
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToRun));
    HWND box = WaitForRunBox(launcher);
    ASSERT_TRUE(box);

    // Alt+Enter: the properties of what the preview names; where the shell
    // cannot show them, the error box with the typed text.
    TypeInRunBox(box, L"C:\\no such folder\\x.txt");
    ASSERT_TRUE(PreviewIs(box, L"\"C:\\no such folder\\x.txt\""));
    PostMessageW(box, WM_SYSCOMMAND, SC_KEYMENU, L'\r');
    HWND message = WaitForOtherDialog(launcher, box);
    ASSERT_TRUE(message);
    EXPECT_EQ(WindowText(message), L"Failed To Execute:");
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(message); }, 5000));
    EXPECT_TRUE(IsWindowVisible(box)) << "the box stays open";
}
