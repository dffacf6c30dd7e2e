// Owner-drawn menus at 100 %, 125 %, 150 % and 200 %: items are measured in the
// menu font of that DPI and drawn with the same font, so every text fits its
// item with no more room than the layout gives; icons, side band and skin
// pieces grow with the DPI.
#include <gtest/gtest.h>

#include "MenuScale.h"
#include "MenuTestSupport.h"
#include "MonitorDpi.h"
#include "OwnerDrawMenu.h"
#include "TestSupport.h"

namespace {

const int kScales[] = {96, 120, 144, 192};

MEASUREITEMSTRUCT Measure(COwnerDrawMenu& menu, UINT id) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = id;
    menu.MeasureItem(&mis);
    return mis;
}

// The box around every pixel of the canvas that is neither the item's white
// background nor outside the item, right of `fromX`; empty when there is none.
RECT InkBox(const Canvas& canvas, int fromX) {
    RECT box = {canvas.Width(), canvas.Height(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = fromX; x < canvas.Width(); ++x) {
            COLORREF c = canvas.At(x, y);
            if (c == kWhite || c == kUntouched)
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
}

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

} // namespace

// The text is measured as it is drawn: drawn without clipping, it ends inside
// the measured width (measured in a narrower font, it would run past it) and
// close to it (measured in a wider font, it would leave a gap); at every scale,
// with the font growing with the DPI.
TEST(MenuDpi, EveryTextFitsItsItemAtEveryScale) {
    const TString texts[] = {L"&Edit command file", L"Refresh", L"WWWWWWWW mmm", L"Tom && Jerry",
                             L"Run\t  Ctrl+Win"};
    int inkHeightAt96 = 0;
    for (int dpi : kScales) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        COwnerDrawMenu menu(nullptr, 6);
        menu.SetDpi(dpi);
        const MenuMetrics& m = menu.Metrics();
        ASSERT_EQ(m.dpi, dpi);
        for (UINT i = 0; i < ARRAYSIZE(texts); ++i)
            menu.InsertItem(100 + i, texts[i]);
        int tallest = 0;
        for (UINT i = 0; i < ARRAYSIZE(texts); ++i) {
            SCOPED_TRACE(nbtest::Narrow(texts[i]));
            MEASUREITEMSTRUCT mis = Measure(menu, 100 + i);
            const int width = static_cast<int>(mis.itemWidth);
            const int height = static_cast<int>(mis.itemHeight);
            EXPECT_GE(height, m.itemHeight);
            // Drawn on a wider item, so that nothing is clipped: the text ends
            // within the measured width, and close to it.
            Canvas canvas(width + 60, height, kUntouched);
            DRAWITEMSTRUCT dis =
                DrawRequest(canvas.dc(), 100 + i, 0, RECT{0, 0, canvas.Width(), height});
            menu.DrawItem(&dis);
            RECT ink = InkBox(canvas, m.sideWidth);
            ASSERT_GE(ink.right, 0) << "no text drawn";
            EXPECT_GE(ink.left, m.sideWidth + m.textIndent - 1);
            EXPECT_LE(ink.right, width) << "the text is wider than its item";
            EXPECT_LE(width - ink.right, ScaleToDpi(3, dpi) + 1) << "room left after the text";
            EXPECT_GE(ink.top, 0);
            EXPECT_LE(ink.bottom, height);
            tallest = std::max<int>(tallest, ink.bottom - ink.top);
        }
        if (dpi == 96)
            inkHeightAt96 = tallest;
        else
            EXPECT_GE(tallest * 96, inkHeightAt96 * dpi * 8 / 10) << "the font grows with the DPI";
    }
}

// Icons are drawn at the DPI's icon size, centred where the layout puts them;
// the check icon beside them; the side band and its bitmap are as wide as the
// DPI makes them.
TEST(MenuDpi, IconsAndSideBandScale) {
    for (int dpi : kScales) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        const int size = MenuIconSizeForDpi(dpi);
        UniqueIcon check(MakeSolidIcon(kGreen, size));
        COwnerDrawMenu menu(check.get(), 6);
        menu.SetDpi(dpi);
        const MenuMetrics& m = menu.Metrics();
        // No text: nothing is drawn over the check icon.
        menu.InsertItem(1, L"", -1, MakeSolidIcon(kRed, size));
        CheckMenuItem(menu.Handle(), 1, MF_BYCOMMAND | MF_CHECKED);
        const int height = m.itemHeight;
        Canvas canvas(200 * dpi / 96, height, kUntouched);
        DRAWITEMSTRUCT dis =
            DrawRequest(canvas.dc(), 1, ODS_CHECKED, RECT{0, 0, canvas.Width(), height});
        menu.DrawItem(&dis);
        const RECT all = {0, 0, canvas.Width(), height};
        EXPECT_EQ(canvas.Count(kRed, all), size * size);
        EXPECT_EQ(canvas.Count(kGreen, all), size * size);
        const int iconLeft = m.sideWidth + m.iconCentre - size / 2;
        const int iconTop = (m.itemHeight - size) / 2;
        EXPECT_EQ(canvas.At(iconLeft, iconTop), kRed);
        EXPECT_EQ(canvas.At(iconLeft + size - 1, iconTop + size - 1), kRed);
        EXPECT_NE(canvas.At(iconLeft - 1, iconTop), kRed);
        // Side band: the band colour on the left half, all of it painted.
        EXPECT_EQ(canvas.Count(RGB(55, 109, 184), {0, 0, m.sideWidth, height}),
                  (m.sideWidth / 2) * height);
        EXPECT_EQ(canvas.Count(kUntouched, {0, 0, m.sideWidth, height}), 0);

        // With a side bitmap, its 6 x 22 pixels fill the scaled band.
        menu.SetSkinBitmaps(menutest::SkinOf({{SkinPiece::Side, MakeSolidBitmap(kBlue, 6, 22)}}));
        menu.DrawItem(&dis);
        EXPECT_EQ(canvas.Count(kBlue, {0, 0, m.sideWidth + 1, height}), m.sideWidth * height);
    }
}

// A skin's pieces grow with the DPI: a 30-row background makes items 30 rows
// high scaled, and the end pieces keep their proportions instead of being
// copied at their 96-DPI size.
TEST(MenuDpi, SkinPiecesScale) {
    for (int dpi : kScales) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        COwnerDrawMenu menu(nullptr, 0);
        menu.SetDpi(dpi);
        menu.SetSkinBitmaps(
            menutest::SkinOf({{SkinPiece::Background, MakeSolidBitmap(kWhite, 4, 30)},
                              {SkinPiece::BackgroundLeft, MakeSolidBitmap(kBlue, 5, 30)},
                              {SkinPiece::BackgroundRight, MakeSolidBitmap(kGreen, 3, 30)}}));
        menu.InsertItem(1, L"Item");
        MEASUREITEMSTRUCT mis = Measure(menu, 1);
        const int height = ScaleToDpi(30, dpi);
        EXPECT_EQ(static_cast<int>(mis.itemHeight), height);
        Canvas canvas(200, height, kUntouched);
        DRAWITEMSTRUCT dis = DrawRequest(canvas.dc(), 1, 0, RECT{0, 0, 200, height});
        menu.DrawItem(&dis);
        EXPECT_EQ(canvas.Count(kBlue, {0, 0, 200, height}), ScaleToDpi(5, dpi) * height);
        EXPECT_EQ(canvas.Count(kGreen, {0, 0, 200, height}), ScaleToDpi(3, dpi) * height);
        EXPECT_EQ(canvas.At(199, height - 1), kGreen);
        EXPECT_EQ(canvas.Count(kUntouched, {0, 0, 200, height}), 0);
    }
}

// Every popup is laid out for the monitor it opens on: a menu last drawn at
// another DPI takes the DPI of the point it is shown at.
TEST(MenuDpi, ShowTakesTheDpiOfItsMonitor) {
    COwnerDrawMenu menu(nullptr, 6);
    menu.InsertItem(1, L"Item");
    menu.SetDpi(288);
    ASSERT_EQ(menu.Metrics().dpi, 288);
    UINT_PTR timer = SetTimer(nullptr, 0, 200, &CloseMenu);
    menu.Show(40, 40, nullptr, 0);
    KillTimer(nullptr, timer);
    HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Wine has one DPI for every monitor: that of the screen.
    EXPECT_EQ(MonitorDpiAt(POINT{40, 40}), screenDpi);
    EXPECT_EQ(menu.Metrics().dpi, screenDpi);
    EXPECT_EQ(menu.Metrics().iconSize, MenuIconSizeForDpi(screenDpi));
}
