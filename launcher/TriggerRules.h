#pragma once
// The decisions behind the mouse triggers, as functions from data to data:
// when a tray click opens a menu, which menu a middle click opens, and where
// the main menu appears.
#include <windows.h>

// --- Tray clicks and keys -----------------------------------------------------
// A press opens a menu only when released on the spot: moving away first
// cancels it; a press of the other button replaces a pending one. From the
// keyboard (the notification area reached with Win+B and the arrow keys),
// Enter or Space opens the main menu and Shift+F10 or the menu key the
// internal menu; the shell also reports a right click as a context menu
// request, which the release has answered already.
struct TrayClickState {
    bool leftPending = false;
    bool rightPending = false;
    bool contextMenuAnswered = false;
    POINT pressAt = {0, 0};
};

enum class TrayAction { None, MainMenu, InternalMenu };

// One event of the tray icon (a mouse message, NIN_KEYSELECT, NIN_SELECT or
// WM_CONTEXTMENU), with the cursor position at that moment.
TrayAction TrayClickStep(TrayClickState& state, UINT event, POINT cursor);

// --- Middle click -------------------------------------------------------------
enum class MidClickMenu { Main, Internal };
// Non-zero wParam, or the left button held down, asks for the internal menu.
MidClickMenu ChooseMidClickMenu(WPARAM wParam, bool leftButtonDown);

// --- Menu placement -----------------------------------------------------------
// Where the main menu opens: the given point; else the cursor, unless `reuse`
// keeps the last point. Updates `last` and returns it.
POINT PlaceMainMenu(POINT& last, const POINT* given, bool reuse, POINT cursor);
