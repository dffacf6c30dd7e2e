#include "MenuGate.h"

namespace {

// What runs the reload the launcher's gate keeps.
void (*g_keptReload)(bool force) = nullptr;

} // namespace

bool MenuOpen(const MenuGateState& gate) {
    return gate.openMenus > 0;
}

void DeferReload(MenuGateState& gate, bool force) {
    gate.reloadPending = true;
    gate.reloadForced = gate.reloadForced || force;
}

void EnterMenu(MenuGateState& gate) {
    ++gate.openMenus;
}

bool LeaveMenu(MenuGateState& gate, bool& force) {
    if (gate.openMenus > 0)
        --gate.openMenus;
    if (gate.openMenus > 0 || !gate.reloadPending)
        return false;
    force = gate.reloadForced;
    gate.reloadPending = gate.reloadForced = false;
    return true;
}

MenuGateState& LauncherMenuGate() {
    static MenuGateState gate;
    return gate;
}

bool LauncherMenuOpen() {
    return MenuOpen(LauncherMenuGate());
}

void DeferLauncherReload(bool force, void (*reload)(bool force)) {
    g_keptReload = reload;
    DeferReload(LauncherMenuGate(), force);
}

MenuOpenScope::MenuOpenScope() {
    EnterMenu(LauncherMenuGate());
}

MenuOpenScope::~MenuOpenScope() {
    bool force = false;
    if (LeaveMenu(LauncherMenuGate(), force) && g_keptReload)
        g_keptReload(force);
}
