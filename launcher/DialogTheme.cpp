#include "DialogTheme.h"

#include "SystemDlls.h"
#include "WinHandles.h"

namespace {

bool g_dark = false;

HBRUSH SharedBrush(COLORREF colour) {
    // Two brushes for the life of the process, made when first needed.
    static UniqueBrush background(CreateSolidBrush(kDarkDialogBackground));
    static UniqueBrush field(CreateSolidBrush(kDarkFieldBackground));
    return colour == kDarkFieldBackground ? field.get() : background.get();
}

} // namespace

void SetDarkDialogs(bool dark) {
    g_dark = dark;
}

bool DarkDialogs() {
    return g_dark;
}

INT_PTR DialogColorMessage(UINT message, HDC dc) {
    if (!g_dark)
        return 0;
    // Fields are a shade lighter than the dialog, as in dark apps.
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const COLORREF background = field ? kDarkFieldBackground : kDarkDialogBackground;
    SetTextColor(dc, kDarkDialogText);
    SetBkColor(dc, background);
    return reinterpret_cast<INT_PTR>(SharedBrush(background));
}

bool SetDarkTitleBar(HWND window, bool dark) {
    // DWMWA_USE_IMMERSIVE_DARK_MODE: 20 since Windows 10 20H1, 19 before.
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");
    static auto set = dwm ? reinterpret_cast<SetAttribute>(reinterpret_cast<void*>(
                                GetProcAddress(dwm, "DwmSetWindowAttribute")))
                          : nullptr;
    if (!set || !window)
        return false;
    const BOOL value = dark ? TRUE : FALSE;
    return SUCCEEDED(set(window, 20, &value, sizeof value)) ||
           SUCCEEDED(set(window, 19, &value, sizeof value));
}
