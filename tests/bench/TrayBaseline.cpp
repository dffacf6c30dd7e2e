// The bare baseline of the start-up benchmark: a window and a tray icon and,
// when a command file is named on the command line, its entries as bare
// owner-drawn items (a popup per submenu) that a tray click opens. Each popup
// looks up one icon per distinct source of its entries the first time it opens
// (a submenu shows the folder icon, open while it is selected).
// Started by startup_bench; never by CTest.
#include <map>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "BenchSupport.h"

namespace {

// The launcher's tray message and icon id, so that the benchmark clicks both
// programs the same way.
constexpr UINT kTrayMessage = WM_USER + 1;
constexpr UINT kTrayId = 10;
const wchar_t kWindowClass[] = L"NimbarBaseline_Window";

struct Entry {
    TString name;
    TString target;
    HICON icon = nullptr;
    bool looked = false;
    bool submenu = false;
};

std::vector<Entry> g_entries;     // an item's data is its index here
std::map<TString, HICON> g_icons; // one icon per distinct source, held for life
HMENU g_menu = nullptr;

TString TrimBlanks(const TString& text) {
    size_t first = text.find_first_not_of(L" \t");
    if (first == TString::npos)
        return TString();
    size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

void LoadFile(const TString& path) {
    std::vector<HMENU> open{g_menu};
    UINT id = 3500;
    for (const TString& raw : nbbench::ReadLines(path)) {
        TString line = TrimBlanks(raw);
        if (line.empty() || line[0] == L';')
            continue;
        size_t eq = line.find(L'=');
        Entry entry;
        entry.name = TrimBlanks(line.substr(0, eq));
        if (eq != TString::npos)
            entry.target = TrimBlanks(line.substr(eq + 1));
        if (line[0] == L'<' && open.size() > 1) {
            open.pop_back();
        } else if (line[0] == L'>') {
            HMENU popup = CreatePopupMenu();
            entry.name = TrimBlanks(entry.name.substr(1));
            entry.submenu = true;
            g_entries.push_back(entry);
            InsertMenuW(open.back(), static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP,
                        reinterpret_cast<UINT_PTR>(popup),
                        reinterpret_cast<LPCWSTR>(g_entries.size() - 1));
            open.push_back(popup);
        } else {
            g_entries.push_back(entry);
            InsertMenuW(open.back(), static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW, id++,
                        reinterpret_cast<LPCWSTR>(g_entries.size() - 1));
        }
    }
}

// What decides an entry's icon: a program's or icon file's own path (its
// first icon), else the document type, else the target itself (a folder).
HICON SourceIcon(const TString& target) {
    TString path = target;
    if (!path.empty() && path[0] == L'"')
        path = path.substr(1, path.find(L'"', 1) - 1);
    size_t dot = path.rfind(L'.');
    TString extension = dot == TString::npos || path.find(L'\\', dot) != TString::npos
                            ? TString()
                            : path.substr(dot);
    CharLowerW(&extension[0]);
    bool own = extension == L".exe" || extension == L".ico" || extension == L".dll";
    TString key = own || extension.empty() ? path : extension;
    auto found = g_icons.find(key);
    if (found != g_icons.end())
        return found->second;
    HICON icon = nullptr;
    if (own) {
        ExtractIconExW(key.c_str(), 0, nullptr, &icon, 1);
    } else {
        SHFILEINFOW info = {};
        SHGetFileInfoW(key.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_ICON | SHGFI_SMALLICON |
                           (extension.empty() ? 0 : SHGFI_USEFILEATTRIBUTES));
        icon = info.hIcon;
    }
    g_icons[key] = icon;
    return icon;
}

// A submenu's icon: a folder, closed or (while it is selected) open; two more
// distinct sources, each loaded once from the shell's own icons, as the
// launcher loads its folder icons from files or resources.
HICON FolderIcon(bool open) {
    const TString key = open ? L"<open folder>" : L"<folder>";
    auto found = g_icons.find(key);
    if (found != g_icons.end())
        return found->second;
    HICON icon = nullptr;
    ExtractIconExW(L"shell32.dll", open ? 4 : 3, nullptr, &icon, 1);
    g_icons[key] = icon;
    return icon;
}

LRESULT OnInitMenuPopup(HMENU popup) {
    const int count = GetMenuItemCount(popup);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &info))
            continue;
        Entry& entry = g_entries[info.dwItemData];
        if (!entry.looked && entry.submenu)
            entry.icon = FolderIcon(false);
        else if (!entry.looked && !entry.target.empty())
            entry.icon = SourceIcon(entry.target);
        entry.looked = true;
    }
    return 0;
}

void OnDrawItem(const DRAWITEMSTRUCT* item) {
    const Entry& entry = g_entries[item->itemData];
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const HICON icon = entry.submenu && selected ? FolderIcon(true) : entry.icon;
    if (icon)
        DrawIconEx(item->hDC, item->rcItem.left + 2, item->rcItem.top + 2, icon, 16, 16, 0, nullptr,
                   DI_NORMAL);
    RECT text = item->rcItem;
    text.left += 24;
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawTextW(item->hDC, entry.name.c_str(), static_cast<int>(entry.name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TrayIcon(HWND window, DWORD action) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kTrayId;
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    lstrcpynW(data.szTip, L"Baseline", ARRAYSIZE(data.szTip));
    Shell_NotifyIconW(action, &data);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        TrayIcon(window, NIM_ADD);
        g_menu = CreatePopupMenu();
        int count = 0;
        LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
        if (args && count > 1)
            LoadFile(args[1]);
        LocalFree(args);
        return 0;
    }
    case kTrayMessage:
        if (LOWORD(lParam) == WM_LBUTTONUP && GetMenuItemCount(g_menu) > 0) {
            POINT at;
            GetCursorPos(&at);
            SetForegroundWindow(window);
            TrackPopupMenu(g_menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
            PostMessageW(window, WM_NULL, 0, 0);
        }
        return 0;
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item->itemWidth = 200;
        item->itemHeight = 20;
        return TRUE;
    }
    case WM_DRAWITEM:
        OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DESTROY:
        TrayIcon(window, NIM_DELETE);
        DestroyMenu(g_menu);
        for (auto& icon : g_icons)
            if (icon.second)
                DestroyIcon(icon.second);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    if (!CreateWindowExW(0, kWindowClass, L"Baseline", 0, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                         nullptr, nullptr, instance, nullptr))
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
