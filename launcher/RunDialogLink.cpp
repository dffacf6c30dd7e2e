#include "RunDialogLink.h"

#include "DialogTheme.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "RunHistory.h"
#include "Settings.h"
#include "SettingIcon.h"

namespace {

// The run box's icon file named in the settings.
SettingIcon g_runIcon(L"runicon", L".\\NBRun.ico");

bool ShowHiddenFiles() {
    return IsOnValue(ReadGeneral(GetSettings(), L"showhidden"));
}

} // namespace

HWND CreateRunDialog() {
    RunDialogHost host;
    host.instance = g_hInstance;
    host.mainWindow = g_hMainWnd;
    host.settings = &GetSettings();
    host.showHidden = ShowHiddenFiles;
    host.mainMenu = MainMenu;
    host.runIcon = RunDialogIcon;
    host.resourceIcon = LoadResourceIcon;
    host.trimWorkingSet = TrimWorkingSet;
    host.darkDialogs = DarkDialogs;
    host.colorMessage = DialogColorMessage;
    host.setDarkTitleBar = SetDarkTitleBar;
    return CreateRunDialogWith(host);
}

HICON RunDialogIcon() {
    return g_runIcon.get();
}

void LoadRunDialogIconFromSettings() {
    // At the size of the resolved commands' icons it stands in for, which
    // grows with the screen's DPI; loaded when the run box first shows it.
    g_runIcon.LoadWhenAsked(GetSettings(), GetSystemMetrics(SM_CXICON));
}

void HandHistoryToRunDialog(const std::vector<TString>& history) {
    AddAllToHistory(history);
}
