#include "TriggerRules.h"

TrayAction TrayClickStep(TrayClickState& state, UINT mouseMessage, POINT cursor) {
    switch (mouseMessage) {
    case WM_MOUSEMOVE:
        if ((state.leftPending || state.rightPending) &&
            (cursor.x != state.pressAt.x || cursor.y != state.pressAt.y)) {
            state.leftPending = false;
            state.rightPending = false;
        }
        return TrayAction::None;
    case WM_LBUTTONDOWN:
        state.leftPending = true;
        state.rightPending = false;
        state.pressAt = cursor;
        return TrayAction::None;
    case WM_RBUTTONDOWN:
        state.rightPending = true;
        state.leftPending = false;
        state.pressAt = cursor;
        return TrayAction::None;
    case WM_LBUTTONUP:
        if (!state.leftPending)
            return TrayAction::None;
        state.leftPending = false;
        return TrayAction::MainMenu;
    case WM_RBUTTONUP:
        if (!state.rightPending)
            return TrayAction::None;
        state.rightPending = false;
        return TrayAction::InternalMenu;
    default:
        return TrayAction::None;
    }
}

MidClickMenu ChooseMidClickMenu(WPARAM wParam, bool leftButtonDown) {
    return wParam != 0 || leftButtonDown ? MidClickMenu::Internal : MidClickMenu::Main;
}

POINT PlaceMainMenu(POINT& last, const POINT* given, bool reuse, POINT cursor) {
    if (given)
        last = *given;
    else if (!reuse)
        last = cursor;
    return last;
}
