#pragma once
// The editor's tree control seen through the node interface of TreeWalk.h
// (walking), and the two questions every part of the editor asks of an item.
#include <wx/treectrl.h>

#include "EditorDocument.h"
#include "MenuItemData.h"

inline bool HasChildren(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    return tree.GetFirstChild(item, cookie).IsOk();
}

// The document's node an item shows; kNoNode for an invalid item or one
// without a payload.
inline NodeId NodeOf(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    const auto* data = item.IsOk() ? static_cast<MenuItemData*>(tree.GetItemData(item)) : nullptr;
    return data ? data->Node() : kNoNode;
}

struct WxTree {
    const wxTreeCtrl& tree;

    bool Valid(const wxTreeItemId& item) const { return item.IsOk(); }
    wxTreeItemId FirstChild(const wxTreeItemId& item) const {
        wxTreeItemIdValue cookie;
        return item.IsOk() ? tree.GetFirstChild(item, cookie) : wxTreeItemId();
    }
    wxTreeItemId NextSibling(const wxTreeItemId& item) const { return tree.GetNextSibling(item); }
    wxTreeItemId Parent(const wxTreeItemId& item) const { return tree.GetItemParent(item); }
};
