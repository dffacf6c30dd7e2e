#pragma once
// The payload of every item of the editor's tree: the entry's three texts.
#include <wx/treectrl.h>

#include "ItemTexts.h"
#include "TString.h"

class MenuItemData : public wxTreeItemData {
public:
    MenuItemData(const TString& name, const TString& target, const TString& icon)
        : m_name(name), m_target(target), m_icon(icon) {}
    explicit MenuItemData(const ItemTexts& texts)
        : MenuItemData(texts.name, texts.target, texts.icon) {}

    ItemTexts Texts() const { return ItemTexts{m_name, m_target, m_icon}; }

    TString m_name;   // display name; a folder entry's filter list
    TString m_target; // target without the custom icon; empty for a submenu
    TString m_icon;   // custom icon text
};
