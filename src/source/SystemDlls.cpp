/*
 * Narrows the process's DLL search with the strongest call the system offers, and loads single
 * Windows libraries by a full path built from the system folder.
 */
#include "SystemDlls.h"

#include "TString.h"

void LoadDllsFromSystem32Only() {
    // Looked up rather than imported: Windows 7 has it only with an update.
    using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    auto setDefault = kernel32
                          ? reinterpret_cast<SetDefaultDllDirectoriesProc>(reinterpret_cast<void*>(
                                GetProcAddress(kernel32, "SetDefaultDllDirectories")))
                          : nullptr;
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // When the buffer is too small, the call returns the size it needs and not a length, so such a
    // result means there is no usable folder.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const TString path = TString(folder) + L"\\" + name;
    return LoadLibraryW(path.c_str());
}
