/*
 * A background thread polls this process for visible dialogs, records the caption and child texts
 * of the first one found, and posts OK to it. Construction starts the thread, destruction stops
 * and joins it, and a lock guards the recorded text.
 */
#include "MessageBoxCloser.h"

#include <windows.h>

#include "LauncherHarness.h"

namespace nbtest {

// m_thread is declared last, so the flag, lock and text exist before Watch uses them.
MessageBoxCloser::MessageBoxCloser() : m_thread([this] { Watch(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
    m_stop = true;
    m_thread.join();
}

TString MessageBoxCloser::Seen() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_seen;
}

void MessageBoxCloser::Watch() {
    while (!m_stop) {
        const std::vector<HWND> boxes = ProcessWindows(GetCurrentProcessId(), L"#32770");
        if (!boxes.empty()) {
            HWND box = boxes.front();
            wchar_t caption[256] = {};
            GetWindowTextW(box, caption, 256);
            TString text;
            for (HWND child = GetWindow(box, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                wchar_t buffer[512] = {};
                GetWindowTextW(child, buffer, 512);
                if (buffer[0] && lstrcmpW(buffer, L"OK") != 0)
                    text += buffer;
            }
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_seen += TString(caption) + L": " + text + L"\n";
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Gives the box time to close, so that the next round is unlikely to record it twice.
            Sleep(200);
        }
        Sleep(50);
    }
}

} // namespace nbtest
