// Skins loaded from folders: the size rules of the pieces as they come from
// files, one set of bitmaps shared by two menus, and the skins that ship.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <gtest/gtest.h>

#include "FolderFixtures.h"
#include "MenuTestSupport.h"
#include "MenuWithIcon.h"
#include "Skin.h"
#include "TestSupport.h"

using folderfix::Canvas;

namespace {

// One distinct colour for each piece, none of them the white of the canvas, so a single painted
// pixel tells which piece it came from.
const COLORREF kMiddle = RGB(10, 120, 10);
const COLORREF kLeft = RGB(200, 20, 20);
const COLORREF kSel = RGB(20, 20, 200);
const COLORREF kSelLeft = RGB(200, 200, 20);
const COLORREF kTitlePiece = RGB(20, 200, 200);

// A 24-bit BMP in one colour.
bool WriteBmp(const TString& path, int width, int height, COLORREF color) {
    // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and get a stride of
    // 32, 4 pixels take 12 and need no padding.
    const int stride = (width * 3 + 3) & ~3;
    // The pixels follow a 14 byte file header and a 40 byte info header. Fields not set below stay
    // zero, which for the compression field means plain uncompressed pixels.
    std::vector<unsigned char> bytes(54 + stride * height, 0);
    // BMP header fields are little-endian: the lowest byte goes first.
    auto put32 = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    // A positive height means the rows are stored bottom up, which makes no difference to a bitmap
    // in one colour.
    put32(22, static_cast<uint32_t>(height));
    // One plane and 24 bits a pixel; both are 16-bit fields whose high byte stays zero.
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t p = 54 + y * stride + x * 3;
            // BMP pixels are stored blue, green, red.
            bytes[p] = GetBValue(color);
            bytes[p + 1] = GetGValue(color);
            bytes[p + 2] = GetRValue(color);
        }
    return nbtest::WriteBytes(path, bytes);
}

// Hands the menu the request that Windows would send for the item, so no popup has to open; the
// answer comes back in the struct.
UINT MeasuredHeight(COwnerDrawMenu& menu, UINT id) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    mis.itemID = id;
    menu.MeasureItem(&mis);
    return mis.itemHeight;
}

// The item is always 120 wide and starts at the canvas's top left corner, so a canvas must be at
// least 120 by `height`. Id 0 asks for a separator.
void Paint(COwnerDrawMenu& menu, Canvas& canvas, UINT id, UINT state, int height) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.itemState = state;
    dis.hDC = canvas.dc();
    dis.rcItem = {0, 0, 120, height};
    menu.DrawItem(&dis);
}

TEST(SkinFiles, SizeRulesOfPiecesReadFromAFolder) {
    nbtest::TempDir dir;
    // The loaders take the folder with its closing backslash, and the file names here are appended
    // to it directly as well.
    const TString folder = dir.Path() + L"\\";
    ASSERT_TRUE(WriteBmp(folder + L"bk.bmp", 4, 30, kMiddle));
    ASSERT_TRUE(WriteBmp(folder + L"bkLeft.bmp", 10, 25, kLeft)); // wrong height: unused
    ASSERT_TRUE(WriteBmp(folder + L"selbk.bmp", 4, 30, kSel));
    ASSERT_TRUE(WriteBmp(folder + L"selbkLeft.bmp", 8, 22, kSelLeft)); // 22 high: used
    ASSERT_TRUE(WriteBmp(folder + L"tital.bmp", 4, 20, kTitlePiece));  // not 22: unused
    SkinBitmaps skin = LoadSkinBitmaps(folder);
    // Every piece that was loaded counts, also the two that the size rules then leave unused.
    EXPECT_EQ(skin.Count(), 5);

    // The side strip is 0 wide, so the rows begin at x = 0 and the left ends can be sampled at x =
    // 2.
    COwnerDrawMenu menu(nullptr, 0);
    menu.InsertItem(100, L"Item");
    // Inserted just like the item above; it is the ODS_DISABLED state passed to Paint that asks
    // for the look of a title.
    menu.InsertItem(101, L"Title");
    menu.SetSkinBitmaps(skin);
    EXPECT_EQ(menu.Skin().Row(SkinRow::Background).height, 30);
    EXPECT_EQ(menu.Skin().Row(SkinRow::Background).leftWidth, 0);
    EXPECT_EQ(menu.Skin().Row(SkinRow::Selection).leftWidth, 8);
    EXPECT_EQ(menu.Skin().titleWidth, 0);
    EXPECT_EQ(MeasuredHeight(menu, 100), 30u);

    Canvas plain(120, 30, kWhite), selected(120, 30, kWhite), title(120, 30, kWhite),
        separator(120, 30, kWhite);
    Paint(menu, plain, 100, 0, 30);
    Paint(menu, selected, 100, ODS_SELECTED, 30);
    Paint(menu, title, 101, ODS_DISABLED, 30);
    Paint(menu, separator, 0, 0, 5);
    EXPECT_EQ(plain.At(2, 10), kMiddle); // the middle covers the whole width
    EXPECT_EQ(plain.Count(kLeft, {0, 0, 120, 30}), 0);
    // x = 2 lies within the 8 pixels of the left end, and y = 10 within its 22 rows.
    EXPECT_EQ(selected.At(2, 10), kSelLeft);
    // Right of the left end and below row 22: the selection's middle fills the row down to its
    // full height of 30.
    EXPECT_EQ(selected.At(110, 25), kSel);
    // The unusable title bitmap paints nothing; titles show the background.
    EXPECT_EQ(title.Count(kTitlePiece, {0, 0, 120, 30}), 0);
    EXPECT_EQ(title.At(110, 10), kMiddle);
    // Without "sep.bmp" a separator is a strip of the background two rows down.
    EXPECT_EQ(separator.At(60, 2), kMiddle);
    // The item is 5 high but the strip does not fill it: the canvas's white remains in the first
    // and last rows.
    EXPECT_EQ(separator.At(60, 0), kWhite);
    EXPECT_EQ(separator.At(60, 4), kWhite);
}

TEST(SkinFiles, OneSetSharedByBothMenusIsDeletedOnce) {
    nbtest::TempDir dir;
    const TString folder = dir.Path() + L"\\";
    ASSERT_TRUE(WriteBmp(folder + L"bk.bmp", 4, 22, kMiddle));
    ASSERT_TRUE(WriteBmp(folder + L"side.bmp", 6, 22, kLeft));
    HBITMAP bk = nullptr;
    {
        // Held by pointer so that one menu can be destroyed while the other lives on.
        auto main = std::make_unique<CMenuWithIcon>(nullptr, nullptr, nullptr);
        auto internal = std::make_unique<COwnerDrawMenu>(nullptr, 6);
        {
            SkinBitmaps skin = LoadSkinBitmaps(folder);
            // A bare handle that holds no share of the bitmap. It is only used to ask
            // GetObjectType, which gives 0 once the bitmap is deleted.
            bk = skin[SkinPiece::Background].get();
            ASSERT_NE(bk, nullptr);
            main->SetSkinBitmaps(skin);
            internal->SetSkinBitmaps(skin);
            // The local set and the two menus; the local set's share ends with this block.
            EXPECT_EQ(skin[SkinPiece::Background].Holders(), 3);
        }
        EXPECT_EQ(GetObjectType(bk), static_cast<DWORD>(OBJ_BITMAP));
        // The built-in look on one menu; the other still paints with it.
        main->SetSkinBitmaps(SkinBitmaps());
        EXPECT_EQ(main->Skin().Row(SkinRow::Background).height, 22);
        EXPECT_EQ(GetObjectType(bk), static_cast<DWORD>(OBJ_BITMAP));
        // The last holder goes, and the bitmap with it, while the other menu still exists.
        internal.reset();
        EXPECT_EQ(GetObjectType(bk), 0u);
    }
    EXPECT_EQ(GetObjectType(bk), 0u);
}

TEST(SkinFiles, MissingFolderGivesNoPieces) {
    nbtest::TempDir dir;
    // A folder that does not exist gives an empty set rather than an error.
    EXPECT_EQ(LoadSkinBitmaps(dir.Path() + L"\\nothing\\").Count(), 0);
}

TEST(SkinFiles, ColorsFileSetsTheColoursItNamesAndNothingElse) {
    nbtest::TempDir dir;
    const TString folder = dir.Path() + L"\\";
    // This has to come before the file is written: it checks the fallback when there is none.
    EXPECT_EQ(LoadSkinColors(folder), DefaultMenuColors()) << "no file: the built-in colours";
    // Names and hex digits count in either case. A value that cannot be read leaves that one
    // colour at its default and does not spoil the lines around it.
    ASSERT_TRUE(nbtest::WriteUtf16(folder + L"colors.ini",
                                   L"[colors]\r\n"
                                   L"Text = #F0e1D2\r\n"
                                   L"selectedtext = #0a0B0c\r\n"
                                   L"grayedtext = 123456\r\n"  // no '#'
                                   L"titletext = #12345\r\n"   // too short
                                   L"background = #12345g\r\n" // not hex
                                   L"shadow = #ffffff\r\n"));  // no such colour
    MenuColorTable expected = DefaultMenuColors();
    // The file gives red first, while a COLORREF keeps red in its lowest byte: #F0e1D2 becomes
    // 0x00D2E1F0, so the expected values go through RGB.
    expected[static_cast<size_t>(MenuColor::Text)] = RGB(0xF0, 0xE1, 0xD2);
    expected[static_cast<size_t>(MenuColor::SelectedText)] = RGB(0x0A, 0x0B, 0x0C);
    EXPECT_EQ(LoadSkinColors(folder), expected);
}

// The colour of a bitmap's pixel.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    // GetPixel needs the bitmap selected into a DC. The guard is declared after the DC and is
    // therefore destroyed before it.
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), bitmap);
    return GetPixel(dc.get(), x, y);
}

TEST(ShippedSkins, CompleteAndPaintedAsDrawn) {
    const wchar_t* icons[] = {L"open",     L"close",  L"unknown",   L"edit", L"refresh", L"skin",
                              L"language", L"mclick", L"autostart", L"run",  L"about",   L"exit"};
    for (const wchar_t* name : {L"Daylight", L"Graphite", L"Midnight"}) {
        SCOPED_TRACE(nbtest::Narrow(name));
        const TString folder = nbtest::ProgramDir() + L"\\skin\\" + name + L"\\";
        SkinBitmaps skin = LoadSkinBitmaps(folder);
        ASSERT_EQ(skin.Count(), 11);
        for (const wchar_t* icon : icons) {
            // Zero for both sizes, without LR_DEFAULTSIZE, loads the icon at the size stored in
            // the file. An icon loaded from a file belongs to the caller, hence the owning type.
            UniqueIcon loaded(static_cast<HICON>(
                LoadImageW(nullptr, (folder + L"icons\\" + icon + L".ico").c_str(), IMAGE_ICON, 0,
                           0, LR_LOADFROMFILE)));
            EXPECT_TRUE(loaded) << nbtest::Narrow(icon);
        }

        COwnerDrawMenu menu(nullptr, 6);
        menu.InsertItem(100, L"Item");
        menu.SetSkinBitmaps(skin);
        // Every end piece is used: each has the height its rule asks for.
        const SkinMetrics& m = menu.Skin();
        EXPECT_GT(m.Row(SkinRow::Background).leftWidth, 0);
        EXPECT_GT(m.Row(SkinRow::Background).rightWidth, 0);
        EXPECT_GT(m.Row(SkinRow::Selection).leftWidth, 0);
        EXPECT_GT(m.Row(SkinRow::Selection).rightWidth, 0);
        EXPECT_GT(m.Row(SkinRow::Separator).leftWidth, 0);
        EXPECT_GT(m.Row(SkinRow::Separator).rightWidth, 0);
        EXPECT_GT(m.titleWidth, 0);

        Canvas canvas(120, 22, kWhite);
        Paint(menu, canvas, 100, 0, 22);
        // The side strip takes columns 0 to 5, and row 11 is the middle of the 22.
        EXPECT_EQ(canvas.At(1, 11), PixelOf(skin[SkinPiece::Side].get(), 1, 11));
        // The left end starts after the strip, so canvas column 8 shows the piece's own column 2,
        // unscaled.
        EXPECT_EQ(canvas.At(6 + 2, 11), PixelOf(skin[SkinPiece::BackgroundLeft].get(), 2, 11));
        // The right end is flush with the item's right edge: canvas column 119 is the last column
        // of the bitmap.
        EXPECT_EQ(canvas.At(119, 11), PixelOf(skin[SkinPiece::BackgroundRight].get(),
                                              m.Row(SkinRow::Background).rightWidth - 1, 11));
    }
}

// The relative luminance of a colour (sRGB), as contrast ratios use it.
double Luminance(COLORREF c) {
    // Undoes the sRGB encoding of one channel: a straight line near black and a power curve above
    // it. The weights below add up to 1, so black gives 0 and white gives 1.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
           0.0722 * channel(GetBValue(c));
}

// The lighter colour goes on top, so the order of the arguments does not matter and the result is
// at least 1. Black on white gives 1.05 / 0.05 = 21.
double ContrastRatio(COLORREF a, COLORREF b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// The contrast of an item's text as painted: the most common colour of the
// text's band is the background, the pixel that differs most from it is the
// text.
double PaintedTextContrast(COwnerDrawMenu& menu, UINT state) {
    Canvas canvas(120, 22, kWhite);
    Paint(menu, canvas, 100, state, 22);
    std::map<COLORREF, int> counts;
    // The 6 is the width of the side strip, so the menu passed in must have been made with that
    // width. The band also stops short of the item's edges to keep end pieces out of the count as
    // far as possible.
    const int left = 6 + menu.Metrics().textIndent;
    for (int y = 2; y < 20; ++y)
        for (int x = left; x < 110; ++x)
            ++counts[canvas.At(x, y)];
    COLORREF background = kWhite;
    int most = -1;
    // The background must be known before any contrast can be taken, hence two passes over the
    // counts.
    for (const auto& entry : counts) {
        if (entry.second > most) {
            most = entry.second;
            background = entry.first;
        }
    }
    // 1 is the contrast of a colour with itself. If no text were painted on a plain background the
    // result would stay there and fail the threshold. Smoothed edge pixels lie between text and
    // background, so the maximum picks the full text colour.
    double best = 1.0;
    for (const auto& entry : counts)
        best = std::max(best, ContrastRatio(entry.first, background));
    return best;
}

TEST(MenuContrast, TextStandsOutInEveryLookAndShippedSkin) {
    // 4.5 : 1, the common threshold for text, for normal and selected items.
    struct Look {
        const char* name;
        MenuColorTable colors;
        const wchar_t* skin; // none for the built-in colours; a skin has its own
    };
    // The skins' colour tables are left empty here because LoadSkinColors replaces them before
    // anything is painted.
    const Look looks[] = {
        {"light", DefaultMenuColors(), nullptr}, {"dark", DarkMenuColors(), nullptr},
        {"Daylight skin", {}, L"Daylight"},      {"Graphite skin", {}, L"Graphite"},
        {"Midnight skin", {}, L"Midnight"},
    };
    for (const Look& look : looks) {
        COwnerDrawMenu menu(nullptr, 6);
        // The id must be the 100 that PaintedTextContrast paints.
        menu.InsertItem(100, L"WMWMWMWM");
        menu.SetColors(look.colors);
        SkinBitmaps skin;
        if (look.skin) {
            const TString folder = nbtest::ProgramDir() + L"\\skin\\" + look.skin + L"\\";
            skin = LoadSkinBitmaps(folder);
            // Stops here if pieces are missing; otherwise the built-in look would be measured
            // under the skin's name.
            ASSERT_EQ(skin.Count(), 11) << look.name;
            menu.SetSkinBitmaps(skin);
            menu.SetColors(LoadSkinColors(folder));
        }
        for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED)}) {
            const double ratio = PaintedTextContrast(menu, state);
            std::printf("contrast %-14s %-8s %5.2f : 1\n", look.name, state ? "selected" : "normal",
                        ratio);
            // Does not end the test, so the ratios of the remaining looks are still printed and
            // checked.
            EXPECT_GE(ratio, 4.5) << look.name << (state ? ", selected" : ", normal");
        }
    }
}

} // namespace
