// Loaded into a running program by startup_bench (a remote thread that calls
// LoadLibraryW): adds up the bytes in use in every heap of that process with
// HeapWalk, writes the sum to %TEMP%\nimbar-heap-<process id>.txt, and unloads
// itself. The measure runs on a thread of its own, outside the loader lock.
#include <windows.h>

#include "HeapBytes.h"

namespace {

DWORD WINAPI Measure(LPVOID module) {
    ULONGLONG bytes = nbtest::HeapBytesInUse();
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length > 0 && length < MAX_PATH) {
        wchar_t path[MAX_PATH + 40];
        wchar_t done[MAX_PATH + 40];
        wsprintfW(path, L"%snimbar-heap-%lu.tmp", folder, GetCurrentProcessId());
        wsprintfW(done, L"%snimbar-heap-%lu.txt", folder, GetCurrentProcessId());
        char text[32];
        int size = wsprintfA(text, "%I64u", bytes);
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, text, static_cast<DWORD>(size), &written, nullptr);
            CloseHandle(file);
            // The reader sees the whole figure or nothing.
            MoveFileExW(path, done, MOVEFILE_REPLACE_EXISTING);
        }
    }
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE thread = CreateThread(nullptr, 0, Measure, instance, 0, nullptr);
        if (thread)
            CloseHandle(thread);
    }
    return TRUE;
}
