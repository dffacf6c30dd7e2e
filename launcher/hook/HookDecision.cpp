/*
 * Ties a middle release to the press before it through one flag, so that both halves of a click
 * are swallowed or both passed on.
 */
#include "HookDecision.h"

namespace nbhook {

ClickPlace ClassifyClickPlace(const PointedWindow& window) {
    const TString& cls = window.windowClass;
    const TString& root = window.rootClass;
    if (cls.empty())
        return ClickPlace::Other;
    if (cls == L"#32769" || root == L"Progman" || root == L"WorkerW")
        return ClickPlace::DesktopBackground;
    if (cls == L"Shell_TrayWnd" || cls == L"Shell_SecondaryTrayWnd")
        return ClickPlace::Taskbar;
    return ClickPlace::Other;
}

HookAction OnMiddleDown(MiddleClickState& state, ClickPlace place, bool launcherFound) {
    // Every press overwrites the flag, so a press whose release never arrived leaves nothing
    // behind.
    state.pressSwallowed = launcherFound && place != ClickPlace::Other;
    HookAction action;
    action.swallow = state.pressSwallowed;
    return action;
}

HookAction OnMiddleUp(MiddleClickState& state, bool ctrlDown) {
    HookAction action;
    if (!state.pressSwallowed)
        return action;
    // Cleared here, so that a second release without a press passes through.
    state.pressSwallowed = false;
    action.swallow = true;
    action.report = true;
    action.wParam = ctrlDown ? 1u : 0u;
    return action;
}

} // namespace nbhook
