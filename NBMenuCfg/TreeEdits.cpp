#include "TreeEdits.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ItemTexts.h"
#include "MenuItemData.h"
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

// What a copy of `item` shows and carries: the label made from its texts and
// the image noted in its payload, so that the control is asked only for the
// payload (every question is a message to the control, and a submenu may hold
// thousands of entries). A move takes the texts over from the original, which
// goes right after. An item without a payload is copied as the control shows
// it.
struct ItemCopy {
    wxString label;
    int image;
    MenuItemData* data;
};
ItemCopy CopyOf(const wxTreeCtrl& tree, const wxTreeItemId& item, bool takeTexts) {
    MenuItemData* data = PayloadOf(tree, item);
    if (!data)
        return ItemCopy{tree.GetItemText(item), tree.GetItemImage(item), nullptr};
    ItemCopy copy{EntryLabel(data->Texts()), data->Image(), nullptr};
    copy.data = takeTexts ? new MenuItemData(std::move(data->Texts()), data->Image())
                          : new MenuItemData(data->Texts(), data->Image());
    return copy;
}

// CopySubtree that also tells how many levels lie below `src`, so that a move
// knows without a second walk whether the original is deep. With `takeTexts`
// the original's payloads are left without texts (see CopyOf).
wxTreeItemId CopyCountingDepth(wxTreeCtrl& tree, const wxTreeItemId& src,
                               const wxTreeItemId& target, Place place, bool takeTexts,
                               int& depth) {
    depth = 0;
    if (!src.IsOk() || !target.IsOk() || !tree.GetItemParent(target).IsOk())
        return wxTreeItemId();
    if (IsSameOrInside(WxTree{tree}, target, src))
        return wxTreeItemId();
    FreezeOnce freeze(&tree);
    const wxTreeItemId copy = InsertSibling(tree, target, place, wxEmptyString);
    if (!copy.IsOk())
        return wxTreeItemId();
    const ItemCopy top = CopyOf(tree, src, takeTexts);
    if (top.data)
        tree.SetItemData(copy, top.data);
    tree.SetItemImage(copy, top.image);
    tree.SetItemText(copy, top.label);

    // Walks the original without recursion, asking the control about each
    // item's payload, first child and next sibling only; label, image and
    // payload go in with each new item in one insertion.
    struct Level {
        wxTreeItemId from, to;
    };
    std::vector<Level> levels;
    wxTreeItemIdValue cookie;
    wxTreeItemId from = tree.GetFirstChild(src, cookie);
    if (from.IsOk()) {
        tree.SetItemImage(copy, tree.GetItemImage(src, wxTreeItemIcon_Expanded),
                          wxTreeItemIcon_Expanded);
        levels.push_back(Level{src, copy});
    }
    while (!levels.empty()) {
        if (!from.IsOk()) {
            // The level is done: its children exist, so it can be expanded
            // like the original.
            const Level done = levels.back();
            levels.pop_back();
            CopyExpandedState(tree, done.from, done.to);
            if (levels.empty())
                break;
            from = tree.GetNextSibling(done.from);
            continue;
        }
        const ItemCopy look = CopyOf(tree, from, takeTexts);
        const wxTreeItemId item =
            tree.AppendItem(levels.back().to, look.label, look.image, -1, look.data);
        const wxTreeItemId firstChild = tree.GetFirstChild(from, cookie);
        if (firstChild.IsOk()) {
            tree.SetItemImage(item, tree.GetItemImage(from, wxTreeItemIcon_Expanded),
                              wxTreeItemIcon_Expanded);
            levels.push_back(Level{from, item});
            depth = std::max(depth, static_cast<int>(levels.size()));
            from = firstChild;
            continue;
        }
        from = tree.GetNextSibling(from);
    }
    if (depth == 0 && HasChildren(tree, src))
        depth = 1;
    return copy;
}

} // namespace

void DeleteItem(wxTreeCtrl& tree, const wxTreeItemId& item) {
    TakeApartDeepSubtree(tree, item);
    tree.Delete(item);
}

void TakeApartDeepSubtree(wxTreeCtrl& tree, const wxTreeItemId& item) {
    const SubmenusBelow<wxTreeItemId> submenus = FindSubmenusBelow(WxTree{tree}, item);
    if (submenus.depth > kDeepSubtree) {
        FreezeOnce freeze(&tree);
        for (const wxTreeItemId& submenu : submenus.bottomUp)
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
    int depth = 0;
    return CopyCountingDepth(tree, src, target, place, false, depth);
}

wxTreeItemId MoveItem(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                      Place place, const std::function<void(const wxTreeItemId& copy)>& copied) {
    if (!src.IsOk() || !target.IsOk() || src == target || !tree.GetItemParent(target).IsOk())
        return wxTreeItemId();
    // Already where it would go.
    if (place == Place::Before && tree.GetPrevSibling(target) == src)
        return wxTreeItemId();
    if (place == Place::After && tree.GetPrevSibling(src) == target)
        return wxTreeItemId();
    FreezeOnce freeze(&tree);
    int depth = 0;
    const wxTreeItemId copy = CopyCountingDepth(tree, src, target, place, true, depth);
    if (!copy.IsOk())
        return copy;
    if (copied)
        copied(copy);
    // The copy walked the original: only a deep one needs taking apart.
    if (depth > kDeepSubtree)
        TakeApartDeepSubtree(tree, src);
    tree.Delete(src);
    return copy;
}
