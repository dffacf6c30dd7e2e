#pragma once
// What the editor takes from the launcher's settings file. The editor only
// reads that file; it never writes it.
#include "IniFile.h"
#include "TString.h"

// The process's settings object, opened on first use from the "ini" option
// (SettingsPath in Options.h), without creating a missing file.
CIniFile& GetSettings();

// Loads the language named by "general"/"language"; an unknown one leaves the
// built-in texts.
void LoadEditorLanguage();

// The command file to edit: "general"/"command", or "NBCmd.txt".
TString CommandFileFrom(const CIniFile& settings);

// The skin named by "general"/"skin"; empty for none.
TString SkinNameFrom(const CIniFile& settings);

// The window title for a command file: 'Nimbar Command Editor  -  [ NBCmd.txt ]'.
TString EditorTitle(const TString& dialogTitle, const TString& commandFile);

// The modified mark in front of the title.
constexpr const wchar_t* kModifiedMark = L" * ";
TString WithModifiedMark(const TString& title);
// The title without the leading mark; unchanged when it has none.
TString WithoutModifiedMark(const TString& title);

// Fills the process's option table from the program's arguments (the first,
// the program itself, is skipped): every "--key=value" is stored.
void ParseEditorArguments(int count, const wchar_t* const* arguments);
