#pragma once
// One editor per user: the first editor holds a named system object; later
// ones find it taken.
#include <wx/string.h>

// The name of the object for a user.
wxString EditorInstanceName(const wxString& userId);

// True when no other editor of this user runs. The checker is created on the
// first call and lives until the process ends.
bool IsOnlyInstance();
