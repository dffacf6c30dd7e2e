#pragma once
// The editor's tree control seen through the node interface of TreeWalk.h.
#include <wx/treectrl.h>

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
