// The disk workers: jobs held in a call (as on a drive that does not answer)
// by events the test lets go, so that what runs where and when is seen.
#include <algorithm>
#include <atomic>
#include <utility>
#include <memory>
#include <vector>
#include <windows.h>
#include <objbase.h>
#include <gtest/gtest.h>

#include "DiskWorkers.h"
#include "WinHandles.h"

namespace {

// How many jobs of a kind run now, and the most that ever ran at once.
struct Gauge {
    // Atomic because jobs on several workers enter and leave at once while the test's thread
    // reads.
    std::atomic<int> now{0};
    std::atomic<int> most{0};
    void Enter() {
        const int running = ++now;
        // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends
        // once this count is stored or another thread has stored one at least as high: with most
        // at 1 and running at 2, it stores 2.
        for (int seen = most; running > seen && !most.compare_exchange_weak(seen, running);) {
        }
    }
    void Leave() { --now; }
};

// A job that waits for `release` (none: returns at once) and notes what it saw.
class HeldJob : public DiskJob {
public:
    // The event, gauge and order list are borrowed, so they must outlive the job's run.
    HeldJob(HANDLE release, Gauge* gauge, int number, std::vector<int>* order)
        : m_release(release), m_gauge(gauge), m_number(number), m_order(order) {}
    // Copies the thread id out through the pointer, since the job's own field is gone once the
    // destructor ends.
    ~HeldJob() override {
        destroyedOn = GetCurrentThreadId();
        if (destroyedOnOut)
            *destroyedOnOut = destroyedOn;
    }
    void Run() override {
        // The counter is shared by all tests in the process, so only the relative order of these
        // numbers means anything.
        startedAs = ++s_started;
        errorMode = GetThreadErrorMode();
        // COM as the shell wants it: a second start of the same kind says so.
        comReady = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_FALSE;
        // S_FALSE also counts as a successful start and needs its own CoUninitialize, or the
        // worker's COM count would stay one too high.
        if (comReady)
            CoUninitialize();
        if (m_gauge)
            m_gauge->Enter();
        // The limit lets a worker go on after 20 seconds even if a failing test never sets the
        // event.
        if (m_release)
            WaitForSingleObject(m_release, 20000);
        if (m_gauge)
            m_gauge->Leave();
        ranOn = GetCurrentThreadId();
        if (m_order)
            m_order->push_back(m_number);
    }

    static std::atomic<int> s_started;
    int startedAs = 0;
    DWORD errorMode = 0;
    bool comReady = false;
    DWORD ranOn = 0;
    DWORD destroyedOn = 0;
    DWORD* destroyedOnOut = nullptr;
    int Number() const { return m_number; }

private:
    HANDLE m_release;
    Gauge* m_gauge;
    int m_number;
    std::vector<int>* m_order;
};

std::atomic<int> HeldJob::s_started{0};

// Manual reset, so one SetEvent frees every job waiting on it and also those that begin to wait
// later.
UniqueHandle ManualEvent() {
    return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

// Takes finished jobs until `count` have come or `ms` passed.
std::vector<std::unique_ptr<DiskJob>> Collect(DiskWorkClient& client, size_t count, DWORD ms) {
    std::vector<std::unique_ptr<DiskJob>> done;
    // May return fewer than `count` jobs when the time runs out, so callers check the size.
    // Ownership of each finished job moves into the returned list.
    client.WaitFor(
        ms, [&] { return done.size() >= count; },
        [&](std::unique_ptr<DiskJob> job) { done.push_back(std::move(job)); });
    return done;
}

TEST(DiskWorkers, AVolumeThatDoesNotAnswerHoldsTwoWorkersAndTheOthersServeOtherVolumes) {
    DiskWorkClient client(nullptr, 0);
    UniqueHandle stuck = ManualEvent();
    Gauge onStuck;
    // Four jobs for one volume: two occupy its workers and two stay queued until the event is set.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(client.Post(L"S:\\share\\file" + std::to_wstring(i),
                                std::make_unique<HeldJob>(stuck.get(), &onStuck, i, nullptr)));
    // Jobs on other volumes, a network path among them, go on meanwhile.
    for (const wchar_t* path : {L"C:\\Windows\\a.exe", L"\\\\server\\docs\\b.txt", L"c:\\c.ico"})
        ASSERT_TRUE(client.Post(path, std::make_unique<HeldJob>(nullptr, nullptr, 9, nullptr)));
    auto done = Collect(client, 3, 10000);
    EXPECT_EQ(done.size(), 3u) << "the other volumes were served while S: hung";
    EXPECT_EQ(onStuck.now.load(), kDiskWorkersPerVolume);
    // Seven were posted and three collected; the four left include the queued ones as well as
    // those running.
    EXPECT_EQ(client.Unfinished(), 4u);
    SetEvent(stuck.get());
    done = Collect(client, 4, 10000);
    EXPECT_EQ(done.size(), 4u);
    // Checked again after the release, as the two queued jobs have run by now and must not have
    // raised the maximum.
    EXPECT_EQ(onStuck.most.load(), kDiskWorkersPerVolume);
}

TEST(DiskWorkers, JobsRunWithComAndWithoutTheErrorBoxOnAThreadOfTheirOwn) {
    DiskWorkClient client(nullptr, 0);
    ASSERT_TRUE(client.Post(L"C:\\x", std::make_unique<HeldJob>(nullptr, nullptr, 0, nullptr)));
    auto done = Collect(client, 1, 10000);
    ASSERT_EQ(done.size(), 1u);
    const auto& job = static_cast<const HeldJob&>(*done[0]);
    EXPECT_TRUE(job.errorMode & SEM_FAILCRITICALERRORS);
    EXPECT_TRUE(job.comReady);
    EXPECT_NE(job.ranOn, GetCurrentThreadId());
    // The volume is stored in the lower-case form that VolumeOf gives, so C: and c: share one
    // queue.
    EXPECT_EQ(job.volume, L"c:");
}

TEST(DiskWorkers, HigherPriorityFirstThenInTheOrderPosted) {
    DiskWorkClient client(nullptr, 0);
    UniqueHandle gate = ManualEvent(), held = ManualEvent();
    // Two jobs hold the volume's two workers, so that the rest queue; then
    // one worker is let go and takes the queue one job after the other.
    client.Post(L"q:\\hold", std::make_unique<HeldJob>(gate.get(), nullptr, -1, nullptr));
    client.Post(L"q:\\hold", std::make_unique<HeldJob>(held.get(), nullptr, -1, nullptr));
    // Gives both holding jobs time to reach their workers; otherwise a numbered job could begin
    // before the queue is complete.
    Sleep(100);
    const struct { int number, priority; } posted[] = {{1, 0}, {2, 5}, {3, 0}, {4, 5}};
    for (const auto& p : posted)
        client.Post(L"q:\\x", std::make_unique<HeldJob>(nullptr, nullptr, p.number, nullptr),
                    p.priority);
    // Only one worker is freed. The other stays held, so the numbered jobs begin strictly one
    // after another and their start numbers show the queue's order.
    SetEvent(gate.get());
    // Five are the released holder and the four numbered jobs; the second holder is let go and
    // collected afterwards, before its event is closed.
    auto done = Collect(client, 5, 10000);
    SetEvent(held.get());
    Collect(client, 1, 10000);
    ASSERT_EQ(done.size(), 5u);
    // In the order they began: the two of priority 5, then the others, each
    // pair in the order posted.
    std::vector<std::pair<int, int>> begun;
    for (const auto& job : done) {
        const auto& held = static_cast<const HeldJob&>(*job);
        // Leaves out the holder, whose number is -1.
        if (held.Number() > 0)
            begun.emplace_back(held.startedAs, held.Number());
    }
    std::sort(begun.begin(), begun.end());
    std::vector<int> numbers;
    for (const auto& b : begun)
        numbers.push_back(b.second);
    EXPECT_EQ(numbers, (std::vector<int>{2, 4, 1, 3}));
}

TEST(DiskWorkers, DroppedWorkNeverComesBackAndWorkUnderWayEndsOnItsWorker) {
    // The event, the thread id and the order list are declared outside the inner block because
    // dropped jobs may still use them after the client is gone.
    UniqueHandle gate = ManualEvent();
    DWORD runningDestroyedOn = 0;
    std::vector<int> order;
    {
        DiskWorkClient client(nullptr, 0);
        // Both of d:'s workers are taken by batch 7, so the next job of that batch can only queue.
        // Batch 8 goes to e: and finishes at once.
        for (int i = 0; i < 2; ++i)
            client.Post(L"d:\\a", std::make_unique<HeldJob>(gate.get(), nullptr, 0, nullptr), 0, 7);
        auto queued = std::make_unique<HeldJob>(nullptr, nullptr, 1, &order);
        client.Post(L"d:\\b", std::move(queued), 0, 7);
        client.Post(L"e:\\c", std::make_unique<HeldJob>(nullptr, nullptr, 2, nullptr), 0, 8);
        Sleep(100);
        client.Drop(7);
        // Batch 8 has finished by now though nobody has collected it, so it no longer counts as
        // pending.
        EXPECT_EQ(client.PendingBatches(), std::vector<ULONG_PTR>{}) << "7 went, 8 came";
        // Asks for one job and gets the one of batch 8; nothing of batch 7 may be delivered.
        auto done = Collect(client, 1, 2000);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0]->batch, 8u);
        // The client goes while its dropped jobs still hang.
        auto last = std::make_unique<HeldJob>(gate.get(), nullptr, 3, nullptr);
        last->destroyedOnOut = &runningDestroyedOn;
        client.Post(L"f:\\d", std::move(last));
        // Lets the job on f: begin, so that the client's destructor meets it running and not
        // queued.
        Sleep(100);
    }
    SetEvent(gate.get());
    // Polls for up to 100 * 20 ms = 2 seconds, as no client is left to wait on.
    for (int i = 0; i < 100 && runningDestroyedOn == 0; ++i)
        Sleep(20);
    EXPECT_NE(runningDestroyedOn, 0u) << "what it found was let go";
    EXPECT_NE(runningDestroyedOn, GetCurrentThreadId()) << "on its worker";
    EXPECT_TRUE(order.empty()) << "a dropped job that had not begun never ran";
}

// What a window of this thread saw of the wait while it answered a message.
int g_answeredWhileWaiting = -1;

LRESULT CALLBACK NotingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NULL has no effect of its own, so it can serve as a probe. The global stays -1 until one
    // arrives.
    if (message == WM_NULL)
        g_answeredWhileWaiting = DiskWorkClient::WaitingOnThisThread() ? 1 : 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(DiskWorkers, WaitingAnswersMessagesSentFromOtherThreadsAndSaysItWaits) {
    DiskWorkClient client(nullptr, 0);
    UniqueHandle gate = ManualEvent();
    client.Post(L"g:\\x", std::make_unique<HeldJob>(gate.get(), nullptr, 0, nullptr));
    UniqueWindow window(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotingWindowProc));
    // Sent from the window's own thread, so the procedure is called directly, outside any wait.
    SendMessageW(window.get(), WM_NULL, 0, 0);
    EXPECT_EQ(g_answeredWhileWaiting, 0) << "no wait yet";
    struct Ping {
        HWND window;
        DWORD answered = 0;
    } ping{window.get()};
    UniqueHandle thread(CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* ping = static_cast<Ping*>(p);
            DWORD_PTR result = 0;
            const ULONGLONG start = GetTickCount64();
            // The added 1 keeps an answer within 0 ms apart from the 0 that means no answer came.
            if (SendMessageTimeoutW(ping->window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result))
                ping->answered = static_cast<DWORD>(GetTickCount64() - start) + 1;
            return 0;
        },
        &ping, 0, nullptr));
    // The condition is never true and the held job cannot finish, so the wait lasts its full
    // second and returns false.
    const bool ready = client.WaitFor(
        1000, [] { return false; }, [](std::unique_ptr<DiskJob>) {});
    EXPECT_FALSE(ready);
    // The thread writes to `ping` on this stack, so it has to end before the result is read.
    WaitForSingleObject(thread.get(), 5000);
    EXPECT_NE(ping.answered, 0u);
    // An answer given only when the one-second wait ended would come well after 500 ms.
    EXPECT_LT(ping.answered, 500u) << "answered while the wait went on";
    EXPECT_EQ(g_answeredWhileWaiting, 1) << "the handler knew it ran inside the wait";
    EXPECT_FALSE(DiskWorkClient::WaitingOnThisThread());
    // Frees and collects the job while its event is still open; the event is destroyed before the
    // client.
    SetEvent(gate.get());
    Collect(client, 1, 5000);
}

TEST(DiskWorkers, VolumesAreDrivesAndShares) {
    const struct {
        const wchar_t* path;
        const wchar_t* volume;
    } cases[] = {{L"C:\\Windows", L"c:"},
                 {L"s:", L"s:"},
                 {L"\\\\Server\\Share\\x", L"\\\\server\\share"},
                 {L"//srv/docs", L"\\\\srv\\docs"},
                 {L"notepad.exe", L""},
                 {L"", L""},
                 {L"..\\x", L""}};
    // Drive letters and share names come out in lower case and forward slashes as backslashes; a
    // relative or empty path gives an empty volume.
    for (const auto& c : cases)
        EXPECT_EQ(VolumeOf(c.path), c.volume) << c.path;
}

} // namespace
