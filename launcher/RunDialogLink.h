#pragma once
// What the launcher core holds for the run dialog: its window (read by the
// message loop for every message), its icon, its position and its history.
// The dialog itself lives in rundialog/.
#include <vector>
#include <windows.h>
#include "TString.h"

// The run dialog's window, or null while it does not exist.
HWND RunDialogWindow();
void SetRunDialogWindow(HWND dialog);

// The icon from the "runicon" file (default ".\NBRun.ico"), or null.
HICON RunDialogIcon();
void LoadRunDialogIconFromSettings();

// The dialog's position in screen pixels (defaults 300, 400); the dialog
// updates it while it is moved, the launcher writes it at its save points.
POINT RunDialogPosition();
void SetRunDialogPosition(POINT position);

// Hands the stored history (section "history", in key order) to the run dialog.
void HandHistoryToRunDialog(const std::vector<TString>& history);
