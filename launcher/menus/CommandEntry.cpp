/*
 * Sorts command file entries into kinds and cuts their texts into the parts a menu item needs,
 * from the texts alone and without kept state. ClassifyEntry picks the kind, and the two split
 * functions take a target text apart. The key functions drop mnemonic markers by the same rule, so
 * their results describe the same characters.
 */
#include "CommandEntry.h"

#include "FileStrFnc.h"
#include "MenuMnemonic.h"
#include "NameMatch.h"

const wchar_t* const kDriveListTarget = L"\\\\**";

EntryKind ClassifyEntry(bool isSubmenu, TStringView name, TStringView target) {
    if (isSubmenu)
        return EntryKind::Submenu;
    if (target.size() > 1) {
        // Tested before the asterisk, so "\\srv\*" is skipped and not expanded as a folder.
        if (target[0] == L'\\')
            return target == kDriveListTarget ? EntryKind::Folder : EntryKind::Skipped;
        if (target.back() == L'*')
            return EntryKind::Folder;
        return EntryKind::Command;
    }
    return name.empty() ? EntryKind::Separator : EntryKind::Title;
}

// `calc.exe ||| "a.ico" x` gives the target `calc.exe` and the icon text `a.ico`; what follows the
// closing quote is dropped. Without a marker the text stays untrimmed.
TargetAndIcon SplitIconText(TString targetText) {
    TargetAndIcon out;
    size_t marker = targetText.find(L"|||");
    if (marker == TString::npos) {
        out.target = std::move(targetText);
        return out;
    }
    out.target = Trim(targetText.substr(0, marker));
    TString icon = Trim(targetText.substr(marker + 3));
    if (!icon.empty() && icon[0] == L'"') {
        size_t close = icon.find(L'"', 1);
        icon = close == TString::npos ? icon.substr(1) : icon.substr(1, close - 1);
    }
    out.iconText = icon;
    return out;
}

// `"a b.exe" /x` gives `a b.exe` and `/x`. Unquoted text such as `calc.exe /x` stays whole, as
// does text whose quote is never closed.
TargetAndArguments SplitQuotedTarget(TString target) {
    TargetAndArguments out;
    size_t close = target.empty() || target[0] != L'"' ? TString::npos : target.find(L'"', 1);
    if (close == TString::npos) {
        out.target = std::move(target);
        return out;
    }
    out.target = target.substr(1, close - 1);
    size_t rest = close + 1;
    while (rest < target.size() && IsWhiteSpace(target[rest]))
        ++rest;
    if (rest < target.size())
        out.arguments = target.substr(rest);
    return out;
}

TString CommandDisplayName(TString name) {
    if (name.empty())
        return L"< ??? >";
    return name;
}

TString NameKey(const TString& itemText) {
    TString key;
    AppendNameKey(itemText, key);
    return key;
}

void AppendNameKey(const TString& itemText, TString& out) {
    // Every '&' is dropped and the unit after it taken as it is, so "&&"
    // leaves one and a last '&' goes.
    for (size_t i = 0; i < itemText.size(); ++i) {
        // The increment steps over the marker: "R&&D &x&" becomes "r&d x".
        if (itemText[i] == L'&' && ++i == itemText.size())
            break;
        out += ToLowerChar(itemText[i]);
    }
}

// Keeps the case that the key loses. Markers do not count towards the 16 characters.
uint16_t NameKeyCaseStarts(const TString& itemText) {
    // Only the first 16 characters count (CaseWordStarts).
    wchar_t shown[16];
    size_t count = 0;
    for (size_t i = 0; i < itemText.size() && count < 16; ++i) {
        if (itemText[i] == L'&' && ++i == itemText.size())
            break;
        shown[count++] = itemText[i];
    }
    return CaseWordStarts(std::wstring_view(shown, count));
}
