#include "MenuGate.h"

#include "CommandFile.h"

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

MenuOpenScope::MenuOpenScope() {
    EnterMenu(LauncherMenuGate());
}

MenuOpenScope::~MenuOpenScope() {
    bool force = false;
    if (LeaveMenu(LauncherMenuGate(), force))
        CheckCommandFile(force);
}
