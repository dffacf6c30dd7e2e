#include "AtomicFile.h"

#include <windows.h>

#include "WinHandles.h"

namespace {

long long g_faultAfterBytes = -1;

TString FolderOf(const TString& path) {
    size_t slash = path.find_last_of(L"\\/");
    if (slash == TString::npos)
        return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

bool WriteAll(HANDLE file, const unsigned char* data, size_t bytes) {
    const size_t chunk = 64 * 1024;
    long long written = 0;
    while (bytes > 0) {
        DWORD part = static_cast<DWORD>(bytes < chunk ? bytes : chunk);
        if (g_faultAfterBytes >= 0 && written + part > g_faultAfterBytes) {
            // Simulated device failure: write what fits, then fail.
            DWORD fits = static_cast<DWORD>(g_faultAfterBytes - written);
            DWORD done = 0;
            if (fits > 0)
                WriteFile(file, data, fits, &done, nullptr);
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        DWORD done = 0;
        if (!WriteFile(file, data, part, &done, nullptr) || done != part)
            return false;
        data += part;
        bytes -= part;
        written += part;
    }
    return true;
}

} // namespace

void SetWriteFaultForTesting(long long bytes) {
    g_faultAfterBytes = bytes;
}

bool WriteFileAtomically(const TString& path, const void* data, size_t bytes) {
    wchar_t tempPath[MAX_PATH + 1] = {};
    if (!GetTempFileNameW(FolderOf(path).c_str(), L"nb", 0, tempPath))
        return false;
    bool ok;
    {
        UniqueHandle file(CreateFileW(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = file && WriteAll(file.get(), static_cast<const unsigned char*>(data), bytes) &&
             FlushFileBuffers(file.get());
        if (file && !CloseHandle(file.release()))
            ok = false;
    }
    if (ok)
        ok = MoveFileExW(tempPath, path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ok)
        DeleteFileW(tempPath);
    return ok;
}

bool WriteTextFileAtomically(const TString& path, const TString& text) {
    return WriteFileAtomically(path, text.data(), text.size() * sizeof(wchar_t));
}
