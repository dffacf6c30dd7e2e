#pragma once
// What the launcher core holds for the run dialog: what it hands the dialog
// when it creates it, the dialog's icon and its history. The dialog itself,
// its window and its position live in rundialog/.
#include <vector>
#include <windows.h>
#include "RunDialog.h"
#include "TString.h"

// Creates the run dialog with the launcher's program, settings, main menu,
// icons and dialog theme; null on failure.
HWND CreateRunDialog();

// The icon from the "runicon" file (default ".\NBRun.ico"), or null.
HICON RunDialogIcon();
void LoadRunDialogIconFromSettings();

// Hands the stored history (section "history", in key order) to the run dialog.
void HandHistoryToRunDialog(const std::vector<TString>& history);
