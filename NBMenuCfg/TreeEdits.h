#pragma once
// Changing the structure of the editor's tree control: inserting, copying,
// moving and deleting items with their payloads, labels and images. Moves copy
// the subtree item by item inside one freeze of the tree and then delete the
// original; nothing here asks, shows fields or marks anything changed.
#include <functional>

#include <wx/treectrl.h>

// Where a new or moved item goes, beside the item it is placed by.
enum class Place { Before, After };

// A new item with `text` and nothing else directly before or after `item`.
// Invalid for an invalid item or the root.
wxTreeItemId InsertSibling(wxTreeCtrl& tree, const wxTreeItemId& item, Place place,
                           const wxString& text);

// Copies `src` with its whole subtree beside `target` (see InsertSibling),
// with payloads, labels, images and expanded states. Invalid when either is
// invalid, `target` is the root, or `target` lies inside `src`.
wxTreeItemId CopySubtree(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                         Place place);

// CopySubtree, then `src` deleted. Invalid, and nothing changed, also when
// `src` is `target` or already stands where it would go. The copy takes the
// texts over from the original's payloads instead of copying them. `copied`,
// when given, is called with the copy before the original goes (a selection
// inside the original can move into the copy there, so that the delete moves
// no selection); the original's payloads hold no texts by then.
wxTreeItemId MoveItem(wxTreeCtrl& tree, const wxTreeItemId& src, const wxTreeItemId& target,
                      Place place,
                      const std::function<void(const wxTreeItemId& copy)>& copied = nullptr);

// Deletes the item with its subtree, however deep.
void DeleteItem(wxTreeCtrl& tree, const wxTreeItemId& item);

// The tree control removes an item's descendants level by level on the stack;
// a very deep subtree is taken apart from its deepest submenus upwards first,
// so that no removal goes far down.
void TakeApartDeepSubtree(wxTreeCtrl& tree, const wxTreeItemId& item);
