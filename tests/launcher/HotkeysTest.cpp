// Hotkey texts and their registration for a window.
#include <gtest/gtest.h>

#include "Hotkeys.h"
#include "TestSupport.h"

using namespace nbtest;

// Checks how hotkey texts turn into a modifier mask and a virtual key code, and how a manager
// object holds such combinations for a window. The first two tests run tables through the parser
// and the word lookup and touch no system state. The last one registers real hotkeys and sees the
// result from outside: a combination held for one window cannot be registered for another, so a
// probe window tells whether it is taken. It needs Ctrl+Alt+Shift with F9 to F12 and with 7 to be
// unused on the machine.
TEST(Hotkeys, TextsParseToModifiersAndKey) {
    // The last word is the key and the words before it are modifiers. A sided modifier as the key
    // also adds its own flag: "Ctrl + LShift" gives MOD_CONTROL | MOD_SHIFT with key 0xA0. "Ctrl +
    // Win" is refused because Win names a modifier but no key.
    const struct {
        const wchar_t* text;
        bool valid;
        UINT modifiers;
        UINT key;
    } cases[] = {
        {L"Alt + LWin", true, MOD_ALT | MOD_WIN, 0x5B},
        {L"alt+lwin", true, MOD_ALT | MOD_WIN, 0x5B},
        {L"  ALT  +\tLWIN  ", true, MOD_ALT | MOD_WIN, 0x5B},
        {L"Ctrl + Alt + LWin", true, MOD_CONTROL | MOD_ALT | MOD_WIN, 0x5B},
        {L"Shift + Shift + F12", true, MOD_SHIFT, 0x7B},
        {L"Ctrl + LShift", true, MOD_CONTROL | MOD_SHIFT, 0xA0},
        {L"Shift + RControl", true, MOD_SHIFT | MOD_CONTROL, 0xA3},
        {L"Win + RMenu", true, MOD_WIN | MOD_ALT, 0xA5},
        {L"Win + 5", true, MOD_WIN, 0x35},
        {L"Ctrl + a", true, MOD_CONTROL, 0x41},
        {L"Ctrl + Z", true, MOD_CONTROL, 0x5A},
        {L"Alt + F1", true, MOD_ALT, 0x70},
        {L"Alt + Space", true, MOD_ALT, 0x20},
        {L"Ctrl + Esc", true, MOD_CONTROL, 0x1B},
        {L"Ctrl + Escape", true, MOD_CONTROL, 0x1B},
        {L"Shift + Help", true, MOD_SHIFT, 0x2F},
        {L"LWin", false, 0, 0},
        {L"", false, 0, 0},
        {L"Ctrl +", false, 0, 0},
        {L"Ctrl + + A", false, 0, 0},
        {L"+ A", false, 0, 0},
        {L"Ctrl + Win", false, 0, 0},
        {L"Hyper + A", false, 0, 0},
        {L"Ctrl + Alt + Del", false, 0, 0},
        {L"Win + .", false, 0, 0},
        {L"Alt + F13", false, 0, 0},
        {L"Alt + F0", false, 0, 0},
        {L"Control + A", false, 0, 0},
        {L"Alt Ctrl + A", false, 0, 0},
    };
    for (const auto& c : cases) {
        HotkeyCombination combination;
        const bool valid = ParseHotkeyText(c.text, combination);
        EXPECT_EQ(valid, c.valid) << Narrow(c.text);
        // The numbers count only for accepted texts; for a refused one nothing is expected of the
        // combination's contents.
        if (valid && c.valid) {
            EXPECT_EQ(combination.modifiers, c.modifiers) << Narrow(c.text);
            EXPECT_EQ(combination.key, c.key) << Narrow(c.text);
        }
    }
}

// The lookup ignores case and returns 0 for a word it does not know. Function keys count up from
// 0x70, so "f10" is 0x70 + 9 = 0x79. The match is exact: "lwin " with its trailing blank gives 0,
// so blanks must be gone before a word gets here.
TEST(Hotkeys, KeyCodesOfSingleCharactersAndWords) {
    const struct {
        const wchar_t* word;
        int code;
    } cases[] = {
        {L"0", 0x30},     {L"9", 0x39},      {L"a", 0x41},      {L"z", 0x5A},
        {L"A", 0x41},     {L"Q", 0x51},      {L"f10", 0x79},    {L"F12", 0x7B},
        {L"prior", 0x21}, {L"next", 0x22},   {L"delete", 0x2E}, {L"snapshot", 0x2C},
        {L"rwin", 0x5C},  {L"rshift", 0xA1}, {L"lmenu", 0xA4},  {L"", 0},
        {L"-", 0},        {L"\u00e9", 0},    {L"del", 0},       {L"win", 0},
        {L"ff", 0},       {L"lwin ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeFromName(c.word), c.code) << Narrow(c.word);
}

namespace {

// A hidden top-level window that hotkeys can be registered for.
class HotkeyWindow {
public:
    // Without WS_VISIBLE the window never appears. It belongs to the calling thread, which
    // RegisterHotKey requires.
    HotkeyWindow() {
        m_window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }
    ~HotkeyWindow() { DestroyWindow(m_window); }
    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

// Whether another window can take the combination now (and gives it back).
bool CombinationFree(UINT modifiers, UINT key) {
    HotkeyWindow probe;
    // Hotkey numbers belong to their window, so 77 cannot clash with the numbers the manager uses.
    if (!RegisterHotKey(probe.Handle(), 77, modifiers, key))
        return false;
    // Given back at once; otherwise the probe itself would block the registration that the test
    // tries next.
    UnregisterHotKey(probe.Handle(), 77);
    return true;
}

} // namespace

TEST(Hotkeys, ManagerRegistersReplacesAndReleases) {
    // Declared outside the inner block, so the window outlives the manager that registers hotkeys
    // for it.
    HotkeyWindow window;
    ASSERT_TRUE(window.Handle());
    const UINT mods = MOD_CONTROL | MOD_ALT | MOD_SHIFT;
    ASSERT_TRUE(CombinationFree(mods, VK_F9));
    {
        CHotKeyManager manager(window.Handle());
        ASSERT_TRUE(manager.Register(1, L"Ctrl + Alt + Shift + F9"));
        EXPECT_TRUE(manager.IsRegistered(1));
        EXPECT_EQ(manager.RegisteredText(1), L"ctrl + alt + shift + f9");
        EXPECT_FALSE(CombinationFree(mods, VK_F9)) << "the system holds it for the window";

        // A new text replaces the old one under the same number.
        ASSERT_TRUE(manager.Register(1, L"Ctrl + Alt + Shift + F10"));
        EXPECT_TRUE(CombinationFree(mods, VK_F9));
        EXPECT_FALSE(CombinationFree(mods, VK_F10));

        // A failed registration leaves the number unregistered, not the old text.
        EXPECT_FALSE(manager.Register(1, L"Hyper + F10"));
        EXPECT_FALSE(manager.IsRegistered(1));
        EXPECT_EQ(manager.RegisteredText(1), L"");
        EXPECT_TRUE(CombinationFree(mods, VK_F10));

        // A combination another window holds is refused; the others still register.
        HotkeyWindow other;
        ASSERT_TRUE(RegisterHotKey(other.Handle(), 9, mods, VK_F11));
        EXPECT_FALSE(manager.Register(2, L"Ctrl + Alt + Shift + F11"));
        EXPECT_FALSE(manager.IsRegistered(2));
        UnregisterHotKey(other.Handle(), 9);
        EXPECT_TRUE(manager.Register(3, L"Ctrl + Alt + Shift + F12"));
        EXPECT_TRUE(manager.Register(4, L"Ctrl + Alt + Shift + 7"));

        EXPECT_TRUE(manager.Unregister(3));
        // Nothing is held under the number any more, so the second call reports false.
        EXPECT_FALSE(manager.Unregister(3));
        EXPECT_FALSE(manager.IsRegistered(3));
        EXPECT_TRUE(CombinationFree(mods, VK_F12));
        // Number 4 stays registered up to the end of the block, which gives the manager's
        // destructor something to release.
        EXPECT_FALSE(CombinationFree(mods, '7'));
    }
    EXPECT_TRUE(CombinationFree(mods, '7')) << "the destructor unregisters what is left";
}
