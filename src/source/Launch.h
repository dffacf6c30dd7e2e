#pragma once
// Starting targets through the shell (Launch, LaunchTarget, RunEntry) and the
// pure rules behind them, which the run dialog shares and tests check without
// starting anything. Nothing here shows a window: callers report failures.
#include <windows.h>
#include "FileStrFnc.h"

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

// --- Starting targets ----------------------------------------------------------

void SplitCommandLine(const TString& command, TString& program, TString& arguments);
bool IsExecutableFile(const TString& path);
// The program registered for `name`: by its program name, else for the file
// that the system's search for the name finds (FindExecutableW).
bool GetAssociatedExecutable(const TString& name, TString& executable);
// Its first step alone: the program registered by program name.
bool GetExecutableByName(const TString& name, TString& executable);
bool MakeFullPath(TString& path);
bool Launch(const TString& target, const wchar_t* verb, HWND owner, bool expandEnvironment);
bool LaunchTarget(const TString& target, const wchar_t* verb, bool expandEnvironment);
// Starts a menu entry: the quoted target with its arguments, elevated when
// ChooseEntryVerb says so. `expandEnvironment` false starts a name from a
// folder listing as it is. False when it could not be started; the caller
// tells the user.
bool RunEntry(const TString& target, const TString& arguments, bool expandEnvironment = true);
