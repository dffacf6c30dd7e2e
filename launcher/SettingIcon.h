#pragma once
// An icon file named by a key of "general" ("trayicon", "runicon"): read
// whenever the settings are read, loaded then or when first asked for, and
// owned until it is replaced or the process ends.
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
    HICON get() {
        if (m_pending) {
            m_pending = false;
            m_icon.reset(LoadIconFile(m_path, m_size));
        }
        return m_icon.get();
    }

    // Reads the key (writing its default when it is absent) and loads the file
    // it names in place of the icon held so far, at `size` pixels (0: the
    // file's own size, as LoadIconFile takes it).
    void Load(CIniFile& settings, int size = 0) {
        LoadWhenAsked(settings, size);
        get();
    }

    // Reads the key as Load does, and loads the file when the icon is first
    // asked for, so that an icon never shown is never loaded.
    void LoadWhenAsked(CIniFile& settings, int size = 0) {
        ReadDefaultedSetting(settings, m_key, m_defaultPath, m_path);
        m_size = size;
        m_pending = true;
        m_icon.reset();
    }

private:
    const wchar_t* m_key;
    const wchar_t* m_defaultPath;
    UniqueIcon m_icon;
    // The file and size of an icon still to be loaded.
    TString m_path;
    int m_size = 0;
    bool m_pending = false;
};
