/*
 * Holds the handles and the busy flag that the launcher's parts share, and wraps icon loading and
 * working-set trimming around single Windows calls.
 */
#include "LauncherState.h"

HINSTANCE g_hInstance = nullptr;
HWND g_hMainWnd = nullptr;
bool g_busy = false;

HICON LoadResourceIcon(int id, int size) {
    return static_cast<HICON>(
        LoadImageW(g_hInstance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HICON LoadIconFile(const TString& path, int size) {
    return static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

void TrimWorkingSet() {
    // Both limits at -1 ask Windows to remove as many pages as possible.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}
