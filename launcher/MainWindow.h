#pragma once
// The launcher's hidden main window: the hub that tray clicks, hotkeys, the
// middle-click hook, a second instance, removable media and a shell restart
// reach.
#include <windows.h>

#include "WinHandles.h"

// Registers "Nimbar_WindowClass" (icons 107 and 108, MainWindowProc).
void RegisterMainWindowClass(HINSTANCE instance);

// Stores the instance, enters the message handlers and creates the hidden main
// window titled with the "sid" option; its creation handler builds the whole
// launcher state and starts `com` once the tray icon is shown. Null when the
// window cannot be created.
HWND CreateMainWindow(HINSTANCE instance, ComApartment& com);

// Enters the main window's handlers in the message handler table.
void RegisterMainWindowHandlers();
