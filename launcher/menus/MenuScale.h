#pragma once
// Menu sizes at a monitor's DPI. Every size of an owner-drawn item is laid out
// for 96 DPI (100 %) and scaled from there; icons come in the standard sizes
// 16, 20, 24 and 32 so that they are loaded at a size their files hold instead
// of being stretched from 16 pixels.

constexpr int kBaseDpi = 96;

// `value` (laid out for 96 DPI) at `dpi`, rounded to the nearest pixel. A DPI of
// 0 or less counts as 96.
int ScaleToDpi(int value, int dpi);

// Icon size of menu items at `dpi`: the largest of 16, 20, 24 and 32 that is not
// above 16 scaled to the DPI (16 below 120 DPI, 20 from 120, 24 from 144, 32
// from 192).
int MenuIconSizeForDpi(int dpi);

// The pixel sizes of one menu's items at one DPI.
struct MenuMetrics {
    int dpi = kBaseDpi;
    int itemHeight = 22;      // default item height and the row icons are centred in
    int itemMinWidth = 80;    // width of an item without text
    int itemMaxWidth = 384;   // no item is wider
    int textIndent = 34;      // text starts this far right of the side band
    int iconCentre = 14;      // icon centre, right of the side band
    int iconSize = 16;        // item and check icons are square
    int separatorHeight = 5;  // a separator item's height
    int separatorLineTop = 2; // the separator line's offset from the item top
    int line = 1;             // separator line and selection frame thickness
    int sideWidth = 0;        // the side band
};

// The metrics at `dpi` for a menu whose side band is `baseSideWidth` wide at
// 96 DPI.
MenuMetrics MenuMetricsForDpi(int dpi, int baseSideWidth);
