#include "FileStrFnc.h"

#include <cwctype>

#include "WinHandles.h"

bool ReadLine(FILE* file, TString& line) {
    line.clear();
    for (;;) {
        wint_t c = fgetwc(file);
        if (c == WEOF)
            return false;
        if (c == L'\n')
            return true;
        if (c == L'\r') {
            wint_t next = fgetwc(file);
            if (next == WEOF)
                return false;
            if (next != L'\n')
                ungetwc(next, file);
            return true;
        }
        line.push_back(static_cast<wchar_t>(c));
    }
}

TString& ToLower(TString& text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

bool IsWhiteSpace(wchar_t c) {
    return iswctype(c, _SPACE) != 0;
}

TString Trim(const TString& text) {
    size_t first = 0;
    while (first < text.size() && IsWhiteSpace(text[first]))
        ++first;
    if (first == text.size())
        return TString();
    size_t last = text.size() - 1;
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
    text.erase(text.find_last_not_of(set) + 1);
    return true;
}

TString& DoubleChar(TString& text, wchar_t c) {
    for (size_t pos = text.find(c); pos != TString::npos; pos = text.find(c, pos + 2))
        text.insert(pos, 1, c);
    return text;
}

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

bool GetFileTimes(const TString& path, FILETIME* creation, FILETIME* lastAccess,
                  FILETIME* lastWrite) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file)
        return false;
    return GetFileTime(file.get(), creation, lastAccess, lastWrite) != FALSE;
}
