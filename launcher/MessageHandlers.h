#pragma once
// The main window dispatches through a table from message number to handler.
#include <windows.h>

using MessageHandler = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Enters the handler of `message` in the process-wide table (in place of an
// earlier one); the table is filled before the main window is created,
// extended by its creation handler and never emptied.
void SetMessageHandler(UINT message, MessageHandler handler);

// Calls the handler of `message`, or DefWindowProcW when there is none.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
