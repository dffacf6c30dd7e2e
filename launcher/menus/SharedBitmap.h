#pragma once
// A skin bitmap shared by several menus: copies share it, and the last one to
// let go deletes it. GUI thread only.
#include <memory>
#include <type_traits>
#include <windows.h>

class SharedBitmap {
public:
    SharedBitmap() = default;
    // Owns `bitmap` from now on (none is allowed). A bitmap is handed over
    // once; more holders come from copies.
    explicit SharedBitmap(HBITMAP bitmap);

    HBITMAP get() const { return m_bitmap.get(); }
    explicit operator bool() const { return m_bitmap != nullptr; }
    void reset() { m_bitmap.reset(); }
    // How many hold this bitmap (0 for none).
    long Holders() const { return m_bitmap.use_count(); }

private:
    std::shared_ptr<std::remove_pointer_t<HBITMAP>> m_bitmap;
};
