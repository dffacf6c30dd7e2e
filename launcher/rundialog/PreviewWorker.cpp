#include "PreviewWorker.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "FileStrFnc.h"
#include "FolderListing.h"
#include "IconLookup.h"
#include "LookupSnapshot.h"
#include "SystemLookups.h"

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
    bool previewWanted = false;
    unsigned number = 0;
    TString text;
    MenuAnswers menu;
    // Answers not taken yet.
    bool resolved = false;
    unsigned commandNumber = 0;
    TString command;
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
    m_shared->previewWanted = false;
    m_shared->resolved = false;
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
    m_shared->previewWanted = false;
    m_shared->text.clear();
    m_shared->menu = MenuAnswers();
    m_shared->resolved = false;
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

void PreviewWorker::RequestPreview(unsigned number, TString text, MenuAnswers menu) {
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->number = number;
    m_shared->text = std::move(text);
    m_shared->menu = std::move(menu);
    m_shared->previewWanted = true;
    m_shared->wake.notify_one();
}

bool PreviewWorker::TakeCommand(unsigned& number, TString& command) {
    if (!m_shared)
        return false;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    if (!m_shared->resolved)
        return false;
    m_shared->resolved = false;
    number = m_shared->commandNumber;
    command = std::move(m_shared->command);
    return true;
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
    // Its icons are destroyed here, on the thread that made them; the look-ups
    // read for the dialog served are used here only.
    KeptIcons kept;
    std::unique_ptr<LookupSnapshot> snapshot;
    for (;;) {
        unsigned number = 0;
        TString text;
        MenuAnswers menu;
        HWND notify = nullptr;
        {
            std::unique_lock<std::mutex> hold(shared.lock);
            shared.wake.wait(hold, [&] {
                return shared.stop || shared.lookupsWanted || shared.previewWanted ||
                       shared.forgetIcons;
            });
            if (shared.stop)
                return;
            if (shared.forgetIcons || kept.Full()) {
                shared.forgetIcons = false;
                shared.answered = false;
                shared.answer = nullptr;
                kept.Clear();
                if (!shared.lookupsWanted)
                    snapshot.reset();
            }
            if (shared.lookupsWanted) {
                shared.lookupsWanted = false;
                hold.unlock();
                // Read without the lock; a request that comes meanwhile waits
                // for it.
                snapshot = LookupSnapshot::Take();
                continue;
            }
            if (!shared.previewWanted)
                continue;
            shared.previewWanted = false;
            number = shared.number;
            text = std::move(shared.text);
            menu = std::move(shared.menu);
        }
        // The work itself, without the lock; what it finds for a dialog that
        // closed meanwhile waits in the slot until the next one replaces it.
        SystemLookups lookups(menu, snapshot.get());
        TString command;
        {
            // A typed "D:\" of an empty disc drive shows no system error box.
            CriticalErrorModeScope quietDrives;
            command = ResolveTypedCommand(text, lookups);
        }
        bool newer = false;
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            shared.resolved = true;
            shared.commandNumber = number;
            shared.command = std::move(command);
            notify = shared.dialog;
            newer = shared.previewWanted;
        }
        if (notify)
            PostMessageW(notify, WM_RUN_PREVIEW_TEXT, 0, 0);
        // The icon of a text typed over already is not looked for.
        if (newer)
            continue;
        HICON icon = kept.Find(lookups.IconCandidates());
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            shared.answered = true;
            shared.answerNumber = number;
            shared.answer = icon;
            notify = shared.dialog;
        }
        if (notify)
            PostMessageW(notify, WM_RUN_PREVIEW_ICON, 0, 0);
    }
}
