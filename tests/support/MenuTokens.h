#pragma once
// A built menu as one line of tokens, so that a test compares the whole menu
// with what it expects in one assertion.
#include <functional>
#include <windows.h>

#include "MenuWithIcon.h"
#include "TString.h"

namespace nbtest {

// The token of a command or title item (one that is neither a separator nor a
// submenu) at `pos` of `h`.
using ItemToken =
    std::function<TString(const CMenuWithIcon& menu, HMENU h, int pos, const MENUITEMINFOW& info)>;

// One token per item, separated by blanks: "-" a separator, "[text: ...]" a
// submenu with its items, `item` for the rest; "!" before any item that is not
// owner-drawn (every item must be).
inline TString DescribeMenu(const CMenuWithIcon& menu, HMENU h, const ItemToken& item) {
    TString out;
    const int count = GetMenuItemCount(h);
    for (int pos = 0; pos < count; ++pos) {
        if (!out.empty())
            out += L" ";
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        GetMenuItemInfoW(h, static_cast<UINT>(pos), TRUE, &info);
        if (!(info.fType & MFT_OWNERDRAW))
            out += L"!";
        if (info.fType & MFT_SEPARATOR) {
            out += L"-";
        } else if (info.hSubMenu) {
            const TString* text = menu.SubmenuText(info.hSubMenu);
            const TString inner = DescribeMenu(menu, info.hSubMenu, item);
            out +=
                L"[" + (text ? *text : L"?") + L":" + (inner.empty() ? L"" : L" " + inner) + L"]";
        } else {
            out += item(menu, h, pos, info);
        }
    }
    return out;
}

} // namespace nbtest
