#include "PreviewWorker.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "FileStrFnc.h"
#include "FolderListing.h"
#include "IconLookup.h"
#include "LookupSnapshot.h"

namespace {

constexpr size_t kMaxKeptIcons = 64;
// How long the process's end waits for a look-up under way.
constexpr DWORD kStopWaitMs = 100;

UniqueIcon IconOf(const IconPath& candidate) {
    CriticalErrorModeScope quietDrives;
    return candidate.listingItem ? FindIconAt(candidate.path, 0, true, false)
                                 : FindIconForPath(candidate.path, 0, true);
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
    std::mutex lock;
    std::condition_variable wake;
    HWND dialog = nullptr;
    // Requests.
    bool stop = false;
    bool lookupsWanted = false;
    bool forgetIcons = false;
    bool iconWanted = false;
    unsigned number = 0;
    IconPaths candidates;
    // Answers not taken yet.
    std::unique_ptr<LookupSnapshot> lookups;
    bool answered = false;
    unsigned answerNumber = 0;
    // Held by the thread's KeptIcons. Icons are made and destroyed on the
    // thread that made them (Wine lets only that thread destroy one), so the
    // dialog takes a copy of its own.
    HICON answer = nullptr;
};

namespace {

// The icons found so far, by candidates, for the dialog being served: typing
// on after a program's name asks for its icon again at every key.
class KeptIcons {
public:
    // The icon stays held here until Clear.
    HICON Find(const IconPaths& candidates) {
        const TString key = KeyOf(candidates);
        auto kept = m_icons.find(key);
        if (kept == m_icons.end())
            kept = m_icons.emplace(key, FindFirstIcon(candidates)).first;
        return kept->second.get();
    }
    bool Full() const { return m_icons.size() >= kMaxKeptIcons; }
    void Clear() { m_icons.clear(); }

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

bool PreviewWorker::Attach(HWND dialog) {
    if (!m_shared) {
        auto shared = std::make_shared<Shared>();
        // The thread holds the shared state as long as it runs.
        auto* held = new std::shared_ptr<Shared>(shared);
        m_thread.reset(CreateThread(nullptr, 0, Main, held, 0, nullptr));
        if (!m_thread) {
            delete held;
            return false;
        }
        m_shared = std::move(shared);
    }
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->dialog = dialog;
    m_shared->lookupsWanted = true;
    m_shared->forgetIcons = true;
    m_shared->iconWanted = false;
    m_shared->lookups.reset();
    m_shared->answered = false;
    m_shared->answer = nullptr;
    m_shared->wake.notify_one();
    return true;
}

void PreviewWorker::Detach() {
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->dialog = nullptr;
    m_shared->forgetIcons = true;
    m_shared->lookupsWanted = false;
    m_shared->iconWanted = false;
    m_shared->candidates.clear();
    m_shared->lookups.reset();
    m_shared->answered = false;
    m_shared->answer = nullptr;
    m_shared->wake.notify_one();
}

bool PreviewWorker::Serving() const {
    if (!m_shared)
        return false;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    return m_shared->dialog != nullptr;
}

void PreviewWorker::RequestIcon(unsigned number, IconPaths candidates) {
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->number = number;
    m_shared->candidates = std::move(candidates);
    m_shared->iconWanted = true;
    m_shared->wake.notify_one();
}

bool PreviewWorker::TakeIcon(unsigned& number, UniqueIcon& icon) {
    if (!m_shared)
        return false;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    if (!m_shared->answered)
        return false;
    m_shared->answered = false;
    number = m_shared->answerNumber;
    icon.reset(m_shared->answer ? CopyIcon(m_shared->answer) : nullptr);
    return true;
}

std::unique_ptr<LookupSnapshot> PreviewWorker::TakeLookups() {
    if (!m_shared)
        return nullptr;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    return std::move(m_shared->lookups);
}

PreviewWorker::~PreviewWorker() {
    if (!m_shared)
        return;
    {
        std::lock_guard<std::mutex> hold(m_shared->lock);
        m_shared->stop = true;
        m_shared->dialog = nullptr;
        m_shared->wake.notify_one();
    }
    WaitForSingleObject(m_thread.get(), kStopWaitMs);
}

DWORD WINAPI PreviewWorker::Main(void* shared) {
    std::unique_ptr<std::shared_ptr<Shared>> held(static_cast<std::shared_ptr<Shared>*>(shared));
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    ComApartment com; // the shell's icon look-ups want one
    Serve(**held);
    return 0;
}

void PreviewWorker::Serve(Shared& shared) {
    // Its icons are destroyed here, on the thread that made them.
    KeptIcons kept;
    for (;;) {
        bool readLookups = false;
        unsigned number = 0;
        IconPaths candidates;
        {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.wake.wait(hold, [&] {
                return shared.stop || shared.lookupsWanted || shared.iconWanted ||
                       shared.forgetIcons;
            });
            if (shared.stop)
                return;
            if (shared.forgetIcons || kept.Full()) {
                shared.forgetIcons = false;
                shared.answered = false;
                shared.answer = nullptr;
                kept.Clear();
            }
            if (!shared.lookupsWanted && !shared.iconWanted)
                continue;
            if (shared.lookupsWanted) {
                shared.lookupsWanted = false;
                readLookups = true;
            } else {
                shared.iconWanted = false;
                number = shared.number;
                candidates = std::move(shared.candidates);
            }
        }
        // The work itself, without the lock; what it finds for a dialog that
        // closed meanwhile waits in the slot until the next one replaces it.
        std::unique_ptr<LookupSnapshot> lookups;
        HICON icon = nullptr;
        if (readLookups)
            lookups = LookupSnapshot::Take();
        else
            icon = kept.Find(candidates);
        HWND notify = nullptr;
        UINT message = readLookups ? WM_RUN_LOOKUPS_READY : WM_RUN_PREVIEW_ICON;
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            if (readLookups) {
                shared.lookups = std::move(lookups);
            } else {
                shared.answered = true;
                shared.answerNumber = number;
                shared.answer = icon;
            }
            notify = shared.dialog;
        }
        if (notify)
            PostMessageW(notify, message, 0, 0);
    }
}
