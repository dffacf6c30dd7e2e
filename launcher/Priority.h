#pragma once
// The process priority from the "priority" setting.
#include <windows.h>
#include "TString.h"

// The priority class named by a "priority" value (any case): idle,
// below_normal, normal, above_normal, high. False for any other value.
bool PriorityClassFromName(TString name, DWORD& priorityClass);

// Reads "priority" of "general" and sets the class it names; an absent, empty
// or unknown value keeps the priority. The key is never written.
void ApplyPriority();
