/*
 * Counts open menus and merges the reloads asked for meanwhile into one request. Each
 * MenuOpenScope raises the count and lowers it again; the one that brings it to zero runs the kept
 * reload from its destructor.
 */
#include "MenuGate.h"

namespace {

// The launcher's gate, and what runs the reload it keeps.
struct LauncherGate {
    MenuGateState state;
    void (*keptReload)(bool force) = nullptr;
};
LauncherGate g_gate;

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
    // Cleared before the caller runs the reload, so a menu scope opened during it does not start
    // it again.
    gate.reloadPending = gate.reloadForced = false;
    return true;
}

bool LauncherMenuOpen() {
    return MenuOpen(g_gate.state);
}

void DeferLauncherReload(bool force, void (*reload)(bool force)) {
    // The latest callback replaces an earlier one, while `force` adds up.
    g_gate.keptReload = reload;
    DeferReload(g_gate.state, force);
}

MenuOpenScope::MenuOpenScope() {
    EnterMenu(g_gate.state);
}

MenuOpenScope::~MenuOpenScope() {
    bool force = false;
    if (LeaveMenu(g_gate.state, force) && g_gate.keptReload)
        g_gate.keptReload(force);
}
