#pragma once
// What the run dialog keeps between messages and between its instances.
#include <windows.h>

#include <memory>

#include "LookupSnapshot.h"
#include "PreviewWorker.h"
#include "RunDialogHost.h"
#include "TString.h"
#include "WinHandles.h"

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
    // The thread that looks up the preview's icons and reads the look-ups;
    // the number of the last icon asked of it; set when it could not start.
    PreviewWorker m_worker;
    unsigned m_iconRequest = 0;
    bool m_iconsOnThisThread = false;
    // The look-ups read once when the dialog opened, once the thread has them.
    std::unique_ptr<LookupSnapshot> m_lookups;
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

// RunPreview.cpp: resolves the combo text and shows the command at once and
// its icon when the preview thread has found it.
void ResolveCommand(HWND dialog);
// Shows the icon the preview thread found, if it is for the current text.
void OnPreviewIconFound(HWND dialog);

// RunCompletion.cpp: the combo box's notifications and the suggestion list.
void OnComboNotification(HWND dialog, int code);
void OfferCompletions(HWND dialog);
// The combo text up to the start of its selection.
TString TypedPart(HWND dialog);

// RunExecute.cpp: Execute (Enter) and the properties action (Alt+Enter).
void Execute(HWND dialog);
void ShowProperties(HWND dialog);
void CopyPreviewToClipboard(HWND dialog);

// RunTooltip.cpp: the tooltip that shows the whole preview.
HWND CreateRunTooltip(HWND dialog, HWND previewEdit);
