#pragma once
// Sizes and positions of owner-drawn menu items: the measured size of an item
// and where its icon, check icon and text go, at the DPI the metrics were made
// for (MenuScale.h; the defaults are those of 96 DPI).
#include <windows.h>

#include "MenuScale.h"
#include "TString.h"

// Text of the hidden open-this-folder item; it takes no room and is never drawn.
extern const wchar_t* const kHiddenOpenItemText;

// The layout at 96 DPI.
constexpr int kItemHeight = 22;     // default item height and the row of every icon
constexpr int kItemMinWidth = 80;   // width of an item without text
constexpr int kItemMaxWidth = 384;  // no item is wider
constexpr int kTextIndent = 34;     // text starts this far right of the side band
constexpr int kIconCentre = 14;     // icon centre, right of the side band
constexpr int kSeparatorHeight = 5; // a separator is 1 x 5

struct ItemSize {
    UINT width = 0;
    UINT height = 0;
    int result = 0; // what MeasureItem returns
};

// Size of an item before its text is looked at: the background bitmap's height
// (scaled to the DPI) when one is set, else the item height; the minimum width.
ItemSize BaseItemSize(bool hasBackgroundBitmap, int backgroundHeight,
                      const MenuMetrics& m = MenuMetrics());

// Size of a separator.
ItemSize SeparatorSize(const MenuMetrics& m = MenuMetrics());

// Size of an item with a non-empty text, given the text's measured extent:
// at least the base height, text width + side band + text indent, at most the
// maximum width.
ItemSize TextItemSize(const ItemSize& base, SIZE textExtent, const MenuMetrics& m);

// Size of the hidden open-this-folder item.
ItemSize HiddenItemSize(const ItemSize& base);

// Top-left corner of an icon of the given size on an item whose left edge
// (after the side band) is `left`: centred on the icon centre right of it,
// vertically in the item-height row.
POINT IconOrigin(int left, int top, SIZE icon, const MenuMetrics& m = MenuMetrics());

// Horizontal centre of the check icon: where the item icon would be when the
// item has none, else right of the item icon.
int CheckIconCentre(int left, bool hasIcon, int iconWidth, const MenuMetrics& m = MenuMetrics());
