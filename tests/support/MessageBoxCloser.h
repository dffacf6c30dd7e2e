#pragma once
// A watcher that closes the message boxes this process shows, so that a
// failure report cannot block a test, and tells which it closed.
#include <atomic>
#include <mutex>
#include <thread>

#include "TString.h"

namespace nbtest {

// Closes every message box this process shows while it lives and remembers
// their texts.
class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // The boxes closed so far, one line each: "caption: message".
    TString Seen();

private:
    void Watch();
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    TString m_seen;
    std::thread m_thread;
};

} // namespace nbtest
