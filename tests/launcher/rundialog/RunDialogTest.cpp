// The run dialog in this process: its controls driven by messages as the
// user's input would drive them, without the launcher around it.
#include <string>
#include <shlobj.h>
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>
#include <gtest/gtest.h>

#include "DialogTheme.h"
#include "FileText.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "RunDialog.h"
#include "RunDialogLink.h"
#include "PreviewWorker.h"
#include "RunDialogState.h"
#include "RunHistory.h"
#include "Settings.h"
#include "TestSupport.h"
#include "resource.h"

using namespace nbtest;

namespace {

TString Text(HWND window) {
    int length = GetWindowTextLengthW(window);
    TString text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
    return text;
}

// Holds Shift or Ctrl down for this thread while it lives.
class KeyDown {
public:
    explicit KeyDown(int key) : m_key(key) { Set(0x80); }
    ~KeyDown() { Set(0); }

private:
    void Set(BYTE state) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[m_key] = state;
        SetKeyboardState(keys);
    }
    int m_key;
};

// A dialog of this process with its settings file and the recorder helper in
// a scratch folder.
class RunDialog : public ::testing::Test {
protected:
    void SetUp() override {
        g_hInstance = GetModuleHandleW(nullptr);
        CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), m_helper.c_str(), FALSE);
        SetEnvironmentVariableW(L"NB_RECORD_FILE", m_record.c_str());
        g_runHistory.clear();
        RunState().m_savedText.clear();
        MakeDialog();
    }
    // A new dialog, its open list filled from the history.
    void MakeDialog() {
        if (IsWindow(m_dialog))
            DestroyWindow(m_dialog);
        m_dialog = CreateRunDialog();
        SetRunDialogWindow(m_dialog);
        ASSERT_TRUE(m_dialog);
        m_combo = GetDlgItem(m_dialog, IDC_RUN_COMBO);
        m_edit = FindWindowExW(m_combo, nullptr, L"Edit", nullptr);
        m_preview = GetDlgItem(m_dialog, IDC_RUN_PREVIEW);
        // The rest of the opening (the tooltip, the preview's thread) comes
        // by a posted message.
        PumpMessages(50);
    }
    void TearDown() override {
        if (IsWindow(m_dialog))
            DestroyWindow(m_dialog);
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        g_runHistory.clear();
        // The settings object names "NB.ini" in the current folder: written
        // here, into the scratch folder, it has nothing left to write at exit.
        GetSettings().SaveIfModified();
    }

    // Handles messages until the box has the answers it asked for: the
    // preview of its text and the folder listings for completion.
    void Settle() {
        const ULONGLONG until = GetTickCount64() + 10000;
        while ((!PreviewIsCurrent() || RunState().m_listings.Busy()) && GetTickCount64() < until)
            PumpMessages(5);
        PumpMessages(50); // the answers' messages
    }
    void Type(const TString& text) {
        for (wchar_t c : text)
            SendMessageW(m_edit, WM_CHAR, c, 1);
        Settle();
    }
    void SetTyped(const TString& text) {
        SetWindowTextW(m_combo, text.c_str());
        SendMessageW(m_dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
        Settle();
    }
    void Notify(int code) {
        SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(IDC_RUN_COMBO, code),
                     reinterpret_cast<LPARAM>(m_combo));
    }
    TString HelperCommand(const TString& arguments) {
        return L"\"" + m_helper + L"\" " + arguments;
    }

    TempDir m_dir;
    CurrentDir m_here{m_dir.Path()}; // the settings file goes here
    TString m_helper = m_dir / L"rec.exe";
    TString m_record = m_dir / L"record.txt";
    HWND m_dialog = nullptr, m_combo = nullptr, m_edit = nullptr, m_preview = nullptr;
};

} // namespace

TEST_F(RunDialog, TheCommandShowsAtOnceAndItsIconWhenFound) {
    HWND picture = GetDlgItem(m_dialog, IDC_RUN_ICON);
    auto shown = [picture] {
        return reinterpret_cast<HICON>(SendMessageW(picture, STM_GETICON, 0, 0));
    };
    auto pumpUntilChanged = [&](HICON from) {
        for (int i = 0; i < 100 && shown() == from; ++i)
            PumpMessages(50);
        return shown();
    };
    // One message at a time until the preview shows its text.
    auto pumpUntilResolved = [&] {
        const ULONGLONG until = GetTickCount64() + 10000;
        MSG msg;
        while (!PreviewIsCurrent() && GetTickCount64() < until) {
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            else
                Sleep(1);
        }
    };
    PumpMessages(100);
    const HICON standard = shown();
    ASSERT_TRUE(standard);
    const TString program = L"\"" + m_helper + L"\"";
    const TString before = Text(m_preview);
    SetWindowTextW(m_combo, program.c_str());
    SendMessageW(m_dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
    // The keystroke's own work ends with asking: the text is resolved and its
    // icon looked up elsewhere, and they arrive as messages, the text first.
    EXPECT_EQ(Text(m_preview), before);
    pumpUntilResolved();
    EXPECT_EQ(Text(m_preview), program);
    EXPECT_EQ(shown(), standard);
    const HICON found = pumpUntilChanged(standard);
    EXPECT_NE(found, standard) << "the program's icon is shown";
    // Nothing typed: the standard icon at once. The answers for the text
    // before come late and are dropped.
    SetWindowTextW(m_combo, program.c_str());
    SendMessageW(m_dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
    SetTyped(TString());
    EXPECT_EQ(shown(), standard);
    PumpMessages(500);
    EXPECT_EQ(shown(), standard);
    EXPECT_EQ(Text(m_preview), L"");
    // Typed again, the icon is found again (kept while the box is open).
    SetTyped(program);
    EXPECT_NE(pumpUntilChanged(standard), standard);
}

TEST_F(RunDialog, AnEntryChosenFromTheOpenListRunsAtOnce) {
    SetTyped(HelperCommand(L"chosen"));
    ASSERT_EQ(Text(m_preview), HelperCommand(L"chosen"));
    // Another notification before the posted run: the user went on, nothing runs.
    Notify(CBN_SELENDOK);
    Notify(CBN_CLOSEUP);
    Notify(CBN_EDITCHANGE);
    PumpMessages(300);
    EXPECT_FALSE(ReadRecord(m_record).ran);
    EXPECT_TRUE(IsWindow(m_dialog));
    // Closing without a choice runs nothing either.
    Notify(CBN_SELENDCANCEL);
    Notify(CBN_CLOSEUP);
    PumpMessages(300);
    EXPECT_FALSE(ReadRecord(m_record).ran);

    Notify(CBN_SELENDOK);
    Notify(CBN_CLOSEUP);
    PumpMessages(300);
    Record run = WaitForRecord(m_record);
    ASSERT_TRUE(run.ran);
    EXPECT_NE(run.commandLine.find(L"rec.exe\" chosen"), TString::npos) << Narrow(run.commandLine);
    EXPECT_FALSE(IsWindow(m_dialog)) << "the dialog closed after running";
    EXPECT_EQ(RunDialogWindow(), nullptr);
    ASSERT_EQ(g_runHistory.size(), 1u);
    EXPECT_EQ(g_runHistory[0], HelperCommand(L"chosen"));
}

TEST_F(RunDialog, WithShiftTheDialogStaysHiddenForASecond) {
    SetTyped(HelperCommand(L"shifted"));
    {
        KeyDown shift(VK_SHIFT);
        SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(IDC_RUN_EXECUTE, BN_CLICKED), 0);
    }
    ASSERT_TRUE(WaitForRecord(m_record).ran);
    EXPECT_TRUE(IsWindow(m_dialog));
    EXPECT_FALSE(IsWindowVisible(m_dialog));
    // Messages are not handled while the record is awaited: the timer fires
    // once they are, a second after the dialog was hidden.
    for (int i = 0; i < 100 && IsWindow(m_dialog); ++i)
        PumpMessages(50);
    EXPECT_FALSE(IsWindow(m_dialog)) << "the hide timer destroyed it";
    EXPECT_EQ(RunState().m_savedText, HelperCommand(L"shifted"));
}

TEST_F(RunDialog, DroppedFilesMovesAndTheTooltip) {
    // A drop of a file whose name has a blank: quoted, previewed.
    const TString dropped = L"C:\\My Files\\a.txt";
    const size_t bytes = sizeof(DROPFILES) + (dropped.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    ASSERT_TRUE(memory);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES), dropped.c_str(),
           dropped.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    SendMessageW(m_dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    Settle();
    EXPECT_EQ(Text(m_combo), L"\"C:\\My Files\\a.txt\"");
    EXPECT_EQ(Text(m_preview), L"\"C:\\My Files\\a.txt\"");

    // Moving keeps the position for the next dialog.
    RECT proposed = {40, 50, 400, 150};
    SendMessageW(m_dialog, WM_MOVING, WMSZ_TOP, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(RunDialogPosition().x, 40);
    EXPECT_EQ(RunDialogPosition().y, 50);

    // The tooltip shows the whole preview, at the top of the screen.
    HWND tooltip = RunState().m_tooltip.get();
    ASSERT_TRUE(tooltip);
    const TString longCommand = HelperCommand(TString(400, L'x'));
    SetTyped(longCommand);
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = tooltip;
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(m_dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(info.lpszText);
    EXPECT_EQ(TString(info.lpszText), longCommand);
    NMHDR shown = {tooltip, 0, static_cast<UINT>(TTN_SHOW)};
    EXPECT_TRUE(SendMessageW(m_dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&shown)));
    EXPECT_EQ(GetWindowLongPtrW(m_dialog, DWLP_MSGRESULT), TRUE);
    RECT r = {};
    GetWindowRect(tooltip, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 0);
}

TEST_F(RunDialog, DoubleClickOnTheIconCopiesTheWholePreview) {
    const TString longCommand = HelperCommand(TString(300, L'y') + L"END");
    SetTyped(longCommand);
    SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(IDC_RUN_ICON, STN_DBLCLK),
                 reinterpret_cast<LPARAM>(GetDlgItem(m_dialog, IDC_RUN_ICON)));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    TString copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"<none>";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, longCommand);

    // An empty preview leaves the clipboard empty.
    SetTyped(L"");
    SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(IDC_RUN_ICON, STN_DBLCLK), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CloseClipboard();
}

TEST_F(RunDialog, TypingCompletesInlineKeepsTheQuoteAndOpensTheListForSeveral) {
    MakeDirs(m_dir / L"Program Files");
    MakeDirs(m_dir / L"ProgramData");
    const TString root = L"\"" + m_dir.Path() + L"\\";
    Type(root + L"Progr");
    EXPECT_TRUE(SendMessageW(m_combo, CB_GETDROPPEDSTATE, 0, 0)) << "two candidates";
    EXPECT_EQ(Text(m_combo), root + L"Program Files");
    DWORD start = 0, end = 0;
    SendMessageW(m_combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, (root + L"Progr").size()) << "the completed part is selected";
    EXPECT_EQ(end, (root + L"Program Files").size());

    // Typing on replaces the selection; one candidate left closes the list.
    Type(L"amD");
    EXPECT_FALSE(SendMessageW(m_combo, CB_GETDROPPEDSTATE, 0, 0)) << "one candidate";
    EXPECT_EQ(Text(m_combo), root + L"ProgramData");
    EXPECT_EQ(Text(m_preview), root + L"ProgramData\"");
}

TEST_F(RunDialog, AMissIsNotSearchedAgainUntilTheTextIsTypedAnew) {
    MakeDirs(m_dir / L"sub");
    const TString root = m_dir.Path() + L"\\";
    Type(root + L"newf");
    EXPECT_EQ(RunState().m_completionCount, 0) << "nothing matches yet";
    // A file that would match appears; typing on does not search again.
    WriteBytes(m_dir / L"newfile.txt", std::string("x"));
    Type(L"i");
    EXPECT_EQ(Text(m_combo), root + L"newfi");
    EXPECT_EQ(RunState().m_completionCount, 0);
    // After a deleted character the next key searches again.
    SendMessageW(m_edit, WM_CHAR, VK_BACK, 1);
    PumpMessages(50);
    Type(L"i");
    EXPECT_EQ(RunState().m_completionCount, 1);
    EXPECT_EQ(Text(m_combo), root + L"newfile.txt");
    // A backslash starts a new folder level, which is always searched.
    SetTyped(L"");
    Type(root + L"zzzz\\..");
    EXPECT_EQ(RunState().m_completionCount, 0) << "a miss";
    Type(L"\\");
    EXPECT_GT(RunState().m_completionCount, 0) << Narrow(Text(m_combo));
}

TEST_F(RunDialog, TheListOffersMenuEntriesByInitialsAndLettersInOrder) {
    CreateMainMenu();
    WriteUtf16(m_dir / L"NBCmd.txt", L"Visual Studio Code = \"" + m_helper +
                                         L"\" vsc\r\n"
                                         L"Notepad = \"" +
                                         m_helper +
                                         L"\" np\r\n"
                                         L"Écran = \"" +
                                         m_helper +
                                         L"\" ecran\r\n"
                                         L"Valves = x\r\n");
    FileText text;
    ASSERT_TRUE(text.Read(m_dir / L"NBCmd.txt"));
    ASSERT_EQ(LoadMainMenuCommands(std::move(text)), 4);
    auto listed = [this] {
        std::vector<TString> texts;
        const LRESULT count = SendMessageW(m_combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            wchar_t item[256] = {};
            SendMessageW(m_combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            texts.push_back(item);
        }
        return texts;
    };
    // Nothing begins with the text: the list offers the entry, the text stays
    // (in the case of the completion its first letter took).
    Type(L"vsc");
    EXPECT_EQ(listed(), std::vector<TString>{L"Visual Studio Code"});
    EXPECT_EQ(Text(m_combo), L"Vsc");
    SetTyped(L"");
    Type(L"ntpd");
    EXPECT_EQ(listed(), std::vector<TString>{L"Notepad"});
    // Accents and case play no part; a title ("Valves") is never offered.
    SetTyped(L"");
    Type(L"ECR");
    EXPECT_EQ(listed(), std::vector<TString>{L"Écran"});
    EXPECT_EQ(Text(m_combo), L"ECR");
    SetTyped(L"");
    Type(L"va"); // "v" closes the list after the other text, "va" searches
    EXPECT_EQ(listed(), std::vector<TString>{L"Visual Studio Code"});
    DestroyMainMenu();
}

TEST_F(RunDialog, AnEntryChosenFromTheOpenListWithTheKeyboardIsPutInTheBox) {
    g_runHistory = {HelperCommand(L"first"), HelperCommand(L"second")};
    MakeDialog();
    ASSERT_EQ(SendMessageW(m_combo, CB_GETCOUNT, 0, 0), 2);

    SendMessageW(m_combo, CB_SHOWDROPDOWN, TRUE, 0);
    for (const TString& expected : {HelperCommand(L"first"), HelperCommand(L"second")}) {
        SendMessageW(m_edit, WM_KEYDOWN, VK_DOWN, 1);
        Settle();
        EXPECT_EQ(Text(m_combo), expected);
        EXPECT_EQ(Text(m_preview), expected) << "the preview follows the choice";
    }
    EXPECT_FALSE(ReadRecord(m_record).ran) << "moving through the list runs nothing";
}

namespace {

COLORREF BrushColour(INT_PTR brush) {
    LOGBRUSH info = {};
    if (!brush || !GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof info, &info))
        return CLR_INVALID;
    return info.lbColor;
}

} // namespace

TEST_F(RunDialog, ADarkBoxColoursItsBackgroundAndFieldsAndALightOneLeavesThemToTheSystem) {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    struct Asked {
        UINT message;
        HWND control;
        COLORREF background;
    };
    const Asked asked[] = {
        {WM_CTLCOLORDLG, m_dialog, kDarkDialogBackground},
        {WM_CTLCOLORSTATIC, m_preview, kDarkDialogBackground},
        {WM_CTLCOLOREDIT, m_edit, kDarkFieldBackground},
        {WM_CTLCOLORBTN, GetDlgItem(m_dialog, IDC_RUN_EXECUTE), kDarkDialogBackground},
    };
    for (bool dark : {true, false}) {
        SetDarkDialogs(dark);
        MakeDialog();
        for (const Asked& a : asked) {
            SCOPED_TRACE(std::to_string(a.message) + (dark ? " dark" : " light"));
            SetTextColor(dc.get(), RGB(1, 2, 3));
            const INT_PTR brush =
                SendMessageW(m_dialog, a.message, reinterpret_cast<WPARAM>(dc.get()),
                             reinterpret_cast<LPARAM>(a.control));
            if (dark) {
                EXPECT_EQ(BrushColour(brush), a.background);
                EXPECT_EQ(GetTextColor(dc.get()), kDarkDialogText);
            } else {
                EXPECT_NE(BrushColour(brush), a.background) << "the system's colours";
                EXPECT_NE(GetTextColor(dc.get()), kDarkDialogText);
            }
        }
    }
    SetDarkDialogs(false);
}

namespace {

size_t ThreadsOfThisProcess() {
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry = {sizeof entry};
    size_t count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

} // namespace

// A thread left running at the process's end can be cut off holding a lock
// that the end needs; the preview's thread stops with its owner, even when
// it is busy.
TEST(PreviewWorker, ItsThreadEndsWithIt) {
    const size_t before = ThreadsOfThisProcess();
    UniqueWindow window(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    {
        PreviewWorker worker;
        ASSERT_TRUE(worker.Attach(window.get()));
        worker.RequestPreview(1, L"\"" + ProgramDir() + L"\\recordargs.exe\"", MenuAnswers());
        EXPECT_EQ(ThreadsOfThisProcess(), before + 1);
    }
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}
