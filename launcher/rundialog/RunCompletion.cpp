// The combo box's notifications: live preview, suggestions while typing, and
// running an entry chosen from the open list.
#include <algorithm>
#include <vector>

#include "Completion.h"
#include "CompletionListings.h"
#include "DialogText.h"
#include "FolderMatches.h"
#include "MenuSuggestions.h"
#include "MenuWithIcon.h"
#include "RunDialog.h"
#include "RunDialogState.h"
#include "RunHistory.h"
#include "RunUse.h"
#include "resource.h"

namespace {

HWND Combo(HWND dialog) {
    return GetDlgItem(dialog, IDC_RUN_COMBO);
}

struct EditSelection {
    DWORD start = 0;
    DWORD end = 0;
};

EditSelection GetEditSelection(HWND combo) {
    EditSelection selection;
    SendMessageW(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

void SetEditSelection(HWND combo, DWORD start, DWORD end) {
    SendMessageW(combo, CB_SETEDITSEL, 0,
                 MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

TString ListText(HWND combo, int index) {
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length <= 0)
        return TString();
    TString text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

std::vector<TString> ListTexts(HWND combo) {
    std::vector<TString> texts;
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        texts.push_back(ListText(combo, i));
    return texts;
}

// Closing the list may put the selected entry into the edit field: the text and
// its selection are put back.
void CloseListKeepingText(HWND combo, const TString& text) {
    if (!SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
        return;
    EditSelection selection = GetEditSelection(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    SetWindowTextW(combo, text.c_str());
    SetEditSelection(combo, selection.start, selection.end);
}

// Whether carrying out `plan` would leave the box as it is: the same list,
// closed, nothing chosen and nothing completed. Redrawing it costs a key
// milliseconds, and most keys in a folder still being listed change nothing.
bool PlanLeavesTheBox(HWND combo, const CompletionPlan& plan, const std::vector<TString>& list) {
    return plan.list == list && plan.inlineChoice == 0 && !plan.openList &&
           !SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) &&
           SendMessageW(combo, CB_GETCURSEL, 0, 0) == CB_ERR;
}

void ShowPlan(HWND combo, const TString& typed, const CompletionPlan& plan) {
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const TString& entry : plan.list)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    if (plan.openList)
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    if (plan.inlineChoice > 0) {
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
    } else {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(combo, typed.c_str());
    }
    // The completed part is selected, so that typing on replaces it.
    SetEditSelection(combo, static_cast<DWORD>(typed.size()), static_cast<DWORD>(-1));
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// `waiting` is set when the typed folder's listing is still to come. A
// search asks for the folder's listing again (a file may have come or gone)
// unless it is the listing that just came.
CompletionSources DialogSources(bool* waiting, bool askAgain = true) {
    CompletionSources sources;
    sources.completePath = [waiting, askAgain](const TString& typed, std::vector<TString>& out) {
        RunDialogState& state = RunState();
        if (!state.m_listings.Complete(typed, state.m_host.showHidden(), out, askAgain))
            *waiting = true;
    };
    sources.menuNames = [](const TString& typed, std::vector<TString>& out) {
        if (CMenuWithIcon* menu = RunState().m_host.mainMenu()) {
            const ScoresById scores = UseScoresOf(*menu);
            std::vector<TString> names = MenuSuggestions(*menu, typed, &scores);
            out.insert(out.end(), names.begin(), names.end());
        }
    };
    return sources;
}

void OnSelectionChange(HWND dialog) {
    HWND combo = Combo(dialog);
    LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (count > 0 && (selected < 0 || selected >= count)) {
        selected = 0;
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
    }
    const TString& typed = RunState().m_lastTyped;
    if (StartsWithNoCase(ListText(combo, static_cast<int>(selected)), typed))
        PostMessageW(combo, CB_SETEDITSEL, 0,
                     MAKELPARAM(static_cast<WORD>(typed.size()), static_cast<WORD>(-1)));
    RequestPreview(dialog);
}

class OfferingScope {
public:
    explicit OfferingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~OfferingScope() { m_flag = false; }
    OfferingScope(const OfferingScope&) = delete;
    OfferingScope& operator=(const OfferingScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

TString TypedPart(HWND dialog) {
    HWND combo = Combo(dialog);
    if (!combo)
        return TString();
    TString text = WindowText(combo);
    EditSelection selection = GetEditSelection(combo);
    if (selection.start < text.size())
        text.resize(selection.start);
    return text;
}

void OfferCompletions(HWND dialog) {
    RunDialogState& state = RunState();
    // The list and text changes made here notify the dialog again; those are
    // not the user's doing.
    if (state.m_offering)
        return;
    OfferingScope offering(state.m_offering);
    HWND combo = Combo(dialog);
    CompletionInput input;
    input.typed = WindowText(combo);
    input.lastTyped = state.m_lastTyped;
    input.completionCount = state.m_completionCount;
    EditSelection selection = GetEditSelection(combo);
    input.nothingSelected = selection.start == selection.end;
    input.caretAtEnd = selection.end == input.typed.size();
    input.list = ListTexts(combo);
    input.history = g_runHistory;

    bool waiting = false;
    const CompletionPlan plan = PlanCompletions(input, DialogSources(&waiting));
    switch (plan.action) {
    case CompletionPlan::Reset:
        CloseListKeepingText(combo, input.typed);
        state.m_completionCount = -1;
        break;
    case CompletionPlan::Offer:
        if (!PlanLeavesTheBox(combo, plan, input.list))
            ShowPlan(combo, input.typed, plan);
        // Nothing found while the folder's listing is on its way is no miss:
        // the next key searches again.
        state.m_completionCount = waiting && plan.count == 0 ? -1 : plan.count;
        break;
    case CompletionPlan::Nothing:
    case CompletionPlan::NoSearch:
        break;
    }
    state.m_lastTyped = input.typed;
}

void OnListingsArrived(HWND dialog) {
    RunDialogState& state = RunState();
    const std::vector<TString> changed = state.m_listings.TakeArrived();
    if (changed.empty() || state.m_offering)
        return;
    HWND combo = Combo(dialog);
    // Completed anew only while the text still wants this folder and ends in
    // what was typed (the caret at its end, or a completion selected there);
    // what the user typed stays as it is, an answer for an older text changes
    // nothing.
    const TString text = WindowText(combo);
    const EditSelection selection = GetEditSelection(combo);
    if (selection.end != text.size() || selection.start > text.size())
        return;
    const TString typed = text.substr(0, selection.start);
    const TString folder = CompletionListings::FolderKey(typed);
    if (folder.empty() || std::find(changed.begin(), changed.end(), folder) == changed.end())
        return;
    OfferingScope offering(state.m_offering);
    CompletionInput input;
    input.typed = typed;
    input.history = g_runHistory;
    bool waiting = false;
    const CompletionPlan plan = PlanSearch(input, DialogSources(&waiting, false));
    if (plan.action != CompletionPlan::Offer)
        return;
    ShowPlan(combo, typed, plan);
    state.m_completionCount = waiting && plan.count == 0 ? -1 : plan.count;
    state.m_lastTyped = typed;
    RequestPreview(dialog);
}

void OnComboNotification(HWND dialog, int code) {
    RunDialogState& state = RunState();
    if (state.m_offering)
        return;
    const int previous = state.m_lastNotification;
    state.m_listSelection = true;
    state.m_lastNotification = code;
    switch (code) {
    case CBN_EDITCHANGE:
        RequestPreview(dialog);
        break;
    case CBN_EDITUPDATE:
        OfferCompletions(dialog);
        break;
    case CBN_SELCHANGE:
        OnSelectionChange(dialog);
        break;
    case CBN_CLOSEUP:
        if (previous == CBN_SELENDOK) {
            // An entry chosen from the open list runs at once.
            PostMessageW(dialog, WM_RUN_EXECUTE_SELECTION, 0, 0);
            state.m_listSelection = false;
        }
        break;
    default:
        break;
    }
}
