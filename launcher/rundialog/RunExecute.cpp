// Running what was typed: the special inputs, the launch, the history, the
// failure box; the properties action and the clipboard copy of the preview.
#include <windows.h>

#include "DialogText.h"
#include "FileStrFnc.h"
#include "Launch.h"
#include "RunDialogState.h"
#include "RunHistory.h"
#include "RunInput.h"
#include "RunUse.h"
#include "TextStore.h"
#include "resource.h"

namespace {

bool KeyHeld(int key) {
    // GetKeyState returns a SHORT whose high bit is set while the key is down, so a negative value
    // means held; the toggle state in the low bit plays no part.
    return GetKeyState(key) < 0;
}

void ReportFailure(HWND dialog, const TString& typed) {
    // A hidden window is no use as owner, so the box then stands without one.
    HWND owner = IsWindowVisible(dialog) ? dialog : nullptr;
    MessageBoxW(owner, typed.c_str(), GetText(STR_Failed_To_Exec).c_str(), MB_ICONERROR);
    SelectAllTypedText(dialog);
}

void ClearHistory(HWND dialog) {
    const RunDialogHost& host = RunState().m_host;
    g_runHistory.clear();
    // Storing the empty list leaves the settings section without keys, so the cleared entries are
    // gone there too.
    SaveHistory(*host.settings, g_runHistory);
    SendDlgItemMessageW(dialog, IDC_RUN_COMBO, CB_RESETCONTENT, 0, 0);
    CloseRunDialog(dialog, false);
    // The next dialog starts empty.
    RunState().m_savedText.clear();
    host.trimWorkingSet();
}

void ExitLauncher(HWND dialog) {
    CloseRunDialog(dialog, false);
    DestroyWindow(RunState().m_host.mainWindow);
}

bool RunCommand(const TString& command, bool control) {
    return LaunchTarget(command, RunVerb(command, control, GetOsMajorVersion()), true);
}

// Whether the preview is behind the text: then `kind` is done once it shows
// the text's command.
bool WaitsForPreview(PendingAction::Kind kind, RunKeys keys, const TString& typed) {
    // True means the caller must stop now: ShowCommand later calls ExecuteWith or ShowProperties
    // again, provided the box still holds the same text. The keys are kept with the action because
    // they may be released by then.
    if (PreviewIsCurrent())
        return false;
    RunState().m_pendingAction = PendingAction{kind, keys, typed};
    return true;
}

} // namespace

void Execute(HWND dialog) {
    ExecuteWith(dialog, RunKeys{KeyHeld(VK_CONTROL), KeyHeld(VK_SHIFT)});
}

void ExecuteWith(HWND dialog, RunKeys keys) {
    // The whole text, also past 260 characters: what runs is what was typed.
    const TString typed = ItemText(dialog, IDC_RUN_COMBO);
    const RunInput input = ClassifyRunInput(typed);
    if (input == RunInput::Close) {
        CloseRunDialog(dialog, true);
        return;
    }
    // Only a command needs the preview, so clearing and exiting go ahead even while an answer is
    // still due.
    if (input == RunInput::Command && WaitsForPreview(PendingAction::Execute, keys, typed))
        return;
    ShowWindow(dialog, SW_HIDE);
    if (input == RunInput::Clear) {
        ClearHistory(dialog);
        return;
    }
    if (input == RunInput::Exit) {
        ExitLauncher(dialog);
        return;
    }
    // The command is taken from the preview box and not resolved a second time, so what runs is
    // what was shown. An empty preview takes the failure path below.
    const TString command = ItemText(dialog, IDC_RUN_PREVIEW);
    if (!command.empty() && RunCommand(command, keys.control)) {
        // The history keeps the text as typed, not the command it resolved to, so that choosing it
        // again resolves it afresh.
        AddToHistory(g_runHistory, typed, RUN_HISTORY_MAX);
        SaveHistory(*RunState().m_host.settings, g_runHistory);
        CountTypedRun(RunState().m_host.mainMenu(), typed);
        // With Shift the dialog stays hidden; its timer destroys it.
        if (!keys.shift)
            CloseRunDialog(dialog, true);
        return;
    }
    // The dialog must be visible again before the report, or ReportFailure would find it hidden
    // and give the message box no owner.
    ShowWindow(dialog, SW_SHOW);
    ReportFailure(dialog, typed);
    // The text goes from the list even if an earlier run of it succeeded.
    RemoveFromHistory(g_runHistory, typed);
}

void ShowProperties(HWND dialog) {
    const TString typed = ItemText(dialog, IDC_RUN_COMBO);
    // HasProperties is asked first, so that text without properties never leaves a pending action
    // behind.
    if (!HasProperties(typed) || WaitsForPreview(PendingAction::Properties, RunKeys{}, typed))
        return;
    const TString command = ItemText(dialog, IDC_RUN_PREVIEW);
    if (!command.empty() && Launch(command, L"properties", dialog, true))
        return;
    ReportFailure(dialog, typed);
}

void CopyPreviewToClipboard(HWND dialog) {
    if (!OpenClipboard(dialog))
        return;
    // Emptying comes before the preview is looked at, so an empty preview leaves an empty
    // clipboard.
    EmptyClipboard();
    const TString text = ItemText(dialog, IDC_RUN_PREVIEW);
    if (!text.empty()) {
        // One more character for the terminating null that CF_UNICODETEXT needs: "abc" takes 4 * 2
        // = 8 bytes.
        const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* data = GlobalLock(memory)) {
                memcpy(data, text.c_str(), bytes);
                GlobalUnlock(memory);
                // After a successful call the system owns the memory, so it is freed here only
                // when the call fails.
                if (!SetClipboardData(CF_UNICODETEXT, memory))
                    GlobalFree(memory);
            } else {
                GlobalFree(memory);
            }
        }
    }
    CloseClipboard();
}
