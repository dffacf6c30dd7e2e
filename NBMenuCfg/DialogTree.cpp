// The tree's commands: new entries and submenus, deleting, moving by buttons
// or by dragging (with the selection and its pending edits carried along), and
// undoing and redoing. The document (EditorDocument.h) makes each change; the
// tree control follows it (TreeMirror.h).
#include "NBMenuCfgDialog.h"

#include <vector>

#include "TextStore.h"
#include "TreeWalk.h"
#include "WxTree.h"

void NBMenuCfgDialog::NewItem() {
    if (!AskSaveItemInfo())
        return;
    const NodeId node =
        m_doc.InsertEntry(NodeOf(*m_tree, m_tree->GetSelection()), Place::Before, NewEntryTexts());
    if (node == kNoNode)
        return;
    m_tree->SelectItem(m_mirror->ItemOf(node));
    ShowHistory();
}

void NBMenuCfgDialog::NewMenu() {
    if (!AskSaveItemInfo())
        return;
    const NodeId menu =
        m_doc.InsertSubmenu(NodeOf(*m_tree, m_tree->GetSelection()), Place::Before,
                            ItemTexts{GetText(STR_DisplayName), L"", L""}, NewEntryTexts());
    if (menu == kNoNode)
        return;
    m_tree->SelectItem(m_mirror->ItemOf(menu));
    ShowHistory();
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
    m_doc.Delete(NodeOf(*m_tree, selection));
    ShowHistory();
    // The tree picks the next selection itself; show that entry.
    if (m_tree->GetSelection().IsOk()) {
        LoadItemInfo();
        UpdateControls();
    }
}

bool NBMenuCfgDialog::MoveWithEdits(const wxTreeItemId& src, const wxTreeItemId& target,
                                    Place place) {
    const NodeId moving = NodeOf(*m_tree, src);
    if (moving == kNoNode || !target.IsOk())
        return false;
    // A selection that is the moved entry or lies inside it goes with the move
    // (the tree control keeps it, TreeMirror.h), and so do its edits: the
    // fields never keep the texts of an entry that is gone, to be applied to
    // whatever is selected next.
    const NodeId selected = NodeOf(*m_tree, m_tree->GetSelection());
    const bool carried = selected != kNoNode && IsSameOrInside(m_doc, selected, moving);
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
    const bool moved = m_doc.Move(moving, NodeOf(*m_tree, target), place);
    ShowHistory();
    if (carried) {
        // SetValue raises the text events, which mark the fields again.
        for (const Edit& edit : edits) {
            if (edit.changed)
                edit.field->SetValue(edit.text);
        }
    }
    return moved;
}

void NBMenuCfgDialog::Undo() {
    if (HasPendingEdits()) {
        LoadItemInfo();
        UpdateControls();
        return;
    }
    ShowChangeOf(m_doc.Undo());
}

void NBMenuCfgDialog::Redo() {
    if (!HasPendingEdits())
        ShowChangeOf(m_doc.Redo());
}

void NBMenuCfgDialog::ShowChangeOf(NodeId node) {
    // The entry the change was about, when it is in the tree; else whatever
    // the tree selected when the entry went.
    const wxTreeItemId item = m_mirror->ItemOf(node);
    if (item.IsOk() && item != m_tree->GetSelection())
        m_tree->SelectItem(item);
    if (m_tree->GetSelection().IsOk())
        LoadItemInfo();
    UpdateControls();
    ShowHistory();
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

void NBMenuCfgDialog::OnUndo(wxCommandEvent&) {
    Undo();
}

void NBMenuCfgDialog::OnRedo(wxCommandEvent&) {
    Redo();
}
