/*
 * Splits command file fields into name, target and icon texts, then derives an entry's kind, label
 * and fallback image from them. Nothing is cached: each answer follows from the arguments, so it
 * changes as soon as the texts do. The tests run in a fixed order and the first match decides.
 */
#include "ItemTexts.h"

#include "FileStrFnc.h"
#include "TextStore.h"

namespace {
constexpr const wchar_t* kDriveList = L"\\\\**";
constexpr const wchar_t* kSeparatorLabel = L"----------------";
} // namespace

ItemTexts ItemTextsFromEntry(const TString& name, const TString& target) {
    ItemTexts texts{name, target, TString()};
    const size_t marker = target.find(kIconMarker);
    if (marker == TString::npos)
        return texts;
    // The 3 is the length of kIconMarker and must change with it. `a.exe ||| "b.ico" x` gives
    // target `a.exe` and icon `b.ico`; without a marker the target stays untrimmed.
    texts.icon = Trim(target.substr(marker + 3));
    texts.target = Trim(target.substr(0, marker));
    if (!texts.icon.empty() && texts.icon[0] == L'"') {
        const size_t close = texts.icon.find(L'"', 1);
        texts.icon =
            close == TString::npos ? texts.icon.substr(1) : texts.icon.substr(1, close - 1);
    }
    return texts;
}

ItemTexts ItemTextsFromMenu(const TString& name, const TString& target, const TString& icon) {
    return ItemTexts{name, TString(), icon.empty() ? target : icon};
}

ItemTexts NewEntryTexts() {
    return ItemTexts{GetText(STR_DisplayName), GetText(STR_PathToTarget), TString()};
}

bool IsDriveListTarget(const TString& target) {
    return target == kDriveList;
}

bool IsWildcardTarget(const TString& target) {
    return !target.empty() && target.back() == L'*';
}

ItemKind KindOf(bool hasChildren, const ItemTexts& texts) {
    if (hasChildren)
        return ItemKind::Submenu;
    if (texts.name.empty() && texts.target.empty() && texts.icon.empty())
        return ItemKind::Separator;
    if (texts.target.empty() && texts.icon.empty())
        return ItemKind::Title;
    // Must precede the wildcard test: the drive list `\\**` also ends in '*' and would otherwise
    // become a FolderEntry.
    if (IsDriveListTarget(texts.target))
        return ItemKind::DriveList;
    if (IsWildcardTarget(texts.target))
        return ItemKind::FolderEntry;
    return ItemKind::Command;
}

TString ItemLabel(const ItemTexts& texts, const TString& myComputer) {
    if (!texts.name.empty())
        return texts.name;
    // Children are unknown here, so a submenu with neither name nor icon gets the separator line
    // too.
    if (texts.target.empty() && texts.icon.empty())
        return kSeparatorLabel;
    if (IsDriveListTarget(texts.target))
        return myComputer;
    if (IsWildcardTarget(texts.target))
        return L"[* * *]";
    return L"< ??? >";
}

TString EntryLabel(const ItemTexts& texts) {
    return ItemLabel(texts, GetText(STR_MyComputer));
}

FallbackImage FallbackImageOf(bool hasChildren, const ItemTexts& texts) {
    if (hasChildren)
        return FallbackImage::Folder;
    if (!texts.icon.empty() || !texts.target.empty())
        return FallbackImage::Unknown;
    return texts.name.empty() ? FallbackImage::Separator : FallbackImage::Title;
}

bool IconAllowed(bool isMenu, const TString& target) {
    // The wildcard test refuses the drive list as well, since it ends in '*'.
    return isMenu || (!IsWildcardTarget(target) && !target.empty());
}
