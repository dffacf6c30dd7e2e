#pragma once
// Taking items out of the editor's tree control, however deep their subtree:
// the control removes an item's descendants level by level on the stack.
#include <wx/treectrl.h>

// Deletes the item with its subtree, however deep.
void DeleteItem(wxTreeCtrl& tree, const wxTreeItemId& item);

// A very deep subtree is taken apart from its deepest submenus upwards first,
// so that no removal goes far down.
void TakeApartDeepSubtree(wxTreeCtrl& tree, const wxTreeItemId& item);
