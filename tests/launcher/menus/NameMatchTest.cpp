// How a typed text matches a name: the kind of match for each rule, case and
// accents, and the folding the index does once.
#include <gtest/gtest.h>

#include "CommandEntry.h"
#include "NameMatch.h"
#include "TestSupport.h"

namespace {

// As the index and a search fold them.
MatchKind Match(const TString& name, const TString& typed) {
    return MatchFolded(FoldedCopy(NameKey(name)), NameKeyCaseStarts(name), FoldedCopy(typed));
}

} // namespace

TEST(NameMatch, EachRuleAndItsStrength) {
    struct Row {
        const wchar_t* typed;
        const wchar_t* name;
        MatchKind kind;
    } rows[] = {
        {L"pad", L"Notepad", MatchKind::Contiguous},
        {L"NOTE", L"notepad", MatchKind::Contiguous},
        {L"wp", L"WordPad", MatchKind::Initials},
        {L"vsc", L"Visual Studio Code", MatchKind::Initials},
        {L"sc", L"Visual Studio Code", MatchKind::Initials},
        {L"mw", L"&Microsoft Word", MatchKind::Initials}, // the marker is no word
        {L"wc", L"word-count_tool", MatchKind::Initials},
        {L"ntpd", L"Notepad", MatchKind::InOrder},
        {L"vsd", L"Visual Studio Code", MatchKind::InOrder},
        {L"dpn", L"Notepad", MatchKind::None},
        {L"notepads", L"Notepad", MatchKind::None},
        {L"x", L"Notepad", MatchKind::None},
        {L"", L"Notepad", MatchKind::None},
        // Case and accents play no part, on either side.
        {L"cafe", L"Café Menu", MatchKind::Contiguous},
        {L"CAFÉ", L"cafe menu", MatchKind::Contiguous},
        {L"ecm", L"Écran Café Menu", MatchKind::Initials},
        {L"lodz", L"Łódź maps", MatchKind::Contiguous},
        {L"strasse", L"Straße", MatchKind::None}, // ß is a letter of its own
        // A capital after a small letter starts a word only in the first 16
        // characters; separators start one anywhere.
        {L"ac", L"Aaaaaaaaaaaaaaaaaaaaxx Ccc", MatchKind::Initials},
        {L"ac", L"AaaaaaaaaaaaaaaaaaaaxxCcc", MatchKind::InOrder},
        {L"жс", L"Жёлтый Слон", MatchKind::Initials},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Match(row.name, row.typed), row.kind)
            << nbtest::Narrow(row.typed) << " / " << nbtest::Narrow(row.name);
}

TEST(NameMatch, FoldingKeepsTheLengthAndLowersEverything) {
    EXPECT_EQ(FoldedCopy(L"ÀÉÎÕÜÇÑŸ àéîõüçñÿ Žš"), L"aeioucny aeioucny zs");
    EXPECT_EQ(FoldedCopy(L"ÆßΩЖ"), L"æßωж");
    EXPECT_EQ(FoldedCopy(L"Plain-123"), L"plain-123");
    EXPECT_EQ(CaseWordStarts(L"WordPad"), 1u << 4);
    EXPECT_EQ(CaseWordStarts(L"MyHTTPServer"), 1u << 2);
    EXPECT_EQ(CaseWordStarts(L"notepad"), 0u);
}
