#include "MainWindow.h"

#include "AtomicFile.h"
#include "Autostart.h"
#include "CommandFile.h"
#include "EnvironmentRefresh.h"
#include "HookLibrary.h"
#include "Hotkeys.h"
#include "InternalMenu.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "MenuTheme.h"
#include "MessageHandlers.h"
#include "MouseTriggers.h"
#include "NBHook.h"
#include "Options.h"
#include "RunDialogLink.h"
#include "RunUse.h"
#include "Settings.h"
#include "SkinChoice.h"
#include "TrayIcon.h"
#include "resource.h"

namespace {

constexpr UINT_PTR kTrayIconReAddTimer = 1;

// The taskbar was recreated (Explorer restarted): the icon is added again about
// two seconds later, once the new notification area is ready. A timer waits
// rather than Sleep, so that the menus, the hotkeys and the run box answer
// meanwhile.
LRESULT OnShellRestart(HWND window, UINT, WPARAM, LPARAM) {
    SetTimer(window, kTrayIconReAddTimer, 2000, nullptr);
    return 0;
}

LRESULT OnTimer(HWND window, UINT, WPARAM id, LPARAM) {
    if (id == kTrayIconReAddTimer) {
        KillTimer(window, id);
        SetTrayIcon(window, NIM_ADD, TrayIconHandle(), TString());
    }
    return 0;
}

// The taskbar's restarts are announced by a message registered at run time.
void WatchShellRestart() {
    UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    if (taskbarCreated != 0)
        SetMessageHandler(taskbarCreated, OnShellRestart);
}

// The tray icon comes first, before the menus, the skin and the command file,
// so the launcher is seen at once however large the file is. A click is only
// read once the creation handler returns, so it never finds a menu missing.
void ShowTrayIconFirst(HWND window) {
    LoadTrayIconFromSettings();
    SetTrayIcon(window, NIM_ADD, TrayIconHandle(), TString());
}

// The two menus with their skin, theme and language.
void BuildMenus(HWND window, CIniFile& ini) {
    BuildInternalMenu(window);
    CreateMainMenu();
    ApplySkin(ReadGeneral(ini, L"skin"));
    LoadThemeSetting();
    ApplyLanguage(ReadGeneral(ini, L"language"));
    SetMainMenuShowHidden(ReadOnOffSetting(ini, L"showhidden"));
}

// The command file into the main menu.
void LoadCommands(CIniFile& ini) {
    InitCommandFilePath();
    // Saves cut short before this start left their temporaries behind.
    RemoveLeftOverTemporaries(ini.Path());
    RemoveLeftOverTemporaries(CommandFilePath());
    LoadCommandFileAtStart();
}

// Autostart's mark, the hotkeys, the run box's icon, history and place, and
// the middle-click hook.
void StartTriggers(HWND window, CIniFile& ini) {
    CheckInternalMenuEntry(IDM_START_WITH_OS,
                           Autostart(AutostartAction::Query) == AutostartAnswer::ThisProgram);
    CreateHotkeys(window);
    LoadRunDialogIconFromSettings();
    HandHistoryToRunDialog(ReadHistory(ini));
    LoadUseCounts(UseCountsPath(ini.Path()));
    bool hookLoaded = EnableMidClickHook(true, ReadOnOffSetting(ini, L"midclick"));
    CheckInternalMenuEntry(IDM_USE_MIDCLICK, hookLoaded);
    SetRunDialogPosition(ReadRunPosition(ini));
}

LRESULT OnCreate(HWND window, UINT, WPARAM, LPARAM lParam) {
    g_hMainWnd = window;
    WatchShellRestart();
    CIniFile& ini = GetSettings();
    ShowTrayIconFirst(window);
    // COM, for the shell calls of the menus, from here on.
    static_cast<ComApartment*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)->Start();
    BuildMenus(window, ini);
    LoadCommands(ini);
    StartTriggers(window, ini);
    // A first start has filled in every setting's default: written now, so
    // that a user who opens NB.ini to change one finds it there. A file that
    // held settings is written at the save points only, as it always was.
    if (SettingsFileWasNew())
        ini.SaveIfModified();
    TrimWorkingSet();
    return 0;
}

LRESULT OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    g_busy = true;
    SetTrayIcon(window, NIM_DELETE, TrayIconHandle(), TString());
    DestroyHotkeys();
    DestroyInternalMenu();
    // Written with the history, while the menu still tells which entries stay.
    SaveUseCounts(MainMenu());
    DestroyMainMenu();
    WriteRunPosition(GetSettings(), RunDialogPosition());
    GetSettings().SaveIfModified();
    PostQuitMessage(0);
    return 0;
}

// Alt+F4 or a close request from another program does not end the launcher.
LRESULT OnClose(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// The session ends: the process may be ended without a WM_DESTROY, so save now.
LRESULT OnEndSession(HWND, UINT, WPARAM wParam, LPARAM) {
    if (wParam) {
        SaveUseCounts(MainMenu());
        WriteRunPosition(GetSettings(), RunDialogPosition());
        GetSettings().SaveIfModified();
    }
    return 0;
}

// WM_HOTKEY: wParam is the hotkey's number.
LRESULT OnHotKey(HWND window, UINT, WPARAM wParam, LPARAM) {
    if (g_busy)
        return 0;
    const POINT topLeft = {0, 0};
    switch (wParam) {
    case HOTKEY_SHOW_MENU:
        ShowMainMenu(&topLeft, false);
        break;
    case HOTKEY_SHOW_MENU_AT_MOUSE:
        ShowMainMenu(nullptr, false);
        break;
    case HOTKEY_SHOW_CONTEXT_MENU:
    case HOTKEY_SHOW_CONTEXT_MENU_ALT:
        OpenInternalMenu(window, &topLeft);
        break;
    case HOTKEY_RUN_DIALOG:
        ToggleRunDialog();
        break;
    default:
        break;
    }
    return 0;
}

// A setting of the system changed; "Environment": its variables, which the
// programs started from now on get as they are now.
LRESULT OnSettingChange(HWND, UINT, WPARAM, LPARAM lParam) {
    const wchar_t* area = reinterpret_cast<const wchar_t*>(lParam);
    if (area && wcscmp(area, L"Environment") == 0)
        RefreshEnvironment();
    return 0;
}

// A second launcher with the same instance name was started.
LRESULT OnShowInstance(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (PostedPastDiskWait(window, message, wParam, lParam))
        return 0;
    Sleep(100);
    // Puts the icon back if it went missing; fails harmlessly when it is there.
    SetTrayIcon(window, NIM_ADD, TrayIconHandle(), TString());
    ShowMainMenu(nullptr, false);
    return 0;
}

} // namespace

void RegisterMainWindowHandlers() {
    SetMessageHandler(WM_CREATE, OnCreate);
    SetMessageHandler(WM_DESTROY, OnDestroy);
    SetMessageHandler(WM_CLOSE, OnClose);
    SetMessageHandler(WM_ENDSESSION, OnEndSession);
    SetMessageHandler(WM_HOTKEY, OnHotKey);
    SetMessageHandler(WM_DEVICECHANGE, OnDeviceChange);
    SetMessageHandler(WM_TRAY_CALLBACK, OnTrayCallback);
    SetMessageHandler(WM_SHOW_INSTANCE, OnShowInstance);
    SetMessageHandler(WM_HOOK_CLICK, OnHookClick);
    SetMessageHandler(WM_MEDIA_CHANGED, OnMediaChanged);
    SetMessageHandler(WM_COMMAND_FILE_CHECKED, OnCommandFileChecked);
    SetMessageHandler(WM_TIMER, OnTimer);
    SetMessageHandler(WM_SETTINGCHANGE, OnSettingChange);
}

void RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_NIMBAR));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_NIMBAR_SMALL),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kMainWindowClass;
    RegisterClassExW(&wc);
}

HWND CreateMainWindow(HINSTANCE instance, ComApartment& com) {
    g_hInstance = instance;
    RegisterMainWindowHandlers();
    return CreateWindowExW(0, kMainWindowClass, Option(L"sid").c_str(), 0, CW_USEDEFAULT, 0,
                           CW_USEDEFAULT, 0, nullptr, nullptr, instance, &com);
}
