/*
 * Reads text files and supplies the string, environment and file-stamp helpers used on paths and
 * lines. Several functions are thin layers: ReadLine copies what NextLine marks out, ToLower and
 * LowerCopy go through ToLowerChar, and both file-time readers start from FileEntry. What is kept
 * between calls is two tables of character answers, filled at first use. Failures are reported
 * through return values, with no message shown.
 */
#include "FileStrFnc.h"

#include <algorithm>
#include <cwctype>
#include <io.h>
#include <new>
#include <vector>

#include "FileText.h"
#include "WinHandles.h"

bool ReadRemainingUnits(FILE* file, TString& units) {
    units.clear();
    // The length is a hint for one allocation; a file that grows meanwhile is
    // still read to its end.
    long long length = _filelengthi64(_fileno(file));
    // Reading starts where the file stands, for instance after a byte order mark. If the position
    // or length can't be had, the hint stays 0 and the loop below grows the buffer as it goes.
    long long position = _ftelli64(file);
    size_t expected = 0;
    if (length > position && position >= 0) {
        unsigned long long rest = static_cast<unsigned long long>(length - position);
        if (rest / sizeof(wchar_t) >= units.max_size() - 1)
            return false;
        expected = static_cast<size_t>(rest / sizeof(wchar_t));
    }
    try {
        // One unit more than expected, so that reaching the end needs no
        // second allocation.
        units.resize(expected + 1);
        size_t bytes = 0;
        for (;;) {
            // A short read means the end or an error, which ferror tells apart below. With 10
            // bytes left the buffer has 6 units, so room is 12, fread gives 10 and the loop ends
            // at once; a full buffer grows and reads on.
            const size_t room = units.size() * sizeof(wchar_t);
            bytes += fread(reinterpret_cast<char*>(&units[0]) + bytes, 1, room - bytes, file);
            if (bytes < room)
                break;
            units.resize(units.size() + 32768);
        }
        if (ferror(file)) {
            units.clear();
            return false;
        }
        // Cuts off the spare room; an odd last byte is dropped, so 11 bytes give 5 units.
        units.resize(bytes / sizeof(wchar_t));
    } catch (const std::bad_alloc&) {
        units.clear();
        return false;
    }
    return true;
}

bool ReadTextFile(const TString& path, TString& text) {
    FileText file;
    const bool ok = file.Read(path);
    // Assigned on failure too, so the caller's former text never survives the call.
    text.assign(file.Text());
    return ok;
}

// Marks the line at `pos` as begin..end without its break and moves `pos` past the break. False
// means that this was the last line, which is still to be used: "a\r\nb" gives "a" with true and
// pos 3, then "b" with false.
bool NextLine(TStringView text, size_t& pos, size_t& begin, size_t& end) {
    const size_t size = text.size();
    const wchar_t* const data = text.data();
    if (pos > size)
        pos = size;
    begin = pos;
    end = pos;
    while (end < size && data[end] != L'\n' && data[end] != L'\r')
        ++end;
    // A lone \r as the very last unit ends the text without an empty line after it, whereas a
    // final \n is followed by one. The test also guarantees that data[end + 1] exists below.
    if (end == size || (data[end] == L'\r' && end + 1 == size)) {
        pos = size;
        return false;
    }
    pos = end + (data[end] == L'\r' && data[end + 1] == L'\n' ? 2 : 1);
    return true;
}

bool ReadLine(const TString& text, size_t& pos, TString& line) {
    size_t begin = 0;
    size_t end = 0;
    const bool more = NextLine(text, pos, begin, end);
    line.assign(text, begin, end - begin);
    return more;
}

wchar_t ToLowerChar(wchar_t c) {
    // The runtime's answers for the first 128 units, asked once.
    struct AsciiLower {
        wchar_t lower[128];
        AsciiLower() {
            for (wchar_t u = 0; u < 128; ++u)
                lower[u] = static_cast<wchar_t>(towlower(u));
        }
    };
    // Later calls read the stored answers, so a change of locale after the first call does not
    // reach these 128 units.
    static const AsciiLower ascii;
    return c < 128 ? ascii.lower[c] : static_cast<wchar_t>(towlower(c));
}

TString LowerCopy(TString text) {
    return ToLower(text);
}

TString& ToLower(TString& text) {
    for (wchar_t& c : text)
        c = ToLowerChar(c);
    return text;
}

bool IsWhiteSpace(wchar_t c) {
    // The runtime's answers for the first 128 units, asked once: the common
    // case then needs no call.
    struct AsciiSpaces {
        bool space[128];
        AsciiSpaces() {
            for (wchar_t u = 0; u < 128; ++u)
                space[u] = iswctype(u, _SPACE) != 0;
        }
    };
    static const AsciiSpaces ascii;
    if (c < 128)
        return ascii.space[c];
    return iswctype(c, _SPACE) != 0;
}

TString Trim(const TString& text) {
    size_t first = 0;
    while (first < text.size() && IsWhiteSpace(text[first]))
        ++first;
    if (first == text.size())
        return TString();
    size_t last = text.size() - 1;
    // Needs no lower bound: text[first] is not white space and stops the loop at the latest.
    while (IsWhiteSpace(text[last]))
        --last;
    return text.substr(first, last - first + 1);
}

bool TrimChars(TString& text, const TString& set) {
    size_t first = text.find_first_not_of(set);
    if (first == TString::npos) {
        text.clear();
        return true;
    }
    text.erase(0, first);
    // Some character outside the set is known to remain, so the search succeeds; if it is the last
    // one, nothing is erased.
    text.erase(text.find_last_not_of(set) + 1);
    return true;
}

TString& DoubleChar(TString& text, wchar_t c) {
    // Steps over both copies, or the one just pushed along would be found again without end. In
    // a"b the quote at 1 is doubled and the search goes on at 3.
    for (size_t pos = text.find(c); pos != TString::npos; pos = text.find(c, pos + 2))
        text.insert(pos, 1, c);
    return text;
}

// An empty suffix matches every text.
bool EndsWith(const TString& text, const TString& suffix, bool caseSensitive) {
    if (text.size() < suffix.size())
        return false;
    size_t offset = text.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i) {
        wchar_t a = text[offset + i], b = suffix[i];
        if (!caseSensitive) {
            a = static_cast<wchar_t>(towlower(a));
            b = static_cast<wchar_t>(towlower(b));
        }
        if (a != b)
            return false;
    }
    return true;
}

bool StartsWith(const TString& text, TStringView prefix) {
    // compare shortens the range to the text's length, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Adds only the quotes that are missing at either end; quotes inside the text are left as they
// are.
TString QuoteText(const TString& text, wchar_t quote, bool quoteEmpty) {
    if (text.empty())
        return quoteEmpty ? TString(2, quote) : TString();
    TString quoted = text;
    if (quoted.front() != quote)
        quoted.insert(quoted.begin(), quote);
    // In a text of one single quote, front and back are the same character; the size test makes it
    // a pair.
    if (quoted.size() == 1 || quoted.back() != quote)
        quoted.push_back(quote);
    return quoted;
}

TString WithArguments(const TString& text, const TString& arguments) {
    return arguments.empty() ? text : text + L" " + arguments;
}

bool ExpandEnvironment(const TString& text, TString& expanded, size_t maxLength) {
    // Room for the text and a path at first; the environment may grow between
    // the calls, so the size asked for is tried a few times.
    size_t room = text.size() + 260;
    // `maxLength` leaves out the terminating null, while the buffer and the size Windows returns
    // include it. With a limit of 100 the buffer holds at most 101 units, and an answer of 102 is
    // refused below.
    if (maxLength != TString::npos)
        room = std::min(room, maxLength + 1);
    std::vector<wchar_t> buffer(room);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = ExpandEnvironmentStringsW(text.c_str(), buffer.data(),
                                                 static_cast<DWORD>(buffer.size()));
        if (needed == 0)
            return false;
        if (needed <= buffer.size()) {
            expanded.assign(buffer.data());
            return true;
        }
        if (maxLength != TString::npos && needed > maxLength + 1)
            return false;
        // Grows to exactly the size asked for, then the expansion is run again from the start.
        buffer.assign(needed, L'\0');
    }
    return false;
}

namespace {
// A file's folder entry, read without opening the file, so that a look never
// keeps an editor (or an atomic replace) from writing it. False for a folder.
bool FileEntry(const TString& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    data = {};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

// Each pointer may be null when that time is not wanted. On failure, which includes a folder, none
// of them is written.
bool GetFileTimes(const TString& path, FILETIME* creation, FILETIME* lastAccess,
                  FILETIME* lastWrite) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!FileEntry(path, data))
        return false;
    if (creation)
        *creation = data.ftCreationTime;
    if (lastAccess)
        *lastAccess = data.ftLastAccessTime;
    if (lastWrite)
        *lastWrite = data.ftLastWriteTime;
    return true;
}

bool GetFileStamp(const TString& path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!FileEntry(path, data))
        return false;
    stamp.creation = data.ftCreationTime;
    stamp.lastWrite = data.ftLastWriteTime;
    // Widened before the shift, since a 32-bit value can't be shifted by 32. A high part of 1 and
    // a low part of 5 give 4294967301.
    stamp.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

// Tests for inequality, not for a newer time, so a file replaced by an older copy counts as
// changed too.
bool StampsDiffer(const FileStamp& a, const FileStamp& b) {
    return a.size != b.size || CompareFileTime(&a.creation, &b.creation) != 0 ||
           CompareFileTime(&a.lastWrite, &b.lastWrite) != 0;
}

// Returns 0 to 15, or -1 for any other character, so callers test for a negative result; 'b' gives
// 98 - 97 + 10 = 11.
int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}
