#pragma once
// Where the programs' DLLs come from. Both programs run from whatever folder
// they were unpacked into, often a downloads folder that holds other files
// too; a DLL there named like one of Windows must never be taken instead of
// Windows' own.
#include <windows.h>

// For the rest of the process, DLLs asked for by name (LoadLibraryW, the
// libraries bound on first use, and everything Windows loads on the program's
// behalf) come from System32 only: neither the program's folder nor the
// current folder nor PATH is searched. Called first thing at start, before
// anything is loaded by name. Where the system lacks the call, at least the
// current folder leaves the search order. DLLs loaded by their full path,
// such as NB.dll, are not affected.
void LoadDllsFromSystem32Only();

// A DLL of Windows, by its file name, from System32; null when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);
