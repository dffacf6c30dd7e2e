/*
 * Scales the 96-DPI layout to a monitor's DPI. MenuMetricsForDpi builds on the other two
 * functions: lengths are rounded to the nearest pixel, while the icon size steps between fixed
 * sizes.
 */
#include "MenuScale.h"

#include <initializer_list>

int ScaleToDpi(int value, int dpi) {
    if (dpi <= 0)
        dpi = kBaseDpi;
    // Rounded half away from zero, like MulDiv.
    const long long scaled = static_cast<long long>(value) * dpi;
    // 22 at 120 DPI is 2640, and (2640 + 48) / 96 = 28; -22 gives -28.
    const long long half = kBaseDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kBaseDpi : (scaled - half) / kBaseDpi);
}

int MenuIconSizeForDpi(int dpi) {
    if (dpi <= 0)
        dpi = kBaseDpi;
    // Rounded down, so each band starts exactly at its DPI.
    const int wanted = 16 * dpi / kBaseDpi;
    int size = 16;
    // The sizes must stay in ascending order, as the last one that fits wins: 168 DPI wants 28 and
    // gets 24.
    for (int band : {20, 24, 32})
        if (band <= wanted)
            size = band;
    return size;
}

MenuMetrics MenuMetricsForDpi(int dpi, int baseSideWidth) {
    if (dpi <= 0)
        dpi = kBaseDpi;
    MenuMetrics m;
    m.dpi = dpi;
    m.itemHeight = ScaleToDpi(22, dpi);
    m.itemMinWidth = ScaleToDpi(80, dpi);
    m.itemMaxWidth = ScaleToDpi(384, dpi);
    m.textIndent = ScaleToDpi(34, dpi);
    m.iconCentre = ScaleToDpi(14, dpi);
    m.iconSize = MenuIconSizeForDpi(dpi);
    m.separatorHeight = ScaleToDpi(5, dpi);
    m.separatorLineTop = ScaleToDpi(2, dpi);
    // Below 48 DPI the scaled line would round to 0 and vanish.
    m.line = ScaleToDpi(1, dpi) < 1 ? 1 : ScaleToDpi(1, dpi);
    m.sideWidth = baseSideWidth > 0 ? ScaleToDpi(baseSideWidth, dpi) : 0;
    return m;
}
