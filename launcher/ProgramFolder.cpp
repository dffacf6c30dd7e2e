#include "ProgramFolder.h"

#include <windows.h>

TString FolderOfPath(const TString& modulePath) {
    size_t slash = modulePath.find_last_of(L'\\');
    if (slash == TString::npos)
        return TString();
    // A program in a drive's root folder: "C:" alone would name the drive's
    // current folder, not its root.
    if (slash == 2 && modulePath[1] == L':')
        return modulePath.substr(0, 3);
    return modulePath.substr(0, slash);
}

void EnterProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    TString folder = FolderOfPath(TString(path, length));
    if (!folder.empty())
        SetCurrentDirectoryW(folder.c_str());
}
