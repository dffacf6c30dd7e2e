// The real NBMenuCfg.exe under Wine: started by hand and by the launcher's
// Edit command, once per user, a change it saves reaches the launcher's next
// menu, Ctrl+Z and Ctrl+Y undo and redo, and its tree images follow the
// screen's scale.
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

// An editor process started here, in its own folder; ended (if still
// running) with the guard.
class EditorProcess : public ChildProcess {
public:
    EditorProcess(const TString& folder, const TString& arguments) {
        Launch(L"\"" + folder + L"\\NBMenuCfg.exe\" " + arguments, folder);
    }
};

// The editor's window, found by its title.
HWND WaitForEditor(const TString& title, DWORD ms = 30000) {
    HWND window = nullptr;
    WaitUntil(
        [&] {
            window = FindWindowW(nullptr, title.c_str());
            return window && IsWindowVisible(window);
        },
        ms);
    return window;
}

struct ClassSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOfClass(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<ClassSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, search->className) == 0)
        search->found.push_back(child);
    return TRUE;
}

std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* className) {
    ClassSearch search{className, {}};
    EnumChildWindows(parent, CollectOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ButtonWithText(HWND parent, const wchar_t* text) {
    for (HWND button : ChildrenOfClass(parent, L"Button")) {
        wchar_t label[64] = {};
        GetWindowTextW(button, label, 64);
        if (lstrcmpW(label, text) == 0)
            return button;
    }
    return nullptr;
}

const TString kTitle = L"Nimbar Command Editor  -  [ ";

// Ctrl and `letter` as the keyboard sends them, to the window in front.
void PressCtrlKey(HWND window, WORD letter) {
    SetForegroundWindow(window);
    PumpMessages(200);
    INPUT inputs[4] = {};
    const WORD keys[4] = {VK_CONTROL, letter, letter, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, inputs, sizeof(INPUT));
}

// The width of the images of another process's tree: its first item's text
// starts right after its image, which starts one indent in (lines at root).
int TreeImageWidth(HANDLE process, HWND tree) {
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (!item)
        return -1;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    if (!remote)
        return -1;
    // The message takes the item in the rectangle's place.
    int width = -1;
    RECT rect = {};
    if (WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
        SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote)) &&
        ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr))
        width = rect.left - static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return width;
}

// The editor copied into `folder`, beside a command file NBCmd.txt with
// `commands`.
bool PutEditorWith(const ProgramFolderCopy& folder, const TString& commands) {
    return CopyFileW((ProgramDir() + L"\\NBMenuCfg.exe").c_str(),
                     (folder / L"NBMenuCfg.exe").c_str(), FALSE) &&
           WriteUtf16(folder / L"NBCmd.txt", commands);
}

} // namespace

TEST(EditorEndToEnd, StartedByHandOncePerUser) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(PutEditorWith(folder, L"Notepad = notepad.exe\r\n"));
    EditorProcess first(folder.Path(), L"");
    ASSERT_TRUE(first.Started());
    // Without settings the command file is NBCmd.txt in the working folder.
    HWND editor = WaitForEditor(kTitle + L"NBCmd.txt ]");
    ASSERT_TRUE(editor);

    // A second editor ends at once, quietly, and leaves the first alone.
    EditorProcess second(folder.Path(), L"\"--ini=other.ini\"");
    ASSERT_TRUE(second.Started());
    DWORD code = 1;
    ASSERT_TRUE(second.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(FindWindowW(nullptr, (kTitle + L"NBCmd.txt ]").c_str()), editor);
    EXPECT_TRUE(IsWindowVisible(editor));

    // Closed without changes, it ends without asking and leaves the file alone.
    PostMessageW(editor, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(ReadUtf16(folder / L"NBCmd.txt"), L"\xFEFFNotepad = notepad.exe\r\n");
}

TEST(EditorEndToEnd, TakesItsLanguageFromTheSettingsFile) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\NBMenuCfg.exe").c_str(),
                          (folder / L"NBMenuCfg.exe").c_str(), FALSE));
    ASSERT_TRUE(MakeDirs(folder / L"Lng"));
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\Lng\\de.lng").c_str(),
                          (folder / L"Lng\\de.lng").c_str(), FALSE));
    WriteUtf16(folder / L"NB.ini", L"[general]\r\nlanguage = de.lng\r\n");
    WriteUtf16(folder / L"NBCmd.txt", L"Notepad = notepad.exe\r\n");
    EditorProcess editor(folder.Path(), L"");
    ASSERT_TRUE(editor.Started());
    HWND window = WaitForEditor(L"Nimbar Befehlseditor  -  [ NBCmd.txt ]");
    ASSERT_TRUE(window) << "the title in German";
    EXPECT_TRUE(ButtonWithText(window, L"\x00DC"
                                       L"bernehmen"))
        << "Apply in German";
    EXPECT_TRUE(ButtonWithText(window, L"Schlie\x00DF"
                                       L"en"))
        << "Close in German";
    EXPECT_FALSE(ButtonWithText(window, L"Apply"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(editor.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
}

TEST(EditorEndToEnd, LauncherEditStartsTheEditorAndTheSavedChangeReachesTheMenu) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\NBMenuCfg.exe").c_str(),
                          (folder / L"NBMenuCfg.exe").c_str(), FALSE));
    const TString helper = folder / L"recordargs.exe";
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), helper.c_str(), FALSE));
    const TString record = folder / L"record.txt";
    // The settings file has a space in its name: it reaches the editor whole.
    WriteUtf16(folder / L"my settings.ini", L"[general]\r\ncommand = cmds.txt\r\n");
    WriteUtf16(folder / L"cmds.txt", L"Before = nothing-here.exe\r\n");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
    LauncherProcess launcher(folder, L"--sid=editor \"--ini=my settings.ini\"");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    // Edit, the first entry of the internal menu.
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToEdit));
    HWND editor = WaitForEditor(kTitle + L"cmds.txt ]");
    ASSERT_TRUE(editor) << "the editor opened on the launcher's command file";

    // The user types a new target for the selected first entry, saves the
    // entry and applies the tree.
    std::vector<HWND> fields = ChildrenOfClass(editor, L"Edit");
    ASSERT_GE(fields.size(), 4u); // search box, target, name, icon
    const TString newTarget = L"\"" + helper + L"\" edited";
    SendMessageW(fields[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newTarget.c_str()));
    SendMessageW(fields[2], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"After"));
    HWND save = ButtonWithText(editor, L"Save");
    HWND apply = ButtonWithText(editor, L"Apply");
    ASSERT_TRUE(save && apply);
    SendMessageW(save, BM_CLICK, 0, 0);
    ASSERT_TRUE(IsWindowEnabled(apply)) << "the entry changed the tree";
    wchar_t title[256] = {};
    GetWindowTextW(editor, title, 256);
    EXPECT_EQ(TString(title), L" * " + kTitle + L"cmds.txt ]");
    SendMessageW(apply, BM_CLICK, 0, 0);
    EXPECT_EQ(ReadUtf16(folder / L"cmds.txt"), L"\xFEFF"
                                               L"After = " +
                                                   newTarget + L"\r\n");
    PostMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 20000));

    // The launcher's next menu has the changed entry: choosing it runs it.
    LeftTrayClick(launcher, window, POINT{200, 200});
    HWND menu = launcher.WaitForMenu();
    ASSERT_TRUE(menu);
    ChooseMenuEntry(menu, 0);
    Record run = WaitForRecord(record);
    ASSERT_TRUE(run.ran) << "the entry saved by the editor ran";
    EXPECT_EQ(run.crtArgs, std::vector<TString>{L"edited"}) << Narrow(run.commandLine);
    EXPECT_TRUE(launcher.Running());
}

TEST(EditorEndToEnd, TreeImagesHaveTheSmallIconSizeOfTheScreensScale) {
    const struct {
        DWORD dpi;
        int imageWidth;
    } scales[] = {{96, 16}, {144, 24}, {192, 32}};
    for (const auto& scale : scales) {
        const std::string percent = std::to_string(scale.dpi * 100 / 96);
        SCOPED_TRACE(percent + " %");
        ScreenDpiSetting setting(scale.dpi);
        ASSERT_TRUE(setting.Set());
        ProgramFolderCopy folder;
        ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\NBMenuCfg.exe").c_str(),
                              (folder / L"NBMenuCfg.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\nbcmd.example").c_str(),
                              (folder / L"NBCmd.txt").c_str(), FALSE));
        EditorProcess editor(folder.Path(), L"");
        ASSERT_TRUE(editor.Started());
        HWND window = WaitForEditor(kTitle + L"NBCmd.txt ]");
        ASSERT_TRUE(window);
        const std::vector<HWND> trees = ChildrenOfClass(window, L"SysTreeView32");
        ASSERT_EQ(trees.size(), 1u);
        PumpMessages(500);
        EXPECT_EQ(TreeImageWidth(editor.Handle(), trees[0]), scale.imageWidth);
        SaveScreenshot(L"editor-scale-" + std::wstring(percent.begin(), percent.end()));
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(editor.WaitForExit(20000));
    }
}

TEST(EditorEndToEnd, CtrlZAndCtrlYUndoAndRedoAnAppliedEdit) {
    ProgramFolderCopy folder;
    ASSERT_TRUE(PutEditorWith(folder, L"Before = before.exe\r\nOther = other.exe\r\n"));
    EditorProcess editor(folder.Path(), L"");
    ASSERT_TRUE(editor.Started());
    const TString title = kTitle + L"NBCmd.txt ]";
    HWND window = WaitForEditor(title);
    ASSERT_TRUE(window);
    std::vector<HWND> fields = ChildrenOfClass(window, L"Edit");
    ASSERT_GE(fields.size(), 4u); // search box, target, name, icon
    HWND save = ButtonWithText(window, L"Save");
    HWND apply = ButtonWithText(window, L"Apply");
    ASSERT_TRUE(save && apply);

    // The first entry renamed and saved into the tree: modified.
    SendMessageW(fields[2], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"After"));
    SendMessageW(save, BM_CLICK, 0, 0);
    ASSERT_EQ(WindowText(window), L" * " + title);
    // Undone: the entry's old name in the field, and unmodified again.
    PressCtrlKey(window, 'Z');
    EXPECT_TRUE(WaitUntil([&] { return WindowText(window) == title; }, 10000))
        << Narrow(WindowText(window));
    EXPECT_EQ(WindowText(fields[2]), L"Before");
    EXPECT_FALSE(IsWindowEnabled(apply));
    // Redone: the new name again, modified, and Apply writes it.
    PressCtrlKey(window, 'Y');
    EXPECT_TRUE(WaitUntil([&] { return WindowText(window) == L" * " + title; }, 10000))
        << Narrow(WindowText(window));
    EXPECT_EQ(WindowText(fields[2]), L"After");
    SendMessageW(apply, BM_CLICK, 0, 0);
    EXPECT_EQ(ReadUtf16(folder / L"NBCmd.txt"), L"\xFEFF"
                                                L"After = before.exe\r\nOther = other.exe\r\n");
    PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(editor.WaitForExit(20000, &code));
    EXPECT_EQ(code, 0u);
}
