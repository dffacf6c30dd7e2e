#pragma once
// The payload of every item of the editor's tree: the id of the document's
// node the item shows (EditorDocument.h). The texts live in the document only;
// the control keeps nothing else but what it shows.
#include <wx/treectrl.h>

#include "EditorDocument.h"

class MenuItemData : public wxTreeItemData {
public:
    explicit MenuItemData(NodeId node) : m_node(node) {}

    NodeId Node() const { return m_node; }

private:
    NodeId m_node;
};
