#include "SharedBitmap.h"

#include <map>

namespace {

// How many SharedBitmaps hold each bitmap.
std::map<HBITMAP, int> g_holders;

void Take(HBITMAP bitmap) {
    if (bitmap)
        ++g_holders[bitmap];
}

void Release(HBITMAP bitmap) {
    if (!bitmap)
        return;
    auto it = g_holders.find(bitmap);
    if (it == g_holders.end())
        return;
    if (--it->second <= 0) {
        g_holders.erase(it);
        DeleteObject(bitmap);
    }
}
} // namespace

SharedBitmap::SharedBitmap(HBITMAP bitmap) : m_bitmap(bitmap) {
    Take(m_bitmap);
}

SharedBitmap::SharedBitmap(const SharedBitmap& other) : m_bitmap(other.m_bitmap) {
    Take(m_bitmap);
}

SharedBitmap& SharedBitmap::operator=(const SharedBitmap& other) {
    if (this != &other)
        reset(other.m_bitmap);
    return *this;
}

SharedBitmap& SharedBitmap::operator=(SharedBitmap&& other) noexcept {
    if (this != &other) {
        HBITMAP incoming = other.m_bitmap;
        other.m_bitmap = nullptr;
        Release(m_bitmap);
        m_bitmap = incoming;
    }
    return *this;
}

void SharedBitmap::reset(HBITMAP bitmap) {
    if (bitmap == m_bitmap)
        return;
    Take(bitmap);
    Release(m_bitmap);
    m_bitmap = bitmap;
}

int SharedBitmap::HolderCount(HBITMAP bitmap) {
    auto it = g_holders.find(bitmap);
    return it == g_holders.end() ? 0 : it->second;
}
