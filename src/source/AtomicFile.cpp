#include "AtomicFile.h"

#include "FileStrFnc.h"

#include <vector>
#include <windows.h>

#include "WinHandles.h"

namespace {

long long g_faultAfterBytes = -1;

const wchar_t kTemporaryPrefix[] = L"~NBsave-";
const wchar_t kTemporarySuffix[] = L".tmp";
constexpr size_t kPrefixLength = sizeof kTemporaryPrefix / sizeof(wchar_t) - 1;
constexpr size_t kSuffixLength = sizeof kTemporarySuffix / sizeof(wchar_t) - 1;
constexpr size_t kHexDigits = 8;

TString FolderOf(const TString& path) {
    size_t slash = path.find_last_of(L"\\/");
    if (slash == TString::npos)
        return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// `name` in `folder`, with one separator between them.
TString InFolder(const TString& folder, const TString& name) {
    const wchar_t last = folder.empty() ? L'\\' : folder.back();
    return last == L'\\' || last == L'/' ? folder + name : folder + L"\\" + name;
}

TString Hex8(DWORD value) {
    TString text(kHexDigits, L'0');
    for (size_t i = kHexDigits; i-- > 0; value >>= 4)
        text[i] = L"0123456789ABCDEF"[value & 0xF];
    return text;
}

// Eight hexadecimal digits at `pos` (either case), as a number.
bool ParseHex8(const TString& text, size_t pos, DWORD& value) {
    if (text.size() < pos + kHexDigits)
        return false;
    value = 0;
    for (size_t i = pos; i < pos + kHexDigits; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<DWORD>(digit);
    }
    return true;
}

// Whether the two texts are the same but for the case of ASCII letters (file
// names are compared so).
bool SameIgnoringCase(const wchar_t* a, const wchar_t* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z')
            x = x - L'A' + L'a';
        if (y >= L'A' && y <= L'Z')
            y = y - L'A' + L'a';
        if (x != y)
            return false;
    }
    return true;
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

// A new temporary in `folder`, opened for writing and shared with nobody, so
// that no clean-up can delete it while it is written; its path in `tempPath`.
UniqueHandle CreateTemporary(const TString& folder, TString& tempPath) {
    static DWORD s_number = 0;
    const DWORD self = GetCurrentProcessId();
    // A number taken by the left-over of an earlier process with this id is
    // passed over.
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempPath = InFolder(folder, SaveTemporaryName(self, ++s_number));
        UniqueHandle file(CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return UniqueHandle();
}

// Writes the bytes to a temporary beside `path`, then moves it to `path` with
// `moveFlags`; the temporary is gone afterwards in every case but a kill.
bool WriteThenMove(const TString& path, const void* data, size_t bytes, DWORD moveFlags) {
    TString tempPath;
    bool ok;
    {
        UniqueHandle file = CreateTemporary(FolderOf(path), tempPath);
        if (!file)
            return false;
        ok = WriteAll(file.get(), static_cast<const unsigned char*>(data), bytes) &&
             FlushFileBuffers(file.get());
        if (!CloseHandle(file.release()))
            ok = false;
    }
    if (ok)
        ok = MoveFileExW(tempPath.c_str(), path.c_str(), moveFlags | MOVEFILE_WRITE_THROUGH) !=
             FALSE;
    if (!ok)
        DeleteFileW(tempPath.c_str());
    return ok;
}

// Whether the process that made a temporary may still be writing it: it runs,
// or it cannot be asked. This process's own left-overs (an earlier process
// had its id) are never being written at start-up.
bool WriterMayRun(DWORD processId) {
    if (processId == GetCurrentProcessId())
        return false;
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    return !GetExitCodeProcess(process.get(), &code) || code == STILL_ACTIVE;
}

} // namespace

void SetWriteFaultForTesting(long long bytes) {
    g_faultAfterBytes = bytes;
}

bool WriteFileAtomically(const TString& path, const void* data, size_t bytes) {
    return WriteThenMove(path, data, bytes, MOVEFILE_REPLACE_EXISTING);
}

bool WriteTextFileAtomically(const TString& path, const TString& text) {
    return WriteFileAtomically(path, text.data(), text.size() * sizeof(wchar_t));
}

bool CopyToNewFileAtomically(const TString& from, const TString& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    UniqueHandle source(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!source || !GetFileSizeEx(source.get(), &size) || size.QuadPart > 64 * 1024 * 1024)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(source.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the file came
    // meanwhile.
    return WriteThenMove(path, bytes.data(), bytes.size(), 0);
}

TString SaveTemporaryName(DWORD processId, DWORD number) {
    return kTemporaryPrefix + Hex8(processId) + L"-" + Hex8(number) + kTemporarySuffix;
}

bool IsSaveTemporaryName(const TString& name, DWORD& processId) {
    const size_t numberAt = kPrefixLength + kHexDigits + 1;
    const size_t suffixAt = numberAt + kHexDigits;
    DWORD number = 0;
    return name.size() == suffixAt + kSuffixLength &&
           SameIgnoringCase(name.c_str(), kTemporaryPrefix, kPrefixLength) &&
           ParseHex8(name, kPrefixLength, processId) && name[numberAt - 1] == L'-' &&
           ParseHex8(name, numberAt, number) &&
           SameIgnoringCase(name.c_str() + suffixAt, kTemporarySuffix, kSuffixLength);
}

size_t RemoveLeftOverTemporaries(const TString& path) {
    const TString folder = FolderOf(path);
    WIN32_FIND_DATAW found;
    UniqueFindHandle find(FindFirstFileW(InFolder(folder, L"~NBsave-*").c_str(), &found));
    if (!find)
        return 0;
    size_t removed = 0;
    do {
        DWORD writer = 0;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !IsSaveTemporaryName(found.cFileName, writer) || WriterMayRun(writer))
            continue;
        if (DeleteFileW(InFolder(folder, found.cFileName).c_str()))
            ++removed;
    } while (FindNextFileW(find.get(), &found));
    return removed;
}
