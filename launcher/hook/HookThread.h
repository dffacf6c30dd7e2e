#pragma once
// A thread of its own for a low-level hook. Windows calls a low-level hook on
// the thread that installed it, from inside that thread's message loop, and
// holds up the input of the whole desktop until it returns. On a thread that
// is busy with anything else (a menu filling, a long reload) the hook would
// freeze the mouse for every program, and Windows removes a hook that misses
// its time-out. This thread installs the hook, waits for messages so that the
// hook can be called, and does nothing else.
#include <windows.h>

#include "WinHandles.h"

class HookThread {
public:
    HookThread() = default;
    // Never waits for the thread: it may run while the library is unloaded,
    // where no thread can end. Stop first.
    ~HookThread() = default;
    HookThread(const HookThread&) = delete;
    HookThread& operator=(const HookThread&) = delete;

    // Starts the thread, which installs a hook of `type` with `procedure` of
    // `module` for every thread of the desktop; returns once the hook is in
    // place (true) or could not be installed (false, and no thread is left).
    // True at once when the thread runs already.
    bool Start(int type, HOOKPROC procedure, HMODULE module);
    // Removes the hook and waits for the thread to end.
    void Stop();

    bool Running() const { return static_cast<bool>(m_thread); }
    // The hook, for CallNextHookEx on the hook's thread.
    HHOOK Hook() const { return m_hook; }

private:
    struct StartRequest;
    static DWORD WINAPI Main(void* parameter);

    UniqueHandle m_thread;
    DWORD m_threadId = 0;
    HHOOK m_hook = nullptr; // set and cleared on the hook's thread
};
