/*
 * Turns names found on disk into numbered submenu entries and builds the menu's texts and the
 * editor's command line, with no state beyond one constant table. NumberNames makes the tables
 * that NameOfCommand and CheckedPosition later search: one maps a chosen number back to its name,
 * the other a name to its submenu position. Both rely on the table's order matching the submenu,
 * whose position 0 is the built-in entry.
 */
#include "InternalMenuModel.h"

#include <algorithm>

#include "FileStrFnc.h"
#include "TextStore.h"
#include "resource.h"

const InternalMenuEntry kInternalMenuEntries[10] = {
    {IDM_EDIT_COMMANDS, MENU_Edit_Cmd, L"edit.ico", IDI_MENU_EDIT, InternalRow::Command},
    {IDM_REFRESH, MENU_Refresh, L"refresh.ico", IDI_MENU_REFRESH, InternalRow::Command},
    {0, MENU_Select_Skin, L"skin.ico", IDI_MENU_SKIN, InternalRow::SkinSubmenu},
    {0, MENU_Language, L"language.ico", IDI_MENU_LANGUAGE, InternalRow::LanguageSubmenu},
    {IDM_USE_MIDCLICK, MENU_Use_MClick, L"mclick.ico", 0, InternalRow::Command},
    {IDM_START_WITH_OS, MENU_Start_With_OS, L"autostart.ico", 0, InternalRow::Command},
    {0, 0, nullptr, 0, InternalRow::Separator},
    {IDM_RUN, MENU_Run, L"run.ico", 0, InternalRow::Command},
    {IDM_ABOUT, MENU_About, L"about.ico", IDI_MENU_ABOUT, InternalRow::Command},
    {IDM_EXIT, MENU_Exit, L"exit.ico", IDI_MENU_EXIT, InternalRow::Command},
};

TString RunEntryText(const TString& runText, const TString& hotkey) {
    if (hotkey.empty())
        return runText + L" ...";
    return runText + L" ...   " + hotkey;
}

// A single "&" in menu text marks the next letter as its access key and is not shown, so "R&D" has
// to become "R&&D".
TString LiteralMenuText(const TString& name) {
    TString text = name;
    DoubleChar(text, L'&');
    return text;
}

TString LanguageEntryText(const TString& language, const TString& version, const TString& name) {
    if (name.empty())
        return TString();
    return language + L" " + version + L" @ " + LiteralMenuText(name);
}

// With `first` 2051, the names "b", "A", "B" become 2051 "A" and 2052 "b"; the stored names keep
// their own case.
std::vector<NamedCommand> NumberNames(std::vector<TString> names, UINT first, UINT last) {
    std::vector<std::pair<TString, TString>> keyed; // lower-cased, as found
    keyed.reserve(names.size());
    for (TString& name : names) {
        TString key = name;
        ToLower(key);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    // Stable, so that among names equal apart from case the first one found stays in front and is
    // the one kept below.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // std::unique drops only neighbouring duplicates, so this needs the sorted order.
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                keyed.end());
    std::vector<NamedCommand> table;
    UINT command = first;
    for (auto& entry : keyed) {
        // Names past the range are left out, which keeps their numbers from running into those of
        // other commands.
        if (command > last)
            break;
        table.push_back({command++, std::move(entry.second)});
    }
    return table;
}

bool IsSkinFolderEntry(const TString& name, bool isDirectory) {
    return isDirectory && !name.empty() && name[0] != L'.';
}

// The pointer leads into the table itself, so it is valid only while the table is unchanged.
const TString* NameOfCommand(const std::vector<NamedCommand>& table, UINT command) {
    for (const NamedCommand& entry : table)
        if (entry.command == command)
            return &entry.name;
    return nullptr;
}

int CheckedPosition(const std::vector<NamedCommand>& table, const TString& name) {
    if (name.empty())
        return 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return static_cast<int>(i) + 1;
    return 0;
}

TString EditorParameters(const TString& iniOption) {
    TString value;
    for (wchar_t c : iniOption)
        if (c != L'"')
            value += c;
    return L"\"--ini=" + value + L"\"";
}

TString EditorPath(const TString& programFolder) {
    if (programFolder.empty())
        return L".\\NBMenuCfg.exe";
    // A folder that already ends in a backslash, such as "C:\", gets no second one.
    if (programFolder.back() == L'\\')
        return programFolder + L"NBMenuCfg.exe";
    return programFolder + L"\\NBMenuCfg.exe";
}
