#pragma once
// Mnemonic markers in menu texts: which character selects an item, the text
// without markers, and how a typed character picks among matching items.
#include <vector>
#include <windows.h>

#include "TString.h"

// The character after the last single '&' ("&&" is a literal ampersand); the
// first character when there is none; 0 for an empty text.
wchar_t MnemonicOf(const TString& text);

// True when the text's mnemonic equals the typed character, ignoring case.
bool MnemonicMatches(const TString& text, wchar_t typed);

// Drops every '&' and keeps the character after it unexamined, so "&&" leaves
// one '&' and a trailing '&' disappears.
TString StripMnemonicMarkers(const TString& text);

// One item whose mnemonic matched, in menu order.
struct MenuCharMatch {
    int position = 0;
    INT_PTR key = 0; // command id, or submenu handle for a submenu item
};

enum class MenuCharAction { Ignore, Execute, Select };

struct MenuCharDecision {
    MenuCharAction action = MenuCharAction::Ignore;
    int position = 0;
};

// No match: ignore. A single match without Shift: execute it. Otherwise select
// the match after the selected one, wrapping to the first.
MenuCharDecision DecideMenuChar(const std::vector<MenuCharMatch>& matches, INT_PTR selected,
                                bool shiftHeld);

// The WM_MENUCHAR result for a decision.
LRESULT MenuCharResult(const MenuCharDecision& decision);
