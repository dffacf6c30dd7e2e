/*
 * Reads the editor's choices from the settings file and forms the window title.
 * ParseEditorArguments must run before the first GetSettings call for an "ini" argument to count,
 * since the path is looked up once, when the static object is made.
 */
#include "EditorSettings.h"

#include <vector>

#include "Options.h"
#include "TextStore.h"

CIniFile& GetSettings() {
    // Never changed, so its destructor at process exit writes nothing; a
    // missing file stays missing.
    constexpr bool kCreateIfMissing = false;
    static CIniFile settings(SettingsPath(Option(L"ini")), kCreateIfMissing);
    return settings;
}

void LoadEditorLanguage() {
    TString language;
    GetSettings().Get(L"general", L"language", language);
    LoadLanguage(language);
}

TString CommandFileFrom(const CIniFile& settings) {
    TString command;
    // An empty value is treated like a missing one and gives the default name.
    if (settings.Get(L"general", L"command", command) && !command.empty())
        return command;
    return L"NBCmd.txt";
}

TString SkinNameFrom(const CIniFile& settings) {
    TString skin;
    settings.Get(L"general", L"skin", skin);
    return skin;
}

TString EditorTitle(const TString& dialogTitle, const TString& commandFile) {
    return dialogTitle + L"  -  [ " + commandFile + L" ]";
}

TString WithModifiedMark(const TString& title) {
    return kModifiedMark + title;
}

TString WithoutModifiedMark(const TString& title) {
    const TString mark = kModifiedMark;
    // A title shorter than the mark compares unequal and comes back whole; otherwise one leading
    // mark is cut.
    return title.compare(0, mark.size(), mark) == 0 ? title.substr(mark.size()) : title;
}

void ParseEditorArguments(int count, const wchar_t* const* arguments) {
    std::vector<TString> list;
    for (int i = 1; i < count; ++i)
        list.emplace_back(arguments[i]);
    ParseArguments(list, Options());
}
