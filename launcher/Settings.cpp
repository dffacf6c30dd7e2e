/*
 * Opens the settings file on first use and holds the rule each key follows when its value is
 * absent or unexpected. Several readers write a default back through `Set`, so reading a setting
 * can change the settings object. The helpers take the CIniFile as a parameter, while the start-up
 * functions reach it through GetSettings or, for the first look at the language, through a
 * separate object that creates nothing.
 */
#include "Settings.h"

#include <cstdlib>
#include <cwchar>
#include "HotkeyTable.h"
#include "Options.h"
#include "RunHistory.h"
#include "TextStore.h"

const wchar_t* const kGeneralSection = L"general";

namespace {

// Set while GetSettings builds its object, so it means nothing before that first call.
bool g_settingsNew = false;

// The settings file's path, noting whether the file is new: not there yet,
// or holding only its byte order mark (as a start that never saved left it).
TString SettingsPathNotingNew() {
    const TString path = SettingsPath(Option(L"ini"));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // `data` is looked at only when the attributes could be read. wchar_t is 2 bytes on Windows,
    // the size of a UTF-16 byte order mark: a file of 0 or 2 bytes counts as new, one of 4 does
    // not.
    g_settingsNew = !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
                    (data.nFileSizeHigh == 0 && data.nFileSizeLow <= sizeof(wchar_t));
    return path;
}

} // namespace

CIniFile& GetSettings() {
    // The path argument is evaluated before the constructor runs, so the file is examined before
    // CIniFile can create it. The local static makes this happen once.
    static CIniFile settings(SettingsPathNotingNew(), true);
    return settings;
}

bool SettingsFileWasNew() {
    // Called for its effect: it makes sure the flag has been set.
    GetSettings();
    return g_settingsNew;
}

TString ReadStartupLanguage() {
    // Opened without creating; nothing is changed, so nothing is saved.
    const CIniFile peek(SettingsPath(Option(L"ini")), false);
    TString language;
    peek.Get(kGeneralSection, L"language", language);
    return language;
}

void LoadStartupLanguage(const TString& loaded) {
    CIniFile& ini = GetSettings();
    ini.AddSection(kGeneralSection);
    TString language;
    if (!ini.Get(kGeneralSection, L"language", language))
        ini.Set(kGeneralSection, L"language", L"", true);
    if (language != loaded)
        LoadLanguage(language);
}

void ReportUnreadableSettings(const TString& caption) {
    CIniFile& ini = GetSettings();
    if (!ini.ReadFailed())
        return;
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(ini.Path().c_str(), MAX_PATH, full, nullptr);
    // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small; in
    // both cases the message shows the path as the settings object holds it.
    const TString path = length > 0 && length < MAX_PATH ? TString(full) : ini.Path();
    const TString text = GetText(STR_Settings_not_read) + L"\n\n" + path;
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_ICONWARNING);
}

bool IsOnValue(const TString& value) {
    return value == L"true" || value == L"1";
}

bool IsNoSysMenuValue(const TString& value) {
    return IsOnValue(value) || value == L"TRUE" || value == L"True";
}

TString ReadGeneral(CIniFile& ini, const TString& key) {
    TString value;
    ini.Get(kGeneralSection, key, value);
    return value;
}

bool ReadOnOffSetting(CIniFile& ini, const TString& key) {
    TString value = ReadGeneral(ini, key);
    if (IsOnValue(value))
        return true;
    // An absent key reads as empty and so gets its "0" here as well; "TRUE" also counts as off and
    // is overwritten.
    if (value != L"0")
        ini.Set(kGeneralSection, key, L"0", true);
    return false;
}

bool ReadDefaultedSetting(CIniFile& ini, const TString& key, const TString& defaultValue,
                          TString& value) {
    if (ini.Get(kGeneralSection, key, value))
        return true;
    value = defaultValue;
    ini.Set(kGeneralSection, key, value, true);
    return false;
}

bool ConfirmExitWanted(CIniFile& ini) {
    TString value;
    if (!ini.Get(kGeneralSection, L"confirm_exit", value)) {
        ini.Set(kGeneralSection, L"confirm_exit", L"1", true);
        return true;
    }
    return IsOnValue(value);
}

bool InternalMenuSuppressed(CIniFile& ini) {
    TString value;
    return ini.Get(kGeneralSection, L"nosysmenu", value) && IsNoSysMenuValue(value);
}

POINT ReadRunPosition(CIniFile& ini) {
    // Each coordinate falls back on its own: with only "runposx" present, as 50, the result is
    // (50, 400).
    POINT position = {300, 400};
    TString value;
    if (ini.Get(kGeneralSection, L"runposx", value))
        position.x = _wtoi(value.c_str());
    if (ini.Get(kGeneralSection, L"runposy", value))
        position.y = _wtoi(value.c_str());
    return position;
}

void WriteRunPosition(CIniFile& ini, POINT position) {
    wchar_t text[128];
    // The fields of POINT are LONG, while "%d" takes an int, hence the casts.
    swprintf(text, 128, L"%d", static_cast<int>(position.x));
    ini.Set(kGeneralSection, L"runposx", text, true);
    swprintf(text, 128, L"%d", static_cast<int>(position.y));
    ini.Set(kGeneralSection, L"runposy", text, true);
}

std::vector<std::pair<int, TString>> ReadHotkeySettings(CIniFile& ini) {
    ini.AddSection(kHotkeySection);
    std::vector<std::pair<int, TString>> present;
    for (const HotkeySetting& setting : kHotkeySettings) {
        TString text;
        if (ini.Get(kHotkeySection, setting.key, text))
            present.emplace_back(setting.number, text);
        else
            ini.Set(kHotkeySection, setting.key, setting.defaultText, true);
    }
    return present;
}

std::vector<TString> ReadHistory(CIniFile& ini) {
    std::vector<TString> keys, values;
    // The keys are fetched only because the call fills both lists; the order of the values is what
    // counts.
    ini.GetSectionEntries(kHistorySection, keys, values);
    return values;
}
