#pragma once
// Move-only owners for Win32 handles. Each wrapper releases exactly what it owns;
// shared handles (system icons, stock objects) are never put into one.
#include <cstdio>
#include <utility>
#include <windows.h>
#include <objbase.h>

template <typename H, typename Traits> class UniqueWin {
public:
    UniqueWin() = default;
    explicit UniqueWin(H h) : m_h(h) {}
    ~UniqueWin() { reset(); }
    UniqueWin(const UniqueWin&) = delete;
    UniqueWin& operator=(const UniqueWin&) = delete;
    UniqueWin(UniqueWin&& other) noexcept : m_h(other.release()) {}
    UniqueWin& operator=(UniqueWin&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    H get() const { return m_h; }
    explicit operator bool() const { return Traits::IsValid(m_h); }
    H release() {
        H h = m_h;
        m_h = Traits::Invalid();
        return h;
    }
    // For a call that hands a new handle out through a pointer (a registry
    // key's opening): what was held is closed first.
    H* put() {
        reset();
        return &m_h;
    }
    // Takes h and closes what was held before; resetting to the handle already
    // held keeps it open.
    void reset(H h = Traits::Invalid()) {
        if (h == m_h)
            return;
        H old = m_h;
        m_h = h;
        if (Traits::IsValid(old))
            Traits::Close(old);
    }

private:
    H m_h = Traits::Invalid();
};

namespace winhandle_traits {
struct Kernel {
    static HANDLE Invalid() { return nullptr; }
    static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct FindFile {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(HANDLE h) { FindClose(h); }
};
struct Icon {
    static HICON Invalid() { return nullptr; }
    static bool IsValid(HICON h) { return h != nullptr; }
    static void Close(HICON h) { DestroyIcon(h); }
};
struct Menu {
    static HMENU Invalid() { return nullptr; }
    static bool IsValid(HMENU h) { return h != nullptr; }
    static void Close(HMENU h) { DestroyMenu(h); }
};
template <typename G> struct GdiObject {
    static G Invalid() { return nullptr; }
    static bool IsValid(G h) { return h != nullptr; }
    static void Close(G h) { DeleteObject(h); }
};
struct MemoryDc {
    static HDC Invalid() { return nullptr; }
    static bool IsValid(HDC h) { return h != nullptr; }
    static void Close(HDC h) { DeleteDC(h); }
};
struct RegKey {
    static HKEY Invalid() { return nullptr; }
    static bool IsValid(HKEY h) { return h != nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};
struct Module {
    static HMODULE Invalid() { return nullptr; }
    static bool IsValid(HMODULE h) { return h != nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};
struct Window {
    static HWND Invalid() { return nullptr; }
    static bool IsValid(HWND h) { return h != nullptr; }
    static void Close(HWND h) { DestroyWindow(h); }
};
struct File {
    static FILE* Invalid() { return nullptr; }
    static bool IsValid(FILE* f) { return f != nullptr; }
    static void Close(FILE* f) { fclose(f); }
};
} // namespace winhandle_traits

using UniqueHandle = UniqueWin<HANDLE, winhandle_traits::Kernel>;
using UniqueFindHandle = UniqueWin<HANDLE, winhandle_traits::FindFile>;
using UniqueIcon = UniqueWin<HICON, winhandle_traits::Icon>;
using UniqueMenu = UniqueWin<HMENU, winhandle_traits::Menu>;
using UniqueBitmap = UniqueWin<HBITMAP, winhandle_traits::GdiObject<HBITMAP>>;
using UniqueBrush = UniqueWin<HBRUSH, winhandle_traits::GdiObject<HBRUSH>>;
using UniquePen = UniqueWin<HPEN, winhandle_traits::GdiObject<HPEN>>;
using UniqueFont = UniqueWin<HFONT, winhandle_traits::GdiObject<HFONT>>;
using UniqueMemoryDc = UniqueWin<HDC, winhandle_traits::MemoryDc>;
using UniqueKey = UniqueWin<HKEY, winhandle_traits::RegKey>;
using UniqueModule = UniqueWin<HMODULE, winhandle_traits::Module>;
using UniqueWindow = UniqueWin<HWND, winhandle_traits::Window>;
using UniqueFile = UniqueWin<FILE*, winhandle_traits::File>;

// Closes a file that was written to and tells whether everything buffered
// reached it; false when nothing was open.
inline bool CloseWrittenFile(UniqueFile& file) {
    FILE* f = file.release();
    return f && fclose(f) == 0;
}

// Which part of a window a WindowDc draws on.
enum class DcArea { Client, WholeWindow };

// A DC obtained with GetDC (or GetWindowDC), released with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND wnd, DcArea area = DcArea::Client)
        : m_wnd(wnd), m_dc(area == DcArea::WholeWindow ? GetWindowDC(wnd) : GetDC(wnd)) {}
    ~WindowDc() {
        if (m_dc)
            ReleaseDC(m_wnd, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// Selects a GDI object into a DC for the lifetime of the guard.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(obj ? SelectObject(dc, obj) : nullptr) {}
    ~SelectGuard() {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// COM for the calling thread (single-threaded apartment) while the owner
// lives: made once where the thread starts, so that objects that come and go
// never end COM under one another. A deferred apartment starts at Start(),
// still on the owner's thread.
class ComApartment {
public:
    enum Timing { kNow, kDeferred };
    explicit ComApartment(Timing timing = kNow) : m_initialized(timing == kNow && Begin()) {}
    ~ComApartment() {
        if (m_initialized)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool Initialized() const { return m_initialized; }
    // Starts COM unless it runs already; whether it runs.
    bool Start() {
        if (!m_initialized)
            m_initialized = Begin();
        return m_initialized;
    }

private:
    static bool Begin() { return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }

    bool m_initialized;
};

// Releases a COM interface pointer.
template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T** put() {
        reset();
        return &m_p;
    }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};
