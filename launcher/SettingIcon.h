#pragma once
// An icon file named by a key of "general" ("trayicon", "runicon"): loaded
// whenever the settings are read, owned until it is replaced or the process
// ends.
#include <windows.h>
#include "LauncherState.h"
#include "Settings.h"
#include "WinHandles.h"

class SettingIcon {
public:
    SettingIcon(const wchar_t* key, const wchar_t* defaultPath)
        : m_key(key), m_defaultPath(defaultPath) {}
    SettingIcon(const SettingIcon&) = delete;
    SettingIcon& operator=(const SettingIcon&) = delete;

    // The icon, or null when the file is missing or not an icon.
    HICON get() const { return m_icon.get(); }

    // Reads the key (writing its default when it is absent) and loads the file
    // it names in place of the icon held so far, at `size` pixels (0: the
    // file's own size, as LoadIconFile takes it).
    void Load(CIniFile& settings, int size = 0) {
        TString path;
        ReadDefaultedSetting(settings, m_key, m_defaultPath, path);
        m_icon.reset(LoadIconFile(path, size));
    }

private:
    const wchar_t* m_key;
    const wchar_t* m_defaultPath;
    UniqueIcon m_icon;
};
