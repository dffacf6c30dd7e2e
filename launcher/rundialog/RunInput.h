#pragma once
// What Execute makes of the typed text before anything is resolved.
#include "TString.h"

enum class RunInput {
    Close,   // empty: the dialog just closes
    Clear,   // "-clear" or ":clear": the history is emptied
    Exit,    // ":exit": the launcher ends
    Command, // anything else runs
};

RunInput ClassifyRunInput(const TString& text);

// The properties action works on typed commands only.
bool HasProperties(const TString& text);

// The verb Execute starts a resolved command with: "runas" when Ctrl is held,
// the command's program is an executable file and the system knows elevation
// (major version 6 and later); nullptr (the default action) otherwise.
const wchar_t* RunVerb(const TString& command, bool ctrlDown, unsigned long majorVersion);

// A dropped file name as the dialog's text: a double quote at each end where
// there is none.
TString DroppedFileText(const TString& path);
