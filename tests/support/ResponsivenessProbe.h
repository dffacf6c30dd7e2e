#pragma once
// Measures how quickly a window answers messages while a test does something
// that must not hold up its thread.
//
//     ResponsivenessProbe probe(mainWindow);
//     ... open a menu on the slow drive ...
//     probe.Stop();
//     EXPECT_LT(probe.LongestMs(), 50.0) << probe.Pings() << " pings";
#include <atomic>
#include <windows.h>

namespace nbtest {

// Pings a window from a thread of its own with WM_NULL (SendMessageTimeoutW),
// 10 ms after each answer, from construction to Stop, and records how long the
// longest ping waited for its answer. A window that stops answering shows as
// one long ping (cut at `limitMs`).
class ResponsivenessProbe {
public:
    explicit ResponsivenessProbe(HWND window, DWORD limitMs = 10000);
    ~ResponsivenessProbe(); // stops and joins
    ResponsivenessProbe(const ResponsivenessProbe&) = delete;
    ResponsivenessProbe& operator=(const ResponsivenessProbe&) = delete;

    // Stops pinging; the ping under way is waited for and counted (on the
    // window's own thread, Stop answers it). The figures stay.
    void Stop();
    double LongestMs() const;
    // The longest time from the start of one ping to the start of the next
    // (10 ms plus the ping when all is well): a long gap with short pings
    // means the probe itself was held up, and its figures miss that time.
    double LongestGapMs() const;
    unsigned Pings() const;
    // Pings that got no answer within `limitMs` or failed.
    unsigned Unanswered() const;

private:
    static DWORD WINAPI Run(void* probe);
    HWND m_window;
    DWORD m_limitMs;
    HANDLE m_stop;
    HANDLE m_thread = nullptr;
    std::atomic<long long> m_longestUs{0};
    std::atomic<long long> m_longestGapUs{0};
    std::atomic<unsigned> m_pings{0};
    std::atomic<unsigned> m_unanswered{0};
};

} // namespace nbtest
