#pragma once
// A skin bitmap shared by several menus. Every holder counts; the bitmap is
// deleted when the last holder lets go of it. GUI thread only.
#include <windows.h>

class SharedBitmap {
public:
    SharedBitmap() = default;
    // Takes a share of `bitmap` (none is allowed).
    explicit SharedBitmap(HBITMAP bitmap);
    ~SharedBitmap() { reset(); }
    SharedBitmap(const SharedBitmap& other);
    SharedBitmap& operator=(const SharedBitmap& other);
    SharedBitmap(SharedBitmap&& other) noexcept : m_bitmap(other.m_bitmap) {
        other.m_bitmap = nullptr;
    }
    SharedBitmap& operator=(SharedBitmap&& other) noexcept;

    HBITMAP get() const { return m_bitmap; }
    explicit operator bool() const { return m_bitmap != nullptr; }
    // Lets go of the current bitmap and takes a share of the new one.
    void reset(HBITMAP bitmap = nullptr);

    // Number of holders of a bitmap (0 when nobody holds it).
    static int HolderCount(HBITMAP bitmap);

private:
    HBITMAP m_bitmap = nullptr;
};
