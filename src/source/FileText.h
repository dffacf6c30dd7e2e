#pragma once
// A text file's UTF-16 code units in one block, read straight into it. The
// entries read from a command file refer to parts of this text for as long as
// they live, instead of each holding copies.
#include <memory>
#include <utility>
#include "FileStrFnc.h"
#include "TString.h"

// The first code unit of every UTF-16 LE text file the programs read or write.
constexpr wchar_t kByteOrderMark = 0xFEFF;

class FileText {
public:
    FileText() = default;
    // A moved-from text is empty.
    FileText(FileText&& other) noexcept
        : m_units(std::move(other.m_units)), m_capacity(std::exchange(other.m_capacity, 0)),
          m_size(std::exchange(other.m_size, 0)) {}
    FileText& operator=(FileText&& other) noexcept {
        m_units = std::move(other.m_units);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    // Reads a whole text file: UTF-16 LE, the code units after its byte order
    // mark, or else UTF-8 with or without its mark (see DecodeUtf8Text).
    // False, and empty, when the file does not open, is neither, cannot be
    // read to its end, or no memory is left. In UTF-16 an odd last byte is
    // not a code unit and is dropped, and a file that grows while it is read
    // is read to its end.
    bool Read(const TString& path);
    // A copy of `text`; false, and empty, when no memory is left.
    bool Assign(TStringView text);

    TStringView Text() const { return TStringView(Units(), m_size); }

private:
    const wchar_t* Units() const { return m_units ? m_units.get() : L""; }
    // Room for at least `units` code units, keeping the first m_size.
    bool Reserve(size_t units);
    // The rest of Read for a file without the UTF-16 mark.
    bool ReadUtf8(HANDLE file);

    std::unique_ptr<wchar_t[]> m_units; // not filled beyond m_size
    size_t m_capacity = 0;              // code units
    size_t m_size = 0;
};

// How a read of a file that another program may be writing went.
enum class SteadyRead {
    Read,    // the whole file, unchanged while it was read
    Changed, // written or resized since `seen`: try again later
    Failed,  // not opened, no byte order mark, or not readable to its end
};
// Reads a whole UTF-16 LE text file (see FileText::Read) and keeps it only
// when the file still has the stamp `seen` (taken before the call) after the
// read; otherwise `text` is left empty. A file that a program is still saving
// is so never taken in half written.
SteadyRead ReadUnchangedSince(const TString& path, const FileStamp& seen, FileText& text);
