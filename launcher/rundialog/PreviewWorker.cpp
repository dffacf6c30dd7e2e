#include "PreviewWorker.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "FileStrFnc.h"
#include "FolderListing.h"
#include "IconLookup.h"
#include "LookupSnapshot.h"

namespace {

constexpr size_t kMaxKeptIcons = 64;

UniqueIcon IconOf(const IconPath& candidate) {
    CriticalErrorModeScope quietDrives;
    return candidate.listingItem ? FindIconAt(candidate.path, 0, true, false)
                                 : FindIconForPath(candidate.path, 0, true);
}

// Posts `object` to the dialog; frees it with `free` when the dialog is gone.
template <typename T, typename Free>
void PostOrFree(HWND dialog, UINT message, WPARAM wParam, T* object, Free free) {
    if (!PostMessageW(dialog, message, wParam, reinterpret_cast<LPARAM>(object)))
        free(object);
}

} // namespace

UniqueIcon FindFirstIcon(const IconPaths& candidates) {
    for (const IconPath& candidate : candidates) {
        if (UniqueIcon icon = IconOf(candidate))
            return icon;
    }
    return UniqueIcon();
}

struct PreviewWorker::Shared {
    HWND dialog = nullptr;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    bool pending = false;
    unsigned number = 0;
    IconPaths candidates;
};

namespace {

// The icons found so far, by candidate, for as long as the box is open: typing
// on after a program's name asks for its icon again at every key.
class KeptIcons {
public:
    UniqueIcon Find(const IconPaths& candidates) {
        const TString key = KeyOf(candidates);
        auto kept = m_icons.find(key);
        if (kept == m_icons.end()) {
            if (m_icons.size() >= kMaxKeptIcons)
                m_icons.clear();
            kept = m_icons.emplace(key, FindFirstIcon(candidates)).first;
        }
        return UniqueIcon(kept->second ? CopyIcon(kept->second.get()) : nullptr);
    }

private:
    static TString KeyOf(const IconPaths& candidates) {
        TString key;
        for (const IconPath& candidate : candidates)
            key += (candidate.listingItem ? L"1" : L"0") + candidate.path + L'\n';
        return key;
    }
    std::map<TString, UniqueIcon> m_icons;
};

} // namespace

PreviewWorker::~PreviewWorker() {
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->stop = true;
    m_shared->wake.notify_one();
}

bool PreviewWorker::Start(HWND dialog) {
    if (m_shared)
        return true;
    auto shared = std::make_shared<Shared>();
    shared->dialog = dialog;
    try {
        std::thread(Serve, shared).detach();
    } catch (...) {
        return false;
    }
    m_shared = std::move(shared);
    return true;
}

void PreviewWorker::RequestIcon(unsigned number, IconPaths candidates) {
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->number = number;
    m_shared->candidates = std::move(candidates);
    m_shared->pending = true;
    m_shared->wake.notify_one();
}

void PreviewWorker::Serve(std::shared_ptr<Shared> shared) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    ComApartment com; // the shell's icon look-ups want one
    PostOrFree(shared->dialog, WM_RUN_LOOKUPS_READY, 0, LookupSnapshot::Take().release(),
               [](LookupSnapshot* snapshot) { delete snapshot; });
    KeptIcons kept;
    for (;;) {
        unsigned number = 0;
        IconPaths candidates;
        {
            std::unique_lock<std::mutex> hold(shared->lock);
            shared->wake.wait(hold, [&] { return shared->stop || shared->pending; });
            if (shared->stop)
                return;
            shared->pending = false;
            number = shared->number;
            candidates = std::move(shared->candidates);
        }
        PostOrFree(shared->dialog, WM_RUN_PREVIEW_ICON, number, kept.Find(candidates).release(),
                   [](HICON icon) {
                       if (icon)
                           DestroyIcon(icon);
                   });
    }
}
