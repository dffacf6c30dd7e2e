#pragma once
// What the name field accepts, and the name the editor proposes for a target.
#include <cstddef>
#include "TString.h"

// The command file uses '<', '>' and '=' as structure, so names and filters
// never hold them.
struct NameCheck {
    bool valid = true;       // none of the three characters was found
    size_t firstInvalid = 0; // where the first one stood (the cursor goes there)
    TString cleaned;         // the text without them
};
NameCheck CheckName(const TString& text);

// The name proposed for a chosen target: the program's file name, without its
// extension when it is a program.
TString NameFromTarget(const TString& target);
