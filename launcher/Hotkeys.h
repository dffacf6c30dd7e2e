#pragma once
// The five system-wide hotkeys of the launcher, read from section "hotkey".
// A hotkey is written as text such as "Alt + LWin": modifier words joined by
// "+", the key word last.
#include <map>
#include <windows.h>
#include "HotkeyTable.h"
#include "TString.h"

// The virtual-key code of a key word (any case); 0 when it names no key.
// A single digit or letter is its own key; longer words come from the
// launcher's key-name table ("space", "f1" to "f12", "lwin", "esc", ...).
int KeyCodeFromName(const TString& word);

// The arguments of RegisterHotKey for a hotkey text.
struct HotkeyCombination {
    UINT modifiers = 0; // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN
    UINT key = 0;       // virtual-key code
};

// Parses a hotkey text. False when it has fewer than two parts, an unknown or
// empty modifier word, or a last part that names no key. A modifier key as the
// key (LWin, RShift, ...) also sets its own modifier flag.
bool ParseHotkeyText(const TString& text, HotkeyCombination& combination);

// The hotkeys registered for one window; whatever it still lists is
// unregistered when it goes.
class CHotKeyManager {
public:
    explicit CHotKeyManager(HWND owner) : m_owner(owner) {}
    ~CHotKeyManager() { UnregisterAll(); }
    CHotKeyManager(const CHotKeyManager&) = delete;
    CHotKeyManager& operator=(const CHotKeyManager&) = delete;

    // Registers `text` under `number`, replacing what the number held. False
    // (and the number unregistered) when the text does not parse or the system
    // refuses the combination, e.g. because another program holds it.
    bool Register(int number, const TString& text);
    // Unregisters a number; false when it was not registered.
    bool Unregister(int number);
    void UnregisterAll();
    bool IsRegistered(int number) const { return m_registered.count(number) != 0; }
    // The lower-cased text registered under `number`; empty when none.
    TString RegisteredText(int number) const;

    // Writes the default text of every absent key of section "hotkey" and
    // registers the five hotkeys. A text that fails stays unregistered, silently.
    void RegisterHotkeysFromSettings();

private:
    std::map<int, TString> m_registered;
    HWND m_owner;
};

// Creation handler step: creates the hotkey manager for the main window
// (replacing an older one) and registers the hotkeys from the settings.
void CreateHotkeys(HWND mainWindow);
// Destroy handler step: releases every hotkey and the manager.
void DestroyHotkeys();
