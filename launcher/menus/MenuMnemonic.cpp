/*
 * Reads the '&' markers of menu texts and answers typed characters. MnemonicMatches tests one
 * item; the matches gathered in menu order go to DecideMenuChar, whose decision MenuCharResult
 * packs for WM_MENUCHAR.
 */
#include "MenuMnemonic.h"

#include <cwctype>

wchar_t MnemonicOf(const TString& text) {
    if (text.empty())
        return 0;
    wchar_t mnemonic = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (i + 1 >= text.size())
            break;
        if (text[i + 1] == L'&') {
            ++i; // literal ampersand
            continue;
        }
        // The scan goes on, so a later marker replaces this one: "&Save &As" gives 'A'.
        mnemonic = text[i + 1];
        ++i;
    }
    return mnemonic ? mnemonic : text[0];
}

bool MnemonicMatches(const TString& text, wchar_t typed) {
    wchar_t m = MnemonicOf(text);
    return m != 0 && std::towlower(m) == std::towlower(typed);
}

TString StripMnemonicMarkers(const TString& text) {
    TString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size())
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

MenuCharDecision DecideMenuChar(const std::vector<MenuCharMatch>& matches, INT_PTR selected,
                                bool shiftHeld) {
    MenuCharDecision d;
    if (matches.empty())
        return d;
    if (matches.size() == 1 && !shiftHeld) {
        d.action = MenuCharAction::Execute;
        d.position = matches[0].position;
        return d;
    }
    d.action = MenuCharAction::Select;
    d.position = matches[0].position;
    // -1 means that no item is selected, so the first match stands.
    if (selected == -1)
        return d;
    // The last match is left out because it has no successor: if it is the selected one, the
    // position stays at the first match. With matches at 1, 4 and 7, a selection at 4 moves to 7,
    // and one at 7 back to 1.
    for (size_t i = 0; i + 1 < matches.size(); ++i) {
        if (matches[i].key == selected) {
            d.position = matches[i + 1].position;
            break;
        }
    }
    return d;
}

LRESULT MenuCharResult(const MenuCharDecision& decision) {
    switch (decision.action) {
    case MenuCharAction::Execute:
        return MAKELRESULT(decision.position, MNC_EXECUTE);
    case MenuCharAction::Select:
        return MAKELRESULT(decision.position, MNC_SELECT);
    case MenuCharAction::Ignore:
        break;
    }
    return MAKELRESULT(0, MNC_IGNORE);
}
