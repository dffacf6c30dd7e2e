#pragma once
// The launcher's internal menu (its own commands: edit, refresh, skin,
// language, middle click, autostart, run, about, exit) and the run dialog
// toggle.
#include <vector>
#include <windows.h>

#include "InternalMenuModel.h"
#include "TString.h"

class COwnerDrawMenu;

// Creation handler step: builds the internal menu with its skin (.\skin\*)
// and language (.\Lng\*.lng) submenus, replacing an older one.
void BuildInternalMenu(HWND mainWindow);
// Destroy handler step: deletes the internal menu.
void DestroyInternalMenu();

// The internal menu, or null before it is built and after it is destroyed.
COwnerDrawMenu* InternalMenu();

// The skins and languages the submenus offer (command number to name on disk).
const std::vector<NamedCommand>& SkinNames();
const std::vector<NamedCommand>& LanguageNames();

// Loads a language file (empty: built-in English), stores it in "language",
// relabels the internal menu and moves the language check mark.
void ApplyLanguage(const TString& name);

// The entry text of a language file: its "Language" and "Version" headers
// and its name.
TString DescribeLanguageFile(const TString& name);

// Icons of the internal menu and the main menu's state icons from a skin's
// icon folder (ending in a backslash), or the program's own when empty, at the
// menu icon size of the DPI the menus were last shown at. The state icons are
// loaded now; the internal menu's own icons and check mark when it next opens.
void SetInternalMenuIcons(const TString& iconFolder);

// Loads the internal menu's icons and check mark if they changed since it was
// last shown (ShowInternalMenu does this before it opens).
void LoadPendingInternalMenuIcons();

enum class StateIcon;

// One of the main menu's fallback icons from the skin's icon folder (or the
// program's own), at the menu icon size; the caller owns it. The main menu
// loads each through this when it first draws it.
HICON LoadStateIcon(StateIcon which);

// Loads the menus' own icons (internal menu, check mark, the main menu's state
// icons) again when a menu about to open at `at` has another icon size there
// than the one they were loaded at.
void FitMenuIconsTo(POINT at);

// Checks exactly the skin submenu entry of `name`; true when there is one,
// false when the built-in entry was checked instead.
bool CheckSkinEntry(const TString& name);

// Sets the check mark of an internal menu entry.
void CheckInternalMenuEntry(UINT command, bool checked);

// What internal commands do beyond the menu itself, handed in by the trigger
// that opens it, so that the menu never calls back into the modules that open
// it. A null action does nothing.
struct InternalMenuActions {
    // A skin entry was chosen (empty name: the built-in look).
    void (*applySkin)(const TString& name) = nullptr;
    // After Refresh: the main menu again, at the point where it was last shown.
    void (*showMainMenuAgain)() = nullptr;
};

// Opens the internal menu at `point` (null: the mouse position) and runs the
// chosen command. Nothing while g_busy or with "nosysmenu" on.
void ShowInternalMenu(HWND mainWindow, const POINT* point, const InternalMenuActions& actions);

// Runs an internal command; numbers outside 2000..3499 (0: nothing chosen)
// and every number while g_busy do nothing. Returns the number, 0 for Exit.
UINT RunInternalCommand(HWND mainWindow, UINT command, const InternalMenuActions& actions);

// Shows or hides the run dialog.
void ToggleRunDialog();
