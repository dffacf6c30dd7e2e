#include "RunDialogLink.h"

#include "LauncherState.h"
#include "RunHistory.h"
#include "Settings.h"
#include "SettingIcon.h"

namespace {

HWND g_runDialog = nullptr;
POINT g_runPosition = {300, 400};

SettingIcon& RunIconHolder() {
    static SettingIcon icon(L"runicon", L".\\NBRun.ico");
    return icon;
}

} // namespace

HWND RunDialogWindow() {
    return g_runDialog;
}

void SetRunDialogWindow(HWND dialog) {
    g_runDialog = dialog;
}

HICON RunDialogIcon() {
    return RunIconHolder().get();
}

void LoadRunDialogIconFromSettings() {
    // At the size of the resolved commands' icons it stands in for, which
    // grows with the screen's DPI; loaded when the run box first shows it.
    RunIconHolder().LoadWhenAsked(GetSettings(), GetSystemMetrics(SM_CXICON));
}

POINT RunDialogPosition() {
    return g_runPosition;
}

void SetRunDialogPosition(POINT position) {
    g_runPosition = position;
}

void HandHistoryToRunDialog(const std::vector<TString>& history) {
    AddAllToHistory(history);
}
