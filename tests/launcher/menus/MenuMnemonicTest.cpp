// Mnemonics and the menu-char decision.
#include <gtest/gtest.h>

#include "MenuMnemonic.h"
#include "TestSupport.h"

namespace {

// In "x&&&y" the first two ampersands make a literal one and the third marks y. "End&" marks
// nothing and falls back to E, and "&&" holds no marker, so its first character, the ampersand
// itself, counts.
TEST(Mnemonics, CharacterAfterTheLastSingleAmpersandElseTheFirst) {
    struct Case {
        const wchar_t* text;
        wchar_t mnemonic;
    } cases[] = {
        {L"&Apple", L'A'},       {L"B&ell", L'e'}, {L"Ant", L'A'},
        {L"Tom && Jerry", L'T'}, {L"a&b&c", L'c'}, {L"x&&&y", L'y'},
        {L"End&", L'E'},         {L"", 0},         {L"&&", L'&'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MnemonicOf(c.text), c.mnemonic) << nbtest::Narrow(c.text);
    EXPECT_TRUE(MnemonicMatches(L"&Apple", L'a'));
    EXPECT_TRUE(MnemonicMatches(L"B&ell", L'E'));
    EXPECT_FALSE(MnemonicMatches(L"B&ell", L'b'));
    EXPECT_TRUE(MnemonicMatches(L"Tom && Jerry", L't'));
}

TEST(Mnemonics, RepeatedPressesCycleThroughMatchesAndWrap) {
    // Each match pairs a menu position with the value the current selection is compared with, a
    // command id or a submenu handle. The -1 passed below equals none of them, so the first match
    // is taken.
    std::vector<MenuCharMatch> matches = {{0, 101}, {1, 102}, {3, 0x10020}};
    MenuCharDecision d = DecideMenuChar(matches, -1, false);
    EXPECT_EQ(d.action, MenuCharAction::Select);
    EXPECT_EQ(d.position, 0);
    EXPECT_EQ(DecideMenuChar(matches, 101, false).position, 1);
    EXPECT_EQ(DecideMenuChar(matches, 102, false).position, 3);     // submenu, by handle
    EXPECT_EQ(DecideMenuChar(matches, 0x10020, false).position, 0); // wraps
    EXPECT_EQ(DecideMenuChar(matches, 555, false).position, 0);     // selection elsewhere

    // One match alone is executed at once; passing true as the last argument only selects it.
    std::vector<MenuCharMatch> single = {{2, 7}};
    EXPECT_EQ(DecideMenuChar(single, -1, false).action, MenuCharAction::Execute);
    EXPECT_EQ(DecideMenuChar(single, -1, false).position, 2);
    EXPECT_EQ(DecideMenuChar(single, -1, true).action, MenuCharAction::Select);
    EXPECT_EQ(DecideMenuChar({}, -1, false).action, MenuCharAction::Ignore);

    // The position goes into the low word and the action into the high word. A default decision
    // gives position 0 and Ignore.
    EXPECT_EQ(MenuCharResult({MenuCharAction::Execute, 2}), MAKELRESULT(2, MNC_EXECUTE));
    EXPECT_EQ(MenuCharResult({MenuCharAction::Select, 1}), MAKELRESULT(1, MNC_SELECT));
    EXPECT_EQ(MenuCharResult({}), MAKELRESULT(0, MNC_IGNORE));
}

} // namespace
