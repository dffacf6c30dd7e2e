#include "TypeIconShare.h"

namespace {

// Copying an icon costs about as much as a look-up under Wine: only the
// share's own copy and a rare answer that lost its first one are made.
UniqueIcon CopyOf(HICON icon) {
    return UniqueIcon(icon ? CopyIcon(icon) : nullptr);
}

} // namespace

UniqueIcon TypeIconShare::Icon(const IconKey& key, const std::function<UniqueIcon()>& lookUp,
                               bool& shared) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        shared = m_icons.count(key) > 0;
        if (shared)
            return UniqueIcon();
    }
    UniqueIcon icon = lookUp();
    UniqueIcon copy = CopyOf(icon.get());
    std::lock_guard<std::mutex> hold(m_lock);
    m_icons.emplace(key, std::move(copy)); // two workers at once: the first is kept
    return icon;
}

UniqueIcon TypeIconShare::Copy(const IconKey& key) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto found = m_icons.find(key);
    return found == m_icons.end() ? UniqueIcon() : CopyOf(found->second.get());
}

int TypeIconShare::Image(const IconKey& key, const std::function<int()>& lookUp) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto found = m_images.find(key);
        if (found != m_images.end())
            return found->second;
    }
    const int index = lookUp();
    std::lock_guard<std::mutex> hold(m_lock);
    return m_images.emplace(key, index).first->second;
}
