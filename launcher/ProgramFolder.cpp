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

TString ModulePath() {
    // The path is cut to the buffer when it is too long for it: grow until it fits.
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        TString path(capacity, L'\0');
        DWORD length = GetModuleFileNameW(nullptr, &path[0], capacity);
        if (length == 0)
            return TString();
        if (length < capacity) {
            path.resize(length);
            return path;
        }
    }
    return TString();
}

TString ProgramFolderPath() {
    return FolderOfPath(ModulePath());
}

void EnterProgramFolder() {
    TString folder = ProgramFolderPath();
    if (!folder.empty())
        SetCurrentDirectoryW(folder.c_str());
}
