/*
 * Works out the sizes of owner-drawn items and where their icons go, from metrics already scaled
 * to a DPI. A base size comes first, and the text and hidden variants adjust a copy of it.
 */
#include "ItemMetrics.h"

#include <algorithm>

const wchar_t* const kHiddenOpenItemText = L"< . >";

ItemSize BaseItemSize(bool hasBackgroundBitmap, int backgroundHeight, const MenuMetrics& m) {
    ItemSize size;
    size.height = static_cast<UINT>(hasBackgroundBitmap && backgroundHeight > 0
                                        ? ScaleToDpi(backgroundHeight, m.dpi)
                                        : m.itemHeight);
    size.width = static_cast<UINT>(m.itemMinWidth);
    size.result = 0;
    return size;
}

ItemSize SeparatorSize(const MenuMetrics& m) {
    ItemSize size;
    size.width = 1;
    size.height = static_cast<UINT>(m.separatorHeight);
    size.result = 1;
    return size;
}

ItemSize TextItemSize(const ItemSize& base, SIZE textExtent, const MenuMetrics& m) {
    ItemSize size = base;
    if (textExtent.cy > 0 && static_cast<UINT>(textExtent.cy) > size.height)
        size.height = static_cast<UINT>(textExtent.cy);
    // The base width is replaced, not kept as a minimum: with the default metrics a 20-pixel text
    // gives 20 + 0 + 34 = 54, and a 400-pixel one gives 434, cut to 384.
    long width = std::max<long>(textExtent.cx, 0) + std::max(m.sideWidth, 0) + m.textIndent;
    size.width = static_cast<UINT>(std::min<long>(width, m.itemMaxWidth));
    size.result = static_cast<int>(size.width);
    return size;
}

ItemSize HiddenItemSize(const ItemSize& base) {
    ItemSize size = base;
    size.height = 0;
    size.result = static_cast<int>(size.width);
    return size;
}

POINT IconOrigin(int left, int top, SIZE icon, const MenuMetrics& m) {
    POINT p;
    // With the default metrics a 16 x 16 icon at (0, 0) goes to x = 14 - 8 = 6, y = (22 - 16) / 2
    // = 3.
    p.x = left + m.iconCentre - icon.cx / 2;
    p.y = top + (m.itemHeight - icon.cy) / 2;
    return p;
}

int CheckIconCentre(int left, bool hasIcon, int iconWidth, const MenuMetrics& m) {
    return hasIcon ? left + iconWidth + m.iconCentre : left + m.iconCentre;
}
