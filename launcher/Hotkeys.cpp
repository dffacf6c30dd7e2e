/*
 * Turns hotkey texts from the settings into system-wide hotkeys and keeps track of which ones the
 * system accepted. A text is lower-cased, split at "+" and looked up word by word, giving the key
 * code and modifier flags that RegisterHotKey takes. One manager, held here for the main window,
 * maps each accepted number to its text, and unregistering works from that map. CreateHotkeys has
 * to run before any hotkey works, and DestroyHotkeys gives them all back.
 */
#include "Hotkeys.h"

#include <memory>
#include <vector>
#include "FileStrFnc.h"
#include "Settings.h"

namespace {

struct KeyName {
    const wchar_t* word;
    int code;
};

// Key words of more than one character (lower case). "f1" to "f12" are
// computed in KeyCodeFromName.
const KeyName kKeyNames[] = {
    {L"space", 0x20},    {L"prior", 0x21},    {L"next", 0x22},   {L"end", 0x23},
    {L"home", 0x24},     {L"left", 0x25},     {L"up", 0x26},     {L"right", 0x27},
    {L"down", 0x28},     {L"select", 0x29},   {L"print", 0x2A},  {L"execute", 0x2B},
    {L"snapshot", 0x2C}, {L"insert", 0x2D},   {L"delete", 0x2E}, {L"help", 0x2F},
    {L"lwin", 0x5B},     {L"rwin", 0x5C},     {L"lshift", 0xA0}, {L"rshift", 0xA1},
    {L"lcontrol", 0xA2}, {L"rcontrol", 0xA3}, {L"lmenu", 0xA4},  {L"rmenu", 0xA5},
    {L"escape", 0x1B},   {L"esc", 0x1B},
};

// Built on the first call and shared afterwards. The function keys follow one another from VK_F1,
// so "f12" becomes VK_F1 + 11.
const std::map<TString, int>& KeyNameTable() {
    static const std::map<TString, int> table = [] {
        std::map<TString, int> names;
        for (const KeyName& name : kKeyNames)
            names[name.word] = name.code;
        for (int n = 1; n <= 12; ++n)
            names[L"f" + std::to_wstring(n)] = VK_F1 + n - 1;
        return names;
    }();
    return table;
}

// The modifier flag that a modifier key used as the hotkey's key implies.
UINT ModifierOfKey(UINT key) {
    switch (key) {
    case VK_LWIN:
    case VK_RWIN:
        return MOD_WIN;
    case VK_LSHIFT:
    case VK_RSHIFT:
        return MOD_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return MOD_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return MOD_ALT;
    default:
        return 0;
    }
}

// Expects a lower-cased word; 0 means it is no modifier, which also covers the empty part left by
// a doubled "+".
UINT ModifierOfWord(const TString& word) {
    if (word == L"ctrl")
        return MOD_CONTROL;
    if (word == L"alt")
        return MOD_ALT;
    if (word == L"shift")
        return MOD_SHIFT;
    if (word == L"win")
        return MOD_WIN;
    return 0;
}

// "alt + lwin" gives "alt" and "lwin". Text without a "+" gives one part, and a trailing "+" gives
// an empty last part, which later fails as a key. On the last round `plus` is npos, and substr
// cuts the oversized count at the end of the text.
std::vector<TString> SplitAtPlus(const TString& text) {
    std::vector<TString> parts;
    size_t start = 0;
    for (;;) {
        size_t plus = text.find(L'+', start);
        parts.push_back(Trim(text.substr(start, plus - start)));
        if (plus == TString::npos)
            return parts;
        start = plus + 1;
    }
}

std::unique_ptr<CHotKeyManager> g_hotkeys;

} // namespace

int KeyCodeFromName(const TString& word) {
    if (word.size() == 1) {
        wchar_t c = word[0];
        // Virtual-key codes of digits and capital letters equal their character codes, so only
        // small letters need converting.
        if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z'))
            return c;
        if (c >= L'a' && c <= L'z')
            return c - L'a' + L'A';
        return 0;
    }
    TString lower = word;
    ToLower(lower);
    const auto& table = KeyNameTable();
    auto found = table.find(lower);
    return found == table.end() ? 0 : found->second;
}

bool ParseHotkeyText(const TString& text, HotkeyCombination& combination) {
    TString lower = text;
    ToLower(lower);
    std::vector<TString> parts = SplitAtPlus(lower);
    if (parts.size() < 2)
        return false;
    const int key = KeyCodeFromName(parts.back());
    if (key == 0)
        return false;
    UINT modifiers = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        UINT flag = ModifierOfWord(parts[i]);
        if (flag == 0)
            return false;
        modifiers |= flag;
    }
    // Written only once every part is known, so a failed parse leaves the caller's combination
    // untouched. "Alt + LWin" ends as key VK_LWIN with MOD_ALT | MOD_WIN.
    combination.key = static_cast<UINT>(key);
    combination.modifiers = modifiers | ModifierOfKey(combination.key);
    return true;
}

bool CHotKeyManager::Register(int number, const TString& text) {
    Unregister(number);
    HotkeyCombination combination;
    if (!ParseHotkeyText(text, combination))
        return false;
    if (!RegisterHotKey(m_owner, number, combination.modifiers, combination.key))
        return false;
    TString lower = text;
    // Recorded only after the system accepted it, so the map never lists a number whose
    // registration failed.
    m_registered[number] = ToLower(lower);
    return true;
}

bool CHotKeyManager::Unregister(int number) {
    if (m_registered.erase(number) == 0)
        return false;
    UnregisterHotKey(m_owner, number);
    return true;
}

void CHotKeyManager::UnregisterAll() {
    for (const auto& entry : m_registered)
        UnregisterHotKey(m_owner, entry.first);
    m_registered.clear();
}

TString CHotKeyManager::RegisteredText(int number) const {
    auto found = m_registered.find(number);
    return found == m_registered.end() ? TString() : found->second;
}

void CHotKeyManager::RegisterHotkeysFromSettings() {
    CIniFile& ini = GetSettings();
    // Writes the defaults of absent keys; they are registered in this run too,
    // so that a first start already has working hotkeys.
    ReadHotkeySettings(ini);
    // Register's result is ignored on purpose: one refused hotkey must not keep the remaining ones
    // from being tried.
    for (const HotkeySetting& setting : kHotkeySettings) {
        TString text;
        if (ini.Get(kHotkeySection, setting.key, text))
            Register(setting.number, text);
    }
}

void CreateHotkeys(HWND mainWindow) {
    // The old manager's destructor frees its hotkeys before the new one asks for the same
    // combinations.
    g_hotkeys.reset();
    g_hotkeys = std::make_unique<CHotKeyManager>(mainWindow);
    g_hotkeys->RegisterHotkeysFromSettings();
}

void DestroyHotkeys() {
    g_hotkeys.reset();
}
