/*
 * A second thread pings a window with WM_NULL, pausing up to 10 ms between pings, and keeps the
 * longest answer time, the longest distance between ping starts and the counts. Stop ends that
 * thread and does nothing when called again; the destructor runs it before closing the event the
 * thread waits on.
 */
#include "ResponsivenessProbe.h"

namespace nbtest {

ResponsivenessProbe::ResponsivenessProbe(HWND window, DWORD limitMs)
    : m_window(window), m_limitMs(limitMs), m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

ResponsivenessProbe::~ResponsivenessProbe() {
    Stop();
    CloseHandle(m_stop);
}

DWORD WINAPI ResponsivenessProbe::Run(void* probe) {
    ResponsivenessProbe& self = *static_cast<ResponsivenessProbe*>(probe);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER previous = {};
    while (WaitForSingleObject(self.m_stop, 10) == WAIT_TIMEOUT) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (previous.QuadPart) {
            // Measured start to start, so it includes the previous ping and the pause: at
            // 10,000,000 ticks a second, 250,000 ticks give 25,000 us, which LongestGapMs returns
            // as 25.0.
            long long gap = (start.QuadPart - previous.QuadPart) * 1000000 / frequency.QuadPart;
            if (gap > self.m_longestGapUs)
                self.m_longestGapUs = gap;
        }
        previous = start;
        DWORD_PTR result = 0;
        LRESULT answered =
            SendMessageTimeoutW(self.m_window, WM_NULL, 0, 0, SMTO_NORMAL, self.m_limitMs, &result);
        QueryPerformanceCounter(&end);
        long long us = (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
        if (us > self.m_longestUs)
            self.m_longestUs = us;
        ++self.m_pings;
        // A ping that timed out still counts in m_pings and m_longestUs.
        if (!answered)
            ++self.m_unanswered;
    }
    return 0;
}

void ResponsivenessProbe::Stop() {
    if (!m_thread)
        return;
    SetEvent(m_stop);
    // The window may be this thread's: answer its pings until the probe ends.
    while (MsgWaitForMultipleObjects(1, &m_thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
           WAIT_OBJECT_0 + 1) {
        MSG msg;
        // Peeking delivers the waiting sent messages; PM_NOREMOVE leaves posted ones in the queue.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(m_thread);
    m_thread = nullptr;
}

double ResponsivenessProbe::LongestMs() const {
    return m_longestUs / 1000.0;
}
double ResponsivenessProbe::LongestGapMs() const {
    return m_longestGapUs / 1000.0;
}
unsigned ResponsivenessProbe::Pings() const {
    return m_pings;
}
unsigned ResponsivenessProbe::Unanswered() const {
    return m_unanswered;
}

} // namespace nbtest
