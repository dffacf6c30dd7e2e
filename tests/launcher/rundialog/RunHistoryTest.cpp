// The run box's history: order, size, storing and failed texts.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "RunHistory.h"
#include "TestSupport.h"

namespace {

std::vector<TString> Numbered(int from, int to) {
    std::vector<TString> texts;
    for (int i = from; i <= to; ++i)
        texts.push_back(L"cmd" + std::to_wstring(i));
    return texts;
}

} // namespace

// AddToHistory edits the list in place: a known text is taken from its old place and put in front,
// so the size grows only for a new text.
TEST(RunHistory, NewTextsGoFirstAndRepeatsMoveUpWithoutDuplicates) {
    std::vector<TString> list;
    AddToHistory(list, L"notepad", RUN_HISTORY_MAX);
    AddToHistory(list, L"calc", RUN_HISTORY_MAX);
    EXPECT_EQ(list, (std::vector<TString>{L"calc", L"notepad"}));
    AddToHistory(list, L"notepad", RUN_HISTORY_MAX);
    EXPECT_EQ(list, (std::vector<TString>{L"notepad", L"calc"}));
    // Equal means equal: another case is another entry.
    AddToHistory(list, L"Notepad", RUN_HISTORY_MAX);
    EXPECT_EQ(list, (std::vector<TString>{L"Notepad", L"notepad", L"calc"}));
}

TEST(RunHistory, TheNewestOfAFullListReplacesTheOldest) {
    std::vector<TString> list;
    // Each add goes to the front, so 50 adds leave cmd50 first and cmd1 last, with the list
    // exactly at its limit for the next add.
    for (const TString& text : Numbered(1, 50))
        AddToHistory(list, text, RUN_HISTORY_MAX);
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front(), L"cmd50");
    EXPECT_EQ(list.back(), L"cmd1");
    AddToHistory(list, L"cmd51", RUN_HISTORY_MAX);
    EXPECT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front(), L"cmd51");
    EXPECT_EQ(list.back(), L"cmd2") << "the oldest went";
    EXPECT_EQ(list[1], L"cmd50");
    // A repeat in a full list only moves.
    AddToHistory(list, L"cmd2", RUN_HISTORY_MAX);
    EXPECT_EQ(list.size(), 50u);
    // Moving cmd2 from the back to the front leaves cmd3 last and drops nothing.
    EXPECT_EQ(list.front(), L"cmd2");
    EXPECT_EQ(list.back(), L"cmd3");
}

TEST(RunHistory, StoredHistoryIsTakenInItsOrderAndSavedWithTwoDigitKeys) {
    // The history is global to the process, so it is emptied here and again at the end to keep
    // tests independent of each other.
    g_runHistory.clear();
    // Unlike repeated AddToHistory calls, which would reverse the order, this keeps it. The later
    // "second" is dropped and the earlier one keeps its place.
    AddAllToHistory({L"first", L"second", L"third", L"second"});
    EXPECT_EQ(g_runHistory, (std::vector<TString>{L"first", L"second", L"third"}));

    EXPECT_EQ(HistoryKey(1), L"01");
    EXPECT_EQ(HistoryKey(9), L"09");
    EXPECT_EQ(HistoryKey(10), L"10");
    EXPECT_EQ(HistoryKey(50), L"50");

    nbtest::TempDir dir;
    CIniFile ini(dir / L"NB.ini", true);
    ini.AddSection(L"history");
    // With 60 old entries and 12 new ones, a save that merely overwrote keys would leave 13 to 60
    // behind.
    for (int i = 1; i <= 60; ++i)
        ini.Set(L"history", HistoryKey(i), L"old", true);
    std::vector<TString> list = Numbered(1, 12);
    SaveHistory(ini, list);
    std::vector<TString> keys, values;
    // A fatal check, since front() and back() below need filled vectors.
    ASSERT_EQ(ini.GetSectionEntries(L"history", keys, values), 12u) << "older keys are gone";
    EXPECT_EQ(keys.front(), L"01");
    EXPECT_EQ(keys.back(), L"12");
    EXPECT_EQ(values, list);
    SaveHistory(ini, {});
    EXPECT_EQ(ini.GetSectionEntries(L"history", keys, values), 0u);
    g_runHistory.clear();
}

TEST(RunHistory, FailedTextsLeaveTheList) {
    // The text stands here twice, so removing just the first match would fail.
    std::vector<TString> list = {L"a", L"b", L"a"};
    RemoveFromHistory(list, L"a");
    EXPECT_EQ(list, (std::vector<TString>{L"b"}));
}
