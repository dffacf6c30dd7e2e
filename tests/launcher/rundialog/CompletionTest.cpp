// The plan of the suggestion list and the folder search's rules.
#include <gtest/gtest.h>

#include "Completion.h"
#include "FileStrFnc.h"
#include "TestSupport.h"

namespace {

CompletionInput Typing(const TString& last, const TString& typed, int count = -1) {
    CompletionInput input;
    input.lastTyped = last;
    input.typed = typed;
    input.completionCount = count;
    return input;
}

struct Sources {
    std::vector<TString> paths;
    std::vector<TString> names;
    int searches = 0;
    CompletionSources Get() {
        CompletionSources sources;
        sources.completePath = [this](const TString&, std::vector<TString>& out) {
            ++searches;
            out.insert(out.end(), paths.begin(), paths.end());
        };
        sources.menuNames = [this](const TString&, std::vector<TString>& out) {
            out.insert(out.end(), names.begin(), names.end());
        };
        return sources;
    }
};

} // namespace

TEST(CompletionPlan, SuggestionsBeginningWithTheTextComeFirstThenHistory) {
    Sources sources;
    sources.names = {L"Reader", L"My reader", L"readme.txt"};
    CompletionInput input = Typing(L"rea", L"read");
    input.history = {L"notepad readme.txt", L"calc", L"README.TXT"};
    CompletionPlan plan = PlanCompletions(input, sources.Get());
    ASSERT_EQ(plan.action, CompletionPlan::Offer);
    // History entries containing the text, then menu names not offered yet;
    // those beginning with the text first, the order kept within both groups.
    EXPECT_EQ(plan.list, (std::vector<TString>{L"README.TXT", L"Reader", L"notepad readme.txt",
                                               L"My reader", L"calc"}));
    EXPECT_EQ(plan.count, 4);
    EXPECT_EQ(plan.inlineChoice, 2);
    EXPECT_TRUE(plan.openList);
}

TEST(CompletionPlan, InlineChoiceAndOpenList) {
    struct Row {
        std::vector<TString> paths;
        int inlineChoice;
        bool open;
    } rows[] = {
        {{L"C:\\Program Files"}, 1, false},
        {{L"C:\\Program Files", L"C:\\ProgramData"}, 2, true},
        {{L"C:\\Program Files", L"C:\\x\\Pro"}, 1, true},
        {{L"C:\\x\\Pro"}, 0, true},
        {{}, 0, false},
    };
    for (const Row& row : rows) {
        Sources sources;
        sources.paths = row.paths;
        CompletionPlan plan = PlanCompletions(Typing(L"C:\\Pr", L"C:\\Pro"), sources.Get());
        ASSERT_EQ(plan.action, CompletionPlan::Offer);
        EXPECT_EQ(plan.inlineChoice, row.inlineChoice) << row.paths.size();
        EXPECT_EQ(plan.openList, row.open) << row.paths.size();
        EXPECT_EQ(plan.count, static_cast<int>(row.paths.size()));
    }
}

TEST(CompletionPlan, OnlyForwardTypingSearches) {
    Sources sources;
    sources.paths = {L"C:\\Program Files"};
    struct Row {
        CompletionInput input;
        CompletionPlan::Action action;
        const char* why;
    } rows[] = {
        {Typing(L"C:\\Pro", L"C:\\Pr"), CompletionPlan::Reset, "a character deleted"},
        {Typing(L"C:\\Pro", L"C:\\Pro"), CompletionPlan::Reset, "nothing new"},
        {Typing(L"D:\\", L"C:\\P"), CompletionPlan::Reset, "another text"},
        {Typing(L"c:\\pr", L"C:\\Pro"), CompletionPlan::Offer, "case does not matter"},
        {Typing(L"", L""), CompletionPlan::Nothing, "empty"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlanCompletions(row.input, sources.Get()).action, row.action) << row.why;
    CompletionInput selected = Typing(L"C:\\Pr", L"C:\\Pro");
    selected.nothingSelected = false;
    EXPECT_EQ(PlanCompletions(selected, sources.Get()).action, CompletionPlan::Reset);
    CompletionInput inside = Typing(L"C:\\Pr", L"C:\\Pro");
    inside.caretAtEnd = false;
    EXPECT_EQ(PlanCompletions(inside, sources.Get()).action, CompletionPlan::Reset);
}

TEST(CompletionPlan, AMissIsNotSearchedAgainUntilANewFolderLevel) {
    Sources sources;
    struct Row {
        const wchar_t* last;
        const wchar_t* typed;
        bool searches;
    } rows[] = {
        {L"xyzq", L"xyzqw", false},
        {L"C:\\nothin", L"C:\\nothing", false},
        {L"C:\\nothing", L"C:\\nothing\\", true},
        {L"xy", L"xyz", true}, // at most three characters
    };
    for (const Row& row : rows) {
        sources.searches = 0;
        CompletionPlan plan = PlanCompletions(Typing(row.last, row.typed, 0), sources.Get());
        EXPECT_EQ(plan.action == CompletionPlan::Offer, row.searches) << nbtest::Narrow(row.typed);
        EXPECT_EQ(sources.searches, row.searches ? 1 : 0);
        EXPECT_EQ(plan.count, 0);
    }
}

TEST(CompletionPlan, AnActiveListNarrowsWithoutSearching) {
    Sources sources;
    CompletionInput input = Typing(L"C:\\Progr", L"C:\\Progra", 3);
    input.list = {L"C:\\Program Files", L"C:\\ProgramData", L"C:\\Progr", L"my C:\\Progra x"};
    CompletionPlan plan = PlanCompletions(input, sources.Get());
    EXPECT_EQ(sources.searches, 0);
    EXPECT_EQ(plan.list,
              (std::vector<TString>{L"C:\\Program Files", L"C:\\ProgramData", L"my C:\\Progra x"}));
    EXPECT_EQ(plan.count, 3);
    // A new folder level searches again.
    input = Typing(L"C:\\Program Files", L"C:\\Program Files\\", 3);
    PlanCompletions(input, sources.Get());
    EXPECT_EQ(sources.searches, 1);
}

TEST(CompletionRules, TypedPathsForTheFolderSearch) {
    struct Row {
        const wchar_t* typed;
        bool ok;
        bool quoted;
        const wchar_t* folder;
        const wchar_t* name;
    } rows[] = {
        {L"C:\\Pro", true, false, L"C:\\", L"Pro"},
        {L"\"C:\\Program Files\\Com", true, true, L"C:\\Program Files\\", L"Com"},
        {L"C:\\Windows\\", true, false, L"C:\\Windows\\", L""},
        {L"notepad", false, false, L"", L""},
        {L"C:\\*.txt", false, false, L"", L""},
        {L"C:\\a?", false, false, L"", L""},
        {L"\"C:\\a\" b\\", false, false, L"", L""},
    };
    for (const Row& row : rows) {
        TypedPath path;
        ASSERT_EQ(SplitTypedPath(row.typed, path), row.ok) << nbtest::Narrow(row.typed);
        if (!row.ok)
            continue;
        EXPECT_EQ(path.quoted, row.quoted);
        EXPECT_EQ(path.folder, row.folder);
        EXPECT_EQ(path.namePart, row.name);
        EXPECT_EQ(PathSuggestion(path, L"Common"),
                  (row.quoted ? L"\"" : L"") + TString(row.folder) + L"Common");
    }
    EXPECT_TRUE(IsDrivePath(L"C:\\"));
    EXPECT_FALSE(IsDrivePath(L"\\\\server\\share\\"));
    EXPECT_FALSE(IsDrivePath(L"C:"));
    EXPECT_TRUE(AcceptsFolderEntry(false, false, MATCH_FILES));
    EXPECT_FALSE(AcceptsFolderEntry(true, false, MATCH_FILES));
    EXPECT_FALSE(AcceptsFolderEntry(false, true, MATCH_FILES | MATCH_FOLDERS));
    EXPECT_TRUE(AcceptsFolderEntry(true, true, MATCH_FOLDERS | MATCH_HIDDEN));
}

TEST(CompletionRules, CaseInsensitiveComparisons) {
    EXPECT_TRUE(ContainsNoCase(L"Notepad README.txt", L"readme"));
    EXPECT_FALSE(ContainsNoCase(L"notepad", L"pads"));
    EXPECT_TRUE(EqualsNoCase(L"C:\\Windows", L"c:\\WINDOWS"));
    EXPECT_FALSE(EqualsNoCase(L"C:\\Windows", L"Windows"));
    EXPECT_TRUE(StartsWithNoCase(L"Program Files", L"prog"));
    EXPECT_FALSE(StartsWithNoCase(L"Pro", L"prog"));
}

TEST(CompletionPlan, ANameSearchesTheMenuAgainAtEveryKey) {
    // Found by its initials, the entry does not contain the longer text: the
    // list is not narrowed down but searched anew.
    Sources sources;
    sources.names = {L"Visual Studio Code"};
    CompletionInput input = Typing(L"vs", L"vsc", 1);
    input.list = {L"Visual Studio Code"};
    const CompletionPlan plan = PlanCompletions(input, sources.Get());
    EXPECT_EQ(plan.list, std::vector<TString>{L"Visual Studio Code"});
    EXPECT_EQ(plan.count, 1);
    EXPECT_EQ(plan.inlineChoice, 0);
}
