// The sizes derived from skin bitmaps.
#include <gtest/gtest.h>

#include "SkinMetrics.h"

namespace {

TEST(SkinMetricsRules, EndPiecesAreUsedOnlyAtTheirHeight) {
    auto piece = [](int w, int h) { return PieceSize{true, w, h}; };
    SkinPieceSizes none;
    SkinMetrics m = DeriveSkinMetrics(none);
    EXPECT_EQ(m.backgroundHeight, 22);
    EXPECT_EQ(m.titleWidth, 0);

    SkinPieceSizes p;
    p.background = piece(10, 30);
    p.backgroundLeft = piece(4, 25);  // wrong height: ignored
    p.backgroundRight = piece(5, 30); // used
    p.selection = piece(8, 30);
    p.selectionLeft = piece(3, 22); // selection ends must be 22 high
    p.selectionRight = piece(3, 30);
    p.separator = piece(6, 4);
    p.separatorLeft = piece(2, 4);
    p.title = piece(50, 20); // not 22 high: unused
    m = DeriveSkinMetrics(p);
    EXPECT_EQ(m.backgroundHeight, 30);
    EXPECT_EQ(m.backgroundWidth, 10);
    EXPECT_EQ(m.backgroundLeftWidth, 0);
    EXPECT_EQ(m.backgroundRightWidth, 5);
    EXPECT_EQ(m.selectionHeight, 30);
    EXPECT_EQ(m.selectionLeftWidth, 3);
    EXPECT_EQ(m.selectionRightWidth, 0);
    EXPECT_EQ(m.separatorLeftWidth, 2);
    EXPECT_EQ(m.titleWidth, 0);

    SkinPieceSizes noBackground;
    noBackground.backgroundLeft = piece(4, 22);
    noBackground.title = piece(40, 22);
    m = DeriveSkinMetrics(noBackground);
    EXPECT_EQ(m.backgroundLeftWidth, 4);
    EXPECT_EQ(m.titleWidth, 40);
}

} // namespace
