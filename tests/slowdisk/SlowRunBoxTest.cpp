// The run box in this process with a typed path on the slow drive S:, whose
// folders take seconds to list: every keystroke returns at once, the
// completion comes with the listing without another key, and a listing for a
// text typed over changes nothing of the newer text.
//
// The drive is slow to list only ("readdir"): under Wine an open on it would
// hold the wineserver, and with it every thread, whoever asked (README: Known
// limits); a slow listing holds the thread that reads it, as any slow call
// does on Windows.
#include <cstdio>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherState.h"
#include "ResponsivenessProbe.h"
#include "RunDialog.h"
#include "RunDialogLink.h"
#include "RunDialogState.h"
#include "RunHistory.h"
#include "SlowDrive.h"
#include "TestSupport.h"
#include "resource.h"

using namespace nbtest;

namespace {

const DWORD kListingMs = 2500;

TString Text(HWND window) {
    int length = GetWindowTextLengthW(window);
    TString text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

class SlowRunBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(slow.Ready()) << slow.Problem();
        g_hInstance = GetModuleHandleW(nullptr);
        g_runHistory.clear();
        RunState().m_savedText.clear();
        ASSERT_TRUE(slow.MakeFile(L"rb\\a\\file1.txt", "1"));
        ASSERT_TRUE(slow.MakeFile(L"rb\\a\\other.txt", "2"));
        ASSERT_TRUE(slow.MakeFile(L"rb\\b\\fig.txt", "3"));
        dialog = CreateRunDialog();
        ASSERT_TRUE(dialog);
        SetRunDialogWindow(dialog);
        combo = GetDlgItem(dialog, IDC_RUN_COMBO);
        edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
        PumpMessages(300); // the preview's thread and its look-ups
        // The drive's root and the test's folder are listed while the drive
        // is quick: the tests wait for the listings of its subfolders only.
        Type(slow.OnDrive(L"rb\\"));
        PumpMessages(300);
        ASSERT_FALSE(RunState().m_listings.Busy());
        ASSERT_TRUE(slow.SetDelay(kListingMs, "readdir"));
    }
    void TearDown() override {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        slow.SetDelay(0);
    }

    // Types `text` a key at a time, handling messages for 20 ms after each,
    // as keys come from a person.
    void Type(const TString& text) {
        for (wchar_t c : text) {
            SendMessageW(edit, WM_CHAR, c, 1);
            PumpMessages(20);
        }
    }
    void Backspace(int times) {
        for (int i = 0; i < times; ++i) {
            SendMessageW(edit, WM_CHAR, VK_BACK, 1);
            PumpMessages(20);
        }
    }
    // Handles messages until the combo text is `wanted` or `ms` passed.
    bool WaitForText(const TString& wanted, DWORD ms) {
        const ULONGLONG until = GetTickCount64() + ms;
        while (Text(combo) != wanted && GetTickCount64() < until)
            PumpMessages(10);
        return Text(combo) == wanted;
    }

    SlowDrive slow;
    HWND dialog = nullptr, combo = nullptr, edit = nullptr;
};

TEST_F(SlowRunBox, KeysReturnAtOnceAndTheCompletionComesWithTheListing) {
    const TString typed = slow.OnDrive(L"rb\\a\\fi");
    ResponsivenessProbe probe(dialog);
    const ULONGLONG start = GetTickCount64();
    Type(L"a\\fi");
    const DWORD typingMs = static_cast<DWORD>(GetTickCount64() - start);
    EXPECT_EQ(Text(combo), typed) << "the text shows as typed";
    // No other key: the listing comes and completes the text.
    const bool completed = WaitForText(slow.OnDrive(L"rb\\a\\file1.txt"), 4 * kListingMs);
    const DWORD completedMs = static_cast<DWORD>(GetTickCount64() - start);
    probe.Stop();
    std::printf("typing 4 keys: %lu ms; completed after %lu ms; longest ping %.1f ms over %u "
                "pings\n",
                static_cast<unsigned long>(typingMs), static_cast<unsigned long>(completedMs),
                probe.LongestMs(), probe.Pings());
    EXPECT_TRUE(completed) << Narrow(Text(combo));
    EXPECT_LT(probe.LongestMs(), 50.0) << probe.Pings() << " pings";
    EXPECT_EQ(probe.Unanswered(), 0u);
    EXPECT_GE(completedMs, kListingMs / 2) << "completed from a listing that was not slow";
    // The completed part is selected, so that the next key replaces it.
    DWORD from = 0, to = 0;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, typed.size());
    EXPECT_EQ(to, slow.OnDrive(L"rb\\a\\file1.txt").size());

    // The folder's listing is kept: the next search there completes at once
    // (and asks for the listing again, behind it).
    Backspace(3); // the completion, "i", "f"
    ASSERT_EQ(Text(combo), slow.OnDrive(L"rb\\a\\"));
    Type(L"o");
    EXPECT_EQ(Text(combo), slow.OnDrive(L"rb\\a\\other.txt"));
}

TEST_F(SlowRunBox, AListingForATextTypedOverChangesNothingOfTheNewerText) {
    ResponsivenessProbe probe(dialog);
    Type(L"a\\fi");
    // Typed over while the first folder is being listed: a text in another
    // folder, listed after it.
    Backspace(4);
    Type(L"b\\fi");
    const TString newer = slow.OnDrive(L"rb\\b\\fi");
    ASSERT_EQ(Text(combo), newer);
    // The first listing comes first and leaves the text as it is; the next
    // change is the newer text's own completion.
    const ULONGLONG until = GetTickCount64() + 12 * kListingMs;
    while (Text(combo) == newer && GetTickCount64() < until)
        PumpMessages(10);
    EXPECT_EQ(Text(combo), slow.OnDrive(L"rb\\b\\fig.txt"));
    while (RunState().m_listings.Busy() && GetTickCount64() < until)
        PumpMessages(10);
    PumpMessages(100);
    EXPECT_EQ(Text(combo), slow.OnDrive(L"rb\\b\\fig.txt")) << "after every listing came";
    probe.Stop();
    EXPECT_LT(probe.LongestMs(), 50.0) << probe.Pings() << " pings";
    EXPECT_EQ(probe.Unanswered(), 0u);
}

} // namespace
