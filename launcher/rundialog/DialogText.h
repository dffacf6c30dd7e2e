#pragma once
// Whole texts of controls, however long they are.
#include <windows.h>

#include "TString.h"

// The text of a window or control, complete.
TString WindowText(HWND window);
// The text of a dialog item, complete.
TString ItemText(HWND dialog, int id);
