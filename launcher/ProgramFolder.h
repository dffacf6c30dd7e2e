#pragma once
// The launcher works in its own folder: relative paths in the settings
// (command file, icons, language files, skins) resolve there.
#include "TString.h"

// The folder of a module path: everything before the last backslash
// ("C:\Tools\Nimbar.exe" gives "C:\Tools", "C:\Nimbar.exe" gives "C:\"); empty
// when there is none.
TString FolderOfPath(const TString& modulePath);

// The program's full path, however long; empty when the system cannot tell it.
TString ModulePath();

// The folder of ModulePath(); empty when it cannot be told.
TString ProgramFolderPath();

// Makes the program's folder the current folder; a failure keeps the
// inherited one.
void EnterProgramFolder();
