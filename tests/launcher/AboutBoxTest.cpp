// The About box's rules and its drawing edge: the gradient (as bands and as
// pixels of a memory bitmap), the logo's place and size rule, the rain, the
// web address, the ripple bitmap, centring and the busy guard.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "AboutBox.h"
#include "AboutBoxRules.h"
#include "LauncherState.h"
#include "RippleLogo.h"
#include "Canvas.h"
#include "TestSupport.h"

using namespace nbtest;

namespace {

std::string Colour(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
           std::to_string(GetBValue(c));
}

// A 24-bit BMP file of the given size, every pixel `colour` except pixel
// (0, 0), which is `corner`.
std::vector<unsigned char> BmpFile(int width, int height, COLORREF colour, COLORREF corner) {
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = (x == 0 && y == 0) ? corner : colour;
            unsigned char* p = &pixels[static_cast<size_t>(height - 1 - y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::vector<unsigned char> bytes(file.bfSize);
    memcpy(bytes.data(), &file, sizeof(file));
    memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
    memcpy(bytes.data() + file.bfOffBits, pixels.data(), pixels.size());
    return bytes;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(AboutGradient, BandsFromWhiteToLavender) {
    // 100 by 60: n = 60 - 30 = 30 bands, b = 29.
    std::vector<GradientBand> bands = AboutGradientBands(100, 60);
    ASSERT_EQ(bands.size(), 30u);
    EXPECT_TRUE(SameRect(bands[0].rect, RECT{0, 0, 100, 60}));
    EXPECT_EQ(bands[0].colour, RGB(255, 255, 255));
    // k = 10: (255 * 29 - 950) / 29 = 222, (255 * 29 - 150) / 29 = 249.
    EXPECT_TRUE(SameRect(bands[10].rect, RECT{10, 10, 90, 50}));
    EXPECT_EQ(bands[10].colour, RGB(222, 222, 249));
    EXPECT_TRUE(SameRect(bands[29].rect, RECT{29, 29, 71, 31}));
    EXPECT_EQ(bands[29].colour, RGB(160, 160, 240));

    // Too small for a gradient: one plain band over the whole area.
    for (SIZE size : {SIZE{2, 2}, SIZE{300, 1}, SIZE{0, 0}}) {
        bands = AboutGradientBands(size.cx, size.cy);
        ASSERT_EQ(bands.size(), 1u);
        EXPECT_TRUE(SameRect(bands[0].rect, RECT{0, 0, size.cx, size.cy}));
        EXPECT_EQ(bands[0].colour, RGB(0xD0, 0xE0, 0xF0));
    }
    // The smallest gradient: two bands, white and lavender.
    bands = AboutGradientBands(4, 3);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[1].colour, RGB(160, 160, 240));
}

TEST(AboutGradient, PixelsOfAMemoryBitmap) {
    Canvas canvas(100, 60, RGB(0, 0, 0));
    ASSERT_TRUE(canvas.Ready());
    DrawAboutGradient(canvas.dc(), RECT{0, 0, 100, 60});
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    const Probe probes[] = {
        {0, 0, RGB(255, 255, 255)},   {99, 59, RGB(255, 255, 255)}, // border
        {50, 0, RGB(255, 255, 255)},  {0, 30, RGB(255, 255, 255)},
        {10, 10, RGB(222, 222, 249)}, {10, 30, RGB(222, 222, 249)}, // band 10
        {89, 49, RGB(222, 222, 249)}, {90, 50, RGB(225, 225, 250)}, // band 9 beside it
        {50, 30, RGB(160, 160, 240)}, {29, 29, RGB(160, 160, 240)}, // centre band
        {70, 30, RGB(160, 160, 240)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Colour(canvas.At(p.x, p.y)), Colour(p.colour)) << p.x << "," << p.y;
}

TEST(AboutLogoRules, PlaceSizeAndRain) {
    EXPECT_TRUE(SameRect(LogoRect(72, 96), RECT{5, 7, 77, 103}));
    EXPECT_TRUE(SameRect(LogoRect(32, 32), RECT{25, 39, 57, 71}));
    EXPECT_TRUE(SameRect(LogoRect(80, 108), RECT{1, 1, 81, 109}));
    EXPECT_TRUE(SameRect(LogoRect(81, 109), RECT{0, 0, 81, 109})); // (82 - 81) >> 1 = 0
    // On a larger scale the area grows with the logo: 123 by 165 at 150 %,
    // 164 by 220 at 200 %.
    EXPECT_TRUE(SameRect(LogoRect(120, 162, 144), RECT{1, 1, 121, 163}));
    EXPECT_TRUE(SameRect(LogoRect(48, 48, 144), RECT{37, 58, 85, 106}));
    EXPECT_TRUE(SameRect(LogoRect(160, 216, 192), RECT{2, 2, 162, 218}));

    EXPECT_TRUE(LogoFits(80, 108));
    EXPECT_FALSE(LogoFits(81, 108));
    EXPECT_FALSE(LogoFits(80, 109));
    EXPECT_TRUE(LogoFits(1, 1));

    // 524288 / (19 * w * h + 1)
    EXPECT_EQ(DropInterval(72, 96), 3);
    EXPECT_EQ(DropInterval(32, 32), 26);
    EXPECT_EQ(DropInterval(1, 1), 26214);

    EXPECT_EQ(MouseStrength(16, true), 128);
    EXPECT_EQ(MouseStrength(16, false), 32);
    EXPECT_EQ(MouseStrength(8, false), 16);
}

TEST(AboutLogoRules, RandomValuesAndDropPlacement) {
    struct Case {
        int m, randValue, expected;
    };
    const Case cases[] = {
        {3, 0, 0},        {3, 32767, 3}, {73, 32767, 73}, // both ends included
        {3, 10922, 0},    {3, 10923, 1}, {3, 16383, 1},   // 32769 / 32767 just reaches 1
        {128, 16384, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomUpTo(c.m, c.randValue), c.expected) << c.m << " " << c.randValue;

    const RECT logo = LogoRect(72, 96); // 5, 7, 77, 103
    const int highest[4] = {32767, 32767, 32767, 32767};
    RainDrop drop = PlaceRainDrop(logo, 16, highest);
    EXPECT_EQ(drop.x, 5 + 73);
    EXPECT_EQ(drop.y, 7 + 97);
    EXPECT_EQ(drop.strength, 128);
    EXPECT_EQ(drop.size, 4);
    const int lowest[4] = {0, 0, 0, 0};
    drop = PlaceRainDrop(logo, 8, lowest);
    EXPECT_EQ(drop.x, 5);
    EXPECT_EQ(drop.y, 7);
    EXPECT_EQ(drop.strength, 0);
    EXPECT_EQ(drop.size, 1);

    // A drop falls on the tick after the interval has passed.
    int counter = 0;
    std::vector<bool> due;
    for (int tick = 0; tick < 8; ++tick)
        due.push_back(RainTick(counter, 3));
    EXPECT_EQ(due, (std::vector<bool>{false, false, false, true, false, false, false, true}));
}

TEST(AboutWebAddress, FromTheFirstHttpOn) {
    EXPECT_EQ(WebAddressOfText(L"http://nimbar.example.org/"), L"http://nimbar.example.org/");
    EXPECT_EQ(WebAddressOfText(L"Home: http://a.example/ and http://b.example/"),
              L"http://a.example/ and http://b.example/");
    EXPECT_EQ(WebAddressOfText(L"no address here"), L"");
    EXPECT_EQ(WebAddressOfText(L""), L"");
}

TEST(AboutLogo, UpTo80By108PixelsTheFileElseTheIcon) {
    TempDir dir;
    WindowDc screen(nullptr);
    const RECT client = {0, 0, 370, 122};
    struct Case {
        const wchar_t* name;
        int width, height; // 0: no file
        int usedWidth, usedHeight, strength;
    };
    const Case cases[] = {
        {L"fits.bmp", 80, 108, 80, 108, 16}, {L"small.bmp", 10, 7, 10, 7, 16},
        {L"wide.bmp", 81, 108, 32, 32, 8},   {L"tall.bmp", 80, 109, 32, 32, 8},
        {L"missing.bmp", 0, 0, 32, 32, 8},   {L"broken.bmp", -1, 0, 32, 32, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        if (c.width > 0) {
            ASSERT_TRUE(WriteBytes(dir / c.name,
                                   BmpFile(c.width, c.height, RGB(10, 20, 30), RGB(200, 100, 50))));
        } else if (c.width < 0) {
            ASSERT_TRUE(WriteBytes(dir / c.name, std::string("BM not really a bitmap")));
        }
        AboutLogo logo = LoadAboutLogo(dir / c.name, screen.get(), client);
        ASSERT_TRUE(logo.bitmap);
        EXPECT_EQ(logo.width, c.usedWidth);
        EXPECT_EQ(logo.height, c.usedHeight);
        EXPECT_EQ(logo.strengthScale, c.strength);
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(logo.bitmap.get(), sizeof(info), &info));
        EXPECT_EQ(info.bmWidth, c.usedWidth);
        EXPECT_EQ(info.bmHeight, c.usedHeight);

        // On a 200 % screen the same choice, at twice the size: whether a file
        // fits is decided at its own size.
        AboutLogo scaled = LoadAboutLogo(dir / c.name, screen.get(), client, 192);
        ASSERT_TRUE(scaled.bitmap);
        EXPECT_EQ(scaled.width, 2 * c.usedWidth);
        EXPECT_EQ(scaled.height, 2 * c.usedHeight);
        EXPECT_EQ(scaled.strengthScale, c.strength);
        ASSERT_TRUE(GetObjectW(scaled.bitmap.get(), sizeof(info), &info));
        EXPECT_EQ(info.bmWidth, 2 * c.usedWidth);
        EXPECT_EQ(info.bmHeight, 2 * c.usedHeight);
    }
}

TEST(AboutRipple, TheBitmapShowsTheLogoAndRefractsItsOwnCopy) {
    // An 8 by 8 logo: a red top left pixel on blue-green.
    const COLORREF body = RGB(10, 120, 230), corner = RGB(250, 20, 5);
    Canvas logo(8, 8, RGB(0, 0, 0));
    ASSERT_TRUE(logo.Ready());
    UniqueBrush brush(CreateSolidBrush(body));
    RECT all = {0, 0, 8, 8};
    FillRect(logo.dc(), &all, brush.get());
    SetPixel(logo.dc(), 0, 0, corner);
    // The ripple copies from a bitmap that is not selected anywhere.
    WindowDc screen(nullptr);
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), 8, 8));
    {
        UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
        SelectGuard selected(dc.get(), bitmap.get());
        BitBlt(dc.get(), 0, 0, 8, 8, logo.dc(), 0, 0, SRCCOPY);
    }

    CRipple ripple(8, 8, screen.get(), bitmap.get(), RECT{30, 40, 38, 48});
    ASSERT_TRUE(ripple.Ready());
    EXPECT_EQ(ripple.Surface().originX, 30);
    EXPECT_EQ(ripple.Surface().originY, 40);
    EXPECT_TRUE(ripple.IsStill());

    Canvas target(8, 8, RGB(0, 0, 0));
    ripple.Paint(target.dc(), 0, 0, true);
    EXPECT_EQ(Colour(target.At(0, 0)), Colour(corner));
    EXPECT_EQ(Colour(target.At(5, 6)), Colour(body));

    // A drop at the far corner: after one frame the pixels away from it come
    // from the ripple's own copy of the logo, in the right colour order.
    ripple.Disturb(37, 47, 64, 1);
    EXPECT_FALSE(ripple.IsStill());
    ripple.Paint(nullptr, 0, 0, false); // computes the next frame
    ripple.Paint(target.dc(), 0, 0, true);
    EXPECT_EQ(Colour(target.At(0, 0)), Colour(corner));
    EXPECT_EQ(Colour(target.At(3, 2)), Colour(body));
    // At the drop the slope moved the corner pixel's source off the logo, so
    // it darkened: each channel less an eighth.
    EXPECT_EQ(Colour(target.At(7, 7)), Colour(RGB(10 - 1, 120 - 15, 230 - 28)));
}

TEST(AboutBox, CentredOnTheDesktop) {
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 3, 5, 201, 99, nullptr,
                                        nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    CenterWindow(window.get(), nullptr);
    RECT desktop = {}, placed = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window.get(), &placed);
    EXPECT_EQ(placed.left, desktop.left + ((desktop.right - desktop.left - 201) >> 1));
    EXPECT_EQ(placed.top, desktop.top + ((desktop.bottom - desktop.top - 99) >> 1));
    EXPECT_EQ(placed.right - placed.left, 201);

    UniqueWindow other(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 200, 400, 300, nullptr,
                                       nullptr, nullptr, nullptr));
    CenterWindow(window.get(), other.get());
    GetWindowRect(window.get(), &placed);
    EXPECT_EQ(placed.left, 100 + ((400 - 201) >> 1));
    EXPECT_EQ(placed.top, 200 + ((300 - 99) >> 1));
}

TEST(AboutBox, DoesNothingWhileBusyAndClearsBusyWhenItReturns) {
    // This test program has no dialog resource, so an About box that is not
    // refused returns at once, having set and cleared g_busy.
    g_busy = true;
    ShowAboutBox();
    EXPECT_TRUE(g_busy) << "a refused About box must leave the flag alone";
    g_busy = false;
    ShowAboutBox();
    EXPECT_FALSE(g_busy);
}
