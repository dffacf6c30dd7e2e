#pragma once
// The editor's tree control as a mirror of its document (EditorDocument.h):
// every item shows one node and holds only its id. The whole tree is built
// after a load; from then on the document reports each change as it is made
// (including undoing and redoing) and the mirror changes the control to match,
// without recursion however deep the subtree. A moved subtree is built at its
// new place before the old items go, keeping the selection inside it and the
// submenus that were open; a subtree that comes back opens as it was.
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include <wx/treectrl.h>

#include "EditorDocument.h"

// The label and image an item shows for its texts.
struct ItemLook {
    wxString label;
    int image = -1;
};

class TreeMirror : public DocumentObserver {
public:
    // `lookOf` gives an entry's label and image, so that each item goes in
    // with them in one insertion; `refresh` shows an item anew from its node
    // (a submenu once its children exist, an item whose texts or children
    // changed).
    using LookOf = std::function<ItemLook(NodeId)>;
    using Refresh = std::function<void(const wxTreeItemId&)>;

    TreeMirror(wxTreeCtrl& tree, const EditorDocument& document, LookOf lookOf, Refresh refresh);

    // The control emptied and filled from the document.
    void Rebuild();
    // The item that shows `node`; invalid for a node not in the tree.
    wxTreeItemId ItemOf(NodeId node) const;

    void Attached(NodeId node) override;
    void Detached(NodeId node, NodeId oldParent) override;
    void Moved(NodeId node, NodeId oldParent) override;
    void TextsChanged(NodeId node) override;

private:
    // The item of `node` at its place in the document, with its subtree.
    void Build(NodeId node);
    void BuildChildren(NodeId node, const wxTreeItemId& item);
    // Notes which submenus of the items of `node`'s subtree are open.
    void NoteOpen(NodeId node);
    void Forget(NodeId node);
    // A parent that gained or lost children shows what it is now.
    void RefreshParent(NodeId parent);

    wxTreeCtrl& m_tree;
    const EditorDocument& m_doc;
    LookOf m_lookOf;
    Refresh m_refresh;
    std::unordered_map<NodeId, wxTreeItemId> m_items;
    // Submenus that were open when their items went.
    std::unordered_set<NodeId> m_open;
};
