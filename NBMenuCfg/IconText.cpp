/*
 * Splits the text of an icon field into path and icon index and writes it back, working on the
 * text alone. FindIndexComma decides where the path ends and ParseIconIndex reads the digits after
 * it; ChooserSelection takes a field through both.
 */
#include "IconText.h"

#include <climits>

#include "FileStrFnc.h"

size_t FindIndexComma(const TString& text) {
    const size_t comma = text.rfind(L',');
    if (comma == TString::npos)
        return TString::npos;
    for (size_t i = comma + 1; i < text.size(); ++i) {
        // A minus sign is no digit, so "lib.dll,-5" has no index comma and counts as a path as a
        // whole.
        if (text[i] < L'0' || text[i] > L'9')
            return TString::npos;
    }
    return comma;
}

bool ParseIconIndex(const TString& text, size_t comma, int& index) {
    if (comma == TString::npos || comma + 1 >= text.size())
        return false;
    long long value = 0;
    for (size_t i = comma + 1; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
        // Tested after each digit, so a long run of digits ends here before value can overflow.
        if (value > INT_MAX)
            return false;
    }
    index = static_cast<int>(value);
    return true;
}

TString IconPathOf(const TString& text) {
    const size_t comma = FindIndexComma(text);
    return Trim(comma == TString::npos ? text : text.substr(0, comma));
}

TString NormaliseIconField(const TString& text) {
    TString result = text;
    if (!result.empty())
        TrimChars(result, L"\" ");
    return result;
}

TString IconChoiceText(const TString& field, int choice) {
    TString result = IconPathOf(field);
    if (choice != 0)
        result += L"," + std::to_wstring(choice);
    return result;
}

ChooserState ChooserSelection(const TString& field, int count) {
    ChooserState state;
    state.field = field;
    if (count < 2)
        return state;
    const TString text = NormaliseIconField(field);
    const size_t comma = FindIndexComma(text);
    if (comma == TString::npos) {
        state.selection = 0;
        return state;
    }
    int index = 0;
    // With count 3, "a.dll,2" selects entry 2, while "a.dll,0" and "a.dll,3" leave selection at -1
    // and the field as given.
    if (ParseIconIndex(text, comma, index) && index > 0 && index < count) {
        state.selection = index;
        state.field = IconPathOf(text) + L"," + std::to_wstring(index);
    }
    return state;
}
