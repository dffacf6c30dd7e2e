// Test helper: writes its own command line (UTF-16, no byte order mark) to the
// file named by the environment variable NB_RECORD_FILE. The record appears in
// one step, so a reader never sees half of it.
#include <cwchar>
#include <windows.h>

int wmain() {
    wchar_t target[1024] = {};
    DWORD n = GetEnvironmentVariableW(L"NB_RECORD_FILE", target, 1024);
    if (n == 0 || n >= 1024)
        return 1;
    wchar_t temp[1100] = {};
    swprintf(temp, 1100, L"%ls.%lu.tmp", target, GetCurrentProcessId());
    HANDLE file =
        CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    const wchar_t* line = GetCommandLineW();
    DWORD written = 0;
    BOOL ok = WriteFile(file, line, static_cast<DWORD>(wcslen(line) * sizeof(wchar_t)), &written,
                        nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING))
        return 3;
    return 0;
}
