// What the dialog shows of the tree and the selected entry: loading and saving
// the command file through the document, each item's label and image, the
// edit fields with their pending changes, the modified mark in the title, and
// the kind indicators.
#include "NBMenuCfgDialog.h"

#include <functional>

#include "CommandTree.h"
#include "EditorSettings.h"
#include "FileStrFnc.h"
#include "TextStore.h"
#include "WxTree.h"

namespace {

TString FieldText(const wxTextCtrl* field) {
    return field->GetValue().ToStdWstring();
}

} // namespace

// Null for the hidden root as well as for an item without texts, so callers have one case to
// check.
const ItemTexts* NBMenuCfgDialog::TextsOf(const wxTreeItemId& item) const {
    const NodeId node = NodeOf(*m_tree, item);
    return node == EditorDocument::kRoot ? nullptr : m_doc.Texts(node);
}

void NBMenuCfgDialog::LoadCommandFile() {
    // Icons still being looked up were asked for a tree that goes.
    m_images.DropLookups();
    {
        // The inner block ends the loader's life before the mirror builds the tree's items from
        // the document.
        EditorDocument::Loader loader(m_doc);
        m_cmdFileState = LoadCommandTree(m_cmdFile, loader, EditorDocument::kRoot, NewEntryTexts());
    }
    m_mirror->Rebuild();
    ShowHistory();
    const wxTreeItemId first = m_tree->GetFirstVisibleItem();
    // The selection event fills the fields through OnSelChanged, so nothing is loaded into them
    // here.
    if (first.IsOk())
        m_tree->SelectItem(first);
}

void NBMenuCfgDialog::RefreshItem(const wxTreeItemId& item) {
    const ItemTexts* shown = TextsOf(item);
    wxCHECK_RET(shown, "every tree item below the root shows a node (DialogState)");
    const ItemTexts& texts = *shown;
    m_tree->SetItemText(item, EntryLabel(texts));
    // Without an image list an image index means nothing, so the label is all there is to set.
    if (!m_tree->GetImageList())
        return;
    const bool hasChildren = HasChildren(*m_tree, item);
    m_tree->SetItemImage(item, m_images.ImageOf(texts, hasChildren));
    // The expanded image is set in addition to the normal one, and just for submenus whose target
    // is no wildcard.
    if (hasChildren && !IsWildcardTarget(texts.target))
        m_tree->SetItemImage(item, m_images.FolderOpen(), wxTreeItemIcon_Expanded);
}

void NBMenuCfgDialog::OnItemIconsFound() {
    // TakeFound is asked first, so what was found is taken even when the tree has no image list.
    if (!m_images.TakeFound() || !m_tree->GetImageList())
        return;
    // Every entry asks for its image again: those that share a text share
    // its slot, and the others find theirs where they were.
    std::function<void(const wxTreeItemId&)> refresh = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(parent, cookie); item.IsOk();
             item = m_tree->GetNextChild(parent, cookie)) {
            const bool hasChildren = HasChildren(*m_tree, item);
            if (const ItemTexts* texts = TextsOf(item)) {
                const int image = m_images.ImageOf(*texts, hasChildren);
                // Items whose image stays the same are not touched, which spares the tree needless
                // redrawing.
                if (image != m_tree->GetItemImage(item))
                    m_tree->SetItemImage(item, image);
            }
            if (hasChildren)
                refresh(item);
        }
    };
    if (m_tree->GetRootItem().IsOk())
        refresh(m_tree->GetRootItem());
}

// False also means that there was nothing to save, so a caller that treats false as a failure has
// to test m_modified first, as OnCloseWindow does.
bool NBMenuCfgDialog::SaveCommandFile() {
    if (!m_modified || !MaySaveOverFile())
        return false;
    if (!SaveCommandTree(m_doc, EditorDocument::kRoot, m_cmdFile)) {
        // The file on disk is untouched; the tree stays marked as not saved.
        ShowSaveFailure();
        return false;
    }
    // The file holds the tree now. The history stays (see EditorDocument.h):
    // undoing after a save marks the tree modified again.
    m_cmdFileState = CommandFileState::Readable;
    // ShowHistory has to follow, since it carries the document's state over to m_modified, the
    // title and the Apply button.
    m_doc.MarkSaved();
    ShowHistory();
    return true;
}

bool NBMenuCfgDialog::MaySaveOverFile() {
    if (MayReplaceFreely(m_cmdFileState))
        return true;
    // Asked at every save until the file was replaced once; the default keeps it.
    return m_ask(ReplaceFileQuestion(m_cmdFile), GetText(STR_Confirm),
                 wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES;
}

void NBMenuCfgDialog::ReportUnreadFile() {
    const TString message = UnreadFileMessage(m_cmdFile, m_cmdFileState);
    if (!message.empty())
        m_ask(message, GetText(STR_Failed), wxOK | wxICON_WARNING);
}

void NBMenuCfgDialog::ShowSaveFailure() {
    m_ask(GetText(STR_Failed_open_create_cmd_file) + L"\n" + m_cmdFile, GetText(STR_Failed),
          wxOK | wxICON_ERROR);
}

// Shows the selected entry's stored texts and drops whatever was typed. ChangeValue raises no text
// events, so the filling itself is not taken for an edit. False means that nothing is selected.
bool NBMenuCfgDialog::LoadItemInfo() {
    const wxTreeItemId selection = m_tree->GetSelection();
    if (!selection.IsOk())
        return false;
    if (const ItemTexts* texts = TextsOf(selection)) {
        m_txtTarget->ChangeValue(texts->target);
        m_txtName->ChangeValue(texts->name);
        m_txtIcon->ChangeValue(texts->icon);
        FillIconChoices();
    } else {
        m_txtTarget->ChangeValue(wxEmptyString);
        m_txtName->ChangeValue(wxEmptyString);
        m_txtIcon->ChangeValue(wxEmptyString);
    }
    SetPendingEdits(false);
    return true;
}

bool NBMenuCfgDialog::ApplyItemInfo() {
    const wxTreeItemId selection = m_tree->GetSelection();
    if (!selection.IsOk())
        return false;
    wxASSERT_MSG(HasPendingEdits(), "HasPendingEdits() (DialogState)");
    const ItemTexts* shown = TextsOf(selection);
    wxCHECK_MSG(shown, false, "every tree item below the root shows a node (DialogState)");
    // The fields are gathered in a copy, so that the stored texts change through ChangeTexts
    // alone.
    ItemTexts texts = *shown;
    texts.name = Trim(FieldText(m_txtName));
    texts.target = Trim(FieldText(m_txtTarget));
    // A submenu may always have an icon, any other entry needs a target that is no wildcard. If
    // the target a.exe is cleared while the icon field holds a.ico, that text may still stand in
    // the disabled field, but the entry gets an empty icon.
    const bool iconAllowed =
        m_chkSubMenu->IsChecked() || (!m_chkWildCard->IsChecked() && !m_txtTarget->IsEmpty());
    wxASSERT_MSG(iconAllowed || !m_txtIcon->IsEnabled(),
                 "the icon field is off when no icon is allowed (DialogState)");
    texts.icon = iconAllowed ? Trim(FieldText(m_txtIcon)) : TString();
    // The tree control shows the new texts as the document reports them.
    m_doc.ChangeTexts(NodeOf(*m_tree, selection), texts);
    ShowHistory();
    // Reloading shows the texts as they were stored, so " Calc " becomes "Calc" in the field, and
    // ends the pending state.
    LoadItemInfo();
    return true;
}

// True means that the caller may go on: there were no edits, or they were applied or dropped.
// False means that the user cancelled, and the edits stay in the fields.
bool NBMenuCfgDialog::AskSaveItemInfo() {
    if (!HasPendingEdits())
        return true;
    switch (Ask(STR_Ask_Save_Item_Info, STR_Confirm, wxYES_NO | wxCANCEL)) {
    case wxYES:
        ApplyItemInfo();
        return true;
    case wxNO:
        // Answering No puts the stored texts back, which also clears the pending state; otherwise
        // the next step would ask again.
        LoadItemInfo();
        return true;
    default:
        return false;
    }
}

void NBMenuCfgDialog::SetPendingEdits(bool flag) {
    if (m_pendingEdits == flag)
        return;
    // Set before ShowHistory, which reads it to enable the Undo and Redo buttons.
    m_pendingEdits = flag;
    ShowHistory();
    if (flag)
        return;
    m_targetChanged = m_nameChanged = m_iconChanged = false;
    // The target field's font, made normal, serves all three fields, which also undoes the bold
    // set by MarkFieldChanged.
    wxFont font = m_txtTarget->GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    for (wxTextCtrl* field : {m_txtTarget, m_txtName, m_txtIcon})
        field->SetFont(font);
}

// Has to be called after each change to the document or the pending state. Undo is offered while
// edits are pending because it drops those first; Redo waits until they are gone.
void NBMenuCfgDialog::ShowHistory() {
    SetModified(m_doc.IsModified());
    m_btnUndo->Enable(m_pendingEdits || m_doc.CanUndo());
    m_btnRedo->Enable(!m_pendingEdits && m_doc.CanRedo());
}

void NBMenuCfgDialog::SetModified(bool flag) {
    // Past this point the state really changes, so the mark is put before the title once and taken
    // off once. Two calls with true in a row would otherwise mark it twice.
    if (m_modified == flag)
        return;
    m_modified = flag;
    m_btnApply->Enable(flag);
    const TString title = GetTitle().ToStdWstring();
    wxASSERT_MSG(flag || title.compare(0, 3, kModifiedMark) == 0,
                 "the title begins with \" * \" (DialogState)");
    SetTitle(flag ? WithModifiedMark(title) : WithoutModifiedMark(title));
}

void NBMenuCfgDialog::SetCheck(wxCheckBox* check, bool value) {
    // The font changes together with the value, so an unchanged box needs neither and does not
    // flicker while the user types.
    if (check->GetValue() == value)
        return;
    check->SetValue(value);
    wxFont font = check->GetFont();
    font.SetWeight(value ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    check->SetFont(font);
}

// Works from the tree's children and the text in the fields, so the marks follow the typing before
// anything is applied.
void NBMenuCfgDialog::UpdateControls() {
    const wxTreeItemId selection = m_tree->GetSelection();
    const bool isMenu = selection.IsOk() && HasChildren(*m_tree, selection);
    // Read before SetCheck overwrites it; the comparison below decides whether the name label
    // changes.
    const bool wasWild = m_chkWildCard->GetValue();
    const TString target = FieldText(m_txtTarget);
    const bool wild = !isMenu && IsWildcardTarget(target);
    SetCheck(m_chkSubMenu, isMenu);
    SetCheck(m_chkWildCard, wild);
    if (isMenu) {
        SetCheck(m_chkTitle, false);
        SetCheck(m_chkSeparator, false);
    } else {
        // With an empty target, the name "Tools" makes a title, and three empty fields make a
        // separator. An icon text alone gives neither mark.
        SetCheck(m_chkTitle, target.empty() && !m_txtName->IsEmpty());
        SetCheck(m_chkSeparator, target.empty() && m_txtIcon->IsEmpty() && m_txtName->IsEmpty());
    }
    // The name field holds a filter for a wildcard target. The two labels differ in length, so the
    // layout is redone, but just when the kind changes.
    if (wild != wasWild) {
        m_lblName->SetLabel(GetText(wild ? STC_Filter : STC_DispName));
        Layout();
    }
    const bool iconAllowed = IconAllowed(isMenu, target);
    m_txtIcon->Enable(iconAllowed);
    m_btnBrowseIcon->Enable(iconAllowed);
    m_lblTarget->Enable(!isMenu);
    m_txtTarget->Enable(!isMenu);
    m_btnBrowseTarget->Enable(!isMenu);
}
