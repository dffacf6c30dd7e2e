#include "ItemMetrics.h"

#include <algorithm>

const wchar_t* const kHiddenOpenItemText = L"< . >";

ItemSize BaseItemSize(bool hasBackgroundBitmap, int backgroundHeight) {
    ItemSize size;
    size.height = static_cast<UINT>(hasBackgroundBitmap && backgroundHeight > 0 ? backgroundHeight
                                                                                : kItemHeight);
    size.width = kItemMinWidth;
    size.result = 0;
    return size;
}

ItemSize SeparatorSize() {
    ItemSize size;
    size.width = 1;
    size.height = kSeparatorHeight;
    size.result = 1;
    return size;
}

ItemSize TextItemSize(const ItemSize& base, SIZE textExtent, int sideWidth) {
    ItemSize size = base;
    if (textExtent.cy > 0 && static_cast<UINT>(textExtent.cy) > size.height)
        size.height = static_cast<UINT>(textExtent.cy);
    long width = std::max<long>(textExtent.cx, 0) + std::max(sideWidth, 0) + kTextIndent;
    size.width = static_cast<UINT>(std::min<long>(width, kItemMaxWidth));
    size.result = static_cast<int>(size.width);
    return size;
}

ItemSize HiddenItemSize(const ItemSize& base) {
    ItemSize size = base;
    size.height = 0;
    size.result = static_cast<int>(size.width);
    return size;
}

POINT IconOrigin(int left, int top, SIZE icon) {
    POINT p;
    p.x = left + kIconCentre - icon.cx / 2;
    p.y = top + (kItemHeight - icon.cy) / 2;
    return p;
}

int CheckIconCentre(int left, bool hasIcon, int iconWidth) {
    return hasIcon ? left + iconWidth + kIconCentre : left + kIconCentre;
}
