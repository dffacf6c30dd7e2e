#pragma once
// The icons of file types, shared by the disk workers of one menu. The menu's
// own cache lives on its thread and learns an item's key only from the job
// that found it, so the jobs of a hundred documents of one type, asked for at
// once, would each ask the shell for the same icon; they ask it once here.
#include <functional>
#include <mutex>
#include <unordered_map>

#include "IconCache.h"
#include "WinHandles.h"

class TypeIconShare {
public:
    // The icon under `key` as `lookUp` finds it, when no job has looked it up
    // yet; the share keeps a copy. When one has, nothing is looked up or
    // copied and `shared` is set: the icon (or that there is none) is here.
    UniqueIcon Icon(const IconKey& key, const std::function<UniqueIcon()>& lookUp, bool& shared);
    // A copy of the icon kept under `key`, for an answer that came without one.
    UniqueIcon Copy(const IconKey& key);
    // The system image-list index under `key`, looked up the first time.
    int Image(const IconKey& key, const std::function<int()>& lookUp);

private:
    std::mutex m_lock;
    std::unordered_map<IconKey, UniqueIcon, IconKeyHash> m_icons;
    std::unordered_map<IconKey, int, IconKeyHash> m_images;
};
