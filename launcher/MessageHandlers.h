#pragma once
// The main window dispatches through a table from message number to handler.
#include <map>
#include <windows.h>

using MessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The process-wide handler table; filled before the main window is created,
// extended by its creation handler, never emptied.
std::map<UINT, MessageHandler>& MessageHandlers();

// Calls the handler of `message`, or DefWindowProcW when there is none.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
