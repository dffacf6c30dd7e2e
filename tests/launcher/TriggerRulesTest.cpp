// The launcher's pure rules: command-line options, instance names, the program
// folder, priorities, quoting, the tray icon data, tray and middle clicks,
// menu placement, the hook's decisions and media changes.
#include <windows.h>
#include <dbt.h>
#include <shellapi.h>
#include <vector>
#include <gtest/gtest.h>

#include "Autostart.h"
#include "CommandFile.h"
#include "HookDecision.h"
#include "HookLibrary.h"
#include "LauncherState.h"
#include "MenuGate.h"
#include "MenuTheme.h"
#include "Options.h"
#include "Priority.h"
#include "ProgramFolder.h"
#include "SingleInstance.h"
#include "TrayIcon.h"
#include "TestSupport.h"
#include "TriggerRules.h"

using nbtest::Narrow;

TEST(Options, KeepsOnlyDoubleHyphenKeyEqualsValue) {
    OptionTable table;
    ParseArguments({L"--sid=work", L"--ini=C:\\My Settings\\nb.ini", L"--a=b=c", L"-x=1",
                    L"--=empty", L"--noequals", L"plain", L"x--y=1", L"--empty=", L"--sid=home"},
                   table);
    OptionTable expected = {
        {L"sid", L"home"}, {L"ini", L"C:\\My Settings\\nb.ini"}, {L"a", L"b=c"}, {L"empty", L""}};
    EXPECT_EQ(table, expected);
}

TEST(SingleInstance, NameFlagAndMutexName) {
    EXPECT_EQ(InstanceName({}), L"Nimbar");
    EXPECT_EQ(InstanceName({{L"sid", L""}}), L"Nimbar");
    EXPECT_EQ(InstanceName({{L"sid", L"work"}}), L"work");

    EXPECT_TRUE(SingleInstanceWanted({}));
    EXPECT_FALSE(SingleInstanceWanted({{L"single-instance", L"false"}}));
    for (const wchar_t* other : {L"False", L"FALSE", L"0", L"", L"true"})
        EXPECT_TRUE(SingleInstanceWanted({{L"single-instance", other}})) << Narrow(other);

    EXPECT_EQ(InstanceMutexName(L"work"), L"Nimbar_TestIfFirstInstance_work");
    TString longName(400, L'x');
    TString cut = InstanceMutexName(longName);
    EXPECT_EQ(cut.size(), 259u);
    EXPECT_EQ(cut.compare(0, 27, L"Nimbar_TestIfFirstInstance_"), 0);
}

TEST(ProgramFolder, CutsAtTheLastBackslash) {
    EXPECT_EQ(FolderOfPath(L"C:\\Tools\\Nimbar.exe"), L"C:\\Tools");
    EXPECT_EQ(FolderOfPath(L"C:\\a b\\c\\Nimbar.exe"), L"C:\\a b\\c");
    EXPECT_EQ(FolderOfPath(L"C:\\Nimbar.exe"), L"C:\\");
    EXPECT_EQ(FolderOfPath(L"\\\\server\\share\\Nimbar.exe"), L"\\\\server\\share");
    EXPECT_EQ(FolderOfPath(L"Nimbar.exe"), L"");
    EXPECT_EQ(HookLibraryPath(L"C:\\Tools\\Nimbar.exe"), L"C:\\Tools\\NB.dll");
    EXPECT_EQ(HookLibraryPath(L"Nimbar.exe"), L"");
}

TEST(Priority, NamesInAnyCase) {
    const struct {
        const wchar_t* name;
        bool known;
        DWORD cls;
    } cases[] = {
        {L"idle", true, IDLE_PRIORITY_CLASS},
        {L"Below_Normal", true, BELOW_NORMAL_PRIORITY_CLASS},
        {L"normal", true, NORMAL_PRIORITY_CLASS},
        {L"ABOVE_NORMAL", true, ABOVE_NORMAL_PRIORITY_CLASS},
        {L"High", true, HIGH_PRIORITY_CLASS},
        {L"realtime", false, 0},
        {L"", false, 0},
        {L"high ", false, 0},
    };
    for (const auto& c : cases) {
        DWORD cls = 12345;
        EXPECT_EQ(PriorityClassFromName(c.name, cls), c.known) << Narrow(c.name);
        if (c.known) {
            EXPECT_EQ(cls, c.cls) << Narrow(c.name);
        }
    }
}

TEST(QuoteText, AddsMissingQuotesOnly) {
    const struct {
        const wchar_t* in;
        bool quoteEmpty;
        const wchar_t* out;
    } cases[] = {
        {L"C:\\Program Files\\Nimbar\\Nimbar.exe", false,
         L"\"C:\\Program Files\\Nimbar\\Nimbar.exe\""},
        {L"\"a b\"", false, L"\"a b\""},
        {L"\"a b", false, L"\"a b\""},
        {L"a b\"", false, L"\"a b\""},
        {L"", false, L""},
        {L"", true, L"\"\""},
        // A lone quote is not a quoted text: it gets its partner.
        {L"\"", false, L"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteText(c.in, L'"', c.quoteEmpty), c.out) << Narrow(c.in);
    EXPECT_EQ(QuoteText(L"x", L'\'', false), L"'x'");
}

TEST(TrayIcon, TipAndNotificationData) {
    EXPECT_EQ(TrayTip(L""), L"Nimbar");
    EXPECT_EQ(TrayTip(L"work"), L"Nimbar [work]");
    EXPECT_EQ(TrayTip(TString(200, L's')).size(), 127u);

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
    EXPECT_EQ(plain.uFlags, 0x17u);
    EXPECT_EQ(plain.uCallbackMessage, WM_TRAY_CALLBACK);
    EXPECT_EQ(plain.hIcon, fallback);
    EXPECT_STREQ(plain.szTip, L"Nimbar [w]");
    EXPECT_STREQ(plain.szInfo, L"");
    EXPECT_STREQ(plain.szInfoTitle, L"");
    EXPECT_EQ(plain.uTimeout, 0u);

    TString tip = TrayTip(TString(200, L's'));
    NOTIFYICONDATAW balloon = MakeTrayIconData(window, own, fallback, tip, TString(300, L'b'));
    EXPECT_EQ(balloon.hIcon, own);
    EXPECT_EQ(wcslen(balloon.szTip), 127u);
    EXPECT_EQ(TString(balloon.szInfo), TString(255, L'b'));
    EXPECT_EQ(TString(balloon.szInfoTitle), tip.substr(0, 63));
    EXPECT_EQ(balloon.uTimeout, 5000u);
}

TEST(TriggerRules, TrayClickOpensOnlyWhenReleasedInPlace) {
    const POINT at = {100, 200}, moved = {101, 200};
    const struct {
        const char* name;
        std::vector<std::pair<UINT, POINT>> events;
        TrayAction last;
    } cases[] = {
        {"left click", {{WM_LBUTTONDOWN, at}, {WM_LBUTTONUP, at}}, TrayAction::MainMenu},
        {"right click", {{WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}}, TrayAction::InternalMenu},
        {"move on the spot keeps it",
         {{WM_LBUTTONDOWN, at}, {WM_MOUSEMOVE, at}, {WM_LBUTTONUP, at}},
         TrayAction::MainMenu},
        {"dragged away",
         {{WM_LBUTTONDOWN, at}, {WM_MOUSEMOVE, moved}, {WM_LBUTTONUP, moved}},
         TrayAction::None},
        {"dragged away and back",
         {{WM_RBUTTONDOWN, at}, {WM_MOUSEMOVE, moved}, {WM_MOUSEMOVE, at}, {WM_RBUTTONUP, at}},
         TrayAction::None},
        {"up without down", {{WM_LBUTTONUP, at}}, TrayAction::None},
        {"other button replaces",
         {{WM_LBUTTONDOWN, at}, {WM_RBUTTONDOWN, at}, {WM_LBUTTONUP, at}},
         TrayAction::None},
        {"replacing button opens its menu",
         {{WM_LBUTTONDOWN, at}, {WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}},
         TrayAction::InternalMenu},
        {"double click message does nothing", {{WM_LBUTTONDBLCLK, at}}, TrayAction::None},
        {"second up opens nothing",
         {{WM_LBUTTONDOWN, at}, {WM_LBUTTONUP, at}, {WM_LBUTTONUP, at}},
         TrayAction::None},
        // From the keyboard, and what the shell adds to a click.
        {"Enter or Space", {{NIN_KEYSELECT, at}}, TrayAction::MainMenu},
        {"Shift+F10 or the menu key", {{WM_CONTEXTMENU, at}}, TrayAction::InternalMenu},
        {"a click's select after its release",
         {{WM_LBUTTONDOWN, at}, {WM_LBUTTONUP, at}, {NIN_SELECT, at}},
         TrayAction::None},
        {"a right click's context menu request, answered by the release",
         {{WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}, {WM_MOUSEMOVE, at}, {WM_CONTEXTMENU, at}},
         TrayAction::None},
        {"the menu key after a right click",
         {{WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}, {WM_CONTEXTMENU, at}, {WM_CONTEXTMENU, at}},
         TrayAction::InternalMenu},
        {"the menu key after other events",
         {{WM_RBUTTONUP, at}, {NIN_KEYSELECT, at}, {WM_CONTEXTMENU, at}},
         TrayAction::InternalMenu},
    };
    for (const auto& c : cases) {
        TrayClickState state;
        TrayAction action = TrayAction::None;
        for (const auto& event : c.events)
            action = TrayClickStep(state, event.first, event.second);
        EXPECT_EQ(action, c.last) << c.name;
    }
}

TEST(MenuTheme, SettingWindowsAndSkinDecide) {
    EXPECT_EQ(ParseThemeSetting(L"auto"), ThemeSetting::Auto);
    EXPECT_EQ(ParseThemeSetting(L"Light"), ThemeSetting::Light);
    EXPECT_EQ(ParseThemeSetting(L"DARK"), ThemeSetting::Dark);
    EXPECT_EQ(ParseThemeSetting(L""), ThemeSetting::Auto);
    EXPECT_EQ(ParseThemeSetting(L"sepia"), ThemeSetting::Auto) << "unknown";
    const struct {
        ThemeSetting setting;
        bool appsUseLight, skin, dark;
    } cases[] = {
        {ThemeSetting::Auto, true, false, false},   {ThemeSetting::Auto, false, false, true},
        {ThemeSetting::Light, false, false, false}, {ThemeSetting::Dark, true, false, true},
        {ThemeSetting::Dark, false, true, false},   {ThemeSetting::Auto, false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UseDarkMenus(c.setting, c.appsUseLight, c.skin), c.dark)
            << static_cast<int>(c.setting) << c.appsUseLight << c.skin;
}

TEST(TriggerRules, MiddleClickMenuAndPlacement) {
    EXPECT_EQ(ChooseMidClickMenu(0, false), MidClickMenu::Main);
    EXPECT_EQ(ChooseMidClickMenu(1, false), MidClickMenu::Internal);
    EXPECT_EQ(ChooseMidClickMenu(0, true), MidClickMenu::Internal);

    POINT last = {5, 6};
    const POINT cursor = {300, 400}, given = {0, 0};
    POINT at = PlaceMainMenu(last, &given, false, cursor);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(last.y, 0);
    at = PlaceMainMenu(last, nullptr, false, cursor);
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, 400);
    const POINT elsewhere = {9, 9};
    at = PlaceMainMenu(last, nullptr, true, elsewhere);
    EXPECT_EQ(at.x, 300) << "reuse keeps the last point";
    EXPECT_EQ(last.x, 300);
}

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

TEST(CommandFile, TimesAndMediaChanges) {
    FileStamp stored, current;
    EXPECT_FALSE(StampsDiffer(stored, current));
    current.creation.dwLowDateTime = 1;
    EXPECT_TRUE(StampsDiffer(stored, current)) << "an older copy restored from a backup";
    current = stored;
    current.lastWrite.dwHighDateTime = 7;
    EXPECT_TRUE(StampsDiffer(stored, current));
    current = stored;
    current.size = 2;
    EXPECT_TRUE(StampsDiffer(stored, current)) << "grown within one tick of the clock";

    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_flags = DBTF_MEDIA;
    LPARAM data = reinterpret_cast<LPARAM>(&volume);
    EXPECT_TRUE(IsMediaChange(DBT_DEVICEARRIVAL, data));
    EXPECT_TRUE(IsMediaChange(DBT_DEVICEREMOVECOMPLETE, data));
    EXPECT_FALSE(IsMediaChange(DBT_DEVNODES_CHANGED, data));
    volume.dbcv_flags = 0; // a USB stick: the drive itself came
    EXPECT_FALSE(IsMediaChange(DBT_DEVICEARRIVAL, data));
    volume.dbcv_flags = DBTF_MEDIA;
    volume.dbcv_devicetype = DBT_DEVTYP_PORT;
    EXPECT_FALSE(IsMediaChange(DBT_DEVICEARRIVAL, data));
    EXPECT_FALSE(IsMediaChange(DBT_DEVICEARRIVAL, 0));
}

TEST(MenuGate, ReloadsAskedForUnderAnOpenMenuRunOnceAfterTheLastClosed) {
    struct Case {
        const char* name;
        std::vector<bool> requests; // force flag of each request while open
        bool nested;                // a second menu inside the first
        bool runs, forced;
    };
    const Case cases[] = {
        {"nothing asked", {}, false, false, false},
        {"one plain request", {false}, false, true, false},
        {"forced once stays forced", {false, true, false}, false, true, true},
        {"kept until the outer menu closed", {true}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGateState gate;
        EXPECT_FALSE(MenuOpen(gate));
        EnterMenu(gate);
        if (c.nested)
            EnterMenu(gate);
        EXPECT_TRUE(MenuOpen(gate));
        for (bool force : c.requests)
            DeferReload(gate, force);
        bool force = !c.forced;
        if (c.nested) {
            EXPECT_FALSE(LeaveMenu(gate, force)) << "the outer menu is still open";
            EXPECT_TRUE(MenuOpen(gate));
        }
        EXPECT_EQ(LeaveMenu(gate, force), c.runs);
        if (c.runs) {
            EXPECT_EQ(force, c.forced);
        }
        EXPECT_FALSE(MenuOpen(gate));
        EXPECT_FALSE(LeaveMenu(gate, force)) << "a request runs once";
    }
}
