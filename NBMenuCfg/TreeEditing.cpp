// Changing the tree's structure: new entries and submenus, deleting, and
// moving by buttons or by dragging. Moves copy the subtree item by item inside
// one freeze of the tree and then delete the original; the copy walks the
// subtree without recursion.
#include "NBMenuCfgDialog.h"

#include <algorithm>
#include <vector>

#include "TextStore.h"
#include "TreeWalk.h"
#include "WxTree.h"

namespace {

bool HasChildren(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    return tree.GetFirstChild(item, cookie).IsOk();
}

// Freezes the tree unless it already is, and thaws it again if it froze it.
class FreezeOnce {
public:
    explicit FreezeOnce(wxWindow* window) : m_window(window), m_froze(!window->IsFrozen()) {
        if (m_froze)
            m_window->Freeze();
    }
    ~FreezeOnce() {
        if (m_froze)
            m_window->Thaw();
    }
    FreezeOnce(const FreezeOnce&) = delete;
    FreezeOnce& operator=(const FreezeOnce&) = delete;

private:
    wxWindow* m_window;
    bool m_froze;
};

// Subtrees deeper than this are taken apart from the bottom (see DeleteItem).
constexpr int kDeepSubtree = 64;

} // namespace

void NBMenuCfgDialog::DeleteItem(const wxTreeItemId& item) {
    TakeApartDeepSubtree(item);
    m_TreeMenu->Delete(item);
}

void NBMenuCfgDialog::TakeApartDeepSubtree(const wxTreeItemId& item) {
    // The tree control removes an item's descendants level by level on the
    // stack; a very deep subtree is first taken apart from its deepest
    // submenus upwards, so that no removal goes more than one level down.
    std::vector<wxTreeItemId> submenus;
    int depth = 0, deepest = 0;
    WalkSubtree(
        WxTree{*m_TreeMenu}, item,
        [&](const wxTreeItemId&) { deepest = std::max(deepest, ++depth); },
        [&](const wxTreeItemId& node) {
            --depth;
            if (HasChildren(*m_TreeMenu, node))
                submenus.push_back(node);
        });
    if (deepest > kDeepSubtree) {
        FreezeOnce freeze(m_TreeMenu);
        for (const wxTreeItemId& submenu : submenus)
            m_TreeMenu->Delete(submenu);
    }
}

wxTreeItemId NBMenuCfgDialog::InsertSibling(const wxTreeItemId& item, bool before,
                                            const wxString& text) {
    if (!item.IsOk())
        return wxTreeItemId();
    const wxTreeItemId parent = m_TreeMenu->GetItemParent(item);
    if (!parent.IsOk())
        return wxTreeItemId();
    if (!before)
        return m_TreeMenu->InsertItem(parent, item, text);
    const wxTreeItemId previous = m_TreeMenu->GetPrevSibling(item);
    if (previous.IsOk())
        return m_TreeMenu->InsertItem(parent, previous, text);
    return m_TreeMenu->InsertItem(parent, 0, text);
}

void NBMenuCfgDialog::NewItem() {
    if (!AskSaveItemInfo())
        return;
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (!selection.IsOk())
        return;
    const wxTreeItemId item = InsertSibling(selection, true, wxEmptyString);
    if (!item.IsOk())
        return;
    m_TreeMenu->SetItemData(
        item, new MenuItemData(GetText(STR_DisplayName), GetText(STR_PathToTarget), L""));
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
    const wxTreeItemId menu = InsertSibling(selection, true, wxEmptyString);
    if (!menu.IsOk())
        return;
    const wxTreeItemId child = m_TreeMenu->AppendItem(menu, wxEmptyString);
    if (!child.IsOk()) {
        DeleteItem(menu);
        return;
    }
    m_TreeMenu->SetItemData(menu, new MenuItemData(GetText(STR_DisplayName), L"", L""));
    RefreshItem(menu);
    m_TreeMenu->SetItemData(
        child, new MenuItemData(GetText(STR_DisplayName), GetText(STR_PathToTarget), L""));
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
    DeleteItem(selection);
    SetModified(true);
    // The tree picks the next selection itself; show that entry.
    if (m_TreeMenu->GetSelection().IsOk()) {
        LoadItemInfo();
        UpdateControls();
    }
}

wxTreeItemId NBMenuCfgDialog::CopySubtree(const wxTreeItemId& src, const wxTreeItemId& target,
                                          bool before) {
    if (!src.IsOk() || !target.IsOk() || !m_TreeMenu->GetItemParent(target).IsOk())
        return wxTreeItemId();
    const WxTree tree{*m_TreeMenu};
    if (IsSameOrInside(tree, target, src))
        return wxTreeItemId();
    FreezeOnce freeze(m_TreeMenu);
    const wxTreeItemId copy = InsertSibling(target, before, wxEmptyString);
    if (!copy.IsOk())
        return wxTreeItemId();
    SetModified(true);

    auto copyItem = [this](const wxTreeItemId& from, const wxTreeItemId& to) {
        if (const MenuItemData* data = Payload(from))
            m_TreeMenu->SetItemData(to, new MenuItemData(data->Texts()));
        m_TreeMenu->SetItemImage(to, m_TreeMenu->GetItemImage(from));
        m_TreeMenu->SetItemText(to, m_TreeMenu->GetItemText(from));
        if (HasChildren(*m_TreeMenu, from))
            m_TreeMenu->SetItemImage(to, m_TreeMenu->GetItemImage(from, wxTreeItemIcon_Expanded),
                                     wxTreeItemIcon_Expanded);
    };
    auto setExpanded = [this](const wxTreeItemId& from, const wxTreeItemId& to) {
        if (m_TreeMenu->IsExpanded(from))
            m_TreeMenu->Expand(to);
        else
            m_TreeMenu->Collapse(to);
    };
    copyItem(src, copy);
    std::vector<wxTreeItemId> parents{copy};
    WalkSubtree(
        tree, src,
        [&](const wxTreeItemId& child) {
            // Text, image and payload go in with the item: one insertion per
            // entry of a submenu that may hold thousands.
            const MenuItemData* data = Payload(child);
            const wxTreeItemId item = m_TreeMenu->AppendItem(
                parents.back(), m_TreeMenu->GetItemText(child), m_TreeMenu->GetItemImage(child), -1,
                data ? new MenuItemData(data->Texts()) : nullptr);
            if (HasChildren(*m_TreeMenu, child)) {
                m_TreeMenu->SetItemImage(item,
                                         m_TreeMenu->GetItemImage(child, wxTreeItemIcon_Expanded),
                                         wxTreeItemIcon_Expanded);
                parents.push_back(item);
            }
        },
        [&](const wxTreeItemId& child) {
            if (!HasChildren(*m_TreeMenu, child))
                return;
            // Its children exist now, so it can be expanded like the original.
            setExpanded(child, parents.back());
            parents.pop_back();
        });
    if (HasChildren(*m_TreeMenu, src))
        setExpanded(src, copy);
    return copy;
}

wxTreeItemId NBMenuCfgDialog::MoveItem(const wxTreeItemId& src, const wxTreeItemId& target,
                                       bool before) {
    if (!src.IsOk() || !target.IsOk() || src == target || !m_TreeMenu->GetItemParent(target).IsOk())
        return wxTreeItemId();
    // Already where it would go.
    if (before && m_TreeMenu->GetPrevSibling(target) == src)
        return wxTreeItemId();
    if (!before && m_TreeMenu->GetPrevSibling(src) == target)
        return wxTreeItemId();
    FreezeOnce freeze(m_TreeMenu);
    const wxTreeItemId copy = CopySubtree(src, target, before);
    if (copy.IsOk())
        DeleteItem(src);
    return copy;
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
    const wxTreeItemId moved = MoveItem(src, target, !after);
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
