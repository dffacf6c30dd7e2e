/*
 * Gives the tests scratch folders, whole-file reading and writing, records of started programs,
 * resource counts, screenshots and a timed message loop. The file helpers build on each other:
 * text and string writers turn their input into bytes for one WriteBytes, and ReadRecord parses
 * what ReadUtf16 decodes from ReadBytes. Failures come back as false or an empty result, so a
 * caller has to check them.
 */
#include "TestSupport.h"

#include <cstdio>
#include <cwchar>
#include "WinHandles.h"

namespace nbtest {

TempDir::TempDir() {
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, base);
    // Shared by all TempDirs of the process; with the process id it keeps the names of test
    // programs running side by side apart.
    static unsigned counter = 0;
    for (;;) {
        wchar_t name[64];
        swprintf(name, 64, L"nbtest-%lu-%u", GetCurrentProcessId(), ++counter);
        TString candidate = TString(base) + name;
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            m_path = candidate;
            break;
        }
        // A name left over from an earlier process with the same id just moves on to the next
        // number. Any other error would repeat for every name, so the loop ends and Path() stays
        // empty.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
}

TempDir::~TempDir() {
    // With an empty path DeleteTree would search L"\\*", the root of the current drive.
    if (!m_path.empty())
        DeleteTree(m_path);
}

// Deletes depth first. Results for the children are not collected: whatever could not be deleted
// keeps its folder from being empty, so the final RemoveDirectoryW fails and reports it.
bool DeleteTree(const TString& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            TString name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            TString child = path + L"\\" + name;
            // A read-only file cannot be deleted. `data` still holds the attributes from before,
            // so the directory test below is not affected.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(find, &data));
        // An open search keeps the folder in use, so it has to be closed before the folder can be
        // removed.
        FindClose(find);
    }
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

// A file that cannot be opened and an empty one both give an empty vector.
std::vector<unsigned char> ReadBytes(const TString& path) {
    std::vector<unsigned char> bytes;
    UniqueFile f(_wfopen(path.c_str(), L"rb"));
    if (!f)
        return bytes;
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f.get())) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

bool WriteBytes(const TString& path, const std::vector<unsigned char>& bytes) {
    UniqueFile f(_wfopen(path.c_str(), L"wb"));
    if (!f)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // CloseWrittenFile stands first so that it runs even after a short write.
    return CloseWrittenFile(f) && ok;
}

bool WriteBytes(const TString& path, const std::string& bytes) {
    return WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

bool WriteUtf16(const TString& path, const TString& text, bool bom) {
    std::vector<unsigned char> bytes;
    // Low byte first whatever the machine: L'A' becomes 41 00, and the byte order mark FF FE.
    auto put = [&bytes](wchar_t c) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    };
    if (bom)
        put(0xFEFF);
    for (wchar_t c : text)
        put(c);
    return WriteBytes(path, bytes);
}

TString ReadUtf16(const TString& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    TString text;
    // An odd last byte is dropped: five bytes give two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

// Tries the deepest folder first and climbs only when that fails. For C:\a\b with neither there, b
// fails, the call for C:\a makes a, and then b is made. A path with no parent left to try ends the
// climb with false.
bool MakeDirs(const TString& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    size_t slash = path.find_last_of(L"\\/");
    if (slash == TString::npos || slash == 0)
        return false;
    return MakeDirs(path.substr(0, slash)) && CreateDirectoryW(path.c_str(), nullptr);
}

bool CopyTree(const TString& from, const TString& to) {
    if (!MakeDirs(to))
        return false;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        TString name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // The copy stands before `&& ok`, so one failure does not stop the rest from being copied.
        // Files already at the target are overwritten.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(from + L"\\" + name, to + L"\\" + name) && ok;
        else
            ok = CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE) && ok;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return ok;
}

Record ReadRecord(const TString& path) {
    Record record;
    // Tells a missing record from an empty one, which ReadUtf16 cannot: an empty file gives one
    // empty line and counts as `ran`.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return record;
    TString text = ReadUtf16(path);
    std::vector<TString> lines;
    for (size_t start = 0;;) {
        size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end == TString::npos ? TString::npos : end - start));
        if (end == TString::npos)
            break;
        start = end + 1;
    }
    record.ran = true;
    record.commandLine = lines[0];
    if (lines.size() > 1)
        record.folder = lines[1];
    // "crt <n>" and "shell <n>", each followed by n arguments, the program first.
    size_t at = 2;
    // The order of the lists must match the order of the sections in the file. "crt 3" followed by
    // prog, a and b gives crtArgs a and b, and leaves `at` on the next section's heading.
    for (std::vector<TString>* list : {&record.crtArgs, &record.shellArgs, &record.environment}) {
        if (at >= lines.size())
            break;
        size_t blank = lines[at].find(L' ');
        size_t count =
            blank == TString::npos ? 0 : wcstoul(lines[at].c_str() + blank + 1, nullptr, 10);
        ++at;
        // The argument lists start with the program, which is left out.
        const size_t first = list == &record.environment ? 0 : 1;
        // The second condition ends a section early when the file has fewer lines than its heading
        // announces.
        for (size_t i = 0; i < count && at < lines.size(); ++i, ++at) {
            if (i >= first)
                list->push_back(lines[at]);
        }
    }
    return record;
}

// Reads at least once, even with `ms` 0. The time is counted in sleeps of 50 ms, so 100 gives up
// after the third read.
Record WaitForRecord(const TString& path, DWORD ms) {
    for (DWORD waited = 0;; waited += 50) {
        Record record = ReadRecord(path);
        if (record.ran || waited >= ms)
            return record;
        Sleep(50);
    }
}

long GdiHeadroom() {
    // Far above any table size; only a safety stop.
    const size_t kLimit = 1000000;
    std::vector<HBRUSH> brushes;
    brushes.reserve(70000);
    while (brushes.size() < kLimit) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (!brush)
            break;
        brushes.push_back(brush);
    }
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    return static_cast<long>(brushes.size());
}

namespace {

// EnumChildWindows goes through grandchildren by itself, so this only counts and does not descend.
BOOL CALLBACK CountChildren(HWND, LPARAM count) {
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

// Returning TRUE keeps the enumeration going; `count` carries a pointer to the total in
// ThreadWindowCount.
BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<size_t*>(count);
    EnumChildWindows(window, CountChildren, count);
    return TRUE;
}

} // namespace

size_t ThreadWindowCount() {
    size_t count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TString ProgramDir() {
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    TString dir = path;
    return dir.substr(0, dir.find_last_of(L'\\'));
}

// A program at C:\build\bin\x.exe gives C:\build\bin from ProgramDir and C:\build here.
TString BuildDir() {
    TString bin = ProgramDir();
    return bin.substr(0, bin.find_last_of(L'\\'));
}

TString SaveScreenshot(const TString& name) {
    TString dir = BuildDir() + L"\\screenshots";
    MakeDirs(dir);
    TString path = dir + L"\\" + name + L".bmp";
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A positive height stores the rows bottom up, as a BMP file has them, so the bits can be
    // written out unchanged.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (dib) {
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
        // GDI may batch drawing calls; they must be finished before the bits are read directly
        // from memory.
        GdiFlush();
        // Each row is padded to a multiple of 4 bytes: 1366 pixels take 4098 bytes, stored as
        // 4100.
        DWORD stride = ((w * 3 + 3) / 4) * 4;
        DWORD imageSize = stride * h;
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        file.bfSize = file.bfOffBits + imageSize;
        UniqueFile f(_wfopen(path.c_str(), L"wb"));
        if (f) {
            ok = fwrite(&file, sizeof file, 1, f.get()) == 1 &&
                 fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f.get()) == 1 &&
                 fwrite(bits, 1, imageSize, f.get()) == imageSize;
            ok = CloseWrittenFile(f) && ok;
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(mem, old);
        DeleteObject(dib);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ok ? path : TString();
}

// Converts to UTF-8, first asking for the size. The length is passed explicitly, so no terminator
// is counted; empty text gives size 0 and an empty string.
std::string Narrow(const TString& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n,
                        nullptr, nullptr);
    return out;
}

void PumpMessages(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    MSG msg;
    // The signed difference stays right when the tick count wraps: with `end` at 0x10 and the
    // count at 0xFFFFFFF0, 32 ms are left.
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        // PeekMessageW also delivers messages sent from other threads, such as the probe's pings,
        // even when none is queued. The short sleep below keeps them from waiting long.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

} // namespace nbtest
