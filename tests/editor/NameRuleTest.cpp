// The name rule: structure characters removed, names from targets.
#include <gtest/gtest.h>

#include "NameRule.h"
#include "TestSupport.h"

using nbtest::Narrow;

// Only the characters <, > and = are taken out, and the blanks around them stay: "x = y" becomes
// "x  y" with two blanks.
TEST(EditorNameRule, StructureCharactersAreRemoved) {
    struct Case {
        const wchar_t* text;
        bool valid;
        size_t first;
        const wchar_t* cleaned;
    } cases[] = {
        {L"Notepad", true, 0, L"Notepad"}, {L"A<B", false, 1, L"AB"}, {L"<a=b>", false, 0, L"ab"},
        {L"x = y", false, 2, L"x  y"},     {L"===", false, 0, L""},   {L"", true, 0, L""},
    };
    for (const Case& c : cases) {
        NameCheck check = CheckName(c.text);
        EXPECT_EQ(check.valid, c.valid) << Narrow(c.text);
        EXPECT_EQ(check.cleaned, c.cleaned) << Narrow(c.text);
        // Valid names have no offending position, so the 0 in their rows is a filler and is not
        // compared.
        if (!c.valid) {
            EXPECT_EQ(check.firstInvalid, c.first) << Narrow(c.text);
        }
    }
}

// The extensions .exe and .BAT are dropped but .txt is kept.
TEST(EditorNameRule, NameFromTarget) {
    EXPECT_EQ(NameFromTarget(L"\"C:\\Tools\\App.exe\""), L"App");
    // The quotes hold the path together across its blank, and the arguments behind them are
    // ignored.
    EXPECT_EQ(NameFromTarget(L"\"C:\\Program Files\\Go.BAT\" -x"), L"Go");
    EXPECT_EQ(NameFromTarget(L"C:\\Docs\\report.txt"), L"report.txt");
    EXPECT_EQ(NameFromTarget(L"notepad.exe file.txt"), L"notepad");
    EXPECT_EQ(NameFromTarget(L""), L"");
}
