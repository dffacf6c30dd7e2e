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
    const wxTreeItemId selection = m_tree->GetSelection();
    if (!selection.IsOk())
        return;
    const wxTreeItemId item = InsertSibling(*m_tree, selection, Place::Before, wxEmptyString);
    if (!item.IsOk())
        return;
    m_tree->SetItemData(item, new MenuItemData(NewEntryTexts()));
    RefreshItem(item);
    m_tree->SelectItem(item);
    SetModified(true);
}

void NBMenuCfgDialog::NewMenu() {
    if (!AskSaveItemInfo())
        return;
    const wxTreeItemId selection = m_tree->GetSelection();
    if (!selection.IsOk())
        return;
    const wxTreeItemId menu = InsertSibling(*m_tree, selection, Place::Before, wxEmptyString);
    if (!menu.IsOk())
        return;
    const wxTreeItemId child = m_tree->AppendItem(menu, wxEmptyString);
    if (!child.IsOk()) {
        DeleteItem(*m_tree, menu);
        return;
    }
    m_tree->SetItemData(menu, new MenuItemData(ItemTexts{GetText(STR_DisplayName), L"", L""}));
    RefreshItem(menu);
    m_tree->SetItemData(child, new MenuItemData(NewEntryTexts()));
    RefreshItem(child);
    m_tree->SelectItem(menu);
    SetModified(true);
}

void NBMenuCfgDialog::DeleteSelected() {
    const wxTreeItemId selection = m_tree->GetSelection();
    if (!selection.IsOk())
        return;
    if (!m_tree->GetPrevSibling(selection).IsOk() && !m_tree->GetNextSibling(selection).IsOk()) {
        Ask(STR_Err_Del_Only_Child, STR_Failed, wxOK | wxCENTRE);
        return;
    }
    if (HasChildren(*m_tree, selection) && Ask(STR_Ask_Delete_Menu, STR_Confirm, wxYES_NO) != wxYES)
        return;
    // The edits of the deleted entry go with it.
    SetPendingEdits(false);
    DeleteItem(*m_tree, selection);
    SetModified(true);
    // The tree picks the next selection itself; show that entry.
    if (m_tree->GetSelection().IsOk()) {
        LoadItemInfo();
        UpdateControls();
    }
}

bool NBMenuCfgDialog::MoveWithEdits(const wxTreeItemId& src, const wxTreeItemId& target,
                                    Place place) {
    if (!src.IsOk() || !target.IsOk())
        return false;
    // A selection that is the moved entry or lies inside it goes with the move,
    // and so do its edits: the fields never keep the texts of an entry that is
    // gone, to be applied to whatever is selected next.
    const WxTree tree{*m_tree};
    const wxTreeItemId selection = m_tree->GetSelection();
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
        SetPendingEdits(false);
    }
    // The selection moves into the copy before the original goes, so that the
    // delete does not move it to a neighbour first.
    const wxTreeItemId moved = MoveItem(*m_tree, src, target, place, [&](const wxTreeItemId& copy) {
        const wxTreeItemId follow = carried ? FollowPath(tree, copy, path) : wxTreeItemId();
        if (follow.IsOk())
            m_tree->SelectItem(follow);
    });
    if (moved.IsOk())
        SetModified(true);
    if (carried) {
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
    wxCHECK_RET(m_dragSrc.IsOk(), "m_dragSrc.IsOk() (DialogTree)");
    MoveWithEdits(m_dragSrc, event.GetItem(), Place::Before);
}

void NBMenuCfgDialog::OnSelChanged(wxTreeEvent& event) {
    if (!event.GetItem().IsOk())
        return;
    LoadItemInfo();
    UpdateControls();
}

void NBMenuCfgDialog::OnSelChanging(wxTreeEvent& event) {
    if (HasPendingEdits() && event.GetOldItem().IsOk() && !AskSaveItemInfo())
        event.Veto();
}

void NBMenuCfgDialog::OnMoveUp(wxCommandEvent&) {
    const wxTreeItemId selection = m_tree->GetSelection();
    if (selection.IsOk())
        MoveWithEdits(selection, m_tree->GetPrevSibling(selection), Place::Before);
}

void NBMenuCfgDialog::OnMoveDown(wxCommandEvent&) {
    const wxTreeItemId selection = m_tree->GetSelection();
    if (selection.IsOk())
        MoveWithEdits(selection, m_tree->GetNextSibling(selection), Place::After);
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
