// COwnerDrawMenu without tracking: what MeasureItem reports, the pixels DrawItem
// paints into a DIB section, the item registry, and mnemonic handling on a real
// popup.
#include <string>
#include <gtest/gtest.h>

#include "HeapBytes.h"
#include "MenuTestSupport.h"
#include "OwnerDrawMenu.h"
#include "SharedBitmap.h"
#include "TestSupport.h"

namespace {

// The colours DrawItem uses when no skin piece replaces them. The tests compare exact pixels, so a
// change of colour in the menu has to be made here too.
const COLORREF kSide = RGB(55, 109, 184);
const COLORREF kFrame = RGB(0, 0, 255);
const COLORREF kSelected = RGB(235, 235, 255);
const COLORREF kTitle = RGB(128, 128, 128);
const COLORREF kGrayed = RGB(200, 200, 200);
const COLORREF kGrayedText = RGB(150, 150, 150);
const COLORREF kLine = RGB(166, 166, 166);

// The sizes start at zero and MeasureItem fills them in. For a submenu the id is its handle cut to
// 32 bits.
MEASUREITEMSTRUCT MeasureRequest(UINT id) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = id;
    return mis;
}

// The text as the system's menu font draws it on one line (a mnemonic marker
// takes no room), at the screen's DPI.
SIZE MenuFontExtent(const TString& text) {
    NONCLIENTMETRICSW metrics = {};
    // The call checks this size and fails when it is not set.
    metrics.cbSize = sizeof metrics;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    UniqueFont font(CreateFontIndirectW(&metrics.lfMenuFont));
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    // Declared last, so it is destroyed first, before the DC and the font it refers to.
    SelectGuard select(dc.get(), font.get());
    RECT bounds = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only extends the rectangle. As it starts at 0, 0, its right
    // and bottom edges are the width and height of the text.
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_SINGLELINE | DT_CALCRECT);
    return SIZE{bounds.right, bounds.bottom};
}

TEST(OwnerDrawMeasure, SizesByItemKind) {
    // The second argument is the width of the side band, which is part of the measured widths
    // below.
    COwnerDrawMenu menu(nullptr, 6);
    menu.InsertItem(100, L"Open &file");
    menu.InsertItem(101, L"");
    menu.InsertItem(102, L"< . >");
    menu.InsertItem(103, TString(100, L'W'));
    HMENU sub = CreatePopupMenu();
    menu.InsertSubmenu(sub, L"&Tools");

    // Id 0 stands for a separator, which is known without having been inserted: 1 wide and 5 high.
    MEASUREITEMSTRUCT mis = MeasureRequest(0);
    EXPECT_EQ(menu.MeasureItem(&mis), 1);
    EXPECT_EQ(mis.itemWidth, 1u);
    EXPECT_EQ(mis.itemHeight, 5u);

    mis = MeasureRequest(100);
    SIZE extent = MenuFontExtent(L"Open &file");
    // The width is the text plus the 6 pixel side band plus 34 pixels in front of the text, so a
    // text 60 wide gives 100. The return value repeats it.
    int width = menu.MeasureItem(&mis);
    EXPECT_EQ(width, extent.cx + 6 + 34);
    EXPECT_EQ(mis.itemWidth, static_cast<UINT>(width));
    // An item is at least 22 high and grows only when the menu font is taller than that.
    EXPECT_EQ(mis.itemHeight, static_cast<UINT>(std::max<LONG>(22, extent.cy)));

    mis = MeasureRequest(101); // no text
    // Without a text the return value is 0 while the request still gets a width of 80. An unknown
    // id, at the end of this test, gets the same answer.
    EXPECT_EQ(menu.MeasureItem(&mis), 0);
    EXPECT_EQ(mis.itemWidth, 80u);
    EXPECT_EQ(mis.itemHeight, 22u);

    mis = MeasureRequest(102); // the hidden open-this-folder item
    menu.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 0u);

    // A hundred W's reach the upper limit, so the expected width is the constant 384 and not a sum
    // that depends on the font; the side band adds nothing to it.
    mis = MeasureRequest(103);
    EXPECT_EQ(menu.MeasureItem(&mis), 384);
    EXPECT_EQ(mis.itemWidth, 384u);

    // A submenu has no command id, so its text is found by the handle passed as the item id.
    mis = MeasureRequest(static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub)));
    EXPECT_EQ(menu.MeasureItem(&mis), MenuFontExtent(L"&Tools").cx + 6 + 34);

    mis = MeasureRequest(999); // unknown id
    EXPECT_EQ(menu.MeasureItem(&mis), 0);
    EXPECT_EQ(mis.itemWidth, 80u);
}

TEST(OwnerDrawMeasure, BackgroundBitmapSetsTheItemHeight) {
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(100, L"Item");
    menu.SetSkinBitmaps(
        menutest::SkinOf({{SkinPiece::Background, MakeSolidBitmap(RGB(0, 200, 200), 10, 30)}}));
    MEASUREITEMSTRUCT mis = MeasureRequest(100);
    menu.MeasureItem(&mis);
    // The height comes from the 30 pixel high bitmap instead of the usual minimum of 22.
    EXPECT_EQ(mis.itemHeight, 30u);
}

// Paints one item of a menu with side width 6 into a 200 x 22 canvas.
struct PaintCase {
    // Printed when the case fails, to tell the rows of the table apart.
    const char* what;
    UINT id;
    // The ODS_ flags passed in the request; the item itself stays enabled in the menu.
    UINT state;
    // The pixel to look at, in canvas coordinates; the item fills the whole canvas, so they are
    // item coordinates too.
    POINT probe;
    COLORREF expected;
};

TEST(OwnerDrawPaint, ColoursByItemKind) {
    COwnerDrawMenu menu(nullptr, 6);
    menu.InsertItem(100, L"Item");
    // The band of 6 splits into columns 0 to 2 in colour and 3 to 5 in white. The one pixel
    // selection frame starts after it, at column 6, and ends at column 199. A title leaves rows 0
    // and 21 white, so its colour covers rows 1 to 20. Disabled alone means a title; together with
    // grayed, the grayed look wins.
    const PaintCase cases[] = {
        {"side band left half", 100, 0, {0, 10}, kSide},
        {"side band left half end", 100, 0, {2, 10}, kSide},
        {"side band right half", 100, 0, {3, 10}, kWhite},
        {"side band right half end", 100, 0, {5, 10}, kWhite},
        {"plain background", 100, 0, {150, 0}, kWhite},
        {"selection frame left", 100, ODS_SELECTED, {6, 10}, kFrame},
        {"selection frame top", 100, ODS_SELECTED, {150, 0}, kFrame},
        {"selection frame bottom", 100, ODS_SELECTED, {150, 21}, kFrame},
        {"selection frame right", 100, ODS_SELECTED, {199, 10}, kFrame},
        {"selection inside", 100, ODS_SELECTED, {150, 1}, kSelected},
        {"selection keeps side band", 100, ODS_SELECTED, {1, 10}, kSide},
        {"title top row", 100, ODS_DISABLED, {150, 0}, kWhite},
        {"title body", 100, ODS_DISABLED, {150, 1}, kTitle},
        {"title bottom row", 100, ODS_DISABLED, {150, 21}, kWhite},
        {"grayed body", 100, ODS_GRAYED | ODS_DISABLED, {150, 0}, kGrayed},
    };
    for (const PaintCase& c : cases) {
        // Each case gets a fresh canvas in a colour no case expects, so neither an earlier case
        // nor an unpainted pixel can pass for a result.
        Canvas canvas(200, 22, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), c.id, c.state, RECT{0, 0, 200, 22});
        // The return value tells whether the item's own icon was drawn, not whether anything was
        // painted.
        EXPECT_FALSE(menu.DrawItem(&dis)) << c.what; // no icon
        EXPECT_EQ(canvas.At(c.probe.x, c.probe.y), c.expected) << c.what;
    }
}

TEST(OwnerDrawPaint, DisabledStateIsReadFromTheMenuItself) {
    // Wine reports a disabled, not grayed item without ODS_DISABLED.
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(100, L"Title");
    menu.InsertItem(101, L"Grayed");
    // Disabled without grayed is what marks a title, so the two items differ only in this flag.
    EnableMenuItem(menu.Handle(), 100, MF_BYCOMMAND | MF_DISABLED);
    EnableMenuItem(menu.Handle(), 101, MF_BYCOMMAND | MF_GRAYED);
    Canvas title(100, 22, kUntouched), grayed(100, 22, kUntouched);
    // The request carries state 0, so the title colour can only come from asking the menu whose
    // handle is passed last.
    DRAWITEMSTRUCT dis = DrawRequest(title.dc(), 100, 0, RECT{0, 0, 100, 22}, menu.Handle());
    menu.DrawItem(&dis);
    // Column 90 lies to the right of the short text, which starts at column 34, so the probe meets
    // background and no letter.
    EXPECT_EQ(title.At(90, 10), kTitle);
    dis = DrawRequest(grayed.dc(), 101, 0, RECT{0, 0, 100, 22}, menu.Handle());
    menu.DrawItem(&dis);
    EXPECT_EQ(grayed.At(90, 10), kGrayed);
}

TEST(OwnerDrawPaint, SeparatorIsOneGreyLine) {
    COwnerDrawMenu menu(nullptr, 0);
    Canvas canvas(100, 5, kUntouched);
    // Id 0 makes this a separator, although nothing was inserted into the menu.
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 0, 0, RECT{0, 0, 100, 5});
    EXPECT_FALSE(menu.DrawItem(&dis));
    // The line is row 2, the middle of 5 rows. The two rows above and the two below are white, 2 *
    // 100 pixels each.
    EXPECT_EQ(canvas.Count(kLine, RECT{0, 2, 100, 3}), 100);
    EXPECT_EQ(canvas.Count(kWhite, RECT{0, 0, 100, 2}), 200);
    EXPECT_EQ(canvas.Count(kWhite, RECT{0, 3, 100, 5}), 200);
}

TEST(OwnerDrawPaint, ZeroHeightItemIsNotPainted) {
    COwnerDrawMenu menu(nullptr, 6);
    // With an icon there is something to draw, so painting in spite of the empty rectangle would
    // leave red on the canvas and return true.
    menu.InsertItem(100, L"< . >", -1, MakeSolidIcon(kRed));
    Canvas canvas(50, 10, kUntouched);
    // Top and bottom are both 5, as for the hidden item that is measured with height 0.
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, 0, RECT{0, 5, 50, 5});
    EXPECT_FALSE(menu.DrawItem(&dis));
    // All 50 * 10 pixels keep the fill colour, the side band's columns included.
    EXPECT_EQ(canvas.Count(kUntouched, RECT{0, 0, 50, 10}), 500);
}

TEST(OwnerDrawPaint, IconAndTextPositions) {
    COwnerDrawMenu menu(nullptr, 6);
    // Position -1 appends the item. The icon belongs to the menu from here on, so the test does
    // not destroy it.
    menu.InsertItem(100, L"WWWW", -1, MakeSolidIcon(kRed));
    Canvas canvas(200, 22, kUntouched);
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, 0, RECT{0, 0, 200, 22});
    EXPECT_TRUE(menu.DrawItem(&dis));
    // The 16 x 16 icon sits at (side + 6, 3).
    EXPECT_EQ(canvas.Count(kRed, RECT{12, 3, 28, 19}), 256);
    // The same 256 over the whole canvas shows that no red pixel lies outside the icon's square.
    EXPECT_EQ(canvas.Count(kRed, RECT{0, 0, 200, 22}), 256);
    // Black text starts at side + 34 and nowhere before.
    const COLORREF black = RGB(0, 0, 0);
    // The side band of 6 plus 34 puts the start of the text at column 40.
    EXPECT_EQ(canvas.Count(black, RECT{0, 0, 40, 22}), 0);
    // Only a lower bound is asked for, since the number of pure black pixels depends on the font
    // and its smoothing.
    EXPECT_GT(canvas.Count(black, RECT{40, 0, 200, 22}), 10);
}

TEST(OwnerDrawPaint, TitleAndGrayedTextColours) {
    COwnerDrawMenu menu(nullptr, 0);
    // The broad letters leave enough pixels in the pure text colour to be counted.
    menu.InsertItem(100, L"WWWW");
    {
        Canvas canvas(200, 22, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, ODS_DISABLED, RECT{0, 0, 200, 22});
        menu.DrawItem(&dis);
        // Rows 0 and 21 are left out because a title paints them white itself, which would be
        // counted as text.
        EXPECT_GT(canvas.Count(kWhite, RECT{34, 1, 200, 21}), 10); // white title text
    }
    {
        Canvas canvas(200, 22, kUntouched);
        DRAWITEMSTRUCT dis =
            DrawRequest(canvas.dc(), 100, ODS_GRAYED | ODS_DISABLED, RECT{0, 0, 200, 22});
        menu.DrawItem(&dis);
        EXPECT_GT(canvas.Count(kGrayedText, RECT{34, 0, 200, 22}), 10);
    }
}

TEST(OwnerDrawPaint, CheckIconBesideOrInPlaceOfTheItemIcon) {
    // One check icon serves both menus below and has to outlive them, so it is created outside
    // their scopes.
    HICON check = MakeSolidIcon(kGreen);
    {
        COwnerDrawMenu menu(check, 0);
        menu.InsertItem(100, L"A");
        Canvas canvas(200, 22, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, ODS_CHECKED, RECT{0, 0, 200, 22});
        // The check icon is painted, yet the result is false because the item has no icon of its
        // own.
        EXPECT_FALSE(menu.DrawItem(&dis));
        // Without an item icon the check takes the icon's place, 6 pixels in from a side band of
        // width 0.
        EXPECT_EQ(canvas.Count(kGreen, RECT{6, 3, 22, 19}), 256);
    }
    {
        COwnerDrawMenu menu(check, 0);
        menu.InsertItem(100, L"", -1, MakeSolidIcon(kRed)); // text would cover the check
        Canvas canvas(200, 22, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, ODS_CHECKED, RECT{0, 0, 200, 22});
        EXPECT_TRUE(menu.DrawItem(&dis));
        EXPECT_EQ(canvas.Count(kRed, RECT{6, 3, 22, 19}), 256);
        // The item's icon keeps columns 6 to 21, and the check moves 16 pixels right to columns 22
        // to 37.
        EXPECT_EQ(canvas.Count(kGreen, RECT{22, 3, 38, 19}), 256);
    }
    // The check icon belongs to the caller.
    EXPECT_TRUE(menutest::IconAlive(check));
    DestroyIcon(check);
}

TEST(OwnerDrawPaint, OwnIconSizeFromTheHotSpot) {
    COwnerDrawMenu menu(nullptr, 0);
    // Without this flag icons are drawn 16 x 16; with it the 32 x 32 icon keeps its size.
    menu.m_useIconSize = true;
    menu.InsertItem(100, L"Big", -1, MakeSolidIcon(kRed, 32));
    // A height of 40 leaves room below the icon, so only the left and top edges cut it.
    Canvas canvas(200, 40, kUntouched);
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, 0, RECT{0, 0, 200, 40});
    EXPECT_TRUE(menu.DrawItem(&dis));
    // Centred 14 pixels right of the edge; 5 rows cut off above the item.
    EXPECT_EQ(canvas.Count(kRed, RECT{0, 0, 200, 40}), 30 * 27);
    // Half of 32 is 16, so the icon starts at column 14 - 16 = -2 and shows columns 0 to 29.
    // Starting at row -5 it shows rows 0 to 26. This pixel is the last red corner, and the next
    // check looks one column further.
    EXPECT_EQ(canvas.At(29, 26), kRed);
    EXPECT_NE(canvas.At(30, 26), kRed);
}

TEST(OwnerDrawPaint, SubmenuItemsUseTheirSubmenuTextAndIcon) {
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(100, L"Cmd");
    HMENU sub = CreatePopupMenu();
    menu.InsertSubmenu(sub, L"WWWW", -1, MakeSolidIcon(kRed));
    Canvas canvas(200, 22, kUntouched);
    // The submenu's handle serves as the item id, and text and icon are both found through it.
    DRAWITEMSTRUCT dis = DrawRequest(
        canvas.dc(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub)), 0, RECT{0, 0, 200, 22});
    EXPECT_TRUE(menu.DrawItem(&dis));
    EXPECT_EQ(canvas.Count(kRed, RECT{6, 3, 22, 19}), 256);
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), RECT{34, 0, 200, 22}), 10);
}

TEST(OwnerDrawPaint, HighContrastDrawsInTheSystemColoursWithoutTheSkin) {
    // Wine does not switch high contrast on; the choice is handed in here.
    const COLORREF cyan = RGB(0, 200, 200);
    COwnerDrawMenu menu(nullptr, 6);
    menu.InsertItem(100, L"Item");
    // All pieces share one colour that the default painting does not use, so a single count tells
    // whether any skin bitmap reached the canvas.
    menu.SetSkinBitmaps(menutest::SkinOf({{SkinPiece::Side, MakeSolidBitmap(cyan, 6, 22)},
                                          {SkinPiece::Background, MakeSolidBitmap(cyan, 10, 22)},
                                          {SkinPiece::Selection, MakeSolidBitmap(cyan, 10, 22)},
                                          {SkinPiece::Separator, MakeSolidBitmap(cyan, 10, 5)},
                                          {SkinPiece::Title, MakeSolidBitmap(cyan, 200, 22)}}));
    // Read at run time, as the system colours depend on the settings of the machine running the
    // test.
    const COLORREF menuColour = GetSysColor(COLOR_MENU), text = GetSysColor(COLOR_MENUTEXT),
                   highlight = GetSysColor(COLOR_HIGHLIGHT),
                   highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT),
                   grey = GetSysColor(COLOR_GRAYTEXT);
    struct Case {
        const char* what;
        UINT id;
        UINT state;
        COLORREF background; // at the item's right end, and the side band
        COLORREF text;       // some of the item's pixels; none for a separator
    };
    // In high contrast a title looks like a plain item, and only a grayed item's text changes
    // colour. The separator has no text, which CLR_INVALID marks.
    const Case cases[] = {
        {"plain", 100, 0, menuColour, text},
        {"selected", 100, ODS_SELECTED, highlight, highlightText},
        {"title", 100, ODS_DISABLED, menuColour, text},
        {"grayed", 100, ODS_GRAYED | ODS_DISABLED, menuColour, grey},
        {"separator", 0, 0, menuColour, CLR_INVALID},
    };
    // High contrast comes first and is then switched off, so the second pass also proves that the
    // menu kept its skin meanwhile.
    for (bool highContrast : {true, false}) {
        menu.SetHighContrast(highContrast);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (highContrast ? ", high contrast" : ", skinned"));
            Canvas canvas(200, 22, kUntouched);
            DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), c.id, c.state, RECT{0, 0, 200, 22});
            menu.DrawItem(&dis);
            const int skin = canvas.Count(cyan, RECT{0, 0, 200, 22});
            if (!highContrast) {
                EXPECT_GT(skin, 0) << "the skin as before once high contrast is off";
                // The system colours below are expected in high contrast only.
                continue;
            }
            EXPECT_EQ(skin, 0) << "no skin bitmap";
            // The band spans columns 0 to 5 and keeps the menu's colour for a selected item too.
            EXPECT_EQ(canvas.At(2, 20), menuColour) << "the side band in the menu's colour";
            // Inside a selection's frame; above a separator's line.
            EXPECT_EQ(canvas.At(196, c.id != 0 ? 11 : 0), c.background);
            if (c.text != CLR_INVALID) {
                EXPECT_GT(canvas.Count(c.text, RECT{6, 0, 200, 22}), 10) << "the text";
            }
        }
    }
}

TEST(OwnerDrawSkin, BackgroundBitmapCoversItemsAndTheSeparatorLine) {
    const COLORREF cyan = RGB(0, 200, 200);
    COwnerDrawMenu menu(nullptr, 0);
    // An empty text leaves no letters on the bitmap, so the pixels can be counted exactly.
    menu.InsertItem(100, L"");
    menu.SetSkinBitmaps(menutest::SkinOf({{SkinPiece::Background, MakeSolidBitmap(cyan, 10, 30)}}));
    {
        Canvas canvas(100, 30, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, 0, RECT{0, 0, 100, 30});
        menu.DrawItem(&dis);
        // The bitmap is only 10 wide, yet it covers the full width: 100 * 30 pixels.
        EXPECT_EQ(canvas.Count(cyan, RECT{0, 0, 100, 30}), 3000);
    }
    {
        Canvas canvas(100, 5, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 0, 0, RECT{0, 0, 100, 5});
        menu.DrawItem(&dis);
        // A separator takes the bitmap for its line in row 2 only; the rows around it stay white
        // as without a skin.
        EXPECT_EQ(canvas.Count(cyan, RECT{0, 2, 100, 3}), 100);
        EXPECT_EQ(canvas.Count(kWhite, RECT{0, 0, 100, 2}), 200);
    }
}

TEST(OwnerDrawSkin, TitleBitmapOfTheWrongHeightFallsBackToColours) {
    const COLORREF olive = RGB(120, 120, 0);
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(100, L"");
    menu.SetSkinBitmaps(menutest::SkinOf({{SkinPiece::Title, MakeSolidBitmap(olive, 40, 20)}}));
    // At 20 high the bitmap does not fit the 22 pixel item. A title width of 0 tells that no title
    // bitmap is in use, and the title is painted in its plain colour.
    EXPECT_EQ(menu.Skin().titleWidth, 0);
    Canvas canvas(100, 22, kUntouched);
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, ODS_DISABLED, RECT{0, 0, 100, 22});
    menu.DrawItem(&dis);
    EXPECT_EQ(canvas.At(50, 10), kTitle);

    HBITMAP good = MakeSolidBitmap(olive, 40, 22);
    // The new set replaces the rejected one. At 22 high it is accepted, and its 40 columns cover
    // all 100 of the item.
    menu.SetSkinBitmaps(menutest::SkinOf({{SkinPiece::Title, good}}));
    Canvas skinned(100, 22, kUntouched);
    dis = DrawRequest(skinned.dc(), 100, ODS_DISABLED, RECT{0, 0, 100, 22});
    menu.DrawItem(&dis);
    EXPECT_EQ(skinned.Count(olive, RECT{0, 0, 100, 22}), 2200);
}

TEST(OwnerDrawSkin, SelectionPiecesWithEndsAtTheirHeight) {
    const COLORREF mid = RGB(10, 20, 30), left = RGB(200, 0, 0), right = RGB(0, 0, 200);
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(100, L"");
    // The left end matches the item's height of 22 and is used. The right end is 30 high and is
    // left out, so the middle piece runs on to the right edge.
    menu.SetSkinBitmaps(
        menutest::SkinOf({{SkinPiece::Selection, MakeSolidBitmap(mid, 8, 22)},
                          {SkinPiece::SelectionLeft, MakeSolidBitmap(left, 3, 22)},
                          {SkinPiece::SelectionRight, MakeSolidBitmap(right, 4, 30)}}));
    Canvas canvas(100, 22, kUntouched);
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, ODS_SELECTED, RECT{0, 0, 100, 22});
    menu.DrawItem(&dis);
    // The left end covers its own 3 columns over the full height, 3 * 22 = 66 pixels.
    EXPECT_EQ(canvas.Count(left, RECT{0, 0, 3, 22}), 66);
    EXPECT_EQ(canvas.Count(mid, RECT{3, 0, 100, 22}), 97 * 22); // right end unused (30 high)
}

TEST(OwnerDrawSkin, SharedBitmapsAreDeletedByTheLastHolder) {
    HBITMAP side = MakeSolidBitmap(kRed, 6, 22);
    // GetObjectW returns the number of bytes it wrote, and 0 once the bitmap has been deleted.
    auto alive = [](HBITMAP b) {
        BITMAP info;
        return GetObjectW(b, sizeof info, &info) == sizeof info;
    };
    {
        COwnerDrawMenu mainMenu(nullptr, 0);
        {
            // This menu and the set live in the inner scope, so both let go of the bitmap before
            // the main menu does.
            COwnerDrawMenu internalMenu(nullptr, 6);
            const SkinBitmaps skin = menutest::SkinOf({{SkinPiece::Side, side}});
            mainMenu.SetSkinBitmaps(skin);
            internalMenu.SetSkinBitmaps(skin);
            EXPECT_EQ(skin[SkinPiece::Side].Holders(), 3); // the set and both menus
            // The same set again changes nothing.
            mainMenu.SetSkinBitmaps(skin);
            EXPECT_EQ(skin[SkinPiece::Side].Holders(), 3);
        }
        // Two of the three holders are gone at this point, and one is enough to keep the handle
        // valid.
        EXPECT_TRUE(alive(side)); // the main menu holds it still
    }
    // The main menu was the last holder, so its end deletes the bitmap.
    EXPECT_FALSE(alive(side));
}

TEST(OwnerDrawSkin, SideBitmapReplacesTheTwoColourBand) {
    COwnerDrawMenu menu(nullptr, 6);
    menu.InsertItem(100, L"");
    // The bitmap is larger than the band in both directions, 20 x 40 against 6 x 22, so only a
    // part of it may show.
    menu.SetSkinBitmaps(menutest::SkinOf({{SkinPiece::Side, MakeSolidBitmap(kGreen, 20, 40)}}));
    Canvas canvas(100, 22, kUntouched);
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 100, 0, RECT{0, 0, 100, 22});
    menu.DrawItem(&dis);
    // The band's width sets the limit, not the bitmap's: 6 * 22 pixels, with plain background from
    // column 6 on.
    EXPECT_EQ(canvas.Count(kGreen, RECT{0, 0, 100, 22}), 6 * 22);
    EXPECT_EQ(canvas.At(6, 10), kWhite);
}

// --- Registry ------------------------------------------------------------------

UINT ItemType(HMENU menu, int pos) {
    // Zeroed, so if the query fails the type returned is 0 and the flag checks built on it fail as
    // well.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // TRUE makes the second argument a position instead of a command id, which also reaches
    // separators and submenus.
    GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info);
    return info.fType;
}

TEST(OwnerDrawRegistry, TextsAreReplacedNeverCreatedBySetters) {
    COwnerDrawMenu menu(nullptr, 0);
    // Setting a text by an unknown id or position returns false and adds no item, as the count of
    // 0 confirms.
    EXPECT_FALSE(menu.SetItemText(5, L"x"));
    EXPECT_FALSE(menu.SetTextAt(0, L"x"));
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 0);
    EXPECT_EQ(menu.ItemText(5), nullptr);

    menu.InsertItem(5, L"One");
    menu.InsertItem(5, L"Uno"); // same id: replaced in place
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 1);
    EXPECT_EQ(*menu.ItemText(5), L"Uno");
    // Position and id lead to the same stored text, so a change by position is seen when looking
    // up id 5.
    EXPECT_TRUE(menu.SetTextAt(0, L"Eins"));
    EXPECT_EQ(*menu.ItemText(5), L"Eins");
    EXPECT_TRUE(ItemType(menu.Handle(), 0) & MFT_OWNERDRAW);

    // Inserting at position 0 moves item 5 to position 1, so the separator appended next lands at
    // position 2.
    menu.InsertItem(6, L"First", 0);
    EXPECT_EQ(GetMenuItemID(menu.Handle(), 0), 6u);
    menu.InsertSeparator();
    EXPECT_TRUE(ItemType(menu.Handle(), 2) & MFT_SEPARATOR);
}

TEST(OwnerDrawRegistry, ReplacedIconsAreDestroyed) {
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(5, L"A");
    HICON first = MakeSolidIcon(kRed);
    HICON second = MakeSolidIcon(kGreen);
    // The menu owns an icon it has accepted and destroys it when another one replaces it.
    EXPECT_TRUE(menu.SetItemIcon(5, first));
    EXPECT_TRUE(menu.SetIconAt(0, second));
    EXPECT_FALSE(menutest::IconAlive(first));
    EXPECT_EQ(menu.ItemIcon(5), second);
    // A null icon removes the current one and destroys it; the result is false although the item
    // exists.
    EXPECT_FALSE(menu.SetItemIcon(5, nullptr));
    EXPECT_FALSE(menutest::IconAlive(second));
    EXPECT_EQ(menu.ItemIcon(5), nullptr);

    menu.InsertSeparator();
    HICON spare = MakeSolidIcon(kRed);
    EXPECT_FALSE(menu.SetIconAt(1, spare)); // a separator takes no icon
    // A refused icon stays with the caller, who has to destroy it.
    EXPECT_TRUE(menutest::IconAlive(spare));
    DestroyIcon(spare);
}

TEST(OwnerDrawRegistry, SubmenusAreTakenOverWithTheirTexts) {
    COwnerDrawMenu menu(nullptr, 0);
    HMENU sub = CreatePopupMenu();
    // The submenu is filled with plain Windows calls, so the menu has to read texts, flags and the
    // nested popup back from it on insertion.
    AppendMenuW(sub, MF_STRING, 11, L"&Inner");
    AppendMenuW(sub, MF_STRING | MF_CHECKED, 12, L"Checked");
    AppendMenuW(sub, MF_SEPARATOR, 0, nullptr);
    HMENU nested = CreatePopupMenu();
    AppendMenuW(nested, MF_STRING, 13, L"Deep");
    AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), L"Nested");
    HICON icon = MakeSolidIcon(kRed);
    menu.InsertSubmenu(sub, L"&Sub", -1, icon);

    EXPECT_EQ(*menu.SubmenuText(sub), L"&Sub");
    EXPECT_EQ(*menu.ItemText(11), L"&Inner");
    // The nested popup is taken over as well, so its items are found by id just like those of the
    // outer one.
    EXPECT_EQ(*menu.ItemText(13), L"Deep");
    EXPECT_EQ(*menu.SubmenuText(nested), L"Nested");
    EXPECT_EQ(menu.SubmenuIcon(sub), icon);
    // All four items become owner-drawn: two commands, the separator and the nested popup.
    for (int pos = 0; pos < 4; ++pos)
        EXPECT_TRUE(ItemType(sub, pos) & MFT_OWNERDRAW) << pos;
    EXPECT_TRUE(ItemType(sub, 2) & MFT_SEPARATOR);
    // Turning an item into an owner-drawn one must not lose its check mark or, as checked next,
    // its submenu handle.
    EXPECT_EQ(GetMenuState(sub, 12, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetSubMenu(sub, 3), nested);

    // A second insertion of the same submenu changes nothing.
    menu.InsertSubmenu(sub, L"Again", -1, MakeSolidIcon(kGreen));
    // The repeated call adds no item and leaves the first text in place; only the setter below
    // changes it.
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 1);
    EXPECT_EQ(*menu.SubmenuText(sub), L"&Sub");
    EXPECT_TRUE(menu.SetSubmenuText(sub, L"Renamed"));
    EXPECT_EQ(*menu.SubmenuText(sub), L"Renamed");
}

TEST(OwnerDrawRegistry, RecreateKeepsOrderCheckedStateAndSubmenus) {
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(1, L"One");
    menu.InsertSeparator();
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 3, L"Inner");
    menu.InsertSubmenu(sub, L"Sub");
    menu.InsertItem(2, L"Two");
    // One item is checked and another grayed, to show which of the two states is carried over.
    CheckMenuItem(menu.Handle(), 2, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(menu.Handle(), 1, MF_BYCOMMAND | MF_GRAYED);
    HMENU old = menu.Handle();

    EXPECT_TRUE(menu.RecreateOwnerDrawn());
    HMENU fresh = menu.Handle();
    EXPECT_NE(fresh, old);
    // The old popup is destroyed but the submenu lives on. DestroyMenu also destroys submenus
    // still attached, so they have to be detached from the old popup first.
    EXPECT_FALSE(IsMenu(old));
    // The checks below go by position and make sense only with all four items present, so the test
    // stops here otherwise.
    ASSERT_EQ(GetMenuItemCount(fresh), 4);
    EXPECT_EQ(GetMenuItemID(fresh, 0), 1u);
    EXPECT_TRUE(ItemType(fresh, 1) & MFT_SEPARATOR);
    EXPECT_EQ(GetSubMenu(fresh, 2), sub);
    EXPECT_TRUE(IsMenu(sub));
    EXPECT_EQ(GetMenuItemID(sub, 0), 3u);
    EXPECT_EQ(GetMenuItemID(fresh, 3), 2u);
    EXPECT_TRUE(GetMenuState(fresh, 2, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(fresh, 1, MF_BYCOMMAND) & MF_GRAYED); // only checks survive
    for (int pos = 0; pos < 4; ++pos)
        EXPECT_TRUE(ItemType(fresh, pos) & MFT_OWNERDRAW) << pos;
    EXPECT_EQ(*menu.ItemText(2), L"Two");
}

// A language switch labels the internal menu for screen readers and recreates
// it, again and again: the names of a popup that is gone go with it.
TEST(OwnerDrawRegistry, NamesOfDestroyedPopupsAreLetGo) {
    COwnerDrawMenu menu(nullptr, 0);
    // Each name has at least 37 characters, or 74 bytes. Ten names kept per switch would add up to
    // more than 220000 bytes over 300 switches, far beyond the 16 KB allowed below.
    for (UINT id = 1; id <= 10; ++id)
        menu.InsertItem(id, L"An entry with a name of some length " + std::to_wstring(id));
    const auto labelAndRecreate = [&] {
        menu.LabelForScreenReaders(menu.Handle());
        // ASSERT_TRUE leaves only the lambda on failure, so the loops go on and the failure is
        // still recorded.
        ASSERT_TRUE(menu.RecreateOwnerDrawn());
    };
    // The first rounds let one-time allocations settle, so they are not counted as growth.
    for (int i = 0; i < 20; ++i)
        labelAndRecreate();
    const ULONGLONG before = nbtest::HeapBytesInUse();
    for (int i = 0; i < 300; ++i)
        labelAndRecreate();
    const ULONGLONG after = nbtest::HeapBytesInUse();
    // The allowance is added to the first reading because the difference of two unsigned values
    // would wrap around if the heap had shrunk.
    EXPECT_LT(after, before + 16 * 1024) << "300 switches held " << (after - before) << " bytes";
}

TEST(OwnerDrawRegistry, ResetForgetsTextsIconsAndThePopup) {
    COwnerDrawMenu menu(nullptr, 0);
    HICON icon = MakeSolidIcon(kRed);
    menu.InsertItem(1, L"One", -1, icon);
    HMENU sub = CreatePopupMenu();
    menu.InsertSubmenu(sub, L"Sub");
    HMENU old = menu.Handle();
    // The popup goes together with its submenu and the icon it owned, and a new empty popup takes
    // its place at once, so the handle has to be read again.
    menu.ResetItems();
    EXPECT_FALSE(IsMenu(old));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(menutest::IconAlive(icon));
    EXPECT_TRUE(IsMenu(menu.Handle()));
    EXPECT_EQ(GetMenuItemCount(menu.Handle()), 0);
    EXPECT_EQ(menu.ItemText(1), nullptr);
    // The dead handle serves only as a key here, to show that its entry was removed.
    EXPECT_EQ(menu.SubmenuText(sub), nullptr);
}

// --- Mnemonics on a real popup ------------------------------------------------------

class ShiftKey {
public:
    // Sets Shift for the calling thread through its keyboard state table, without any real key
    // press, and puts the earlier state back at the end of the scope.
    explicit ShiftKey(bool down) {
        GetKeyboardState(m_saved);
        // The change is made in a copy, so the saved state stays as it was for the destructor.
        BYTE keys[256];
        memcpy(keys, m_saved, sizeof keys);
        // The high bit of a key's byte means that the key is down.
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    ~ShiftKey() { SetKeyboardState(m_saved); }

private:
    // One byte for each virtual key, the size GetKeyboardState and SetKeyboardState work with.
    BYTE m_saved[256];
};

TEST(OwnerDrawMenuChar, CyclesThroughMatchesAndExecutesASingleOne) {
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(1, L"&Apple");
    menu.InsertItem(2, L"Ant");
    menu.InsertItem(3, L"B&ell");
    menu.InsertItem(4, L"&Open");
    EnableMenuItem(menu.Handle(), 4, MF_BYCOMMAND | MF_GRAYED);
    menu.InsertItem(5, L"Tom && Jerry");
    menu.InsertSeparator();
    HMENU sub = CreatePopupMenu();
    menu.InsertSubmenu(sub, L"&Archive");
    HMENU h = menu.Handle();
    // Shift is forced up, since a Shift held down would turn the execute results below into
    // selections.
    ShiftKey noShift(false);

    // '&Apple', 'Ant' and the submenu '&Archive' match 'a'.
    EXPECT_EQ(menu.OnMenuChar(h, L'a'), MAKELRESULT(0, MNC_SELECT));
    // Plays the part of Windows reporting the new highlight. The next key press continues from the
    // selection stored here, not from the last answer.
    menu.OnMenuSelect(h, 1, MF_OWNERDRAW);
    EXPECT_EQ(menu.OnMenuChar(h, L'A'), MAKELRESULT(1, MNC_SELECT));
    menu.OnMenuSelect(h, 2, MF_OWNERDRAW);
    EXPECT_EQ(menu.OnMenuChar(h, L'a'), MAKELRESULT(6, MNC_SELECT));
    // For a submenu Windows passes the position, here 6, instead of an id. It is turned into the
    // submenu's handle, the value the matches are compared with.
    menu.OnMenuSelect(h, 6, MF_POPUP | MF_OWNERDRAW);
    EXPECT_EQ(menu.Selected(), reinterpret_cast<INT_PTR>(sub));
    EXPECT_EQ(menu.OnMenuChar(h, L'a'), MAKELRESULT(0, MNC_SELECT)); // wraps

    // 'Bell' is the only match for its marked e, so it is executed even though the selection is on
    // another item.
    EXPECT_EQ(menu.OnMenuChar(h, L'e'), MAKELRESULT(2, MNC_EXECUTE));
    EXPECT_EQ(menu.OnMenuChar(h, L't'), MAKELRESULT(4, MNC_EXECUTE));
    // The grayed 'Open' is no candidate, so the key has no match at all and is ignored.
    EXPECT_EQ(menu.OnMenuChar(h, L'o'), MAKELRESULT(0, MNC_IGNORE)); // grayed
    EXPECT_EQ(menu.OnMenuChar(h, L'z'), MAKELRESULT(0, MNC_IGNORE));

    // A grayed or disabled selection leaves the selection as it was.
    menu.OnMenuSelect(h, 4, MF_GRAYED);
    EXPECT_EQ(menu.Selected(), reinterpret_cast<INT_PTR>(sub));
}

TEST(OwnerDrawMenuChar, ShiftSelectsInsteadOfExecuting) {
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(1, L"&Apple");
    menu.InsertItem(2, L"Bee");
    ShiftKey shift(true);
    // 'Bee' has no marker and matches by its first letter. As the only match it would be executed,
    // but Shift limits the answer to selecting position 1.
    EXPECT_EQ(menu.OnMenuChar(menu.Handle(), L'b'), MAKELRESULT(1, MNC_SELECT));
}

TEST(OwnerDrawWindow, HiddenWindowRoutesMenuMessages) {
    COwnerDrawMenu menu(nullptr, 0);
    // The messages below are sent to this window, so without it the rest of the test is pointless.
    ASSERT_TRUE(menu.HasWindow());
    wchar_t cls[128] = {};
    GetClassNameW(menu.Window(), cls, 128);
    EXPECT_STREQ(cls, L"Nimbar_Hidden_MenuWindowProcess_Class");
    EXPECT_FALSE(IsWindowVisible(menu.Window()));
    menu.InsertItem(1, L"&Apple");
    menu.InsertItem(2, L"&Berry");

    MEASUREITEMSTRUCT mis = MeasureRequest(1);
    // The result is 0 although MeasureItem returns the width; the size travels back in the
    // structure.
    EXPECT_EQ(SendMessageW(menu.Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), 0);
    EXPECT_EQ(mis.itemWidth, static_cast<UINT>(MenuFontExtent(L"&Apple").cx + 34));

    Canvas canvas(100, 22, kUntouched);
    DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 1, ODS_SELECTED, RECT{0, 0, 100, 22});
    // Here the result tells that the message was handled. DrawItem itself returns false for an
    // item without an icon.
    EXPECT_EQ(SendMessageW(menu.Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), 1);
    // With no side band the selection frame starts in the very first column.
    EXPECT_EQ(canvas.At(0, 0), kFrame);
    dis.CtlType = ODT_BUTTON;
    // A request for another kind of control is not the menu's to draw and gets 0.
    EXPECT_EQ(SendMessageW(menu.Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)), 0);

    HMENU h = menu.Handle();
    // The low word holds the command id and the high word the flags, with the menu handle in the
    // other parameter.
    SendMessageW(menu.Window(), WM_MENUSELECT, MAKEWPARAM(2, MF_OWNERDRAW),
                 reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(menu.Selected(), 2);
    // Flags of 0xFFFF with a null menu mean that Windows has closed the menu. The selection is
    // kept, so it can still be read afterwards.
    SendMessageW(menu.Window(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); // closing
    EXPECT_EQ(menu.Selected(), 2);

    ShiftKey noShift(false);
    // The low word is the typed character and the high word the kind of menu. 'Berry' at position
    // 1 is the only match and is executed, although it is already selected.
    EXPECT_EQ(SendMessageW(menu.Window(), WM_MENUCHAR, MAKEWPARAM(L'b', MF_POPUP),
                           reinterpret_cast<LPARAM>(h)),
              MAKELRESULT(1, MNC_EXECUTE));
    // The same key for a window's system menu is not looked up in the items and gets 0.
    EXPECT_EQ(SendMessageW(menu.Window(), WM_MENUCHAR, MAKEWPARAM(L'b', MF_SYSMENU),
                           reinterpret_cast<LPARAM>(h)),
              0);
}

} // namespace
