#pragma once
// Fixtures for the menu tests: a 32-bit DIB section to paint items into, solid
// icons and bitmaps, and command files.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <windows.h>

#include "TString.h"
#include "WinHandles.h"

namespace menutest {

// A top-down 32-bit canvas with its own memory DC.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return m_dc.get(); }
    COLORREF At(int x, int y) const;
    // Number of pixels of the colour inside [left, right) x [top, bottom).
    int Count(COLORREF color, RECT area) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width, m_height;
    UniqueMemoryDc m_dc;
    UniqueBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// A 16 x 16 (or size x size) icon in one opaque colour.
HICON MakeSolidIcon(COLORREF color, int size = 16);
// A bitmap in one colour.
HBITMAP MakeSolidBitmap(COLORREF color, int width, int height);
// True while the icon handle is still valid.
bool IconAlive(HICON icon);

// A menu item draw request for the canvas.
DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, UINT state, RECT rect, HMENU menu = nullptr);

// Closes every message box this process shows while it lives and remembers
// their texts, so that a failure report cannot block a test.
class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // Texts of the message boxes closed so far, one per line.
    TString Seen();

private:
    void Watch();
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    TString m_seen;
    std::thread m_thread;
};

} // namespace menutest
