// The slow drive and the responsiveness probe themselves: what the tests of a
// launcher that must not wait on a slow disk stand on.
#include <gtest/gtest.h>

#include "ResponsivenessProbe.h"
#include "SlowDrive.h"
#include "TestSupport.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

// Runs `f` on the calling thread and returns its wall-clock time, so waits inside it count in
// full.
template <typename F> double TimedMs(F f) {
    double start = NowMs();
    f();
    return NowMs() - start;
}

// Runs GetFileAttributesW on `path` on a thread of its own.
class AttributesThread {
public:
    // The thread may run before the constructor returns. Members are initialised in the order they
    // are declared, so m_thread must stay last: the path and the default result are then in place
    // before Run uses them.
    explicit AttributesThread(const TString& path)
        : m_path(path), m_thread(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}
    // Run works on this object's members, so they must not go away before the thread has ended.
    ~AttributesThread() { Join(); }
    // May be called again, as the destructor does: waiting for a thread that has ended returns at
    // once.
    void Join() {
        if (m_thread)
            WaitForSingleObject(m_thread.get(), INFINITE);
    }
    // Holds the answer only after Join; until then the thread may still be writing it.
    DWORD Attributes() const { return m_attributes; }

private:
    static DWORD WINAPI Run(void* self) {
        auto& me = *static_cast<AttributesThread*>(self);
        me.m_attributes = GetFileAttributesW(me.m_path.c_str());
        return 0;
    }
    TString m_path;
    DWORD m_attributes = INVALID_FILE_ATTRIBUTES;
    UniqueHandle m_thread;
};

class SlowDriveTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test's body, so the tests can rely on a drive
    // that is there and starts without delay.
    void SetUp() override {
        ASSERT_TRUE(m_slow.Ready()) << m_slow.Problem();
        ASSERT_TRUE(m_slow.SetDelay(0));
    }
    SlowDrive m_slow;
};

} // namespace

TEST_F(SlowDriveTest, IsAMountedDriveAndFolderThatPassWritesThrough) {
    EXPECT_EQ(m_slow.Drive(), L"S:");
    EXPECT_TRUE(GetLogicalDrives() & (1u << ('S' - 'A')))
        << "the drive letter mapped for this run is not among the logical drives";

    size_t mark = m_slow.Mark();
    ASSERT_TRUE(WriteBytes(m_slow.OnDrive(L"written.txt"), std::string("through S:")));
    // "through S:" has 10 characters, and "behind" below has 6.
    EXPECT_EQ(ReadBytes(m_slow.Backing(L"written.txt")).size(), 10u);
    EXPECT_TRUE(m_slow.Touched(mark, L"written.txt", "write"));

    // Made behind the drive: seen at once through both names, no call logged.
    mark = m_slow.Mark();
    ASSERT_TRUE(m_slow.MakeFile(L"made\\deep\\file.txt", "behind"));
    // Must come before the reads below, which go through the drive and are logged after this same
    // mark.
    EXPECT_TRUE(m_slow.CallsSince(mark).empty());
    EXPECT_EQ(ReadBytes(m_slow.OnDrive(L"made\\deep\\file.txt")).size(), 6u);
    EXPECT_EQ(ReadBytes(m_slow.InFolder(L"made\\deep\\file.txt")).size(), 6u);
    EXPECT_TRUE(m_slow.Touched(mark, L"made\\deep\\file.txt", "read"));
}

TEST_F(SlowDriveTest, EveryCallWaitsTheDelayAndIsLogged) {
    ASSERT_TRUE(m_slow.MakeFile(L"slow.txt"));
    // The upper bound is wide because one look-up makes several calls that each wait: six at 1000
    // ms already take 6000.
    struct Row {
        DWORD delay;
        double atLeastMs, belowMs;
    } const rows[] = {{0, 0, 500}, {1000, 950, 10000}};
    for (const Row& row : rows) {
        ASSERT_TRUE(m_slow.SetDelay(row.delay));
        // Taken anew for each row, so that the look-up of the row before cannot satisfy the check.
        size_t mark = m_slow.Mark();
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
        double ms = TimedMs([&] { attributes = GetFileAttributesW(L"S:\\slow.txt"); });
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "delay " << row.delay;
        EXPECT_GE(ms, row.atLeastMs) << "delay " << row.delay;
        EXPECT_LT(ms, row.belowMs) << "delay " << row.delay;
        EXPECT_TRUE(m_slow.Touched(mark, L"slow.txt", "getattr")) << "delay " << row.delay;
    }
}

TEST_F(SlowDriveTest, CallsOnTwoThreadsWaitAtTheSameTime) {
    ASSERT_TRUE(m_slow.MakeFile(L"one.txt"));
    ASSERT_TRUE(m_slow.MakeFile(L"two.txt"));
    ASSERT_TRUE(m_slow.SetDelay(250));
    // One look-up takes several calls (six under Wine 8); what one takes alone
    // is the measure.
    double alone = TimedMs([&] { AttributesThread(m_slow.OnDrive(L"one.txt")).Join(); });
    // Shows that the delay was in force; without it the comparison below would say nothing about
    // waiting.
    ASSERT_GE(alone, 240.0);
    double both = TimedMs([&] {
        AttributesThread one(m_slow.OnDrive(L"one.txt"));
        AttributesThread two(m_slow.OnDrive(L"two.txt"));
        one.Join();
        two.Join();
        EXPECT_NE(one.Attributes(), INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(two.Attributes(), INVALID_FILE_ATTRIBUTES);
    });
    // With six calls of 250 ms, one look-up takes 1500 ms and the limit is 2250; two look-ups
    // served in turn would need 3000.
    EXPECT_LT(both, alone * 1.5) << "alone " << alone << " ms";
}

TEST_F(SlowDriveTest, ALowerDelayEndsTheWaitsUnderWay) {
    ASSERT_TRUE(m_slow.MakeFile(L"stuck.txt"));
    ASSERT_TRUE(m_slow.SetDelay(20000));
    double ms = TimedMs([&] {
        AttributesThread stuck(m_slow.OnDrive(L"stuck.txt"));
        // Gives the other thread time to get into its wait before the delay is lowered. With 20000
        // ms set, finishing within 3000 is possible only if the waiting call is let go early.
        Sleep(300);
        ASSERT_TRUE(m_slow.SetDelay(0));
        stuck.Join();
        EXPECT_NE(stuck.Attributes(), INVALID_FILE_ATTRIBUTES);
    });
    EXPECT_LT(ms, 3000.0);
}

TEST(SlowDriveSetup, NamesWhatIsMissingWhenNotStartedThroughTheWrapper) {
    const wchar_t* name = L"NB_SLOW_LOG";
    wchar_t saved[MAX_PATH * 2] = {};
    GetEnvironmentVariableW(name, saved, MAX_PATH * 2);
    // The constructor reads the variables, so this must happen before `slow` exists. The inner
    // block ends its life before the value is put back.
    SetEnvironmentVariableW(name, nullptr);
    {
        SlowDrive slow;
        EXPECT_FALSE(slow.Ready());
        EXPECT_NE(slow.Problem().find("NB_SLOW_LOG"), std::string::npos) << slow.Problem();
        EXPECT_FALSE(slow.SetDelay(0));
    }
    // A variable that was not set is removed again rather than left empty.
    SetEnvironmentVariableW(name, saved[0] ? saved : nullptr);
}

TEST(ResponsivenessProbeTest, MeasuresHowLongTheWindowsThreadKeepsItWaiting) {
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(window);
    struct Row {
        DWORD busyMs;
        double atLeastMs, belowMs, gapBelowMs;
    } const rows[] = {{0, 0, 50, 60}, {300, 250, 1000, 1000}};
    for (const Row& row : rows) {
        ResponsivenessProbe probe(window.get());
        PumpMessages(150);
        // A ping starts about 10 ms after the last answer, so nearly all of the 300 ms falls
        // within one ping; hence the lower bound of 250.
        Sleep(row.busyMs); // the window's thread busy, answering nothing
        PumpMessages(150);
        // The figures are read after Stop, when the last ping has been counted.
        probe.Stop();
        EXPECT_GE(probe.LongestMs(), row.atLeastMs) << "busy " << row.busyMs << " ms";
        EXPECT_LT(probe.LongestMs(), row.belowMs) << "busy " << row.busyMs << " ms";
        EXPECT_LT(probe.LongestGapMs(), row.gapBelowMs) << "busy " << row.busyMs << " ms";
        EXPECT_GE(probe.Pings(), 10u) << "busy " << row.busyMs << " ms";
        EXPECT_EQ(probe.Unanswered(), 0u);
    }
}
