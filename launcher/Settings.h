#pragma once
// The launcher's settings file and the rules for reading, defaulting and
// writing back its keys. The file reaches the disk only at fixed moments: the
// main window's destroy handler, the end of the Windows session, the Edit
// command, and process exit (the settings object saves itself then).
#include <utility>
#include <vector>
#include <windows.h>
#include "IniFile.h"
#include "Options.h"
#include "TString.h"

extern const wchar_t* const kGeneralSection; // "general"

// The launcher's one settings object, opened (and created if missing) on the
// first call from the "ini" option. Never null; lives until process exit.
CIniFile& GetSettings();
// Whether the settings file was new when GetSettings first opened it: not
// there, or holding nothing but its byte order mark.
bool SettingsFileWasNew();

// Start-up, before the single-instance test: the "language" of "general", read
// from the settings file without opening the settings object, so that a
// launcher that hands over to a running one never creates, changes or saves
// the settings file.
TString ReadStartupLanguage();

// Start-up, once this launcher is the one that runs: makes sure "general" and
// its "language" key exist, and loads that language (empty: the built-in
// English texts) unless it is `loaded`, the one already in use.
void LoadStartupLanguage(const TString& loaded);

// Start-up: when the settings file exists but could not be read, says so once
// in a message box that names the file. The launcher then runs on defaults and
// writes nothing to that file (CIniFile::ReadFailed).
void ReportUnreadableSettings(const TString& caption);

// On/off values: on only for exactly "true" or "1".
bool IsOnValue(const TString& value);
// "nosysmenu" alone also accepts "TRUE" and "True".
bool IsNoSysMenuValue(const TString& value);

// A key of "general"; empty when it is absent.
TString ReadGeneral(CIniFile& ini, const TString& key);

// Reads an on/off key of "general" ("midclick", "showhidden"): any value that
// is not on is rewritten as "0" unless it already is "0".
bool ReadOnOffSetting(CIniFile& ini, const TString& key);

// Reads a key of "general" that has a default ("command", "runicon",
// "trayicon"). When it is absent, the default is written and used. Returns
// whether the key was present.
bool ReadDefaultedSetting(CIniFile& ini, const TString& key, const TString& defaultValue,
                          TString& value);

// "confirm_exit" at an Exit command: absent -> written as "1" and asks; on ->
// asks; anything else -> exits without asking.
bool ConfirmExitWanted(CIniFile& ini);

// "nosysmenu": the internal menu is suppressed.
bool InternalMenuSuppressed(CIniFile& ini);

// The run dialog position: "runposx"/"runposy" (defaults 300 and 400; text
// that is not a number reads as 0). Written with "%d".
POINT ReadRunPosition(CIniFile& ini);
void WriteRunPosition(CIniFile& ini, POINT position);

// Adds section "hotkey" when missing, writes the default text of every absent
// key, and returns (number, text) for the keys that were present, in reading
// order.
std::vector<std::pair<int, TString>> ReadHotkeySettings(CIniFile& ini);

// The values of section "history" in key order.
std::vector<TString> ReadHistory(CIniFile& ini);
