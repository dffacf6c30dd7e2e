#pragma once
// The three texts every tree entry carries, how they come from the command file
// and what an entry shows for them. Nothing here touches a window.
#include "TString.h"

// Name (a folder entry's filter list), target without the custom icon part
// (always empty for a submenu) and custom icon text.
struct ItemTexts {
    TString name;
    TString target;
    TString icon;

    bool operator==(const ItemTexts& other) const {
        return name == other.name && target == other.target && icon == other.icon;
    }
};

// The marker that separates an entry's target from its custom icon text.
constexpr const wchar_t* kIconMarker = L"|||";

// An entry line's name and target field. A target holding the icon marker is
// split there: both parts trimmed, and an icon text that starts with a double
// quote keeps only what lies up to the next one (all after it when unclosed).
ItemTexts ItemTextsFromEntry(const TString& name, const TString& target);

// A submenu header: its icon travels in the header's target field; a separate
// icon field, when set, wins.
ItemTexts ItemTextsFromMenu(const TString& name, const TString& target, const TString& icon);

// The texts of a new entry, and of the one a file without entries opens with:
// the language's texts for "[Display Name]" and "[Path To Target]".
ItemTexts NewEntryTexts();

// What an entry is; never stored, it follows from the children and the texts.
enum class ItemKind { Submenu, Separator, Title, FolderEntry, DriveList, Command };

ItemKind KindOf(bool hasChildren, const ItemTexts& texts);

// The target that lists the drives.
bool IsDriveListTarget(const TString& target);
// A target whose last character is '*' (folder entries and the drive list).
bool IsWildcardTarget(const TString& target);

// The label of an entry: its name; without one, the separator line, or
// "< ??? >" replaced by `myComputer` for the drive list and "[* * *]" for a
// folder entry.
TString ItemLabel(const ItemTexts& texts, const TString& myComputer);
// The label the tree shows for an entry: ItemLabel with the language's name for
// the drive list. Every label of the tree is made by it, so a copy of an entry
// is labelled from its texts.
TString EntryLabel(const ItemTexts& texts);

// Which of the fixed images an entry shows when no icon of its own was found.
enum class FallbackImage { Folder, Unknown, Separator, Title };
FallbackImage FallbackImageOf(bool hasChildren, const ItemTexts& texts);

// Whether an entry may have a custom icon: submenus always, other entries
// when they have a target that is not a folder pattern.
bool IconAllowed(bool isMenu, const TString& target);
