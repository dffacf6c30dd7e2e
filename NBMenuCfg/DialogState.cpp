// What the dialog shows of the tree and the selected entry: loading and saving
// the command file through the model, each item's label and image, the edit
// fields with their pending changes, the modified mark in the title, and the
// kind indicators.
#include "NBMenuCfgDialog.h"

#include <functional>

#include <wx/wupdlock.h>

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

MenuItemData* NBMenuCfgDialog::Payload(const wxTreeItemId& item) const {
    return PayloadOf(*m_tree, item);
}

void NBMenuCfgDialog::LoadCommandFile() {
    // Icons still being looked up were asked for a tree that goes.
    m_images.DropLookups();
    // One redraw for the whole tree.
    wxWindowUpdateLocker noUpdates(m_tree);
    const wxTreeItemId root = m_tree->AddRoot(L"root");
    WxCommandTree tree(
        *m_tree,
        [&](const ItemTexts& texts) {
            return ItemLook{EntryLabel(texts), m_images.ImageOf(texts, false)};
        },
        [this](const wxTreeItemId& item) { RefreshItem(item); });
    m_cmdFileState = LoadCommandTree(m_cmdFile, tree, root, NewEntryTexts());
    const wxTreeItemId first = m_tree->GetFirstVisibleItem();
    if (first.IsOk())
        m_tree->SelectItem(first);
}

void NBMenuCfgDialog::RefreshItem(const wxTreeItemId& item) {
    MenuItemData* data = Payload(item);
    wxCHECK_RET(data, "every tree item carries a MenuItemData (DialogState)");
    const ItemTexts& texts = data->Texts();
    m_tree->SetItemText(item, EntryLabel(texts));
    if (!m_tree->GetImageList())
        return;
    const bool hasChildren = HasChildren(*m_tree, item);
    SetShownImage(*m_tree, item, *data, m_images.ImageOf(texts, hasChildren));
    if (hasChildren && !IsWildcardTarget(texts.target))
        m_tree->SetItemImage(item, m_images.FolderOpen(), wxTreeItemIcon_Expanded);
}

void NBMenuCfgDialog::OnItemIconsFound() {
    if (!m_images.TakeFound() || !m_tree->GetImageList())
        return;
    // Every entry asks for its image again: those that share a text share
    // its slot, and the others find theirs where they were.
    std::function<void(const wxTreeItemId&)> refresh = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(parent, cookie); item.IsOk();
             item = m_tree->GetNextChild(parent, cookie)) {
            const bool hasChildren = HasChildren(*m_tree, item);
            if (MenuItemData* data = Payload(item)) {
                const int image = m_images.ImageOf(data->Texts(), hasChildren);
                if (image != m_tree->GetItemImage(item))
                    SetShownImage(*m_tree, item, *data, image);
            }
            if (hasChildren)
                refresh(item);
        }
    };
    if (m_tree->GetRootItem().IsOk())
        refresh(m_tree->GetRootItem());
}

bool NBMenuCfgDialog::SaveCommandFile() {
    if (!m_modified || !MaySaveOverFile())
        return false;
    if (!SaveCommandTree(WxTree{*m_tree}, m_tree->GetRootItem(), m_cmdFile)) {
        // The file on disk is untouched; the tree stays marked as not saved.
        ShowSaveFailure();
        return false;
    }
    // The file holds the tree now.
    m_cmdFileState = CommandFileState::Readable;
    SetModified(false);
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

bool NBMenuCfgDialog::LoadItemInfo() {
    const wxTreeItemId selection = m_tree->GetSelection();
    if (!selection.IsOk())
        return false;
    if (const MenuItemData* data = Payload(selection)) {
        m_txtTarget->ChangeValue(data->Texts().target);
        m_txtName->ChangeValue(data->Texts().name);
        m_txtIcon->ChangeValue(data->Texts().icon);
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
    MenuItemData* data = Payload(selection);
    wxCHECK_MSG(data, false, "every tree item carries a MenuItemData (DialogState)");
    ItemTexts& texts = data->Texts();
    texts.name = Trim(FieldText(m_txtName));
    texts.target = Trim(FieldText(m_txtTarget));
    const bool iconAllowed =
        m_chkSubMenu->IsChecked() || (!m_chkWildCard->IsChecked() && !m_txtTarget->IsEmpty());
    wxASSERT_MSG(iconAllowed || !m_txtIcon->IsEnabled(),
                 "the icon field is off when no icon is allowed (DialogState)");
    texts.icon = iconAllowed ? Trim(FieldText(m_txtIcon)) : TString();
    RefreshItem(selection);
    SetModified(true);
    LoadItemInfo();
    return true;
}

bool NBMenuCfgDialog::AskSaveItemInfo() {
    if (!HasPendingEdits())
        return true;
    switch (Ask(STR_Ask_Save_Item_Info, STR_Confirm, wxYES_NO | wxCANCEL)) {
    case wxYES:
        ApplyItemInfo();
        return true;
    case wxNO:
        LoadItemInfo();
        return true;
    default:
        return false;
    }
}

void NBMenuCfgDialog::SetPendingEdits(bool flag) {
    if (m_pendingEdits == flag)
        return;
    m_pendingEdits = flag;
    if (flag)
        return;
    m_targetChanged = m_nameChanged = m_iconChanged = false;
    wxFont font = m_txtTarget->GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    for (wxTextCtrl* field : {m_txtTarget, m_txtName, m_txtIcon})
        field->SetFont(font);
}

void NBMenuCfgDialog::SetModified(bool flag) {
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
    if (check->GetValue() == value)
        return;
    check->SetValue(value);
    wxFont font = check->GetFont();
    font.SetWeight(value ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    check->SetFont(font);
}

void NBMenuCfgDialog::UpdateControls() {
    const wxTreeItemId selection = m_tree->GetSelection();
    const bool isMenu = selection.IsOk() && HasChildren(*m_tree, selection);
    const bool wasWild = m_chkWildCard->GetValue();
    const TString target = FieldText(m_txtTarget);
    const bool wild = !isMenu && IsWildcardTarget(target);
    SetCheck(m_chkSubMenu, isMenu);
    SetCheck(m_chkWildCard, wild);
    if (isMenu) {
        SetCheck(m_chkTitle, false);
        SetCheck(m_chkSeparator, false);
    } else {
        SetCheck(m_chkTitle, target.empty() && !m_txtName->IsEmpty());
        SetCheck(m_chkSeparator, target.empty() && m_txtIcon->IsEmpty() && m_txtName->IsEmpty());
    }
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
