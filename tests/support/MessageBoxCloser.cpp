#include "MessageBoxCloser.h"

#include <windows.h>

namespace nbtest {

MessageBoxCloser::MessageBoxCloser() : m_thread([this] { Watch(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
    m_stop = true;
    m_thread.join();
}

TString MessageBoxCloser::Seen() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_seen;
}

namespace {

struct DialogSearch {
    DWORD process;
    HWND found;
};

// The first visible dialog box of the process (a named callback: a lambda
// would have the wrong calling convention in a 32-bit build).
BOOL CALLBACK FindProcessDialog(HWND wnd, LPARAM param) {
    auto* s = reinterpret_cast<DialogSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (process == s->process && IsWindowVisible(wnd) && lstrcmpW(cls, L"#32770") == 0) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void MessageBoxCloser::Watch() {
    while (!m_stop) {
        DialogSearch search = {GetCurrentProcessId(), nullptr};
        EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            wchar_t caption[256] = {};
            GetWindowTextW(search.found, caption, 256);
            TString text;
            for (HWND child = GetWindow(search.found, GW_CHILD); child;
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
            PostMessageW(search.found, WM_COMMAND, IDOK, 0);
            Sleep(200);
        }
        Sleep(50);
    }
}

} // namespace nbtest
