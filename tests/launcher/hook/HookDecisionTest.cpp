// The hook's decisions: which middle clicks it takes and when it reports them.
#include <windows.h>
#include <gtest/gtest.h>

#include "HookDecision.h"
#include "TestSupport.h"

using nbtest::Narrow;

TEST(HookDecision, OnlyDesktopBackgroundAndBareTaskbar) {
    using nbhook::ClickPlace;
    const struct {
        const wchar_t* cls;
        const wchar_t* root;
        ClickPlace place;
    } cases[] = {
        {L"SysListView32", L"Progman", ClickPlace::DesktopBackground},
        {L"SHELLDLL_DefView", L"WorkerW", ClickPlace::DesktopBackground},
        {L"Progman", L"Progman", ClickPlace::DesktopBackground},
        {L"#32769", L"#32769", ClickPlace::DesktopBackground},
        {L"Shell_TrayWnd", L"Shell_TrayWnd", ClickPlace::Taskbar},
        {L"Shell_SecondaryTrayWnd", L"Shell_SecondaryTrayWnd", ClickPlace::Taskbar},
        // Task buttons, the notification area and the clock keep their clicks.
        {L"MSTaskListWClass", L"Shell_TrayWnd", ClickPlace::Other},
        {L"TrayNotifyWnd", L"Shell_TrayWnd", ClickPlace::Other},
        {L"Chrome_RenderWidgetHostHWND", L"Chrome_WidgetWin_1", ClickPlace::Other},
        {L"Edit", L"Notepad", ClickPlace::Other},
        {L"", L"", ClickPlace::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nbhook::ClassifyClickPlace({c.cls, c.root}), c.place) << Narrow(c.cls);
}

TEST(HookDecision, SwallowsWholeClicksAndReportsOnRelease) {
    using nbhook::ClickPlace;
    nbhook::MiddleClickState state;

    auto down = nbhook::OnMiddleDown(state, ClickPlace::DesktopBackground, true);
    EXPECT_TRUE(down.swallow);
    EXPECT_FALSE(down.report);
    auto up = nbhook::OnMiddleUp(state, false);
    EXPECT_TRUE(up.swallow);
    EXPECT_TRUE(up.report);
    EXPECT_EQ(up.wParam, 0u);

    nbhook::OnMiddleDown(state, ClickPlace::Taskbar, true);
    up = nbhook::OnMiddleUp(state, true);
    EXPECT_TRUE(up.report);
    EXPECT_EQ(up.wParam, 1u) << "Ctrl asks for the internal menu";

    // A click elsewhere passes through whole, also its release.
    down = nbhook::OnMiddleDown(state, ClickPlace::Other, true);
    EXPECT_FALSE(down.swallow);
    up = nbhook::OnMiddleUp(state, false);
    EXPECT_FALSE(up.swallow);
    EXPECT_FALSE(up.report);

    // Without a launcher window nobody would act: the click stays the user's.
    down = nbhook::OnMiddleDown(state, ClickPlace::DesktopBackground, false);
    EXPECT_FALSE(down.swallow);
    EXPECT_FALSE(nbhook::OnMiddleUp(state, false).report);

    // A release whose press came before the hook was opened passes through.
    nbhook::MiddleClickState fresh;
    EXPECT_FALSE(nbhook::OnMiddleUp(fresh, false).swallow);
}
