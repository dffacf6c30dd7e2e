// The sizes derived from skin bitmaps.
#include <gtest/gtest.h>

#include "SkinMetrics.h"

namespace {

TEST(SkinMetricsRules, EndPiecesAreUsedOnlyAtTheirHeight) {
    auto piece = [](int w, int h) { return PieceSize{true, w, h}; };
    SkinPieceSizes none;
    // An empty set stands for a skin without pieces: the row falls back to 22 high and the title
    // takes no width.
    SkinMetrics m = DeriveSkinMetrics(none);
    EXPECT_EQ(m.Row(SkinRow::Background).height, 22);
    EXPECT_EQ(m.titleWidth, 0);

    SkinPieceSizes p;
    // This piece sets the row height to 30, so the background's ends are held against 30 and no
    // longer against 22.
    p[SkinPiece::Background] = piece(10, 30);
    p[SkinPiece::BackgroundLeft] = piece(4, 25);  // wrong height: ignored
    p[SkinPiece::BackgroundRight] = piece(5, 30); // used
    p[SkinPiece::Selection] = piece(8, 30);
    p[SkinPiece::SelectionLeft] = piece(3, 22); // selection ends must be 22 high
    // As high as the selection's middle and still unused: rightWidth below is 0, since the ends of
    // the selection do not follow the row height.
    p[SkinPiece::SelectionRight] = piece(3, 30);
    p[SkinPiece::Separator] = piece(6, 4);
    p[SkinPiece::SeparatorLeft] = piece(2, 4);
    p[SkinPiece::Title] = piece(50, 20); // not 22 high: unused
    m = DeriveSkinMetrics(p);
    EXPECT_EQ(m.Row(SkinRow::Background).height, 30);
    EXPECT_EQ(m.Row(SkinRow::Background).width, 10);
    EXPECT_EQ(m.Row(SkinRow::Background).leftWidth, 0);
    EXPECT_EQ(m.Row(SkinRow::Background).rightWidth, 5);
    EXPECT_EQ(m.Row(SkinRow::Selection).height, 30);
    EXPECT_EQ(m.Row(SkinRow::Selection).leftWidth, 3);
    EXPECT_EQ(m.Row(SkinRow::Selection).rightWidth, 0);
    EXPECT_EQ(m.Row(SkinRow::Separator).leftWidth, 2);
    EXPECT_EQ(m.titleWidth, 0);

    // With no middle piece the row stays 22 high, so a left end of 22 now fits and gives its width
    // of 4.
    SkinPieceSizes noBackground;
    noBackground[SkinPiece::BackgroundLeft] = piece(4, 22);
    noBackground[SkinPiece::Title] = piece(40, 22);
    m = DeriveSkinMetrics(noBackground);
    EXPECT_EQ(m.Row(SkinRow::Background).leftWidth, 4);
    EXPECT_EQ(m.titleWidth, 40);
}

} // namespace
