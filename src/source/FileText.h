#pragma once
// A text file's UTF-16 code units, held in pages of their own rather than on
// the heap. A command file's entries refer to parts of its text for as long as
// they live; kept apart, the text neither takes the heap space that the menu's
// many small blocks would use meanwhile, nor leaves a hole there when it goes.
#include "TString.h"
#include "WinHandles.h"

class FileText {
public:
    FileText() = default;
    FileText(FileText&&) = default;
    FileText& operator=(FileText&&) = default;

    // Reads a whole UTF-16 LE text file: the code units after the byte order
    // mark. False, and empty, when the file does not open, does not start with
    // the mark, cannot be read to its end, or no memory is left. An odd last
    // byte is not a code unit and is dropped. A file that grows while it is
    // read is read to its end.
    bool Read(const TString& path);
    // A copy of `text`; false, and empty, when no memory is left.
    bool Assign(TStringView text);

    TStringView Text() const { return TStringView(Units(), m_size); }

private:
    const wchar_t* Units() const {
        return m_pages ? static_cast<const wchar_t*>(m_pages.get()) : L"";
    }
    // Room for at least `units` code units, keeping the first m_size.
    bool Reserve(size_t units);

    UniquePages m_pages;
    size_t m_capacity = 0; // code units
    size_t m_size = 0;
};
