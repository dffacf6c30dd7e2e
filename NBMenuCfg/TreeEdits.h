#pragma once
// Changing the structure of the editor's tree control: inserting, copying,
// moving and deleting items with their payloads, labels and images. Moves copy
// the subtree item by item inside one freeze of the tree and then delete the
// original; nothing here asks, shows fields or marks anything changed.
#include <wx/treectrl.h>

// A new item with `text` and nothing else beside `item`: directly before it
// (`before`) or directly after it. Invalid for an invalid item or the root.
wxTreeItemId InsertSibling(wxTreeCtrl& tree, const wxTreeItemId& item, bool before,
                           const wxString& text);

// Copies `src` with its whole subtree beside `target` (see InsertSibling),
// with payloads, labels, images and expanded states. Invalid when either is
// invalid, `target` is the root, or `target` lies inside `src`.
wxTreeItemId CopySubtree(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                         bool before);

// CopySubtree, then `src` deleted. Invalid, and nothing changed, also when
// `src` is `target` or already stands where it would go.
wxTreeItemId MoveItem(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                      bool before);

// Deletes the item with its subtree, however deep.
void DeleteItem(wxTreeCtrl& tree, const wxTreeItemId& item);

// The tree control removes an item's descendants level by level on the stack;
// a very deep subtree is taken apart from its deepest submenus upwards first,
// so that no removal goes far down.
void TakeApartDeepSubtree(wxTreeCtrl& tree, const wxTreeItemId& item);
