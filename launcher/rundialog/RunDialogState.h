#pragma once
// What the run dialog keeps between messages and between its instances.
#include <windows.h>

#include <memory>

#include "CompletionListings.h"
#include "PreviewWorker.h"
#include "RunDialogHost.h"
#include "TString.h"
#include "WinHandles.h"

// The keys held when Enter was pressed (Ctrl runs elevated, Shift keeps the
// box hidden), kept for a run that waits for its text to be resolved.
struct RunKeys {
    bool control = false;
    bool shift = false;
};

// What Enter or Alt+Enter asked for before the preview showed the text's
// command; done when it does.
struct PendingAction {
    enum Kind { None, Execute, Properties };
    Kind kind = None;
    RunKeys keys;
    TString typed; // the text it acts on
};

struct RunDialogState {
    // What the launcher handed in when it created the dialog.
    RunDialogHost m_host;
    // The dialog's window while it exists, and its position in screen pixels,
    // which it keeps while it is moved.
    HWND m_window = nullptr;
    POINT m_position = {300, 400};
    // The combo text when the dialog was last destroyed.
    TString m_savedText;
    // -1: no suggestion list active, else the number of suggestions last offered.
    int m_completionCount = -1;
    // The typed text at the previous notification, up to the selection.
    TString m_lastTyped;
    // The last combo box notification, and whether one arrived since an entry
    // chosen from the open list asked to be run.
    int m_lastNotification = 0;
    bool m_listSelection = false;
    // Set while the suggestion list is being rebuilt.
    bool m_offering = false;
    // A preview update is posted and not handled yet: keys typed quickly in a
    // row are resolved once, with the text as it is then.
    bool m_previewPending = false;
    // The icon of the current preview, owned here.
    UniqueIcon m_previewIcon;
    // The thread that resolves the typed texts and looks up their icons; the
    // number of the last text asked of it and of the one the preview shows;
    // set when it could not start.
    PreviewWorker m_worker;
    unsigned m_previewRequest = 0;
    unsigned m_previewShown = 0;
    bool m_iconsOnThisThread = false;
    PendingAction m_pendingAction;
    // The folders listed for path completion while the dialog is open.
    CompletionListings m_listings;
    // The preview's tooltip window and the text it shows.
    UniqueWindow m_tooltip;
    TString m_tooltipText;
};

// The one state of the process.
RunDialogState& RunState();

// The run icon of the launcher, else the program's generic icon (118); taken
// on first use and kept for the process.
HICON RunDefaultIcon();

// Destroys the dialog and tells the launcher it is gone; trims the working set
// with `trim`.
void CloseRunDialog(HWND dialog, bool trim);

// Posts WM_RUN_UPDATE_PREVIEW unless one is on its way already.
void RequestPreview(HWND dialog);

// Selects the whole combo text and gives the combo box the focus.
void SelectAllTypedText(HWND dialog);

// --- Pieces of the dialog (one file each) ------------------------------------

// RunPreview.cpp: asks the preview thread to resolve the combo text; shows the
// command and then its icon when the thread has found them.
void ResolveCommand(HWND dialog);
// Whether the preview shows the command of the current text.
bool PreviewIsCurrent();
// Show what the preview thread found, if it is for the current text.
void OnPreviewTextFound(HWND dialog);
void OnPreviewIconFound(HWND dialog);

// RunCompletion.cpp: the combo box's notifications and the suggestion list.
void OnComboNotification(HWND dialog, int code);
void OfferCompletions(HWND dialog);
// Completes the text again when the listing of its folder came in.
void OnListingsArrived(HWND dialog);
// The combo text up to the start of its selection.
TString TypedPart(HWND dialog);

// RunExecute.cpp: Execute (Enter) and the properties action (Alt+Enter); both
// wait for the preview of the text they act on.
void Execute(HWND dialog);
void ExecuteWith(HWND dialog, RunKeys keys);
void ShowProperties(HWND dialog);
void CopyPreviewToClipboard(HWND dialog);

// RunTooltip.cpp: the tooltip that shows the whole preview.
HWND CreateRunTooltip(HWND dialog, HWND previewEdit);
