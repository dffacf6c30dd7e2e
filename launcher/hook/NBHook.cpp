// NB.dll: a low-level mouse hook that reports middle clicks on the desktop
// background and the bare taskbar to the launcher in the same process. The
// hook runs on a thread of its own, so that the mouse never waits for the
// launcher's thread.
#include "NBHook.h"

#include "HookDecision.h"
#include "HookThread.h"

namespace {

HookThread g_thread;
// Used on the hook's thread only (and reset while no hook runs).
nbhook::MiddleClickState g_state;

TString ClassOf(HWND window) {
    wchar_t name[256] = {};
    if (!window || GetClassNameW(window, name, 256) == 0)
        return TString();
    return name;
}

// The launcher's main window in this process; several launchers with different
// instance names may run at once, each with its own hook.
HWND FindLauncherWindow() {
    const DWORD self = GetCurrentProcessId();
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, kLauncherWindowClass, nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == self)
            return window;
    }
    return nullptr;
}

nbhook::ClickPlace PlaceAt(POINT pt) {
    HWND window = WindowFromPoint(pt);
    nbhook::PointedWindow pointed;
    pointed.windowClass = ClassOf(window);
    pointed.rootClass = ClassOf(window ? GetAncestor(window, GA_ROOT) : nullptr);
    return nbhook::ClassifyClickPlace(pointed);
}

LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM message, LPARAM lParam) {
    if (code == HC_ACTION && (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP)) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        HWND launcher = FindLauncherWindow();
        nbhook::HookAction action;
        if (message == WM_MBUTTONDOWN)
            action = nbhook::OnMiddleDown(g_state, PlaceAt(info->pt), launcher != nullptr);
        else
            action = nbhook::OnMiddleUp(g_state, GetAsyncKeyState(VK_CONTROL) < 0);
        // Posted, never sent: a hook procedure must return quickly.
        if (action.report && launcher)
            PostMessageW(launcher, WM_HOOK_CLICK, action.wParam, 0);
        if (action.swallow)
            return 1;
    }
    return CallNextHookEx(g_thread.Hook(), code, message, lParam);
}

} // namespace

extern "C" __declspec(dllexport) BOOL __cdecl OpenHook(HMODULE self) {
    if (g_thread.Running())
        return TRUE;
    g_state = nbhook::MiddleClickState();
    return g_thread.Start(WH_MOUSE_LL, LowLevelMouseProc, self);
}

extern "C" __declspec(dllexport) void __cdecl CloseHook() {
    g_thread.Stop();
    g_state = nbhook::MiddleClickState();
}
