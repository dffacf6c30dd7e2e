#pragma once
// One launcher per instance name: a named mutex, and the hand-over to the
// running launcher when it exists.
#include "Options.h"
#include "TString.h"

// The instance name: option "sid", or "Nimbar" when it is empty.
TString InstanceName(const OptionTable& options);

// Whether the single-instance test runs: off only for the exact value "false".
bool SingleInstanceWanted(const OptionTable& options);

// "Nimbar_TestIfFirstInstance_" + name, cut to 259 characters.
TString InstanceMutexName(const TString& name);

// True when this is the first launcher with the name (keeping the mutex for the
// life of the process). Otherwise asks the running launcher to show its menu
// (or tells the user when its window cannot be found) and returns false: the
// caller then ends without having touched the settings file.
bool EnsureSingleInstance(const TString& name);
