#pragma once
// One launcher menu at a time, and no reload under an open menu.
//
// A popup menu's modal loop keeps dispatching posted and sent messages, so a
// hotkey, a hand-over from a second launcher or a media change can reach the
// launcher while one of its menus is open. Opening a second menu then, or
// reloading the main menu under the open one, would destroy the popup the user
// is looking at and let the id they choose run whichever new entry now has it.
// The gate keeps a count of open menus; triggers ask it before opening one,
// and reloads asked for meanwhile are kept and run once the last menu closed.

// The gate's bookkeeping, apart from the system so that tests can drive it.
struct MenuGateState {
    int openMenus = 0;
    bool reloadPending = false;
    bool reloadForced = false;
};

// Whether a menu is open now.
bool MenuOpen(const MenuGateState& gate);
// Keeps a reload for later; a forced request stays forced.
void DeferReload(MenuGateState& gate, bool force);
// Marks a menu open.
void EnterMenu(MenuGateState& gate);
// Marks a menu closed. When it was the last one and a reload was kept, returns
// true with `force` set as asked, and forgets the request.
bool LeaveMenu(MenuGateState& gate, bool& force);

// Whether one of the launcher's menus is open: no other may open now.
bool LauncherMenuOpen();

// Keeps a reload asked for while a launcher menu is open; `reload` runs it once
// the last menu closed. The caller hands its reload in, so that the gate
// calls back into no module by name.
void DeferLauncherReload(bool force, void (*reload)(bool force));

// Marks a menu of the launcher open for its lifetime. When it goes, a reload
// kept meanwhile (DeferLauncherReload) runs.
class MenuOpenScope {
public:
    MenuOpenScope();
    ~MenuOpenScope();
    MenuOpenScope(const MenuOpenScope&) = delete;
    MenuOpenScope& operator=(const MenuOpenScope&) = delete;
};
