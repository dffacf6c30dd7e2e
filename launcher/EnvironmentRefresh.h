#pragma once
// The environment programs started from the launcher get, rebuilt from the
// registry when Windows announces a change (a user edits PATH in the system's
// dialog, an installer adds a folder to it), as the shell builds it for the
// programs it starts: the machine's variables, then the user's over them,
// the user's PATH after the machine's, values of the expanding kind expanded,
// and the variables this process was given that the registry does not hold
// kept as they are.
#include <utility>
#include <vector>

#include "TString.h"

// A variable as one registry key holds it.
struct RegistryVariable {
    TString name;
    TString value;
    bool expand = false; // REG_EXPAND_SZ: %NAME% stands for another variable
};

// Name and value, in the order first seen; names compare without case.
using EnvironmentList = std::vector<std::pair<TString, TString>>;

// The environment `current` becomes with the machine's and the user's
// variables. A variable set in both takes the user's value, except PATH,
// which is the machine's and then the user's, joined by ';'.
EnvironmentList MergeRegistryEnvironment(const EnvironmentList& current,
                                         const std::vector<RegistryVariable>& machine,
                                         const std::vector<RegistryVariable>& user);

// `value` with each %NAME% of `environment` replaced by its value; a name that
// is not there, and a lone '%', stay as written.
TString ExpandWith(const TString& value, const EnvironmentList& environment);

// Reads both registry keys and this process's environment and sets every
// variable that changed, for the programs started from now on.
void RefreshEnvironment();
