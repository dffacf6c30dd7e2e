// The tray icon's tip and its notification data.
#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include "LauncherState.h"
#include "TrayIcon.h"

TEST(TrayIcon, TipAndNotificationData) {
    EXPECT_EQ(TrayTip(L""), L"Nimbar");
    EXPECT_EQ(TrayTip(L"work"), L"Nimbar [work]");
    // With "Nimbar [" and "]" this tip would have 209 characters; it is cut to 127, so that the
    // terminator still fits the 128 of szTip.
    EXPECT_EQ(TrayTip(TString(200, L's')).size(), 127u);

    // Made-up values that belong to no real icon or window: they can be compared, but not used.
    HICON own = reinterpret_cast<HICON>(static_cast<INT_PTR>(0x1234));
    HICON fallback = reinterpret_cast<HICON>(static_cast<INT_PTR>(0x5678));
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x42));

    NOTIFYICONDATAW plain = MakeTrayIconData(window, nullptr, fallback, L"Nimbar [w]", L"");
    // The version 3 layout (up to the balloon's identifier, without its icon):
    // 952 bytes for 32-bit programs, 968 for 64-bit ones.
    EXPECT_EQ(plain.cbSize, NOTIFYICONDATAW_V3_SIZE);
    EXPECT_EQ(plain.cbSize, sizeof(void*) == 8 ? 968u : 952u);
    EXPECT_EQ(plain.hWnd, window);
    EXPECT_EQ(plain.uID, 10u);
    // NIF_MESSAGE, NIF_ICON, NIF_TIP and NIF_INFO (1 + 2 + 4 + 0x10): the balloon flag is set even
    // when its text is empty.
    EXPECT_EQ(plain.uFlags, 0x17u);
    EXPECT_EQ(plain.uCallbackMessage, WM_TRAY_CALLBACK);
    EXPECT_EQ(plain.hIcon, fallback);
    EXPECT_STREQ(plain.szTip, L"Nimbar [w]");
    EXPECT_STREQ(plain.szInfo, L"");
    EXPECT_STREQ(plain.szInfoTitle, L"");
    EXPECT_EQ(plain.uTimeout, 0u);

    TString tip = TrayTip(TString(200, L's'));
    // Each text is cut to its field less the terminator: the balloon from 300 to 255, its title,
    // taken from the tip, from 127 to 63.
    NOTIFYICONDATAW balloon = MakeTrayIconData(window, own, fallback, tip, TString(300, L'b'));
    EXPECT_EQ(balloon.hIcon, own);
    EXPECT_EQ(wcslen(balloon.szTip), 127u);
    EXPECT_EQ(TString(balloon.szInfo), TString(255, L'b'));
    EXPECT_EQ(TString(balloon.szInfoTitle), tip.substr(0, 63));
    EXPECT_EQ(balloon.uTimeout, 5000u);
}
