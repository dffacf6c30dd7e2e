// The measured sizes of menu items and where icons and checks go, at
// every DPI.
#include <gtest/gtest.h>

#include "ItemMetrics.h"

namespace {

TEST(ItemMetricsRules, MeasuredSizes) {
    ItemSize sep = SeparatorSize();
    EXPECT_EQ(sep.width, 1u);
    EXPECT_EQ(sep.height, 5u);
    EXPECT_EQ(sep.result, 1);

    ItemSize base = BaseItemSize(false, 30);
    EXPECT_EQ(base.height, 22u);
    EXPECT_EQ(base.width, 80u);
    EXPECT_EQ(BaseItemSize(true, 30).height, 30u);

    const MenuMetrics withSide = MenuMetricsForDpi(96, 6);
    const MenuMetrics plain = MenuMetricsForDpi(96, 0);
    ItemSize text = TextItemSize(base, SIZE{100, 16}, withSide);
    EXPECT_EQ(text.width, 140u);
    EXPECT_EQ(text.height, 22u);
    EXPECT_EQ(text.result, 140);
    EXPECT_EQ(TextItemSize(base, SIZE{100, 40}, plain).height, 40u);
    EXPECT_EQ(TextItemSize(base, SIZE{500, 16}, plain).width, 384u);
    EXPECT_EQ(TextItemSize(base, SIZE{350, 16}, plain).width, 384u);
    EXPECT_EQ(TextItemSize(base, SIZE{349, 16}, plain).width, 383u);

    ItemSize hidden = HiddenItemSize(base);
    EXPECT_EQ(hidden.height, 0u);
    EXPECT_EQ(hidden.result, 80);
}

TEST(ItemMetricsRules, IconAndCheckPositions) {
    POINT p = IconOrigin(6, 10, SIZE{16, 16});
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 13);
    p = IconOrigin(0, 0, SIZE{32, 32});
    EXPECT_EQ(p.x, -2);
    EXPECT_EQ(p.y, -5);
    EXPECT_EQ(CheckIconCentre(6, false, 16), 20);
    EXPECT_EQ(CheckIconCentre(6, true, 16), 36);
    EXPECT_EQ(CheckIconCentre(0, true, 32), 46);
}

// Every size scales with the monitor's DPI; icons take the standard size at or
// below 16 scaled, so they are loaded at a size icon files hold.
TEST(ItemMetricsRules, ScaleWithTheDpi) {
    struct Row {
        int dpi;
        int icon, height, indent, centre, maxWidth, separator, side;
    };
    const Row rows[] = {
        {96, 16, 22, 34, 14, 384, 5, 6},    {120, 20, 28, 43, 18, 480, 6, 8},
        {144, 24, 33, 51, 21, 576, 8, 9},   {168, 24, 39, 60, 25, 672, 9, 11},
        {192, 32, 44, 68, 28, 768, 10, 12}, {288, 32, 66, 102, 42, 1152, 15, 18},
        {72, 16, 17, 26, 11, 288, 4, 5},    {0, 16, 22, 34, 14, 384, 5, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dpi);
        const MenuMetrics m = MenuMetricsForDpi(r.dpi, 6);
        EXPECT_EQ(m.iconSize, r.icon);
        EXPECT_EQ(MenuIconSizeForDpi(r.dpi), r.icon);
        EXPECT_EQ(m.itemHeight, r.height);
        EXPECT_EQ(m.textIndent, r.indent);
        EXPECT_EQ(m.iconCentre, r.centre);
        EXPECT_EQ(m.itemMaxWidth, r.maxWidth);
        EXPECT_EQ(m.separatorHeight, r.separator);
        EXPECT_EQ(m.sideWidth, r.side);
        EXPECT_GE(m.line, 1);
        // The icon fits its row and ends left of the text.
        EXPECT_LE(m.iconSize, m.itemHeight);
        EXPECT_LT(m.iconCentre + m.iconSize / 2, m.textIndent);
    }
    // Band edges: 125 % is the first DPI with 20-pixel icons.
    EXPECT_EQ(MenuIconSizeForDpi(119), 16);
    EXPECT_EQ(MenuIconSizeForDpi(120), 20);
    EXPECT_EQ(MenuIconSizeForDpi(143), 20);
    EXPECT_EQ(MenuIconSizeForDpi(191), 24);
    EXPECT_EQ(MenuMetricsForDpi(96, 0).sideWidth, 0);

    // Measured and placed at 200 %: everything doubles, a skin row of 30 too.
    const MenuMetrics big = MenuMetricsForDpi(192, 6);
    EXPECT_EQ(BaseItemSize(true, 30, big).height, 60u);
    EXPECT_EQ(BaseItemSize(false, 30, big).height, 44u);
    EXPECT_EQ(BaseItemSize(false, 0, big).width, 160u);
    EXPECT_EQ(SeparatorSize(big).height, 10u);
    EXPECT_EQ(TextItemSize(BaseItemSize(false, 0, big), SIZE{200, 30}, big).width, 280u);
    EXPECT_EQ(TextItemSize(BaseItemSize(false, 0, big), SIZE{900, 50}, big).width, 768u);
    EXPECT_EQ(TextItemSize(BaseItemSize(false, 0, big), SIZE{900, 50}, big).height, 50u);
    POINT p = IconOrigin(12, 0, SIZE{32, 32}, big);
    EXPECT_EQ(p.x, 24);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(CheckIconCentre(12, true, 32, big), 72);
}

} // namespace
