#pragma once
// The launcher's main menu (a CMenuWithIcon built from the command file), as
// the core creates, loads, shows and deletes it.
#include <windows.h>
#include "TString.h"

class CMenuWithIcon;
class FileText;

// Main menu command numbers start here; the internal menu uses 2000 to 3499.
constexpr UINT ID_FIRST_COMMAND = 3500;

// The main menu, or null before the creation handler and after destroy.
CMenuWithIcon* MainMenu();

// Creates the main menu with the folder and generic icons (resources 110, 111
// and 118 at 16 x 16) and the empty-menu text, replacing an older one.
void CreateMainMenu();
void DestroyMainMenu();

void SetMainMenuShowHidden(bool showHidden);
// Builds the main menu from the command file's text; the menu's load result,
// or -1 without a menu.
int LoadMainMenuCommands(FileText text);
// Whether the main menu built a drive list since its last load.
bool MainMenuListsDrives();
// Shows the main menu at a screen point; the menu runs the chosen entry
// itself. Returns its command number, 0 when nothing was chosen.
int ShowMainMenuAt(POINT point);
