#include "TreeEdits.h"

#include <algorithm>
#include <vector>

#include "TreeWalk.h"
#include "WxTree.h"

namespace {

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

void CopyExpandedState(wxTreeCtrl& tree, const wxTreeItemId& from, const wxTreeItemId& to) {
    if (tree.IsExpanded(from))
        tree.Expand(to);
    else
        tree.Collapse(to);
}

} // namespace

void DeleteItem(wxTreeCtrl& tree, const wxTreeItemId& item) {
    TakeApartDeepSubtree(tree, item);
    tree.Delete(item);
}

void TakeApartDeepSubtree(wxTreeCtrl& tree, const wxTreeItemId& item) {
    std::vector<wxTreeItemId> submenus;
    int depth = 0, deepest = 0;
    WalkSubtree(
        WxTree{tree}, item, [&](const wxTreeItemId&) { deepest = std::max(deepest, ++depth); },
        [&](const wxTreeItemId& node) {
            --depth;
            if (HasChildren(tree, node))
                submenus.push_back(node);
        });
    if (deepest > kDeepSubtree) {
        FreezeOnce freeze(&tree);
        for (const wxTreeItemId& submenu : submenus)
            tree.Delete(submenu);
    }
}

wxTreeItemId InsertSibling(wxTreeCtrl& tree, const wxTreeItemId& item, Place place,
                           const wxString& text) {
    if (!item.IsOk())
        return wxTreeItemId();
    const wxTreeItemId parent = tree.GetItemParent(item);
    if (!parent.IsOk())
        return wxTreeItemId();
    if (place == Place::After)
        return tree.InsertItem(parent, item, text);
    const wxTreeItemId previous = tree.GetPrevSibling(item);
    if (previous.IsOk())
        return tree.InsertItem(parent, previous, text);
    return tree.InsertItem(parent, 0, text);
}

wxTreeItemId CopySubtree(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                         Place place) {
    if (!src.IsOk() || !target.IsOk() || !tree.GetItemParent(target).IsOk())
        return wxTreeItemId();
    const WxTree walk{tree};
    if (IsSameOrInside(walk, target, src))
        return wxTreeItemId();
    FreezeOnce freeze(&tree);
    const wxTreeItemId copy = InsertSibling(tree, target, place, wxEmptyString);
    if (!copy.IsOk())
        return wxTreeItemId();

    if (const MenuItemData* data = PayloadOf(tree, src))
        tree.SetItemData(copy, new MenuItemData(data->Texts()));
    tree.SetItemImage(copy, tree.GetItemImage(src));
    tree.SetItemText(copy, tree.GetItemText(src));
    if (HasChildren(tree, src))
        tree.SetItemImage(copy, tree.GetItemImage(src, wxTreeItemIcon_Expanded),
                          wxTreeItemIcon_Expanded);
    std::vector<wxTreeItemId> parents{copy};
    WalkSubtree(
        walk, src,
        [&](const wxTreeItemId& child) {
            // Text, image and payload go in with the item: one insertion per
            // entry of a submenu that may hold thousands.
            const MenuItemData* data = PayloadOf(tree, child);
            const wxTreeItemId item =
                tree.AppendItem(parents.back(), tree.GetItemText(child), tree.GetItemImage(child),
                                -1, data ? new MenuItemData(data->Texts()) : nullptr);
            if (HasChildren(tree, child)) {
                tree.SetItemImage(item, tree.GetItemImage(child, wxTreeItemIcon_Expanded),
                                  wxTreeItemIcon_Expanded);
                parents.push_back(item);
            }
        },
        [&](const wxTreeItemId& child) {
            if (!HasChildren(tree, child))
                return;
            // Its children exist now, so it can be expanded like the original.
            CopyExpandedState(tree, child, parents.back());
            parents.pop_back();
        });
    if (HasChildren(tree, src))
        CopyExpandedState(tree, src, copy);
    return copy;
}

wxTreeItemId MoveItem(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                      Place place) {
    if (!src.IsOk() || !target.IsOk() || src == target || !tree.GetItemParent(target).IsOk())
        return wxTreeItemId();
    // Already where it would go.
    if (place == Place::Before && tree.GetPrevSibling(target) == src)
        return wxTreeItemId();
    if (place == Place::After && tree.GetPrevSibling(src) == target)
        return wxTreeItemId();
    FreezeOnce freeze(&tree);
    const wxTreeItemId copy = CopySubtree(tree, src, target, place);
    if (copy.IsOk())
        DeleteItem(tree, src);
    return copy;
}
