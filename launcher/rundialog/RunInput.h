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

// A dropped file name as the dialog's text: a double quote at each end where
// there is none.
TString DroppedFileText(const TString& path);
