#pragma once
// The interface between the launcher and its middle-click hook library NB.dll.
//
// The launcher loads NB.dll from its own folder, calls OpenHook with the
// library's module handle and, before freeing it, CloseHook. While open, the
// library posts WM_HOOK_CLICK to the launcher's main window (class
// "Nimbar_WindowClass", owned by the same process) for every middle click on
// the desktop background or the bare taskbar; see HookDecision.h for which
// clicks count and when wParam is non-zero.
#include <windows.h>

constexpr UINT WM_HOOK_CLICK = WM_USER + 4;
constexpr const wchar_t* kLauncherWindowClass = L"Nimbar_WindowClass";

// Exported as "OpenHook": installs the hook on a thread of the library's own,
// which does nothing but wait for the hook's calls. True when the hook is
// active.
using OpenHookProc = BOOL(__cdecl*)(HMODULE self);
// Exported as "CloseHook": removes the hook and ends its thread (before the
// library may be freed).
using CloseHookProc = void(__cdecl*)();
