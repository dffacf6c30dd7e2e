/*
 * Decides which menu a trigger opens and where the main menu appears, and leaves the opening to
 * the caller. The caller keeps the TrayClickState and passes tray events in the order they arrive,
 * since a release is judged by the press before it. The middle click and placement rules do not
 * use that state.
 */
#include "TriggerRules.h"

#include <shellapi.h>

TrayAction TrayClickStep(TrayClickState& state, UINT event, POINT cursor) {
    // Only mouse moves may come between a right release and the request it causes; any other event
    // ends the link, so that a later Shift+F10 still opens the menu.
    if (event != WM_MOUSEMOVE && event != WM_RBUTTONUP && event != WM_CONTEXTMENU)
        state.contextMenuAnswered = false;
    switch (event) {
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
        // The shell's context menu request that follows belongs to this release.
        state.contextMenuAnswered = true;
        // After a drag the mark is already set, so the request that follows opens nothing either.
        if (!state.rightPending)
            return TrayAction::None;
        state.rightPending = false;
        return TrayAction::InternalMenu;
    case NIN_KEYSELECT:
        state.leftPending = state.rightPending = false;
        return TrayAction::MainMenu;
    case WM_CONTEXTMENU:
        if (state.contextMenuAnswered) {
            state.contextMenuAnswered = false;
            return TrayAction::None;
        }
        state.leftPending = state.rightPending = false;
        return TrayAction::InternalMenu;
    default:
        return TrayAction::None;
    }
}

MidClickMenu ChooseMidClickMenu(WPARAM wParam, bool leftButtonDown) {
    return wParam != 0 || leftButtonDown ? MidClickMenu::Internal : MidClickMenu::Main;
}

// A given point wins over `reuse` and is remembered, so a later call with `reuse` opens there
// again.
POINT PlaceMainMenu(POINT& last, const POINT* given, bool reuse, POINT cursor) {
    if (given)
        last = *given;
    else if (!reuse)
        last = cursor;
    return last;
}
