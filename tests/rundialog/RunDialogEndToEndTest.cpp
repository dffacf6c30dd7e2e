// The run box of the real Nimbar.exe under Wine: the hotkey opens it at its
// stored position, typed text shows the resolved command, Enter runs it and
// keeps it in the history, Escape closes, the special inputs, the error box.
#include <windows.h>
#include <gtest/gtest.h>

#include "FileStrFnc.h"
#include "LauncherHarness.h"

using namespace nbtest;

namespace {

constexpr int kCombo = 131;
constexpr int kPreview = 133;
constexpr WPARAM kRunHotkey = 3;

// The visible run box of a launcher (a dialog titled "Run"), polled for up to `ms`.
HWND WaitForRunBox(LauncherProcess& launcher, DWORD ms = 5000) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : ProcessWindows(launcher.Id(), L"#32770")) {
                if (GetDlgItem(window, kCombo))
                    found = window;
            }
            return found != nullptr;
        },
        ms);
    return found;
}

HWND ComboEdit(HWND box) {
    return FindWindowExW(GetDlgItem(box, kCombo), nullptr, L"Edit", nullptr);
}

TString Text(HWND window) {
    wchar_t text[2048] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000,
                        nullptr);
    return text;
}

// Types into the box's edit field as keystrokes would arrive there.
void Type(HWND box, const TString& text) {
    HWND edit = ComboEdit(box);
    for (wchar_t c : text)
        PostMessageW(edit, WM_CHAR, c, 1);
}

void PressKey(HWND box, WPARAM key) {
    HWND edit = ComboEdit(box);
    PostMessageW(edit, WM_KEYDOWN, key, 1);
    PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
}

bool PreviewIs(HWND box, const TString& expected) {
    return WaitUntil([&] { return Text(GetDlgItem(box, kPreview)) == expected; }, 5000);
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
class RunBoxEndToEnd : public LauncherTest {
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
        PostMessageW(window, WM_HOTKEY, kRunHotkey, 0);
        return WaitForRunBox(launcher);
    }

    const TString helper = folder / L"recordargs.exe";
    const TString record = folder / L"record.txt";
};

TEST_F(RunBoxEndToEnd, HotkeyOpensTheBoxWhereItWasAndEnterRunsTheTypedEntry) {
    ASSERT_TRUE(StartWithRecorder(L"[general]\r\nrunposx = 150\r\nrunposy = 120\r\n"));
    HWND box = Open();
    ASSERT_TRUE(box);
    RECT r = {};
    GetWindowRect(box, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(Text(box), L"Run");

    // A menu entry's name with more arguments resolves to the entry's program.
    Type(box, L"record typed words");
    const TString expected = L"\"" + helper + L"\" fixed typed words";
    ASSERT_TRUE(PreviewIs(box, expected)) << Narrow(Text(GetDlgItem(box, kPreview)));
    PressKey(box, VK_RETURN);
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
    EXPECT_EQ(Text(ComboEdit(box)), L"Record typed words");
    EXPECT_TRUE(launcher.Running());
}

TEST_F(RunBoxEndToEnd, ALongCommandRunsWhole) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    // Past 260 characters: what runs and what is kept is all that was typed.
    TString argument(300, L'a');
    argument += L"END";
    const TString typed = L"\"" + helper + L"\" " + argument;
    Type(box, typed);
    ASSERT_TRUE(PreviewIs(box, typed)) << Narrow(Text(GetDlgItem(box, kPreview)));
    PressKey(box, VK_RETURN);
    Record ran = WaitForRecord(record);
    ASSERT_TRUE(ran.ran);
    EXPECT_NE(ran.commandLine.find(L" " + argument), TString::npos) << Narrow(ran.commandLine);
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), typed);
}

TEST_F(RunBoxEndToEnd, AFailingCommandShowsTheErrorAndKeepsTheBox) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    Type(box, L"C:\\no such folder\\nothing.exe");
    ASSERT_TRUE(PreviewIs(box, L"\"C:\\no such folder\\nothing.exe\""));
    PressKey(box, VK_RETURN);
    HWND message = WaitForOtherDialog(launcher, box);
    ASSERT_TRUE(message);
    EXPECT_EQ(Text(message), L"Failed To Execute:");
    std::vector<TString> texts = ChildTexts(message);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"C:\\no such folder\\nothing.exe"),
              texts.end());
    EXPECT_TRUE(IsWindowVisible(box)) << "the box is shown again behind the error";
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(message); }, 5000));
    EXPECT_TRUE(IsWindow(box));

    // Escape closes it.
    PressKey(box, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), L"<absent>");
}

TEST_F(RunBoxEndToEnd, ClearEmptiesTheHistoryAndExitEndsTheLauncher) {
    ASSERT_TRUE(StartWithRecorder(L"[history]\r\n01 = first\r\n02 = second\r\n"));
    HWND box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(SendDlgItemMessageW(box, kCombo, CB_GETCOUNT, 0, 0), 2) << "the stored history";
    Type(box, L"-clear");
    PressKey(box, VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    EndSession(launcher, window);
    EXPECT_EQ(SettingValue(folder / L"NB.ini", L"history", L"01"), L"<absent>");

    box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(Text(ComboEdit(box)), L"") << "the next box starts empty";
    EXPECT_EQ(SendDlgItemMessageW(box, kCombo, CB_GETCOUNT, 0, 0), 0);
    Type(box, L":exit");
    PressKey(box, VK_RETURN);
    DWORD code = 1;
    EXPECT_TRUE(launcher.WaitForExit(10000, &code)) << "the launcher ended";
    EXPECT_EQ(code, 0u);
}

TEST_F(RunBoxEndToEnd, HidingAndShowingWithinASecondKeepsTheSameBox) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    Type(box, L"kept");
    ASSERT_TRUE(WaitUntil([&] { return Text(ComboEdit(box)) == L"kept"; }, 5000));
    PostMessageW(window, WM_HOTKEY, kRunHotkey, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }, 5000));
    PostMessageW(window, WM_HOTKEY, kRunHotkey, 0);
    EXPECT_EQ(WaitForRunBox(launcher), box) << "the same dialog again";
    // Hidden for a second, it is gone.
    PostMessageW(window, WM_HOTKEY, kRunHotkey, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(box); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    // Its text lives on.
    box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(Text(ComboEdit(box)), L"kept");
}

TEST_F(RunBoxEndToEnd, TypingAFolderPathOffersItsEntries) {
    ASSERT_TRUE(StartWithRecorder());
    HWND box = Open();
    ASSERT_TRUE(box);
    Type(box, L"C:\\windows\\sy");
    HWND combo = GetDlgItem(box, kCombo);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000))
        << "several candidates open the list";
    // The keys are posted and every prefix is completed as it arrives ("C:\windows\s"
    // already offers "system.ini"): wait for the completion of the whole typed text,
    // the part after the 13 typed units selected.
    TString text;
    DWORD start = 0, end = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            text = Text(ComboEdit(box));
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
        << Narrow(text) << " / " << Narrow(Text(GetDlgItem(box, kPreview)));
    SaveScreenshot(L"run-box");
}

TEST_F(RunBoxEndToEnd, TheInternalMenusRunEntryOpensTheBox) {
    ASSERT_TRUE(StartWithRecorder());
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToRun));
    HWND box = WaitForRunBox(launcher);
    ASSERT_TRUE(box);

    // Alt+Enter: the properties of what the preview names; where the shell
    // cannot show them, the error box with the typed text.
    Type(box, L"C:\\no such folder\\x.txt");
    ASSERT_TRUE(PreviewIs(box, L"\"C:\\no such folder\\x.txt\""));
    PostMessageW(box, WM_SYSCOMMAND, SC_KEYMENU, L'\r');
    HWND message = WaitForOtherDialog(launcher, box);
    ASSERT_TRUE(message);
    EXPECT_EQ(Text(message), L"Failed To Execute:");
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(message); }, 5000));
    EXPECT_TRUE(IsWindowVisible(box)) << "the box stays open";
}
