/*
 * Builds what the menu tests hand over: a draw request with the menu handle in hwndItem, where
 * Windows puts it for menus, and a skin whose listed bitmaps are wrapped in SharedBitmap.
 */
#include "MenuTestSupport.h"

#include <vector>

namespace menutest {

DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, UINT state, RECT rect, HMENU menu) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = reinterpret_cast<HWND>(menu);
    dis.hDC = dc;
    dis.rcItem = rect;
    return dis;
}

SkinBitmaps SkinOf(std::initializer_list<std::pair<SkinPiece, HBITMAP>> pieces) {
    SkinBitmaps skin;
    for (const auto& piece : pieces)
        skin[piece.first] = SharedBitmap(piece.second);
    return skin;
}

} // namespace menutest
