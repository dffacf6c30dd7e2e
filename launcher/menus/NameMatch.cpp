#include "NameMatch.h"

#include <windows.h>

namespace {

// The base letters of U+00C0 to U+017F, '*' where the character has none
// (ligatures, thorn, eth's neighbours, signs): it is only put in lower case.
constexpr wchar_t kFirstAccented = 0xC0;
constexpr wchar_t kBaseLetters[] = L"aaaaaa*ceeeeiiii" // C0
                                   L"dnooooo*ouuuuy**" // D0
                                   L"aaaaaa*ceeeeiiii" // E0
                                   L"dnooooo*ouuuuy*y" // F0
                                   L"aaaaaaccccccccdd" // 100
                                   L"ddeeeeeeeeeegggg" // 110
                                   L"gggghhhhiiiiiiii" // 120
                                   L"ii**jjkk*lllllll" // 130
                                   L"lllnnnnnnn**oooo" // 140
                                   L"oo**rrrrrrssssss" // 150
                                   L"sstttttt"
                                   L"uuuuuuuu"          // 160
                                   L"uuuuwwyyyzzzzzzs"; // 170
constexpr size_t kAccentedCount = sizeof(kBaseLetters) / sizeof(wchar_t) - 1;

bool IsWordChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           (c >= 0x80 && IsCharAlphaNumericW(c));
}

bool StartsWord(std::wstring_view name, size_t i, uint16_t caseStarts) {
    if (i == 0)
        return IsWordChar(name[0]);
    if (i < 16 && (caseStarts >> i) & 1u)
        return true;
    return IsWordChar(name[i]) && !IsWordChar(name[i - 1]);
}

bool IsInOrder(std::wstring_view name, std::wstring_view typed) {
    size_t next = 0;
    for (wchar_t c : name) {
        if (c == typed[next] && ++next == typed.size())
            return true;
    }
    return false;
}

// `typed` (not empty) as a contiguous part of `text`. Written out: the
// library's search calls the runtime's wmemchr and wmemcmp at every place,
// which costs more than the comparison itself for names this short.
bool Contains(std::wstring_view text, std::wstring_view typed) {
    if (typed.size() > text.size())
        return false;
    const size_t last = text.size() - typed.size();
    for (size_t i = 0; i <= last; ++i) {
        if (text[i] != typed[0])
            continue;
        size_t k = 1;
        while (k < typed.size() && text[i + k] == typed[k])
            ++k;
        if (k == typed.size())
            return true;
    }
    return false;
}

bool MatchesInitials(std::wstring_view name, uint16_t caseStarts, std::wstring_view typed) {
    // The initials go into a small buffer; names of more than 64 words are
    // matched by their first 64.
    wchar_t initials[64];
    size_t count = 0;
    for (size_t i = 0; i < name.size() && count < 64; ++i) {
        if (StartsWord(name, i, caseStarts))
            initials[count++] = name[i];
    }
    return Contains(std::wstring_view(initials, count), typed);
}

} // namespace

wchar_t FoldChar(wchar_t c) {
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    const size_t at = static_cast<size_t>(c) - kFirstAccented;
    if (c >= kFirstAccented && at < kAccentedCount && kBaseLetters[at] != L'*')
        return kBaseLetters[at];
    // The system's lower case, whatever the runtime's locale (towlower
    // lowers ASCII only in the "C" locale).
    return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(
        CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
}

TString FoldedCopy(std::wstring_view text) {
    TString folded(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        folded[i] = FoldChar(text[i]);
    return folded;
}

uint16_t CaseWordStarts(std::wstring_view name) {
    uint16_t starts = 0;
    for (size_t i = 1; i < name.size() && i < 16; ++i) {
        if (IsCharUpperW(name[i]) && IsCharLowerW(name[i - 1]))
            starts = static_cast<uint16_t>(starts | (1u << i));
    }
    return starts;
}

MatchKind MatchFolded(std::wstring_view name, uint16_t caseStarts, std::wstring_view typed) {
    // Every kind of match has the typed letters in order: one pass rules out
    // most names.
    if (typed.empty() || !IsInOrder(name, typed))
        return MatchKind::None;
    if (Contains(name, typed))
        return MatchKind::Contiguous;
    if (MatchesInitials(name, caseStarts, typed))
        return MatchKind::Initials;
    return MatchKind::InOrder;
}
