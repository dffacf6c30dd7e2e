/*
 * Gives menu tests something to draw on, samples to draw and a way past blocking message boxes. A
 * canvas selects a 32-bit bitmap into a memory device context, so that tests draw through GDI and
 * then read the pixels straight from memory. The message box watcher runs on its own thread from
 * construction to destruction, and shares its stop flag and the collected text with the test's
 * thread.
 */
#include "MenuTestSupport.h"

#include <vector>

namespace menutest {

Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at y * m_width as At expects.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc.reset(CreateCompatibleDC(nullptr));
    m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The bitmap owns this memory, so the pointer is good only while the bitmap lives.
    m_bits = static_cast<uint32_t*>(bits);
    m_old = SelectObject(m_dc.get(), m_bitmap.get());
    RECT all = {0, 0, width, height};
    UniqueBrush brush(CreateSolidBrush(fill));
    FillRect(m_dc.get(), &all, brush.get());
    GdiFlush();
}

Canvas::~Canvas() {
    // A bitmap can't be deleted while selected into a device context, so the original goes back
    // before the members release their handles.
    if (m_old)
        SelectObject(m_dc.get(), m_old);
}

COLORREF Canvas::At(int x, int y) const {
    // GDI may batch drawing calls; without the flush the memory could still hold old pixels.
    GdiFlush();
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint32_t v = m_bits[y * m_width + x];
    // The pixel holds red in the high byte and COLORREF in the low one: 0x00FF0000 becomes
    // RGB(255, 0, 0), which is 0x000000FF.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// The right and bottom edges are excluded, as in GDI rectangles.
int Canvas::Count(COLORREF color, RECT area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == color)
                ++n;
    return n;
}

// The caller owns the returned bitmap and must delete it.
HBITMAP MakeSolidBitmap(COLORREF color, int width, int height) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HICON MakeSolidIcon(COLORREF color, int size) {
    HBITMAP colorBits = MakeSolidBitmap(color, size, size);
    // Mask rows are padded to 16 bits: size 20 gives 4 bytes a row, 80 in all. Zero bits make
    // every pixel opaque.
    std::vector<unsigned char> maskBits(static_cast<size_t>(((size + 15) / 16) * 2 * size), 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.xHotspot = static_cast<DWORD>(size / 2);
    info.yHotspot = static_cast<DWORD>(size / 2);
    info.hbmMask = mask;
    info.hbmColor = colorBits;
    HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so these can go.
    DeleteObject(mask);
    DeleteObject(colorBits);
    return icon;
}

bool IconAlive(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return false;
    // GetIconInfo creates new bitmaps on each call, which would leak if kept.
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return true;
}

DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, UINT state, RECT rect, HMENU menu) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    // For menu items this field carries the menu handle, hence the cast.
    dis.hwndItem = reinterpret_cast<HWND>(menu);
    dis.hDC = dc;
    dis.rcItem = rect;
    return dis;
}

MessageBoxCloser::MessageBoxCloser() : m_thread([this] { Watch(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
    m_stop = true;
    // Waits for the watcher to leave its loop, which can take both sleeps, about 250 ms.
    m_thread.join();
}

TString MessageBoxCloser::Seen() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_seen;
}

namespace {

struct DialogSearch {
    DWORD process;
    HWND found;
};

// The first visible dialog box of the process (a named callback: a lambda
// would have the wrong calling convention in a 32-bit build).
BOOL CALLBACK FindProcessDialog(HWND wnd, LPARAM param) {
    auto* s = reinterpret_cast<DialogSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    wchar_t cls[32] = {};
    GetClassNameW(wnd, cls, 32);
    if (process == s->process && IsWindowVisible(wnd) && lstrcmpW(cls, L"#32770") == 0) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void MessageBoxCloser::Watch() {
    while (!m_stop) {
        DialogSearch search = {GetCurrentProcessId(), nullptr};
        EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            wchar_t caption[256] = {};
            GetWindowTextW(search.found, caption, 256);
            TString text;
            for (HWND child = GetWindow(search.found, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                wchar_t buffer[512] = {};
                GetWindowTextW(child, buffer, 512);
                // Leaves out the button's caption, so just the message is recorded.
                if (buffer[0] && lstrcmpW(buffer, L"OK") != 0)
                    text += buffer;
            }
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_seen += TString(caption) + L": " + text + L"\n";
            }
            // Posting doesn't wait for the box. The pause after it gives the box time to close
            // before the next search could record it again.
            PostMessageW(search.found, WM_COMMAND, IDOK, 0);
            Sleep(200);
        }
        Sleep(50);
    }
}

} // namespace menutest
