// The edit fields and the search box: change marking, the name field's input
// rule, the icon field's normalising and its chooser, browsing for files and
// finding entries by name.
#include "NBMenuCfgDialog.h"

#include <wx/cshelp.h>
#include <wx/filedlg.h>

#include "FileStrFnc.h"
#include "IconText.h"
#include "ItemImages.h"
#include "NameRule.h"
#include "TextStore.h"
#include "TreeWalk.h"
#include "WxTree.h"

namespace {
// Both Browse buttons open one file, which need not exist yet: an entry may
// name a program before it is installed.
constexpr long kBrowseStyle = wxFD_OPEN;

TString FieldText(const wxTextCtrl* field) {
    return field->GetValue().ToStdWstring();
}
} // namespace

// The three flags tell MoveWithEdits which fields to carry along with a moved entry.
// UpdateControls comes last because it works out the kind marks from what the fields show now, not
// from the stored texts.
void NBMenuCfgDialog::MarkFieldChanged(wxTextCtrl* field) {
    if (field == m_txtTarget)
        m_targetChanged = true;
    else if (field == m_txtName)
        m_nameChanged = true;
    else if (field == m_txtIcon)
        m_iconChanged = true;
    SetPendingEdits(true);
    wxFont font = field->GetFont();
    if (font.GetWeight() != wxFONTWEIGHT_BOLD) {
        font.SetWeight(wxFONTWEIGHT_BOLD);
        field->SetFont(font);
    }
    UpdateControls();
}

void NBMenuCfgDialog::OnTargetText(wxCommandEvent&) {
    MarkFieldChanged(m_txtTarget);
}

void NBMenuCfgDialog::OnNameText(wxCommandEvent&) {
    const NameCheck check = CheckName(m_txtName->GetValue().ToStdWstring());
    if (check.valid) {
        MarkFieldChanged(m_txtName);
        return;
    }
    // ChangeValue raises no text event, so this handler is not entered again; the marking below is
    // therefore done by hand.
    m_txtName->ChangeValue(check.cleaned);
    // What the field shows now is the entry's new name: an edit like any other.
    MarkFieldChanged(m_txtName);
    // The caret is set after the text, since replacing the text moves it.
    m_txtName->SetInsertionPoint(static_cast<long>(check.firstInvalid));
    if (wxHelpProvider* help = wxHelpProvider::Get())
        help->ShowHelp(m_txtName);
}

void NBMenuCfgDialog::OnIconText(wxCommandEvent&) {
    const wxString text = m_txtIcon->GetValue();
    if (!text.empty()) {
        const TString normal = NormaliseIconField(text.ToStdWstring());
        if (normal != text.ToStdWstring())
            m_txtIcon->ChangeValue(normal);
        m_txtIcon->SetInsertionPointEnd();
    }
    // This may rewrite the field once more, so it runs before the marking, whose UpdateControls
    // then sees the final text.
    FillIconChoices();
    MarkFieldChanged(m_txtIcon);
}

void NBMenuCfgDialog::OnBrowseTarget(wxCommandEvent&) {
    const wxString path = m_chooseFile(GetText(STR_Choose_Target), kBrowseStyle);
    if (path.empty())
        return;
    // SetValue raises the text event, so OnTargetText marks the field. The quotes keep a path with
    // spaces in one piece: C:\My Tools\a.exe is entered as "C:\My Tools\a.exe".
    m_txtTarget->SetValue("\"" + path + "\"");
    DeriveNameFromTarget();
}

// Relies on the control's own modified flag, which SetValue and ChangeValue clear: a name loaded
// from the entry is replaced.
void NBMenuCfgDialog::DeriveNameFromTarget() {
    // A name the user typed stays.
    if (m_txtName->IsModified())
        return;
    m_txtName->SetValue(NameFromTarget(m_txtTarget->GetValue().ToStdWstring()));
}

void NBMenuCfgDialog::OnBrowseIcon(wxCommandEvent&) {
    const wxString path = m_chooseFile(GetText(STR_Choose_Icon), kBrowseStyle);
    if (!path.empty())
        m_txtIcon->SetValue(path);
}

std::vector<wxTreeItemId> NBMenuCfgDialog::FindSearchMatches() {
    TString query = m_searchCtrl->GetValue().ToStdWstring();
    if (query.empty())
        return {};
    ToLower(query);
    const WxTree tree{*m_tree};
    return FindMatches(tree, m_tree->GetRootItem(), query, [this](const wxTreeItemId& item) {
        const ItemTexts* texts = TextsOf(item);
        return texts ? texts->name : TString();
    });
}

void NBMenuCfgDialog::OnSearchText(wxCommandEvent&) {
    const std::vector<wxTreeItemId> matches = FindSearchMatches();
    const int pos = SearchPosition(matches, m_tree->GetSelection());
    // Selecting raises the selection events, which may ask about pending edits, so an entry that
    // is already selected is left alone.
    if (pos >= 0 && matches[pos] != m_tree->GetSelection())
        m_tree->SelectItem(matches[pos]);
}

void NBMenuCfgDialog::OnSearchEnter(wxCommandEvent&) {
    // Searched afresh at each Enter, so the items are those the tree holds now.
    const std::vector<wxTreeItemId> matches = FindSearchMatches();
    const int pos = NextSearchPosition(matches, m_tree->GetSelection());
    if (pos >= 0)
        m_tree->SelectItem(matches[pos]);
}

void NBMenuCfgDialog::FillIconChoices() {
    const TString field = FieldText(m_txtIcon);
    const ChooserState state = FillIconChooser(*m_cmbIcon, m_lastIconFile, field);
    // Written silently and left unmarked: LoadItemInfo also comes here, and merely showing an
    // entry must not count as an edit.
    if (state.selection > 0 && state.field != field)
        m_txtIcon->ChangeValue(state.field);
}

void NBMenuCfgDialog::OnIconChoice(wxCommandEvent&) {
    const int choice = m_cmbIcon->GetSelection();
    if (choice < 0)
        return;
    const TString field = FieldText(m_txtIcon);
    const TString result = IconChoiceText(field, choice);
    // Picking the icon the field already names is no edit.
    if (result != field) {
        m_txtIcon->ChangeValue(result);
        MarkFieldChanged(m_txtIcon);
    }
}
