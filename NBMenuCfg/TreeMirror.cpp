/*
 * Keeps tree items in step with the document's nodes, through a map from node to item. New items
 * find their place by looking up the items of their parent and previous sibling in that map, so
 * those must be in the control first. Each notification reads the document as it stands after the
 * change. Which submenus were open is noted before their old items go and used up when the subtree
 * is built again.
 */
#include "TreeMirror.h"

#include <utility>
#include <vector>

#include <wx/wupdlock.h>

#include "MenuItemData.h"
#include "TreeEdits.h"
#include "TreeWalk.h"
#include "WxTree.h"

TreeMirror::TreeMirror(wxTreeCtrl& tree, const EditorDocument& document, LookOf lookOf,
                       Refresh refresh)
    : m_tree(tree), m_doc(document), m_lookOf(std::move(lookOf)), m_refresh(std::move(refresh)) {}

void TreeMirror::Rebuild() {
    wxWindowUpdateLocker noUpdates(&m_tree);
    const wxTreeItemId oldRoot = m_tree.GetRootItem();
    if (oldRoot.IsOk()) {
        TakeApartDeepSubtree(m_tree, oldRoot);
        m_tree.DeleteAllItems();
    }
    // Ids of deleted items must not be found again, and an old open mark must not open a new node
    // with the same id.
    m_items.clear();
    m_open.clear();
    const wxTreeItemId root =
        m_tree.AddRoot(L"root", -1, -1, new MenuItemData(EditorDocument::kRoot));
    // The root is in the map too, so that Build finds a parent for a top-level entry.
    m_items[EditorDocument::kRoot] = root;
    BuildChildren(EditorDocument::kRoot, root);
}

wxTreeItemId TreeMirror::ItemOf(NodeId node) const {
    const auto found = m_items.find(node);
    return found == m_items.end() ? wxTreeItemId() : found->second;
}

void TreeMirror::Build(NodeId node) {
    const wxTreeItemId parent = ItemOf(m_doc.Parent(node));
    const NodeId previous = m_doc.PrevSibling(node);
    const ItemLook look = m_lookOf(node);
    auto* data = new MenuItemData(node);
    const wxTreeItemId item =
        previous == kNoNode
            ? m_tree.InsertItem(parent, 0, look.label, look.image, -1, data)
            : m_tree.InsertItem(parent, ItemOf(previous), look.label, look.image, -1, data);
    m_items[node] = item;
    BuildChildren(node, item);
}

void TreeMirror::BuildChildren(NodeId node, const wxTreeItemId& item) {
    struct Level {
        NodeId node;
        wxTreeItemId item;
        NodeId next;
    };
    // Each level remembers the next child to add, which takes the place of recursion; the vector
    // grows with the depth, not with the number of entries.
    std::vector<Level> levels{{node, item, m_doc.FirstChild(node)}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == kNoNode) {
            // Its children exist: it can show as a submenu, and open.
            const Level done = level;
            levels.pop_back();
            if (done.node == EditorDocument::kRoot || !m_tree.ItemHasChildren(done.item))
                continue;
            m_refresh(done.item);
            // erase gives 1 for a submenu noted as open, so each note is used once.
            if (m_open.erase(done.node))
                m_tree.Expand(done.item);
            continue;
        }
        const NodeId child = level.next;
        // Advanced before the push below, which may move the vector's elements and leave `level`
        // dangling.
        level.next = m_doc.NextSibling(child);
        const ItemLook look = m_lookOf(child);
        const wxTreeItemId childItem =
            m_tree.AppendItem(level.item, look.label, look.image, -1, new MenuItemData(child));
        m_items[child] = childItem;
        const NodeId grandchild = m_doc.FirstChild(child);
        if (grandchild != kNoNode)
            levels.push_back(Level{child, childItem, grandchild});
    }
}

// Must run while the map still leads to the old items.
void TreeMirror::NoteOpen(NodeId node) {
    const auto note = [&](NodeId submenu) {
        const wxTreeItemId item = ItemOf(submenu);
        if (m_doc.FirstChild(submenu) != kNoNode && item.IsOk() && m_tree.IsExpanded(item))
            m_open.insert(submenu);
    };
    note(node);
    WalkSubtree(m_doc, node, note, [](NodeId) {});
}

void TreeMirror::Forget(NodeId node) {
    m_items.erase(node);
    WalkSubtree(
        m_doc, node, [&](NodeId below) { m_items.erase(below); }, [](NodeId) {});
}

void TreeMirror::RefreshParent(NodeId parent) {
    if (parent != EditorDocument::kRoot && m_doc.Contains(parent))
        m_refresh(ItemOf(parent));
}

void TreeMirror::Attached(NodeId node) {
    wxWindowUpdateLocker noUpdates(&m_tree);
    Build(node);
    RefreshParent(m_doc.Parent(node));
}

void TreeMirror::Detached(NodeId node, NodeId oldParent) {
    // Fetched first, since Forget takes the node out of the map.
    const wxTreeItemId item = ItemOf(node);
    NoteOpen(node);
    Forget(node);
    if (item.IsOk())
        DeleteItem(m_tree, item);
    RefreshParent(oldParent);
}

// The map leads to the old items until Build overwrites its entries, so the old item and the open
// submenus are read before it. No Forget is needed, and afterwards ItemOf gives the new item to
// select.
void TreeMirror::Moved(NodeId node, NodeId oldParent) {
    wxWindowUpdateLocker noUpdates(&m_tree);
    const wxTreeItemId old = ItemOf(node);
    NoteOpen(node);
    // A selection inside the subtree moves into the new items before the old
    // ones go, so that the delete does not move it to a neighbour first.
    const NodeId selected = NodeOf(m_tree, m_tree.GetSelection());
    const bool carried = selected != kNoNode && IsSameOrInside(m_doc, selected, node);
    Build(node);
    if (carried)
        m_tree.SelectItem(ItemOf(selected));
    if (old.IsOk())
        DeleteItem(m_tree, old);
    RefreshParent(oldParent);
    RefreshParent(m_doc.Parent(node));
}

void TreeMirror::TextsChanged(NodeId node) {
    const wxTreeItemId item = ItemOf(node);
    if (item.IsOk())
        m_refresh(item);
}
