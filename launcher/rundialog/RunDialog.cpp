// The run dialog's procedure: one handler per message.
#include "RunDialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include "DialogText.h"
#include "RunDialogState.h"
#include "RunHistory.h"
#include "RunInput.h"
#include "TextStore.h"
#include "resource.h"

namespace {

constexpr int kMinVisibleEntries = 10;
// The limit holds for what the user types or pastes. Text set by the program, such as the saved
// text or a dropped path, is not cut by CB_LIMITTEXT and can be longer.
constexpr int kMaxTypedLength = 512;

HWND Combo(HWND dialog) {
    return GetDlgItem(dialog, IDC_RUN_COMBO);
}

// Messages that the dialog handles report their result through DWLP_MSGRESULT.
INT_PTR Result(HWND dialog, LRESULT result) {
    // A dialog procedure's return value only says that the message was handled, so the real answer
    // goes into this slot. It is written last, because messages handled in between could overwrite
    // it.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR OnInitDialog(HWND dialog) {
    RunDialogState& state = RunState();
    if (state.m_host.darkDialogs())
        state.m_host.setDarkTitleBar(dialog, true);
    // The state outlives each dialog, so whatever belonged to the previous window has to be reset
    // here before the first keystroke compares against it.
    state.m_lastTyped.clear();
    // An update posted to an earlier dialog went with it.
    state.m_previewPending = false;
    HWND combo = Combo(dialog);
    SendMessageW(combo, CB_SETMINVISIBLE, kMinVisibleEntries, 0);
    SendMessageW(combo, CB_LIMITTEXT, kMaxTypedLength, 0);
    const TString& title = GetText(STR_Run);
    SetWindowTextW(dialog, title.c_str());
    SetDlgItemTextW(dialog, IDC_RUN_EXECUTE, title.c_str());
    SetWindowTextW(combo, state.m_savedText.c_str());
    // Stays false until OnOpened has tried to attach the worker and knows whether it could start.
    state.m_iconsOnThisThread = false;
    state.m_pendingAction = PendingAction{};
    state.m_listings.Attach(dialog);
    PostMessageW(dialog, WM_RUN_OPENED, 0, 0);
    ResolveCommand(dialog);
    POINT at = RunDialogPosition();
    SetWindowPos(dialog, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE);
    // The list starts out as the whole history; ShowPlan empties and refills it once completions
    // are offered.
    for (const TString& entry : g_runHistory)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    DragAcceptFiles(dialog, TRUE);
    return TRUE;
}

void AddPreviewTooltip(HWND dialog) {
    RunDialogState& state = RunState();
    HWND preview = GetDlgItem(dialog, IDC_RUN_PREVIEW);
    state.m_tooltip.reset(CreateRunTooltip(dialog, preview));
    if (state.m_tooltip)
        SendMessageW(state.m_tooltip.get(), WM_SETFONT, SendMessageW(preview, WM_GETFONT, 0, 0),
                     FALSE);
}

// Hiding only starts a countdown of kRunHideDelay (1000 ms). Showing the box again before it fires
// keeps the same window with its text; otherwise OnTimer destroys it.
INT_PTR OnShowWindow(HWND dialog, bool shown) {
    if (!shown) {
        SetTimer(dialog, RUN_HIDE_TIMER, kRunHideDelay, nullptr);
        return FALSE;
    }
    KillTimer(dialog, RUN_HIDE_TIMER);
    SendMessageW(Combo(dialog), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    AllowSetForegroundWindow(GetCurrentProcessId());
    SetForegroundWindow(dialog);
    SetFocus(Combo(dialog));
    return FALSE;
}

INT_PTR OnTimer(HWND dialog, UINT_PTR id) {
    if (id != RUN_HIDE_TIMER)
        return FALSE;
    // A window timer repeats until it is killed, and after CloseRunDialog the handle is no longer
    // valid, so this comes first.
    KillTimer(dialog, id);
    CloseRunDialog(dialog, false);
    return TRUE;
}

// WM_MOVING comes only while the user drags the window, so the SetWindowPos in OnInitDialog does
// not pass through here. The proposed rectangle is recorded and left unchanged.
INT_PTR OnMoving(HWND dialog, const RECT* proposed) {
    if (proposed)
        SetRunDialogPosition(POINT{proposed->left, proposed->top});
    return Result(dialog, TRUE);
}

INT_PTR OnDestroy(HWND dialog) {
    RunDialogState& state = RunState();
    DragAcceptFiles(dialog, FALSE);
    state.m_completionCount = -1;
    // The child windows still exist during WM_DESTROY, so the combo text can be read here for the
    // next dialog to start with.
    state.m_savedText = WindowText(Combo(dialog));
    state.m_previewIcon.reset();
    state.m_tooltip.reset();
    state.m_worker.Detach();
    state.m_listings.Detach();
    state.m_pendingAction = PendingAction{};
    // Compared first, so that the handle of another dialog registered meanwhile is not cleared.
    if (RunDialogWindow() == dialog)
        SetRunDialogWindow(nullptr);
    return FALSE;
}

INT_PTR OnDropFiles(HWND dialog, HDROP drop) {
    // Only the first dropped file is used. The length excludes the terminator: for a path of 8
    // characters this gives 8, the buffer gets 9, and the resize to the 8 copied characters drops
    // the terminator again.
    UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length > 0) {
        TString path(length + 1, L'\0');
        UINT copied = DragQueryFileW(drop, 0, &path[0], length + 1);
        path.resize(copied);
        SetWindowTextW(Combo(dialog), DroppedFileText(path).c_str());
    }
    DragFinish(drop);
    SendMessageW(dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
    return TRUE;
}

INT_PTR OnNotify(HWND dialog, NMHDR* header) {
    RunDialogState& state = RunState();
    if (!header || !state.m_tooltip || header->hwndFrom != state.m_tooltip.get())
        return FALSE;
    if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // Read when the tooltip asks, so changes of the preview need not be passed on to it. The
        // text is kept in the state because the tooltip uses the pointer after this handler has
        // returned.
        state.m_tooltipText = ItemText(dialog, IDC_RUN_PREVIEW);
        info->hinst = nullptr;
        info->szText[0] = L'\0';
        info->lpszText = state.m_tooltipText.empty() ? info->szText : &state.m_tooltipText[0];
        return TRUE;
    }
    if (header->code == TTN_SHOW) {
        // At the top of the screen, where it covers nothing of the dialog.
        SetWindowPos(header->hwndFrom, HWND_TOPMOST, 100, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        // TRUE tells the tooltip to keep the position just set instead of choosing its own.
        return Result(dialog, TRUE);
    }
    return FALSE;
}

INT_PTR OnSysCommand(HWND dialog, WPARAM command, LPARAM character) {
    // Windows uses the low four bits of the command itself, so they are masked: 0xF102 still
    // counts as SC_KEYMENU (0xF100). Alt+Enter arrives with a carriage return as its character;
    // other Alt keys go on to the default handling.
    if ((command & 0xFFF0) != SC_KEYMENU || character != L'\r')
        return FALSE;
    ShowProperties(dialog);
    return TRUE;
}

INT_PTR OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_RUN_COMBO:
        OnComboNotification(dialog, code);
        return TRUE;
    case IDC_RUN_EXECUTE:
        Execute(dialog);
        return TRUE;
    // Esc arrives here through IsDialogMessageW, and closing the window through the default
    // handling of WM_CLOSE.
    case IDCANCEL:
        CloseRunDialog(dialog, true);
        return TRUE;
    case IDC_RUN_ICON:
        if (code == STN_DBLCLK)
            CopyPreviewToClipboard(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR OnUpdatePreview(HWND dialog) {
    // Cleared before resolving, so that a change made from here on can post a new update.
    RunState().m_previewPending = false;
    ResolveCommand(dialog);
    return TRUE;
}

// What can wait until the dialog is open: the preview's tooltip and thread.
INT_PTR OnOpened(HWND dialog) {
    RunDialogState& state = RunState();
    AddPreviewTooltip(dialog);
    // Attaching must precede ResolveCommand: it drops what was found for an earlier dialog, and
    // its result decides which thread looks up the icons.
    state.m_iconsOnThisThread = !state.m_worker.Attach(dialog);
    // The icon of the text the dialog opened with.
    ResolveCommand(dialog);
    return TRUE;
}

INT_PTR OnExecuteSelection(HWND dialog) {
    // Another combo notification since the choice means the user went on.
    if (!RunState().m_listSelection)
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_RUN_EXECUTE, BN_CLICKED), 0);
    return TRUE;
}

// Every other message: remember the typed part for the next keystroke.
INT_PTR OnOtherMessage(HWND dialog) {
    RunDialogState& state = RunState();
    // With "notepad" in the box and "tepad" selected as the completion, this keeps "no". With
    // everything selected it keeps an empty text, which also ends the active suggestion list.
    state.m_lastTyped = TypedPart(dialog);
    if (state.m_lastTyped.empty())
        state.m_completionCount = -1;
    return FALSE;
}

} // namespace

INT_PTR CALLBACK RunDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        // Colour messages are an exception: their answer is returned directly, not through
        // DWLP_MSGRESULT.
        return RunState().m_host.colorMessage(message, reinterpret_cast<HDC>(wParam));
    case WM_SHOWWINDOW:
        return OnShowWindow(dialog, wParam != 0);
    case WM_TIMER:
        return OnTimer(dialog, wParam);
    case WM_MOVING:
        return OnMoving(dialog, reinterpret_cast<const RECT*>(lParam));
    case WM_DESTROY:
        return OnDestroy(dialog);
    case WM_DROPFILES:
        return OnDropFiles(dialog, reinterpret_cast<HDROP>(wParam));
    case WM_NOTIFY:
        return OnNotify(dialog, reinterpret_cast<NMHDR*>(lParam));
    case WM_SYSCOMMAND:
        return OnSysCommand(dialog, wParam, lParam);
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_RUN_UPDATE_PREVIEW:
        return OnUpdatePreview(dialog);
    case WM_RUN_EXECUTE_SELECTION:
        return OnExecuteSelection(dialog);
    case WM_RUN_OPENED:
        return OnOpened(dialog);
    case WM_RUN_PREVIEW_TEXT:
        OnPreviewTextFound(dialog);
        return TRUE;
    case WM_RUN_LISTINGS:
        OnListingsArrived(dialog);
        return TRUE;
    case WM_RUN_PREVIEW_ICON:
        OnPreviewIconFound(dialog);
        return TRUE;
    default:
        return OnOtherMessage(dialog);
    }
}

HWND CreateRunDialogWith(const RunDialogHost& host) {
    // Stored before the window is created, because WM_INITDIALOG runs inside CreateDialogParamW
    // and already calls the host's functions.
    RunState().m_host = host;
    return CreateDialogParamW(host.instance, MAKEINTRESOURCEW(IDD_RUN_DIALOG), nullptr,
                              RunDialogProc, 0);
}

HWND RunDialogWindow() {
    return RunState().m_window;
}

void SetRunDialogWindow(HWND dialog) {
    RunState().m_window = dialog;
}

POINT RunDialogPosition() {
    return RunState().m_position;
}

void SetRunDialogPosition(POINT position) {
    RunState().m_position = position;
}

RunDialogState& RunState() {
    static RunDialogState state;
    return state;
}

HICON RunDefaultIcon() {
    // Not owned when it is the launcher's run icon; the generic icon is kept
    // for the process.
    static UniqueIcon generic;
    static HICON chosen = nullptr;
    // Separate from `chosen`, so that a null result is kept too and not asked for again. The first
    // call must come after CreateRunDialogWith, since the host's function pointers are null until
    // then.
    static bool taken = false;
    if (!taken) {
        taken = true;
        const RunDialogHost& host = RunState().m_host;
        chosen = host.runIcon();
        if (!chosen) {
            // The size of the resolved commands' icons it stands in for.
            generic.reset(host.resourceIcon(IDI_GENERIC, GetSystemMetrics(SM_CXICON)));
            chosen = generic.get();
        }
    }
    return chosen;
}

void CloseRunDialog(HWND dialog, bool trim) {
    // OnDestroy runs inside this call, so the text is saved and the worker detached before any
    // trimming.
    DestroyWindow(dialog);
    if (RunDialogWindow() == dialog)
        SetRunDialogWindow(nullptr);
    if (trim)
        RunState().m_host.trimWorkingSet();
}

void RequestPreview(HWND dialog) {
    RunDialogState& state = RunState();
    if (state.m_previewPending)
        return;
    // The flag is set only when the post succeeded; otherwise one failed post would block every
    // later request of this dialog.
    if (PostMessageW(dialog, WM_RUN_UPDATE_PREVIEW, 0, 0))
        state.m_previewPending = true;
}

void SelectAllTypedText(HWND dialog) {
    HWND combo = Combo(dialog);
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    SetFocus(combo);
}
