#include "FileText.h"

#include <cstring>
#include <new>

#include "Utf8Text.h"
#include "WinHandles.h"

namespace {
// Files are read in pieces of at most this many bytes (ReadFile takes a DWORD).
const DWORD kLargestRead = 1u << 30;
} // namespace

bool FileText::Reserve(size_t units) {
    if (units <= m_capacity)
        return true;
    if (units > (static_cast<size_t>(-1) >> 1) / sizeof(wchar_t))
        return false;
    // Not filled: the file's bytes go straight in.
    std::unique_ptr<wchar_t[]> room(new (std::nothrow) wchar_t[units]);
    if (!room)
        return false;
    if (m_size)
        memcpy(room.get(), m_units.get(), m_size * sizeof(wchar_t));
    m_units = std::move(room);
    m_capacity = units;
    return true;
}

bool FileText::Assign(TStringView text) {
    *this = FileText();
    if (text.empty())
        return true;
    if (!Reserve(text.size()))
        return false;
    memcpy(m_units.get(), text.data(), text.size() * sizeof(wchar_t));
    m_size = text.size();
    return true;
}

bool FileText::Read(const TString& path) {
    *this = FileText();
    // Readers share the file fully, so that a program saving it at the same
    // moment is not turned away.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return false;
    wchar_t mark = 0;
    DWORD got = 0;
    if (!ReadFile(file.get(), &mark, sizeof mark, &got, nullptr))
        return false;
    if (got != sizeof mark || mark != kByteOrderMark)
        return ReadUtf8(file.get());
    LARGE_INTEGER length = {};
    if (!GetFileSizeEx(file.get(), &length) || length.QuadPart < 0)
        return false;
    // The length is a hint: one unit more than expected, so that reaching the
    // end needs no second allocation.
    const unsigned long long expected = static_cast<unsigned long long>(length.QuadPart) / 2;
    if (expected >= (static_cast<size_t>(-1) >> 2) || !Reserve(static_cast<size_t>(expected) + 1)) {
        *this = FileText();
        return false;
    }
    size_t bytes = 0; // read after the mark
    for (;;) {
        const size_t room = m_capacity * sizeof(wchar_t) - bytes;
        const DWORD ask = room < kLargestRead ? static_cast<DWORD>(room) : kLargestRead;
        DWORD read = 0;
        if (!ReadFile(file.get(), reinterpret_cast<char*>(m_units.get()) + bytes, ask, &read,
                      nullptr)) {
            *this = FileText();
            return false;
        }
        bytes += read;
        if (read == 0)
            break;
        if (bytes < m_capacity * sizeof(wchar_t))
            continue;
        // Full: the file grew since its length was taken.
        m_size = m_capacity;
        if (!Reserve(m_capacity * 2)) {
            *this = FileText();
            return false;
        }
    }
    m_size = bytes / sizeof(wchar_t);
    return true;
}

bool FileText::ReadUtf8(HANDLE file) {
    // Not UTF-16 with its mark: the whole file, from its start, may still be
    // UTF-8 text.
    LARGE_INTEGER start = {};
    LARGE_INTEGER length = {};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !GetFileSizeEx(file, &length) ||
        length.QuadPart < 0 || static_cast<unsigned long long>(length.QuadPart) >= kLargestRead)
        return false;
    std::unique_ptr<unsigned char[]> bytes(new (
        std::nothrow) unsigned char[static_cast<size_t>(length.QuadPart ? length.QuadPart : 1)]);
    if (!bytes)
        return false;
    // The length is a limit: a file that grows meanwhile is read as it stood.
    const DWORD ask = static_cast<DWORD>(length.QuadPart);
    DWORD read = 0, total = 0;
    while (total < ask && ReadFile(file, bytes.get() + total, ask - total, &read, nullptr) && read)
        total += read;
    TString units;
    try {
        if (!DecodeUtf8Text(bytes.get(), total, units))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    bytes.reset();
    return Assign(units);
}

SteadyRead ReadUnchangedSince(const TString& path, const FileStamp& seen, FileText& text) {
    if (!text.Read(path))
        return SteadyRead::Failed;
    FileStamp after;
    if (!GetFileStamp(path, after) || StampsDiffer(seen, after)) {
        text = FileText();
        return SteadyRead::Changed;
    }
    return SteadyRead::Read;
}
