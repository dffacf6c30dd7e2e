#include "RunDialogLink.h"

#include "LauncherState.h"
#include "RunHistory.h"
#include "Settings.h"
#include "WinHandles.h"

namespace {

HWND g_runDialog = nullptr;
POINT g_runPosition = {300, 400};

UniqueIcon& RunIconHolder() {
    static UniqueIcon icon;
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
    TString path;
    ReadDefaultedSetting(GetSettings(), L"runicon", L".\\NBRun.ico", path);
    // At the size of the resolved commands' icons it stands in for, which
    // grows with the screen's DPI.
    RunIconHolder().reset(LoadIconFile(path, GetSystemMetrics(SM_CXICON)));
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
