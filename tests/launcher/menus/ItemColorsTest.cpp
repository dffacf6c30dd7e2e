// The colour table and the paint styles of menu items.
#include <gtest/gtest.h>

#include "ItemColors.h"

namespace {

// Follows the painting decisions as plain values, with no drawing: item id and owner-draw state
// give a kind, the kind and the available skin bitmaps give a style, and the style shrinks the
// item's rectangle to its working part.
TEST(ItemColorRules, TableAndStyles) {
    MenuColorTable t = DefaultMenuColors();
    EXPECT_EQ(ColorOf(t, MenuColor::SideBand), RGB(55, 109, 184));
    EXPECT_EQ(ColorOf(t, MenuColor::SeparatorLine), RGB(166, 166, 166));
    EXPECT_EQ(ColorOf(t, MenuColor::SelectedBackground), RGB(235, 235, 255));

    // The cases overlap on purpose to pin precedence: id 0 is a separator even when selected,
    // grayed beats disabled, and disabled without grayed is a title even under the selection.
    EXPECT_EQ(ClassifyPaintedItem(0, ODS_SELECTED), PaintedKind::Separator);
    EXPECT_EQ(ClassifyPaintedItem(5, ODS_GRAYED | ODS_DISABLED), PaintedKind::Grayed);
    EXPECT_EQ(ClassifyPaintedItem(5, ODS_DISABLED | ODS_SELECTED), PaintedKind::Title);
    EXPECT_EQ(ClassifyPaintedItem(5, ODS_SELECTED), PaintedKind::Selected);
    EXPECT_EQ(ClassifyPaintedItem(5, 0), PaintedKind::Normal);

    SkinAvailability none;
    ItemPaintStyle sel = ChooseItemPaintStyle(PaintedKind::Selected, none);
    // A selected item loses one pixel on each side, so 10..110 by 0..22 becomes 11..109 by 1..21.
    RECT work = WorkingRect(RECT{10, 0, 110, 22}, sel);
    EXPECT_EQ(sel.underlayColor, MenuColor::SelectionFrame);
    EXPECT_EQ(sel.fill, MenuColor::SelectedBackground);
    EXPECT_TRUE(work.left == 11 && work.top == 1 && work.right == 109 && work.bottom == 21);

    ItemPaintStyle sepStyle = ChooseItemPaintStyle(PaintedKind::Separator, none);
    work = WorkingRect(RECT{0, 40, 100, 45}, sepStyle);
    EXPECT_TRUE(work.top == 42 && work.bottom == 43);

    SkinAvailability skinned;
    skinned.title = skinned.selection = skinned.separator = true;
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Title, skinned).source,
              BackgroundSource::TitleBitmap);
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Selected, skinned).source,
              BackgroundSource::SelectionBitmap);
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Separator, skinned).source,
              BackgroundSource::SeparatorBitmap);
    EXPECT_EQ(ChooseItemPaintStyle(PaintedKind::Title, none).text, MenuColor::TitleText);
}

} // namespace
