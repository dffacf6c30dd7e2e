#include "TrayIcon.h"

#include <algorithm>
#include <cwchar>
#include "LauncherState.h"
#include "Options.h"
#include "Settings.h"
#include "SettingIcon.h"
#include "resource.h"

namespace {

void CopyCut(wchar_t* dest, size_t capacity, const TString& text, size_t maxChars) {
    size_t n = std::min({text.size(), maxChars, capacity - 1});
    wmemcpy(dest, text.data(), n);
    dest[n] = L'\0';
}

struct TrayState {
    // The icon file named in the settings.
    SettingIcon icon{L"trayicon", L".\\NBTray.ico"};
    // The application icon in its place while there is none: a shared resource
    // icon, loaded when first needed and never destroyed.
    HICON appIcon = nullptr;
};
TrayState g_tray;

} // namespace

TString TrayTip(const TString& sid) {
    TString tip = L"Nimbar";
    if (!sid.empty())
        tip += L" [" + sid + L"]";
    if (tip.size() > 127)
        tip.resize(127);
    return tip;
}

NOTIFYICONDATAW MakeTrayIconData(HWND window, HICON icon, HICON fallback, const TString& tip,
                                 const TString& balloon) {
    NOTIFYICONDATAW data = {};
    data.cbSize = NOTIFYICONDATAW_V3_SIZE;
    data.hWnd = window;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    data.uCallbackMessage = WM_TRAY_CALLBACK;
    data.hIcon = icon ? icon : fallback;
    CopyCut(data.szTip, ARRAYSIZE(data.szTip), tip, 127);
    CopyCut(data.szInfo, ARRAYSIZE(data.szInfo), balloon, 255);
    if (!balloon.empty()) {
        CopyCut(data.szInfoTitle, ARRAYSIZE(data.szInfoTitle), tip, 63);
        data.uTimeout = 5000;
    }
    return data;
}

HICON TrayIconHandle() {
    return g_tray.icon.get();
}

void LoadTrayIconFromSettings() {
    g_tray.icon.Load(GetSettings());
}

BOOL SetTrayIcon(HWND window, DWORD action, HICON icon, const TString& balloon) {
    if (!g_tray.appIcon)
        g_tray.appIcon = LoadIconW(g_hInstance, MAKEINTRESOURCEW(IDI_NIMBAR));
    NOTIFYICONDATAW data =
        MakeTrayIconData(window, icon, g_tray.appIcon, TrayTip(Option(L"sid")), balloon);
    const BOOL done = Shell_NotifyIconW(action, &data);
    if (done && action == NIM_ADD) {
        // The notification version that reports the keyboard (Enter, Space,
        // Shift+F10, the menu key) on the icon; mouse messages stay as they are.
        data.uVersion = NOTIFYICON_VERSION_4;
        Shell_NotifyIconW(NIM_SETVERSION, &data);
    }
    return done;
}
