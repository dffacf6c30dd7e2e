#pragma once
// What the middle-click hook does with one middle button event. Pure rules,
// kept apart from the hook procedure so that they can be tested without a hook.
//
// The hook acts only on clicks that nobody else wants:
//  - the desktop background: a window whose top-level window is the shell's
//    desktop ("Progman" or "WorkerW", which also covers the icon view inside
//    them), or the system desktop window itself ("#32769", what lies under the
//    cursor when no shell draws a desktop);
//  - the bare taskbar: the window under the cursor is the taskbar frame itself
//    ("Shell_TrayWnd", or "Shell_SecondaryTrayWnd" on further screens). Its
//    child controls (task buttons, notification area, clock) are left alone,
//    because a middle click on a task button opens a new window of that
//    program.
// Everywhere else the click passes through untouched.
//
// A click is the press and the release of the middle button. The press decides:
// when it lands on the desktop background or the bare taskbar (and a launcher
// window is there to tell), both the press and the matching release are
// swallowed and the launcher is told on the release. A release whose press was
// passed on is passed on too, so no program ever sees half a click.
//
// The report's wParam is 0 for a plain click (the launcher shows its main
// menu) and 1 when the Ctrl key was held at the release (the launcher shows its
// own internal menu).
#include "TString.h"

namespace nbhook {

// Where the middle button was pressed, as far as the rules care.
struct PointedWindow {
    TString windowClass; // class of the window under the cursor (empty: none)
    TString rootClass;   // class of its top-level window (GetAncestor GA_ROOT)
};

enum class ClickPlace { Other, DesktopBackground, Taskbar };

ClickPlace ClassifyClickPlace(const PointedWindow& window);

// State carried between a press and its release.
struct MiddleClickState {
    bool pressSwallowed = false;
};

struct HookAction {
    bool swallow = false; // do not pass the event on
    bool report = false;  // tell the launcher
    unsigned wParam = 0;  // the report's wParam
};

// A middle button press. `launcherFound`: a launcher window exists to report to.
HookAction OnMiddleDown(MiddleClickState& state, ClickPlace place, bool launcherFound);
// A middle button release. `ctrlDown`: the Ctrl key is held.
HookAction OnMiddleUp(MiddleClickState& state, bool ctrlDown);

} // namespace nbhook
