#pragma once
// The payload of every item of the editor's tree: the entry's three texts, and
// the image the tree shows for it when closed. The image is kept here as well
// as in the control, so that copying a submenu of thousands of entries needs
// not ask the control for each entry's image (every question is a message);
// it is set only together with the control's (SetShownImage in WxTree.h).
#include <utility>

#include <wx/treectrl.h>

#include "ItemTexts.h"

class MenuItemData : public wxTreeItemData {
public:
    explicit MenuItemData(ItemTexts texts, int image = -1)
        : m_texts(std::move(texts)), m_image(image) {}

    const ItemTexts& Texts() const { return m_texts; }
    ItemTexts& Texts() { return m_texts; }

    // The image index the item shows when closed; -1 for none.
    int Image() const { return m_image; }
    void SetImage(int image) { m_image = image; }

private:
    ItemTexts m_texts;
    int m_image;
};
