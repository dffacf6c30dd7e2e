// The order of the menu's suggestions: the kind of match, then use, then the
// menu's order, and the limit.
#include <vector>
#include <gtest/gtest.h>

#include "CommandEntry.h"
#include "MenuSuggestions.h"
#include "NameIndex.h"
#include "TestSupport.h"

namespace {

// The names (in menu order, ids from 1) `typed` finds, best first, as the
// run box ranks the index's matches; `scores` by position in `names`.
std::vector<TString> Ranked(const std::vector<TString>& names, const TString& typed,
                            const std::vector<double>& scores = {}, size_t limit = 100) {
    NameIndex index;
    for (size_t i = 0; i < names.size(); ++i)
        index.Add(NameKey(names[i]), static_cast<UINT>(i + 1), NameKeyCaseStarts(names[i]));
    index.Finish();
    ScoresById byId;
    for (size_t i = 0; i < scores.size(); ++i)
        byId.Set(static_cast<UINT>(i + 1), scores[i]);
    SuggestionRanking ranking(limit);
    index.ForEachMatching(FoldedCopy(typed),
                          [&](UINT id, MatchKind kind) { ranking.Add(id, kind, byId.Of(id)); });
    std::vector<TString> found;
    for (UINT id : ranking.Take())
        found.push_back(names[id - 1]);
    return found;
}

using Names = std::vector<TString>;

} // namespace

TEST(MenuSuggestions, ContiguousThenInitialsThenLettersInOrderEachInMenuOrder) {
    const Names menu = {L"Notepad++", L"Network Tools",      L"WordPad",
                        L"Paint",     L"Visual Studio Code", L"Windows Powershell",
                        L"Café Noir", L"Paint.NET",          L"Wallpapers"};
    struct Row {
        const wchar_t* typed;
        Names expected;
    } rows[] = {
        {L"wp", {L"WordPad", L"Windows Powershell", L"Wallpapers"}},
        {L"vsc", {L"Visual Studio Code"}},
        {L"ntpd", {L"Notepad++"}},
        {L"pad", {L"Notepad++", L"WordPad"}},
        {L"nt", {L"Paint", L"Paint.NET", L"Network Tools", L"Notepad++"}},
        {L"CAFE", {L"Café Noir"}},
        {L"noír", {L"Café Noir"}},
        {L"zq", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Ranked(menu, row.typed), row.expected) << nbtest::Narrow(row.typed);
}

TEST(MenuSuggestions, UseOrdersMatchesOfOneStrengthOnly) {
    const Names menu = {L"Paint", L"WordPad", L"Paint.NET", L"Pad Lock", L"Pinball"};
    // Used entries come first within their kind of match, the most used
    // first; the others keep the menu's order; a stronger match stays ahead
    // of any use.
    EXPECT_EQ(Ranked(menu, L"pa", {0, 0, 2.5, 0.5}),
              (Names{L"Paint.NET", L"Pad Lock", L"Paint", L"WordPad", L"Pinball"}));
    EXPECT_EQ(Ranked(menu, L"pl", {0, 0, 0, 0, 9}), (Names{L"Pad Lock", L"Pinball"}));
}

TEST(MenuSuggestions, TheLimitKeepsTheBestEvenWhenTheyComeLast) {
    Names menu;
    for (int i = 0; i < 50; ++i)
        menu.push_back(L"Tool " + std::to_wstring(i));
    menu.push_back(L"Old tool");
    menu.push_back(L"tl");
    std::vector<double> scores(menu.size(), 0.0);
    scores[50] = 1.0;
    const Names found = Ranked(menu, L"tool", scores, 3);
    EXPECT_EQ(found, (Names{L"Old tool", L"Tool 0", L"Tool 1"}));
    // The same within a weaker kind: "tl" is the one contiguous match, the
    // others have the letters in order.
    EXPECT_EQ(Ranked(menu, L"tl", scores, 2), (Names{L"tl", L"Old tool"}));
}
