/*
 * Finds the DPI and monitor height a menu is laid out for, and supplies the menu font at a given
 * DPI. The newer system calls are looked up by name on first use and held as function pointers. A
 * null pointer or a failed call sends the caller on to the system DPI, or to scaling a font by
 * hand. Those pointers are the only state kept, so the functions can be called in any order.
 */
#include "MonitorDpi.h"

#include "MenuScale.h"
#include "SystemDlls.h"
#include "WinHandles.h"

namespace {

using GetDpiForMonitorProc = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SystemParametersInfoForDpiProc = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

GetDpiForMonitorProc GetDpiForMonitorCall() {
    // Loaded once and kept for the life of the process.
    static const GetDpiForMonitorProc call = [] {
        HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorProc>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return call;
}

SystemParametersInfoForDpiProc SystemParametersInfoForDpiCall() {
    static const SystemParametersInfoForDpiProc call = [] {
        // user32 is already in the process, as this code calls its functions directly, so its
        // handle is enough and no reference has to be released.
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<SystemParametersInfoForDpiProc>(reinterpret_cast<void*>(
                            GetProcAddress(user32, "SystemParametersInfoForDpi")))
                      : nullptr;
    }();
    return call;
}

using GetDpiForWindowProc = UINT(WINAPI*)(HWND);

GetDpiForWindowProc GetDpiForWindowCall() {
    static const GetDpiForWindowProc call = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<GetDpiForWindowProc>(
                            reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                      : nullptr;
    }();
    return call;
}

// A font height of -11 taken from 96 to 120 DPI is -13.75 and becomes -14. A DPI of zero or less
// returns the value unchanged, which also keeps zero out of the division.
int ScaleBetween(int value, int fromDpi, int toDpi) {
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi)
        return value;
    return MulDiv(value, toDpi, fromDpi);
}

} // namespace

int SystemDpi() {
    const WindowDc screen(nullptr);
    int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : kBaseDpi;
}

int MonitorDpiAt(POINT at) {
    if (GetDpiForMonitorProc call = GetDpiForMonitorCall()) {
        UINT x = 0, y = 0;
        HMONITOR monitor = MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST);
        // The vertical DPI is the one used, matching LOGPIXELSY in SystemDpi.
        if (monitor && SUCCEEDED(call(monitor, kEffectiveDpi, &x, &y)) && y > 0)
            return static_cast<int>(y);
    }
    return SystemDpi();
}

int MonitorHeightAt(POINT at) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST);
    // The top has to be subtracted because a monitor above the primary one has negative
    // coordinates: from -1080 to 0 is 1080 pixels.
    if (monitor && GetMonitorInfoW(monitor, &info))
        return static_cast<int>(info.rcMonitor.bottom - info.rcMonitor.top);
    return GetSystemMetrics(SM_CYSCREEN);
}

int WindowDpi(HWND window) {
    if (GetDpiForWindowProc call = GetDpiForWindowCall()) {
        // A null window gives 0 and so ends at the system DPI.
        const UINT dpi = window ? call(window) : 0;
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return SystemDpi();
}

LOGFONTW ScaleFontToDpi(const LOGFONTW& font, int fromDpi, int toDpi) {
    LOGFONTW scaled = font;
    scaled.lfHeight = ScaleBetween(font.lfHeight, fromDpi, toDpi);
    // A width of 0, which lets the system choose it, stays 0.
    scaled.lfWidth = ScaleBetween(font.lfWidth, fromDpi, toDpi);
    return scaled;
}

LOGFONTW MenuFontForDpi(int dpi) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpiProc call = SystemParametersInfoForDpiCall()) {
        if (call(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
            return metrics.lfMenuFont;
    }
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return ScaleFontToDpi(metrics.lfMenuFont, SystemDpi(), dpi);
    // No metrics at all: the GUI font, which is made for the system DPI.
    LOGFONTW font = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    return ScaleFontToDpi(font, SystemDpi(), dpi);
}
