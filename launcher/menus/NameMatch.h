#pragma once
// How a typed text matches an entry's name, for the run box's suggestions:
// by a contiguous part of the name, by the initials of its words ("vsc" finds
// "Visual Studio Code", "wp" finds "WordPad") or by its letters in order
// ("ntpd" finds "Notepad"), strongest first. Case and accents play no part:
// names are folded once, when the index holding them is made, and the typed
// text once per search.
#include <cstdint>
#include <string_view>

#include "TString.h"

enum class MatchKind : uint8_t { None = 0, InOrder = 1, Initials = 2, Contiguous = 3 };

// A character in lower case without its accent ("É" and "é" give "e"): the
// Latin letters with accents (Latin-1 and Latin Extended-A) lose them, other
// characters are only put in lower case (the system's, for every script).
wchar_t FoldChar(wchar_t c);
// The text folded character by character: as long as the text.
TString FoldedCopy(std::wstring_view text);

// The words that begin inside a run of letters, by a capital after a small
// letter ("Word|Pad"), as bits by position (bit i: the character at i); only
// the first 16 positions are kept. Words that begin after a space or another
// character that is neither letter nor digit are seen in the folded name
// itself. `name` is the name as shown, without mnemonic markers.
uint16_t CaseWordStarts(std::wstring_view name);

// How `typed` matches `name`, both folded; `caseStarts` as CaseWordStarts
// gave it for the name. An empty text matches nothing.
MatchKind MatchFolded(std::wstring_view name, uint16_t caseStarts, std::wstring_view typed);
