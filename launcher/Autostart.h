#pragma once
// Starting the launcher with Windows: the value "Nimbar" under the current
// user's Run key holds the quoted module path.
#include "TString.h"

enum AutostartAction { AUTOSTART_SET = 0, AUTOSTART_REMOVE = 1, AUTOSTART_QUERY = 2 };

// -1: the Run key cannot be opened with the rights the action needs.
// AUTOSTART_SET: 1 written, 0 module path unreadable or write failed.
// AUTOSTART_REMOVE: 0 the value is gone (or was not there), -1 it could not
// be deleted.
// AUTOSTART_QUERY: 0 absent or unreadable, 1 names this program (compared as
// paths are, without regard to case, quoted or not), 2 holds something else.
int Autostart(int action);

// Whether a stored Run value names the program: the same path apart from case
// and the double quotes around it.
bool SamePath(const TString& stored, const TString& programPath);

// The same for a given program path (the module path in Autostart).
int AutostartFor(int action, const TString& programPath);
