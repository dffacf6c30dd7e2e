// The About box of the real Nimbar.exe under Wine: the internal menu's About
// entry opens it; while it is open every trigger is ignored; it closes on
// Escape, on its X button and on a right click without a move; its logo
// ripples, and a double click on the logo switches the rain.
#include <algorithm>
#include <cstdint>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

bool SendToBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(box, message, wParam, lParam, SMTO_BLOCK, 5000, &result) != 0;
}

// The pixels of the logo's corner of the box (its client area's top left
// 82 by 110 pixels) as they are on the screen.
std::vector<std::uint32_t> LogoPixels(HWND box) {
    POINT origin = {0, 0};
    ClientToScreen(box, &origin);
    return ScreenPixels(RECT{origin.x, origin.y, origin.x + 82, origin.y + 110});
}

// True when the logo's pixels change within `ms`.
bool LogoMoves(HWND box, DWORD ms) {
    const std::vector<std::uint32_t> first = LogoPixels(box);
    return WaitUntil([&] { return LogoPixels(box) != first; }, ms);
}

// True when the logo's pixels stay the same for 400 ms, tried for up to `ms`.
bool LogoSettles(HWND box, DWORD ms) {
    return WaitUntil(
        [&] {
            const std::vector<std::uint32_t> before = LogoPixels(box);
            Sleep(400);
            return LogoPixels(box) == before;
        },
        ms);
}

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

} // namespace

class AboutBoxEndToEnd : public LauncherTest {};

TEST_F(AboutBoxEndToEnd, OpensFromTheInternalMenuIgnoresTriggersAndClosesOnEscape) {
    ASSERT_TRUE(Start(L"--sid=about1", 1));

    HWND box = OpenAboutBox(launcher, window);
    ASSERT_TRUE(box) << "the About entry opens a box captioned \"About Nimbar\"";
    const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
    EXPECT_FALSE(style & WS_CAPTION) << "the frame is replaced by a plain popup";
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT client = {};
    GetClientRect(box, &client);
    EXPECT_EQ(client.right % 2, 0);
    EXPECT_EQ(client.bottom % 2, 0);
    const std::vector<TString> texts = ChildTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), TString(L"Nimbar  V 2.5.2")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), TString(L"X")), texts.end());

    // Stir the water over the logo with the left button held, for the picture.
    SendToBox(box, WM_LBUTTONDOWN, MK_LBUTTON, At(40, 50));
    for (int i = 0; i < 6; ++i)
        SendToBox(box, WM_MOUSEMOVE, MK_LBUTTON, At(20 + 8 * i, 30 + 6 * i));
    SendToBox(box, WM_LBUTTONUP, 0, At(68, 66));
    EXPECT_TRUE(LogoMoves(box, 2000)) << "the logo ripples";
    Sleep(120);
    SaveScreenshot(L"about-box");

    // While the box is open every trigger is ignored: no menu opens (and so
    // no second About can be chosen).
    RightTrayClick(launcher, window, POINT{200, 150});
    LeftTrayClick(launcher, window, POINT{200, 150});
    PostMessageW(window, WM_HOTKEY, 1, 0);
    PostMessageW(window, WM_HOTKEY, 3, 0);
    EXPECT_EQ(launcher.WaitForMenu(1500), nullptr);
    EXPECT_EQ(ProcessWindows(launcher.Id(), L"#32770").size(), 1u);

    PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(box, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(AboutBoxGone(launcher)) << "Escape closes the box";

    // Closed, the launcher listens again.
    HWND menu = OpenInternalMenu(launcher, window);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(CloseMenu(launcher, menu));
}

TEST_F(AboutBoxEndToEnd, RightClickClosesOnlyWithoutAMoveAndTheXButtonCloses) {
    ASSERT_TRUE(Start(L"--sid=about2", 1));

    HWND box = OpenAboutBox(launcher, window);
    ASSERT_TRUE(box);
    // Press, move, release: the box stays.
    ASSERT_TRUE(SendToBox(box, WM_RBUTTONDOWN, MK_RBUTTON, At(150, 40)));
    ASSERT_TRUE(SendToBox(box, WM_MOUSEMOVE, MK_RBUTTON, At(152, 41)));
    ASSERT_TRUE(SendToBox(box, WM_RBUTTONUP, 0, At(152, 41)));
    PumpMessages(300);
    EXPECT_EQ(FindAboutBox(launcher), box) << "a right click with a move keeps the box";
    // Press and release on the spot: it closes.
    ASSERT_TRUE(SendToBox(box, WM_RBUTTONDOWN, MK_RBUTTON, At(150, 40)));
    SendToBox(box, WM_RBUTTONUP, 0, At(150, 40));
    EXPECT_TRUE(AboutBoxGone(launcher)) << "a right click on the spot closes the box";

    box = OpenAboutBox(launcher, window);
    ASSERT_TRUE(box) << "the box opens again";
    HWND close = GetDlgItem(box, 1002);
    ASSERT_TRUE(close);
    PostMessageW(close, BM_CLICK, 0, 0);
    EXPECT_TRUE(AboutBoxGone(launcher)) << "the X button closes the box";
}

TEST_F(AboutBoxEndToEnd, DoubleClickOnTheLogoSwitchesTheRain) {
    ASSERT_TRUE(Start(L"--sid=about3", 1));
    HWND box = OpenAboutBox(launcher, window);
    ASSERT_TRUE(box);

    // Rain starts on: the logo keeps moving without the mouse.
    EXPECT_FALSE(LogoSettles(box, 1500)) << "drops keep falling";
    // A double click outside the logo changes nothing.
    ASSERT_TRUE(SendToBox(box, WM_LBUTTONDBLCLK, MK_LBUTTON, At(150, 40)));
    EXPECT_FALSE(LogoSettles(box, 1500));
    // On the logo (72 by 96 at 5, 7): the rain stops and the water calms down.
    ASSERT_TRUE(SendToBox(box, WM_LBUTTONDBLCLK, MK_LBUTTON, At(40, 50)));
    EXPECT_TRUE(LogoSettles(box, 8000)) << "no more drops";
    // The choice outlives the box.
    ASSERT_TRUE(SendToBox(box, WM_COMMAND, IDCANCEL, 0));
    ASSERT_TRUE(AboutBoxGone(launcher));
    box = OpenAboutBox(launcher, window);
    ASSERT_TRUE(box);
    EXPECT_TRUE(LogoSettles(box, 3000)) << "rain stays off when the box opens again";
    ASSERT_TRUE(SendToBox(box, WM_LBUTTONDBLCLK, MK_LBUTTON, At(76, 102))); // last logo pixel
    EXPECT_TRUE(LogoMoves(box, 2000)) << "a second double click brings the rain back";
    SendToBox(box, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(AboutBoxGone(launcher));
}

TEST_F(AboutBoxEndToEnd, AVisibleRunBoxHidesWhileTheBoxIsOpen) {
    ASSERT_TRUE(Start(L"--sid=about4", 1));

    // The run box: the dialog with the command combo box (131).
    auto visibleRunBox = [&] {
        for (HWND dialog : ProcessWindows(launcher.Id(), L"#32770"))
            if (GetDlgItem(dialog, 131))
                return dialog;
        return HWND(nullptr);
    };
    PostMessageW(window, WM_HOTKEY, 3, 0);
    ASSERT_TRUE(WaitUntil([&] { return visibleRunBox() != nullptr; }, 5000));

    HWND box = OpenAboutBox(launcher, window);
    ASSERT_TRUE(box);
    EXPECT_EQ(visibleRunBox(), nullptr) << "the run box hides behind the About box";
    ASSERT_TRUE(SendToBox(box, WM_COMMAND, IDOK, 0));
    ASSERT_TRUE(AboutBoxGone(launcher));
    // A run box hidden for a while is closed, and then a new one opens.
    EXPECT_TRUE(WaitUntil([&] { return visibleRunBox() != nullptr; }, 5000))
        << "and comes back when it closes";
}
