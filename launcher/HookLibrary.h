#pragma once
// Loading and unloading the middle-click hook library NB.dll.
#include "TString.h"

// The library's full path: the folder of `programPath` + "\NB.dll". It is
// never loaded by its bare name, so no other folder of the search order can
// supply it.
TString HookLibraryPath(const TString& programPath);

// change false: reports whether the library is loaded.
// change true: loads (on) or unloads (off) it and reports whether it is loaded
// afterwards. A library that is missing, lacks "OpenHook", or whose OpenHook
// fails is freed at once and counts as not loaded.
bool EnableMidClickHook(bool change, bool on);
