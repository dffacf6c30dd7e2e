#pragma once
// The run dialog: a modeless, topmost box without owner in which the user types
// a menu entry's name, a path or a program, sees what it resolves to and runs
// it. The launcher creates, shows and hides it (ToggleRunDialog) and routes
// its keys through IsDialogMessageW.
#include <windows.h>

#include "RunDialogHost.h"

constexpr UINT WM_RUN_UPDATE_PREVIEW = WM_USER + 2;
constexpr UINT WM_RUN_EXECUTE_SELECTION = WM_USER + 6;
// A hidden dialog destroys itself when this timer fires.
constexpr UINT_PTR RUN_HIDE_TIMER = 1;
constexpr UINT kRunHideDelay = 1000;

// Creates the dialog (resource 130, no owner) with what the launcher hands in;
// null on failure. The caller remembers the handle (SetRunDialogWindow).
HWND CreateRunDialogWith(const RunDialogHost& host);

// The run dialog's window, or null while it does not exist.
HWND RunDialogWindow();
void SetRunDialogWindow(HWND dialog);

// The dialog's position in screen pixels (defaults 300, 400); the dialog
// updates it while it is moved, the launcher writes it at its save points.
POINT RunDialogPosition();
void SetRunDialogPosition(POINT position);

INT_PTR CALLBACK RunDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
