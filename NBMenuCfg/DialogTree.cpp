// The tree's commands: new entries and submenus, deleting, and moving by
// buttons or by dragging, with the selection and its pending edits carried
// along. The structure itself changes in TreeEdits.h.
#include "NBMenuCfgDialog.h"

#include <vector>

#include "TextStore.h"
#include "TreeEdits.h"
#include "TreeWalk.h"
#include "WxTree.h"

void NBMenuCfgDialog::NewItem() {
    if (!AskSaveItemInfo())
        return;
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (!selection.IsOk())
        return;
    const wxTreeItemId item = InsertSibling(*m_TreeMenu, selection, true, wxEmptyString);
    if (!item.IsOk())
        return;
    m_TreeMenu->SetItemData(item, new MenuItemData(NewEntryTexts()));
    RefreshItem(item);
    m_TreeMenu->SelectItem(item);
    SetModified(true);
}

void NBMenuCfgDialog::NewMenu() {
    if (!AskSaveItemInfo())
        return;
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (!selection.IsOk())
        return;
    const wxTreeItemId menu = InsertSibling(*m_TreeMenu, selection, true, wxEmptyString);
    if (!menu.IsOk())
        return;
    const wxTreeItemId child = m_TreeMenu->AppendItem(menu, wxEmptyString);
    if (!child.IsOk()) {
        DeleteItem(*m_TreeMenu, menu);
        return;
    }
    m_TreeMenu->SetItemData(menu, new MenuItemData(ItemTexts{GetText(STR_DisplayName), L"", L""}));
    RefreshItem(menu);
    m_TreeMenu->SetItemData(child, new MenuItemData(NewEntryTexts()));
    RefreshItem(child);
    m_TreeMenu->SelectItem(menu);
    SetModified(true);
}

void NBMenuCfgDialog::DeleteSelected() {
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (!selection.IsOk())
        return;
    if (!m_TreeMenu->GetPrevSibling(selection).IsOk() &&
        !m_TreeMenu->GetNextSibling(selection).IsOk()) {
        Ask(STR_Err_Del_Only_Child, STR_Failed, wxOK | wxCENTRE);
        return;
    }
    if (HasChildren(*m_TreeMenu, selection) &&
        Ask(STR_Ask_Delete_Menu, STR_Confirm, wxYES_NO) != wxYES)
        return;
    // The edits of the deleted entry go with it.
    SetInfoChgFlg(false);
    DeleteItem(*m_TreeMenu, selection);
    SetModified(true);
    // The tree picks the next selection itself; show that entry.
    if (m_TreeMenu->GetSelection().IsOk()) {
        LoadItemInfo();
        UpdateControls();
    }
}

bool NBMenuCfgDialog::MoveWithEdits(const wxTreeItemId& src, const wxTreeItemId& target,
                                    bool after) {
    if (!src.IsOk() || !target.IsOk())
        return false;
    // A selection that is the moved entry or lies inside it goes with the move,
    // and so do its edits: the fields never keep the texts of an entry that is
    // gone, to be applied to whatever is selected next.
    const WxTree tree{*m_TreeMenu};
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    const bool carried = selection.IsOk() && IsSameOrInside(tree, selection, src);
    const std::vector<size_t> path =
        carried ? PathFrom(tree, src, selection) : std::vector<size_t>();
    struct Edit {
        wxTextCtrl* field;
        bool changed;
        wxString text;
    };
    Edit edits[] = {{m_txtTarget, m_targetChanged, wxString()},
                    {m_txtName, m_nameChanged, wxString()},
                    {m_txtIcon, m_iconChanged, wxString()}};
    if (carried) {
        for (Edit& edit : edits) {
            if (edit.changed)
                edit.text = edit.field->GetValue();
        }
        // The edits travel with the entry; nobody is asked about them on the way.
        SetInfoChgFlg(false);
    }
    const wxTreeItemId moved = MoveItem(*m_TreeMenu, src, target, !after);
    if (moved.IsOk())
        SetModified(true);
    if (carried) {
        const wxTreeItemId follow = moved.IsOk() ? FollowPath(tree, moved, path) : wxTreeItemId();
        if (follow.IsOk())
            m_TreeMenu->SelectItem(follow);
        // SetValue raises the text events, which mark the fields again.
        for (const Edit& edit : edits) {
            if (edit.changed)
                edit.field->SetValue(edit.text);
        }
    }
    return moved.IsOk();
}

void NBMenuCfgDialog::OnBeginDrag(wxTreeEvent& event) {
    m_dragSrc = event.GetItem();
    if (m_dragSrc.IsOk())
        event.Allow();
}

void NBMenuCfgDialog::OnEndDrag(wxTreeEvent& event) {
    wxCHECK_RET(m_dragSrc.IsOk(), "m_dragSrc.IsOk() (NBMenuCfgMain)");
    MoveWithEdits(m_dragSrc, event.GetItem(), false);
}

void NBMenuCfgDialog::OnSelChanged(wxTreeEvent& event) {
    if (!event.GetItem().IsOk())
        return;
    LoadItemInfo();
    UpdateControls();
}

void NBMenuCfgDialog::OnSelChanging(wxTreeEvent& event) {
    if (InfoChgFlg() && event.GetOldItem().IsOk() && !AskSaveItemInfo())
        event.Veto();
}

void NBMenuCfgDialog::OnMoveUp(wxCommandEvent&) {
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (selection.IsOk())
        MoveWithEdits(selection, m_TreeMenu->GetPrevSibling(selection), false);
}

void NBMenuCfgDialog::OnMoveDown(wxCommandEvent&) {
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (selection.IsOk())
        MoveWithEdits(selection, m_TreeMenu->GetNextSibling(selection), true);
}

void NBMenuCfgDialog::OnNewMenu(wxCommandEvent&) {
    NewMenu();
}

void NBMenuCfgDialog::OnNewItem(wxCommandEvent&) {
    NewItem();
}

void NBMenuCfgDialog::OnDelete(wxCommandEvent&) {
    DeleteSelected();
}
