#pragma once
// How an entry of the command file becomes a menu item: its kind, its target
// and arguments, its custom icon text, its display name and its name key.
#include <cstdint>

#include "TString.h"

enum class EntryKind {
    Submenu,   // a CMenuData
    Skipped,   // target starts with a backslash (other than the drive list)
    Folder,    // folder, wildcard or drive list entry, expanded into items
    Command,   // anything else with a target of two or more characters
    Separator, // target of at most one character, no name
    Title      // target of at most one character, with a name
};

// The drive list entry's target: two backslashes and two asterisks.
extern const wchar_t* const kDriveListTarget;

EntryKind ClassifyEntry(bool isSubmenu, TStringView name, TStringView target);

// A command's target text split at the first "|||" into the target and the
// custom icon text.
struct TargetAndIcon {
    TString target;
    TString iconText;
};
TargetAndIcon SplitIconText(TString targetText);

// A stored target split into the program and its arguments: only a quoted
// program followed by more text is split.
struct TargetAndArguments {
    TString target;
    TString arguments;
};
TargetAndArguments SplitQuotedTarget(TString target);

// The item name of a command: its name, or "< ??? >" when that is empty.
TString CommandDisplayName(TString name);

// The key under which an entry is found by name: lower case, mnemonic markers
// removed.
TString NameKey(const TString& itemText);
// The same key, appended to `out` (no allocation when `out` has room).
void AppendNameKey(const TString& itemText, TString& out);
// The words the key's name begins by capitals (CaseWordStarts of the name
// without its mnemonic markers).
uint16_t NameKeyCaseStarts(const TString& itemText);
