#pragma once
// The editor's tree control seen through the node interfaces of TreeWalk.h
// (walking) and CommandTree.h (loading and saving), and the two questions
// every part of the editor asks of an item.
#include <functional>
#include <utility>

#include <wx/treectrl.h>

#include "ItemTexts.h"
#include "MenuItemData.h"

inline bool HasChildren(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    return tree.GetFirstChild(item, cookie).IsOk();
}

// The item's payload; null for an invalid item or one without.
inline MenuItemData* PayloadOf(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    return item.IsOk() ? static_cast<MenuItemData*>(tree.GetItemData(item)) : nullptr;
}

// Shows `image` on the closed item and notes it in the item's payload `data`,
// which keeps it for copies (see MenuItemData.h).
inline void SetShownImage(wxTreeCtrl& tree, const wxTreeItemId& item, MenuItemData& data,
                          int image) {
    tree.SetItemImage(item, image);
    data.SetImage(image);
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
    const ItemTexts* Texts(const wxTreeItemId& item) const {
        const MenuItemData* data = PayloadOf(tree, item);
        return data ? &data->Texts() : nullptr;
    }
};

// The label and image an item shows for its texts.
struct ItemLook {
    wxString label;
    int image = -1;
};

// The tree control as a tree the command file is loaded into. How items look
// is handed in: `lookOf` gives an entry's label and image, so that each entry
// goes in with them in one insertion; `refresh` shows a submenu once its
// children exist.
struct WxCommandTree : WxTree {
    wxTreeCtrl& control;
    std::function<ItemLook(const ItemTexts&)> lookOf;
    std::function<void(const wxTreeItemId&)> refresh;

    WxCommandTree(wxTreeCtrl& tree, std::function<ItemLook(const ItemTexts&)> lookOf,
                  std::function<void(const wxTreeItemId&)> refresh)
        : WxTree{tree}, control(tree), lookOf(std::move(lookOf)), refresh(std::move(refresh)) {}

    void SetTexts(const wxTreeItemId& item, const ItemTexts& texts) {
        control.SetItemData(item, new MenuItemData(texts));
    }
    wxTreeItemId AddEntry(const wxTreeItemId& parent, const ItemTexts& texts) {
        const ItemLook look = lookOf(texts);
        return control.AppendItem(parent, look.label, look.image, -1,
                                  new MenuItemData(texts, look.image));
    }
    wxTreeItemId AddSubmenu(const wxTreeItemId& parent, const ItemTexts& texts) {
        return control.AppendItem(parent, texts.name, -1, -1, new MenuItemData(texts));
    }
    void SubmenuDone(const wxTreeItemId& item) { refresh(item); }
};
