#pragma once
// The pure rules behind starting targets (Launch, RunEntry in FileStrFnc.h),
// kept apart so that the run dialog can share them and tests can check them
// without starting anything.
#include <windows.h>
#include "FileStrFnc.h"

// Expands environment variables completely, however long the result is.
// False when the system cannot expand the text.
bool ExpandEnvironment(const TString& text, TString& expanded);

// The folder a program is started in: the program up to its last backslash;
// empty when it has none.
TString WorkingFolderOf(const TString& program);

// The command text RunEntry launches: the quoted target, then a blank and the
// arguments when there are any.
TString BuildEntryCommand(const TString& target, const TString& arguments);

// True on the Windows versions that know elevation ("runas"): major version 6
// and later.
bool VersionSupportsElevation(DWORD majorVersion);

// The verb for starting a chosen entry: "runas" when Ctrl is held, the target is
// an executable file and the system supports elevation; nullptr (the default
// action) otherwise.
const wchar_t* ChooseEntryVerb(bool ctrlDown, bool executable, DWORD majorVersion);

// The major version of the running system.
DWORD GetOsMajorVersion();
