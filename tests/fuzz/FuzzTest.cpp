// A short fuzz run of each reader with a fixed seed: mutated copies of the
// shipped files through the real loading code, no crash, no hang, and the
// round trip holds. Failing inputs are kept, minimised, in <build>\fuzz.
#include <gtest/gtest.h>

#include <algorithm>

#include "FuzzRun.h"
#include "TestSupport.h"

using namespace nbfuzz;

namespace {

// Both tests below use this seed and length from number 0, so the forms counted in the second are
// those of the very inputs the commands run gets.
const uint64_t kSeed = 20261215;
const uint64_t kShortRun = 2000;

class ShortFuzzRun : public testing::TestWithParam<Reader> {};

} // namespace

TEST_P(ShortFuzzRun, EveryInputLoadsAndRoundTrips) {
    // Only the command and language readers need files beside the program; the settings seeds are
    // in the code.
    ASSERT_FALSE(ReaderCorpus(GetParam()).seeds.empty()) << "the shipped files are missing";
    // Declared before the run so that the folder outlives it; it is deleted when the test returns.
    ScratchDir work;
    RunOptions options;
    options.reader = GetParam();
    options.seed = kSeed;
    options.count = kShortRun;
    options.workDir = work.Path();
    options.keepDir = nbtest::BuildDir() + L"\\fuzz";
    options.keepAtMost = 5;
    RunResult result = RunFuzz(options);
    std::printf("%s\n", Summary(GetParam(), result).c_str());
    // Shows that the loop went through to the end. A hang or crash never gets here: the watch ends
    // the whole test process with its own exit code.
    EXPECT_EQ(result.inputs, kShortRun);
    // The limit matches keepAtMost above; raise both together to see more failures.
    for (size_t i = 0; i < result.failures.size() && i < 5; ++i) {
        const Failure& failure = result.failures[i];
        ADD_FAILURE() << "input #" << failure.index << ": " << failure.what
                      << "\n  minimised: " << Describe(failure.minimised);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ShortFuzzRun,
                         testing::Values(Reader::Commands, Reader::Settings, Reader::Language),
                         [](const testing::TestParamInfo<Reader>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, which
                             // the reader names satisfy.
                             return std::string(ReaderName(info.param));
                         });

// The mutations reach what they are there for; a generator that quietly
// stopped producing them would leave the run above proving little.
TEST(FuzzMutations, ReachTheHostileForms) {
    const Corpus corpus = ReaderCorpus(Reader::Commands);
    ASSERT_FALSE(corpus.seeds.empty());
    int noMark = 0, oddSize = 0, ffff = 0, loneSurrogate = 0, longLine = 0, deepRun = 0, differ = 0;
    for (uint64_t index = 0; index < kShortRun; ++index) {
        Random random = InputRandom(kSeed, index);
        const Bytes input = Mutate(corpus, random);
        // The second input needs a fresh generator, as the first call of Mutate has already moved
        // `random` on.
        ASSERT_EQ(input, [&] {
            Random again = InputRandom(kSeed, index);
            return Mutate(corpus, again);
        }()) << "the same seed and index give the same input";
        const TString units = ToUnits(input);
        // Adds 1 for true. Only the first seed is compared, so inputs grown from its two UTF-8
        // forms count as different too.
        differ += input != corpus.seeds[0];
        // The test for empty comes first, so units[0] is read only when there is one.
        noMark += units.empty() || units[0] != 0xFEFF;
        oddSize += input.size() % 2;
        ffff += units.find(wchar_t(0xFFFF)) != TString::npos;
        bool lone = false;
        for (size_t i = 0; i < units.size() && !lone; ++i) {
            bool high = units[i] >= 0xD800 && units[i] < 0xDC00;
            bool low = units[i] >= 0xDC00 && units[i] < 0xE000;
            bool nextLow = i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
            bool prevHigh = i > 0 && units[i - 1] >= 0xD800 && units[i - 1] < 0xDC00;
            // D83D followed by DE00 is a pair and neither is alone; in the order DE00, D83D both
            // are.
            lone = (high && !nextLow) || (low && !prevHigh);
        }
        loneSurrogate += lone;
        size_t run = 0, longest = 0, lineLength = 0, longestLine = 0;
        // Written as i + 2 < size because size - 2 would wrap round for an input of fewer than two
        // units.
        for (size_t i = 0; i + 2 < units.size(); ++i) {
            lineLength = units[i] == L'\n' || units[i] == L'\r' ? 0 : lineLength + 1;
            longestLine = std::max(longestLine, lineLength);
            // Counts '>' signs that each end a line: ">\r\n>\r\n" gives a run of 2. Other text
            // sets the run back to 0, while empty lines in between do not.
            if (units[i] == L'>' && units[i + 1] == L'\r' && units[i + 2] == L'\n') {
                longest = std::max(longest, ++run);
                i += 2;
            } else if (units[i] != L'\r' && units[i] != L'\n') {
                run = 0;
            }
        }
        deepRun += longest >= 100;
        longLine += longestLine >= 10000;
    }
    // 95 percent of 2000 is 1900, so at least 1901 inputs must differ. The others need 10, a low
    // floor that still catches a mutation that has stopped happening.
    EXPECT_GT(differ, static_cast<int>(kShortRun * 95 / 100));
    EXPECT_GE(noMark, 10);
    EXPECT_GE(oddSize, 10);
    EXPECT_GE(ffff, 10);
    EXPECT_GE(loneSurrogate, 10);
    EXPECT_GE(longLine, 10);
    EXPECT_GE(deepRun, 10);
}

TEST(FuzzMinimise, ShrinksToWhatStillFails) {
    const Bytes input =
        ToBytes(L"\xFEFFlots of text before Q, then more and more, Z at the end\r\n");
    // Fails for a Q with a Z anywhere after it, so two units are the least that can be left and
    // all others, the mark included, must go.
    auto fails = [](const Bytes& candidate) {
        TString units = ToUnits(candidate);
        size_t q = units.find(L'Q');
        return q != TString::npos && units.find(L'Z', q) != TString::npos;
    };
    EXPECT_EQ(ToUnits(Minimise(input, fails)), L"QZ");
    // An odd last byte goes when the failure does not need it.
    EXPECT_EQ(Minimise(input + "x", fails), ToBytes(L"QZ"));
}
