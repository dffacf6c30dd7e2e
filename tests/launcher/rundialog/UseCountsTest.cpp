// Ranking by use with a fake clock: the score's rules, and the counts file
// (missing, damaged, capped, pruned to the menu, written safely).
#include <vector>
#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "FileStrFnc.h"
#include "MenuWithIcon.h"
#include "RunUse.h"
#include "TestSupport.h"
#include "UseCounts.h"

using namespace nbtest;

namespace {

constexpr long long kDay = 24 * 3600;
constexpr long long kStart = 1700000000; // any day

long long g_now = kStart;
long long FakeClock() {
    return g_now;
}

// The counts of a process: the fake clock, a menu loaded from a command file
// and the counts file in a scratch folder; the clock set back at the end.
class RunUse : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = kStart;
        SetUseClockForTesting(FakeClock);
        WriteUtf16(m_dir / L"NBCmd.txt", L"Paint = mspaint.exe\r\nWordPad = write.exe\r\n"
                                         L"Title = x\r\nNotepad = notepad.exe\r\n");
        ASSERT_EQ(m_menu.LoadCommands(m_dir / L"NBCmd.txt", 3500), 4);
    }
    void TearDown() override {
        SetUseClockForTesting(nullptr);
        LoadUseCounts(TString());
    }
    double ScoreOf(const wchar_t* name) {
        TString command;
        return UseScoresOf(m_menu).Of(m_menu.FindCommand(name, command));
    }
    TString Saved() {
        TString text;
        ReadTextFile(m_file, text);
        return text;
    }

    TempDir m_dir;
    TString m_file = m_dir / L"NBUse.txt";
    CMenuWithIcon m_menu{nullptr, nullptr, nullptr};
};

} // namespace

TEST(UseCounts, ANewFavouriteReachesTheTopInThreeRuns) {
    UseCounts counts;
    // An old favourite, run every day for two months up to yesterday.
    for (long long day = 0; day < 60; ++day)
        counts.Count(L"old", kStart + day * kDay);
    const long long today = kStart + 60 * kDay;
    for (int run = 1; run <= 3; ++run) {
        counts.Count(L"new", today + run * 60);
        const bool onTop = counts.Score(L"new", today + 300) > counts.Score(L"old", today + 300);
        EXPECT_EQ(onTop, run == 3) << run << " runs";
    }
}

TEST(UseCounts, OldUseFadesAndFrequencyCountsBelowTheCap) {
    UseCounts counts;
    for (int run = 0; run < 20; ++run)
        counts.Count(L"last month", kStart + run * 3600);
    const long long now = kStart + 30 * kDay;
    counts.Count(L"today", now);
    EXPECT_GT(counts.Score(L"today", now), counts.Score(L"last month", now));
    // A week halves a score.
    EXPECT_NEAR(counts.Score(L"today", now + 7 * kDay), 0.5, 1e-9);
    // Run weekly for two months against once two weeks ago: the weekly one leads.
    UseCounts often;
    for (int week = 0; week < 8; ++week)
        often.Count(L"weekly", kStart + week * 7 * kDay);
    often.Count(L"once", kStart + 42 * kDay);
    EXPECT_GT(often.Score(L"weekly", kStart + 56 * kDay), often.Score(L"once", kStart + 56 * kDay));
    EXPECT_EQ(often.Score(L"never", kStart), 0);
}

TEST(UseCounts, TheFileReadsBackAndAnythingDamagedReadsAsNothing) {
    UseCounts counts;
    counts.Count(L"paint", kStart);
    counts.Count(L"tom & jerry", kStart + 10);
    counts.Count(L"tom & jerry", kStart + 20);
    UseCounts read;
    ASSERT_TRUE(UseCounts::Parse(counts.Format(), read));
    EXPECT_EQ(read.Format(), counts.Format());
    EXPECT_NEAR(read.Score(L"tom & jerry", kStart + 20), 2.0, 1e-3);

    const TString good = counts.Format();
    const TString damaged[] = {
        L"",
        L"1.0\t17\tpaint\r\n",        // no header
        good + L"1.5",                // cut short in a line
        good + L"1.0\t17\r\n",        // a field missing
        good + L"x\t17\tkey\r\n",     // not a number
        good + L"9.0\t17\tkey\r\n",   // above the cap
        good + L"1.0\t-5\tkey\r\n",   // before 1970
        good + L"1.0\t17\tpaint\r\n", // a key twice
    };
    for (const TString& text : damaged) {
        UseCounts out = read;
        EXPECT_FALSE(UseCounts::Parse(text, out)) << Narrow(text);
        EXPECT_EQ(out.Format(), good) << "left as it was";
    }
}

TEST(UseCounts, PruningKeepsTheMenusEntriesAndTheBestUpToTheCap) {
    UseCounts counts;
    // e<i> run (i % 3) + 1 times at second i: e2, e5 and e8 three times.
    for (int i = 0; i < 10; ++i) {
        for (int run = 0; run <= i % 3; ++run)
            counts.Count(L"e" + std::to_wstring(i), kStart + i);
    }
    counts.Prune([](const TString& key) { return key != L"e2"; }, 3, kStart + 20);
    std::vector<TString> kept;
    for (const auto& entry : counts.Records())
        kept.push_back(entry.first);
    std::sort(kept.begin(), kept.end());
    // e2 is no longer in the menu; of those run twice the latest stays.
    EXPECT_EQ(kept, (std::vector<TString>{L"e5", L"e7", L"e8"}));
}

TEST_F(RunUse, AMissingOrDamagedFileCostsOnlyTheRanking) {
    LoadUseCounts(m_file);
    EXPECT_EQ(ScoreOf(L"Paint"), 0);
    CountEntryRun(L"paint");
    EXPECT_EQ(ScoreOf(L"Paint"), 1);
    ASSERT_TRUE(SaveUseCounts(&m_menu));
    EXPECT_EQ(Saved().substr(0, 19), L"Nimbar use counts 1");

    WriteUtf16(m_file, L"Nimbar use counts 1\r\n\x1\x2 garbage\r\n");
    LoadUseCounts(m_file);
    EXPECT_EQ(ScoreOf(L"Paint"), 0);
    g_now += kDay;
    CountEntryRun(L"wordpad");
    ASSERT_TRUE(SaveUseCounts(&m_menu));
    LoadUseCounts(m_file);
    EXPECT_EQ(ScoreOf(L"WordPad"), 1) << Narrow(Saved());
}

TEST_F(RunUse, TypedRunsCountForTheirEntryAndTheFileKeepsOnlyTheMenusEntries) {
    WriteUtf16(m_file, L"Nimbar use counts 1\r\n2.0\t1700000000\tgone\r\n"
                       L"1.0\t1700000000\tnotepad\r\n");
    LoadUseCounts(m_file);
    EXPECT_EQ(ScoreOf(L"Notepad"), 1);
    // A menu that holds no command (its file could not be read) drops none.
    CMenuWithIcon unread(nullptr, nullptr, nullptr);
    unread.LoadCommands(TString(), 3500);
    ASSERT_TRUE(SaveUseCounts(&unread));
    EXPECT_NE(Saved().find(L"gone"), TString::npos);
    CountTypedRun(&m_menu, L"WORDPAD");
    CountTypedRun(&m_menu, L"Title"); // a title runs nothing
    CountTypedRun(&m_menu, L"C:\\x.exe");
    EXPECT_EQ(ScoreOf(L"WordPad"), 1);
    ASSERT_TRUE(SaveUseCounts(&m_menu));
    EXPECT_EQ(Saved(), L"Nimbar use counts 1\r\n1.000000\t1700000000\tnotepad\r\n"
                       L"1.000000\t1700000000\twordpad\r\n");
}

TEST_F(RunUse, AFailedSaveLeavesTheFileAsItWas) {
    LoadUseCounts(m_file);
    CountEntryRun(L"paint");
    ASSERT_TRUE(SaveUseCounts(&m_menu));
    const std::vector<unsigned char> before = ReadBytes(m_file);
    CountEntryRun(L"notepad");
    SetWriteFaultForTesting(10);
    EXPECT_FALSE(SaveUseCounts(&m_menu));
    SetWriteFaultForTesting(-1);
    EXPECT_EQ(ReadBytes(m_file), before);
    // The counts are kept and written at the next save.
    ASSERT_TRUE(SaveUseCounts(&m_menu));
    EXPECT_NE(Saved().find(L"notepad"), TString::npos);
}
