// Command file entries: their kind, the icon text after three bars, a
// program split from its arguments, names and keys.
#include <gtest/gtest.h>

#include "CommandEntry.h"
#include "TableTest.h"
#include "TestSupport.h"

namespace {

// The rows fix the order in which the rules win. The submenu flag beats an empty target. A target
// of at most one character gives a title when there is a name and a separator when there is none,
// so "\" is a title although a leading backslash otherwise skips the entry. Of the targets
// starting with two backslashes, the one with two stars is a folder and the one with a single star
// is skipped.
TEST(CommandEntryRules, EntryKindFollowsTargetAndName) {
    struct Case {
        bool submenu;
        const wchar_t* name;
        const wchar_t* target;
        EntryKind kind;
    } cases[] = {
        {true, L"Tools", L"", EntryKind::Submenu},
        {false, L"Tools", L"C:\\t.exe", EntryKind::Command},
        {false, L"Name", L"x", EntryKind::Title},
        {false, L"Name", L"", EntryKind::Title},
        {false, L"", L"x", EntryKind::Separator},
        {false, L"", L"", EntryKind::Separator},
        {false, L"", L"C:\\app.exe", EntryKind::Command},
        {false, L"Share", L"\\\\server\\share", EntryKind::Skipped},
        {false, L"Rel", L"\\x", EntryKind::Skipped},
        {false, L"Drives", L"\\\\**", EntryKind::Folder},
        {false, L"Drives", L"\\\\*", EntryKind::Skipped},
        {false, L"*.exe", L"C:\\Tools\\**", EntryKind::Folder},
        {false, L"", L"C:\\Tools*", EntryKind::Folder}, // rejected later by expansion
        {false, L"Back", L"\\", EntryKind::Title},      // one character
    };
    // The rows share one assertion, so the message prints the entry as "name = target" to tell
    // which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEntry(c.submenu, c.name, c.target), c.kind)
            << nbtest::Narrow(c.name) << " = " << nbtest::Narrow(c.target);
}

// The first marker splits, and later ones stay in the icon text. Blanks around the marker go. A
// quoted icon path ends at its closing quote, so the ",3" is dropped, while the unquoted
// "shell32.dll,4" keeps its index.
TEST(CommandEntryRules, IconTextIsSplitOffAfterThreeBars) {
    // The text, then its target and its icon text.
    const nbtest::TwoPartRow rows[] = {
        {L"notepad.exe ||| \"C:\\icons\\n.ico\",3", L"notepad.exe", L"C:\\icons\\n.ico"},
        {L"notepad.exe|||shell32.dll,4", L"notepad.exe", L"shell32.dll,4"},
        {L"notepad.exe|||\"C:\\icons\\open", L"notepad.exe", L"C:\\icons\\open"},
        {L"a.exe|||x.ico|||y.ico", L"a.exe", L"x.ico|||y.ico"},
        {L"  spaced.exe  ", L"  spaced.exe  ", L""}, // no marker: untouched
        {L"|||x.ico", L"", L"x.ico"},
    };
    // The pair follows the column order of the rows, target first.
    nbtest::ExpectTwoParts(rows, [](const TString& text) {
        TargetAndIcon split = SplitIconText(text);
        return std::make_pair(split.target, split.iconText);
    });
}

// A blank in unquoted text splits nothing, and a missing closing quote leaves the text whole, its
// opening quote included. Quotes inside the arguments are kept.
TEST(CommandEntryRules, OnlyAQuotedProgramIsSplitFromItsArguments) {
    // The text, then its target and its arguments.
    const nbtest::TwoPartRow rows[] = {
        {L"\"C:\\Program Files\\App\\app.exe\" -a \"b c\"", L"C:\\Program Files\\App\\app.exe",
         L"-a \"b c\""},
        {L"notepad.exe readme.txt", L"notepad.exe readme.txt", L""},
        {L"\"C:\\a b\\x.exe\"", L"C:\\a b\\x.exe", L""},
        {L"\"C:\\a b\\x.exe\"   ", L"C:\\a b\\x.exe", L""},
        {L"\"C:\\no close", L"\"C:\\no close", L""},
        {L"\"\"", L"", L""},
    };
    nbtest::ExpectTwoParts(rows, [](const TString& text) {
        TargetAndArguments split = SplitQuotedTarget(text);
        return std::make_pair(split.target, split.arguments);
    });
}

// A key is in lower case, with a single ampersand dropped and a doubled one read as one. In "&&&X"
// the first two give "&" and the third vanishes before the "x".
TEST(CommandEntryRules, NamesAndKeys) {
    EXPECT_EQ(CommandDisplayName(L""), L"< ??? >");
    EXPECT_EQ(CommandDisplayName(L"Edit"), L"Edit");
    EXPECT_EQ(NameKey(L"&Notepad"), L"notepad");
    EXPECT_EQ(NameKey(L"Tom && Jerry"), L"tom & jerry");
    EXPECT_EQ(NameKey(L"End&"), L"end");
    EXPECT_EQ(NameKey(L"&&&X"), L"&x");
}

} // namespace
