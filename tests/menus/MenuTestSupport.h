#pragma once
// Fixtures for the menu tests: draw requests for the shared canvas, and a
// watcher that closes message boxes.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <windows.h>

#include "Canvas.h"
#include "TString.h"
#include "WinHandles.h"

namespace menutest {

// The shared drawing fixtures, under the names these tests use.
using nbtest::Canvas;
using nbtest::IconAlive;
using nbtest::MakeSolidBitmap;
using nbtest::MakeSolidIcon;

// A menu item draw request for the canvas.
DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, UINT state, RECT rect, HMENU menu = nullptr);

// Closes every message box this process shows while it lives and remembers
// their texts, so that a failure report cannot block a test.
class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // Texts of the message boxes closed so far, one per line.
    TString Seen();

private:
    void Watch();
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    TString m_seen;
    std::thread m_thread;
};

} // namespace menutest
