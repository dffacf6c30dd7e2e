#pragma once
// The internal menu as data: its fixed entries, the texts built for them, and
// the skin and language lists that fill its two submenus. No windows here.
#include <vector>
#include <windows.h>

#include "TString.h"

// Command numbers (the internal menu owns 2000 to 3499).
constexpr UINT IDM_START_WITH_OS = 2000;
constexpr UINT IDM_REFRESH = 2002;
constexpr UINT IDM_EDIT_COMMANDS = 2003;
constexpr UINT IDM_EXIT = 2004;
constexpr UINT IDM_ABOUT = 2005;
constexpr UINT IDM_USE_MIDCLICK = 2007;
constexpr UINT IDM_RUN = 2008;
constexpr UINT IDM_SKIN_INTERNAL = 2050;
constexpr UINT IDM_SKIN_FIRST = 2051;
constexpr UINT IDM_SKIN_LAST = 2999;
constexpr UINT IDM_LANGUAGE_INTERNAL = 3001;
constexpr UINT IDM_LANGUAGE_FIRST = 3002;
constexpr UINT IDM_LANGUAGE_LAST = 3499;
constexpr UINT IDM_INTERNAL_FIRST = 2000;
constexpr UINT IDM_INTERNAL_LAST = 3499;

// What a row of the internal menu is.
enum class InternalRow { Command, SkinSubmenu, LanguageSubmenu, Separator };

// One row of the internal menu, in menu order: the one table that building,
// relabelling and the icons all follow. `command` is 0 for the two submenus and
// the separator; `textId` 0 and `iconFile` null for the separator;
// `iconResource` 0 where the program has no icon of its own.
struct InternalMenuEntry {
    UINT command;
    int textId;
    const wchar_t* iconFile;
    int iconResource;
    InternalRow kind;
};
extern const InternalMenuEntry kInternalMenuEntries[10];

// The Run entry's text: "<run> ..." without a hotkey, else
// "<run> ...   <hotkey>" with the hotkey exactly as written in the settings.
TString RunEntryText(const TString& runText, const TString& hotkey);

// A language file's entry text: "<language> <version> @ <name>" with every
// "&" of the name doubled; empty for an empty name.
TString LanguageEntryText(const TString& language, const TString& version, const TString& name);

// A name as a menu text that shows literally: every "&" doubled.
TString LiteralMenuText(const TString& name);

// One entry of the skin or language submenu: its command number and the name
// found on disk.
struct NamedCommand {
    UINT command;
    TString name;
};

// Orders names by their lower-cased form (ordinal), keeps one of names equal
// apart from case, and numbers them from `first` to at most `last`.
std::vector<NamedCommand> NumberNames(std::vector<TString> names, UINT first, UINT last);

// The folder entries that name skins: directories not beginning with ".".
bool IsSkinFolderEntry(const TString& name, bool isDirectory);

// The name stored for a command number; null when the number has none.
const TString* NameOfCommand(const std::vector<NamedCommand>& table, UINT command);

// The submenu position to check for a name: 1 + its index in the table when a
// table name equals it exactly (case-sensitive), else 0 (the built-in entry).
int CheckedPosition(const std::vector<NamedCommand>& table, const TString& name);

// The editor's parameters: "--ini=<ini option>" in double quotes. Quotes in
// the option are dropped, so the value cannot end the argument early.
TString EditorParameters(const TString& iniOption);

// The editor's full path: the program folder + "\NBMenuCfg.exe".
TString EditorPath(const TString& programFolder);
