#pragma once
// Starting the launcher with Windows: the value "Nimbar" under the current
// user's Run key holds the quoted module path.
#include "TString.h"

enum class AutostartAction { Set, Remove, Query };

enum class AutostartAnswer {
    Refused,      // the Run key cannot be opened with the rights the action
                  // needs, or (Remove) the value could not be deleted
    Failed,       // Set: the module path is unreadable or the write failed
    Done,         // Set: written; Remove: the value is gone (or was not there)
    Absent,       // Query: no value, or one that cannot be read
    ThisProgram,  // Query: names this program (compared as paths are, without
                  // regard to case, quoted or not)
    OtherProgram, // Query: holds something else
};

AutostartAnswer Autostart(AutostartAction action);

// Whether a stored Run value names the program: the same path apart from case
// and the double quotes around it.
bool SamePath(const TString& stored, const TString& programPath);

// The same for a given program path (the module path in Autostart).
AutostartAnswer AutostartFor(AutostartAction action, const TString& programPath);
