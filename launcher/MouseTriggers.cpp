#include "MouseTriggers.h"

#include <shellapi.h>
#include <windowsx.h>

#include "CommandFile.h"
#include "DiskWorkers.h"
#include "InternalMenu.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "MenuGate.h"
#include "MenuTheme.h"
#include "MenuWithIcon.h"
#include "SkinChoice.h"
#include "TriggerRules.h"

namespace {

TrayClickState g_trayClicks;
POINT g_lastMenuPoint = {0, 0};

POINT CursorPosition() {
    POINT pt = {0, 0};
    GetCursorPos(&pt);
    return pt;
}

void ShowMainMenuAgain() {
    ShowMainMenu(nullptr, true);
}

} // namespace

POINT LastMenuPoint() {
    return g_lastMenuPoint;
}

void ShowMainMenu(const POINT* point, bool reuse) {
    if (g_busy)
        return;
    if (LauncherMenuOpen()) {
        // No second menu; the check this trigger would have made runs once
        // the open menu has closed.
        CheckCommandFile(false);
        return;
    }
    POINT at = PlaceMainMenu(g_lastMenuPoint, point, reuse, CursorPosition());
    CheckCommandFile(false);
    // The menu's folder and fallback icons at the size of the monitor it opens on.
    FitMenuIconsTo(at);
    if (CMenuWithIcon* menu = MainMenu())
        ApplyMenuTheme(*menu);
    int chosen = 0;
    {
        // Until the chosen entry has run and the menu has let go of its folder
        // items; a reload asked for meanwhile runs when the scope ends.
        MenuOpenScope open;
        chosen = ShowMainMenuAt(at);
    }
    if (chosen != 0)
        TrimWorkingSet();
}

void OpenInternalMenu(HWND window, const POINT* point) {
    InternalMenuActions actions;
    actions.applySkin = ApplySkin;
    actions.showMainMenuAgain = ShowMainMenuAgain;
    ShowInternalMenu(window, point, actions);
}

bool PostedPastDiskWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!DiskWorkClient::WaitingOnThisThread())
        return false;
    PostMessageW(window, message, wParam, lParam);
    return true;
}

LRESULT OnTrayCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_busy || PostedPastDiskWait(window, message, wParam, lParam))
        return 0;
    // The event is the low word (the whole lParam before version 4). Events of
    // the keyboard come with the icon's place in wParam, where their menu
    // opens; a click's menu opens at the mouse.
    const UINT event = LOWORD(lParam);
    const bool fromKeyboard = event == NIN_KEYSELECT || event == WM_CONTEXTMENU;
    const POINT anchor = {GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)};
    switch (TrayClickStep(g_trayClicks, event, CursorPosition())) {
    case TrayAction::MainMenu:
        ShowMainMenu(fromKeyboard ? &anchor : nullptr, false);
        break;
    case TrayAction::InternalMenu:
        OpenInternalMenu(window, fromKeyboard ? &anchor : nullptr);
        break;
    case TrayAction::None:
        break;
    }
    return 0;
}

LRESULT OnHookClick(HWND window, UINT, WPARAM wParam, LPARAM) {
    if (ChooseMidClickMenu(wParam, GetKeyState(VK_LBUTTON) < 0) == MidClickMenu::Internal) {
        OpenInternalMenu(window, nullptr);
        return 0;
    }
    Sleep(100);
    ShowMainMenu(nullptr, false);
    return 0;
}
