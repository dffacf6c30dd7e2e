#pragma once
// The payload of every item of the editor's tree: the entry's three texts.
#include <utility>

#include <wx/treectrl.h>

#include "ItemTexts.h"

class MenuItemData : public wxTreeItemData {
public:
    explicit MenuItemData(ItemTexts texts) : m_texts(std::move(texts)) {}

    const ItemTexts& Texts() const { return m_texts; }
    ItemTexts& Texts() { return m_texts; }

private:
    ItemTexts m_texts;
};
