#include "MainMenu.h"

#include "RunUse.h"

#include <memory>
#include "FileText.h"
#include "LauncherState.h"
#include "MenuWithIcon.h"
#include "TextStore.h"
#include "resource.h"

namespace {

// Made by the main window's creation handler, deleted by its destroy handler.
std::unique_ptr<CMenuWithIcon> g_mainMenu;

} // namespace

CMenuWithIcon* MainMenu() {
    return g_mainMenu.get();
}

void CreateMainMenu() {
    g_mainMenu.reset();
    // The fallback icons come with the skin (SetInternalMenuIcons), each loaded
    // when first drawn.
    g_mainMenu = std::make_unique<CMenuWithIcon>(nullptr, nullptr, nullptr, GetText(STR_Empty));
    // Each entry run from the menu counts for the run box's order.
    g_mainMenu->SetRunObserver(CountEntryRun);
}

void DestroyMainMenu() {
    g_mainMenu.reset();
}

void SetMainMenuShowHidden(bool showHidden) {
    if (MainMenu())
        MainMenu()->m_showHidden = showHidden;
}

int LoadMainMenuCommands(FileText text) {
    return MainMenu() ? MainMenu()->LoadCommands(std::move(text), ID_FIRST_COMMAND) : -1;
}

bool MainMenuListsDrives() {
    return MainMenu() && MainMenu()->m_hasDriveList;
}

int ShowMainMenuAt(POINT point) {
    CMenuWithIcon* menu = MainMenu();
    if (!menu)
        return 0;
    // Never loaded (the command file could not be read so far): a load of
    // nothing gives the empty-menu text, so that the menu still answers.
    if (GetMenuItemCount(menu->Handle()) <= 0)
        menu->LoadCommands(TString(), ID_FIRST_COMMAND);
    return menu->Show(point.x, point.y, nullptr, 0);
}
