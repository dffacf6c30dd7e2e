#pragma once
// The launcher's internal menu (its own commands: edit, refresh, skin,
// language, middle click, autostart, run, about, exit) and the run dialog
// toggle. The menu itself comes with its own part; until then these are the
// points where the launcher core calls it, in their fixed places.
#include <windows.h>
#include "SkinChoice.h"
#include "TString.h"

// Command numbers of the internal menu entries that the core checks.
constexpr UINT IDM_START_WITH_OS = 2000;
constexpr UINT IDM_USE_MIDCLICK = 2007;

// Creation handler step: builds the internal menu with its skin and language
// submenus.
void BuildInternalMenu(HWND mainWindow);
// Destroy handler step: deletes the internal menu.
void DestroyInternalMenu();

// Loads a language file (empty: built-in English), stores it in "language" and
// relabels the internal menu.
void ApplyLanguage(const TString& name);

// Sets the check mark of an internal menu entry.
void CheckInternalMenuEntry(UINT command, bool checked);

// Opens the internal menu at `point` (null: the mouse position) and runs the
// chosen command.
void ShowInternalMenu(HWND mainWindow, const POINT* point);

// Shows or hides the run dialog.
void ToggleRunDialog();
