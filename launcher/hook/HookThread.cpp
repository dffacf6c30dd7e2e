#include "HookThread.h"

struct HookThread::StartRequest {
    HookThread* owner;
    int type;
    HOOKPROC procedure;
    HMODULE module;
    HANDLE ready; // set once `installed` is known
    bool installed;
};

DWORD WINAPI HookThread::Main(void* parameter) {
    auto* request = static_cast<StartRequest*>(parameter);
    HookThread* owner = request->owner;
    // The thread's queue, made before the start is reported, so that the
    // WM_QUIT of Stop always finds it.
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    owner->m_hook = SetWindowsHookExW(request->type, request->procedure, request->module, 0);
    const bool installed = owner->m_hook != nullptr;
    request->installed = installed;
    SetEvent(request->ready); // the request is gone after this
    if (!installed)
        return 0;
    // The hook is called from inside GetMessageW; WM_QUIT from Stop ends it.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    }
    UnhookWindowsHookEx(owner->m_hook);
    owner->m_hook = nullptr;
    return 0;
}

bool HookThread::Start(int type, HOOKPROC procedure, HMODULE module) {
    if (m_thread)
        return true;
    UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready)
        return false;
    StartRequest request{this, type, procedure, module, ready.get(), false};
    m_thread.reset(CreateThread(nullptr, 0, Main, &request, 0, &m_threadId));
    if (!m_thread)
        return false;
    // The thread sets `ready` unless it dies first.
    HANDLE waits[2] = {ready.get(), m_thread.get()};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (request.installed)
        return true;
    WaitForSingleObject(m_thread.get(), INFINITE);
    m_thread.reset();
    m_threadId = 0;
    return false;
}

void HookThread::Stop() {
    if (!m_thread)
        return;
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(m_thread.get(), INFINITE);
    m_thread.reset();
    m_threadId = 0;
}
