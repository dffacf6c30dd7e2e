#include "DiskWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <cwctype>
#include <list>
#include <map>
#include <mutex>

#include "FileStrFnc.h"
#include "WinHandles.h"

// What a client shares with the pool's threads, under the pool's lock.
struct DiskClientState {
    HWND notify = nullptr;
    UINT message = 0;
    bool closed = false;
    // A message was posted for jobs not taken yet.
    bool announced = false;
    std::vector<std::unique_ptr<DiskJob>> done;
    // Set while `done` holds jobs: what WaitFor waits on.
    UniqueHandle doneEvent{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    size_t unfinished = 0;
};

namespace {

struct Entry {
    std::shared_ptr<DiskClientState> client;
    std::unique_ptr<DiskJob> job;
    int priority = 0;
    unsigned long long order = 0;
    ULONGLONG started = 0; // when a worker took it
    bool dropped = false;  // its answer goes nowhere
};

using Jobs = std::vector<std::unique_ptr<DiskJob>>;

// The threads and their queue. Made on first use and never destroyed: a
// thread may be stuck in a call when the process ends, and must still find
// the queue when that call returns.
class Pool {
public:
    bool Start() {
        // Under the lock: the first clients may post from more than one thread.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_threads > 0)
            return true;
        for (int i = 0; i < kDiskWorkerThreads; ++i) {
            UniqueHandle thread(CreateThread(nullptr, 0, &Pool::Main, this, 0, nullptr));
            m_threads += thread ? 1 : 0;
        }
        return m_threads > 0;
    }

    void Queue(std::unique_ptr<Entry> entry) {
        std::lock_guard<std::mutex> hold(m_lock);
        entry->order = m_nextOrder++;
        ++entry->client->unfinished;
        m_queued.push_back(std::move(entry));
        m_wake.notify_one();
    }

    // Takes the client's queued jobs of `batch` (all with `all`) out of the
    // queue, marks those under way as going nowhere and takes its finished
    // ones; the caller destroys what is returned, outside the lock.
    Jobs Drop(DiskClientState& client, bool all, ULONG_PTR batch) {
        Jobs dropped;
        std::lock_guard<std::mutex> hold(m_lock);
        const auto matches = [&](const DiskJob& job) { return all || job.batch == batch; };
        for (auto it = m_queued.begin(); it != m_queued.end();) {
            if ((*it)->client.get() == &client && matches(*(*it)->job)) {
                dropped.push_back(std::move((*it)->job));
                --client.unfinished;
                it = m_queued.erase(it);
            } else {
                ++it;
            }
        }
        for (Entry* entry : m_running)
            if (entry->client.get() == &client && matches(*entry->job))
                entry->dropped = true;
        for (auto& job : client.done)
            if (job && matches(*job))
                dropped.push_back(std::move(job));
        client.done.erase(std::remove(client.done.begin(), client.done.end(), nullptr),
                          client.done.end());
        if (client.done.empty())
            ResetEvent(client.doneEvent.get());
        return dropped;
    }

    std::vector<ULONG_PTR> Batches(const DiskClientState& client) {
        std::vector<ULONG_PTR> batches;
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& entry : m_queued)
            if (entry->client.get() == &client)
                batches.push_back(entry->job->batch);
        for (const Entry* entry : m_running)
            if (entry->client.get() == &client && !entry->dropped)
                batches.push_back(entry->job->batch);
        std::sort(batches.begin(), batches.end());
        batches.erase(std::unique(batches.begin(), batches.end()), batches.end());
        return batches;
    }

    std::vector<TString> BusyVolumes(const DiskClientState& client, DWORD ms) {
        std::vector<TString> volumes;
        const ULONGLONG now = GetTickCount64();
        std::lock_guard<std::mutex> hold(m_lock);
        for (const Entry* entry : m_running)
            if (entry->client.get() == &client && now - entry->started > ms)
                volumes.push_back(entry->job->volume);
        return volumes;
    }

    Jobs TakeDone(DiskClientState& client) {
        std::lock_guard<std::mutex> hold(m_lock);
        Jobs done = std::move(client.done);
        client.done.clear();
        client.announced = false;
        ResetEvent(client.doneEvent.get());
        return done;
    }

    size_t Unfinished(const DiskClientState& client) {
        std::lock_guard<std::mutex> hold(m_lock);
        return client.unfinished;
    }

    void Close(DiskClientState& client) {
        Jobs dropped = Drop(client, true, 0);
        std::lock_guard<std::mutex> hold(m_lock);
        client.closed = true;
        // `dropped` goes after the lock is let go.
        (void)dropped;
    }

private:
    static DWORD WINAPI Main(void* pool) {
        ComApartment com; // the shell's icons and shortcuts want one
        // A drive without a medium answers with an error, not a box.
        SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS, nullptr);
        static_cast<Pool*>(pool)->Serve();
        return 0;
    }

    // The best job whose volume has a thread to spare: highest priority, then
    // the one posted first.
    std::list<std::unique_ptr<Entry>>::iterator PickLocked() {
        auto best = m_queued.end();
        for (auto it = m_queued.begin(); it != m_queued.end(); ++it) {
            const Entry& entry = **it;
            auto busy = m_busy.find(entry.job->volume);
            if (busy != m_busy.end() && busy->second >= kDiskWorkersPerVolume)
                continue;
            if (best == m_queued.end() || entry.priority > (*best)->priority ||
                (entry.priority == (*best)->priority && entry.order < (*best)->order))
                best = it;
        }
        return best;
    }

    void Serve() {
        for (;;) {
            std::unique_ptr<Entry> entry;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                auto picked = m_queued.end();
                m_wake.wait(hold, [&] { return (picked = PickLocked()) != m_queued.end(); });
                entry = std::move(*picked);
                m_queued.erase(picked);
                ++m_busy[entry->job->volume];
                entry->started = GetTickCount64();
                m_running.push_back(entry.get());
            }
            const ULONGLONG start = GetTickCount64();
            entry->job->Run();
            entry->job->runMs = static_cast<DWORD>(GetTickCount64() - start);
            Finish(std::move(entry));
        }
    }

    void Finish(std::unique_ptr<Entry> entry) {
        std::unique_ptr<DiskJob> unwanted;
        HWND notify = nullptr;
        UINT message = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (--m_busy[entry->job->volume] == 0)
                m_busy.erase(entry->job->volume);
            m_running.erase(std::remove(m_running.begin(), m_running.end(), entry.get()),
                            m_running.end());
            DiskClientState& client = *entry->client;
            --client.unfinished;
            if (entry->dropped || client.closed) {
                unwanted = std::move(entry->job);
            } else {
                client.done.push_back(std::move(entry->job));
                SetEvent(client.doneEvent.get());
                if (!client.announced && client.notify) {
                    client.announced = true;
                    notify = client.notify;
                    message = client.message;
                }
            }
            // A volume's thread is free again: a job that waited for it may go.
            m_wake.notify_all();
        }
        // What a job found for nobody is destroyed here, on its own thread.
        unwanted.reset();
        if (notify)
            PostMessageW(notify, message, 0, 0);
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::list<std::unique_ptr<Entry>> m_queued;
    std::vector<Entry*> m_running;
    std::map<TString, int> m_busy; // threads at work, by volume
    unsigned long long m_nextOrder = 0;
    int m_threads = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool; // never destroyed, see Pool
    return *pool;
}

} // namespace

TString VolumeOf(const TString& path) {
    if (path.size() >= 2 && path[1] == L':' && iswalpha(path[0])) {
        TString volume = path.substr(0, 2);
        return ToLower(volume);
    }
    const bool unc = path.size() > 2 && (path[0] == L'\\' || path[0] == L'/') &&
                     (path[1] == L'\\' || path[1] == L'/');
    if (!unc)
        return TString();
    // "\\server\share" and "\\?\C:\..." alike: the first two elements.
    size_t end = path.find_first_of(L"\\/", 2);
    if (end != TString::npos)
        end = path.find_first_of(L"\\/", end + 1);
    TString volume = path.substr(0, end);
    std::replace(volume.begin(), volume.end(), L'/', L'\\');
    return ToLower(volume);
}

DiskWorkClient::DiskWorkClient(HWND notify, UINT message)
    : m_state(std::make_shared<DiskClientState>()) {
    m_state->notify = notify;
    m_state->message = message;
}

DiskWorkClient::~DiskWorkClient() {
    ThePool().Close(*m_state);
}

bool DiskWorkClient::Start() {
    return ThePool().Start();
}

bool DiskWorkClient::Post(const TString& path, std::unique_ptr<DiskJob> job, int priority,
                          ULONG_PTR batch) {
    if (!job || !ThePool().Start())
        return false;
    job->volume = VolumeOf(path);
    job->batch = batch;
    auto entry = std::make_unique<Entry>();
    entry->client = m_state;
    entry->job = std::move(job);
    entry->priority = priority;
    ThePool().Queue(std::move(entry));
    return true;
}

void DiskWorkClient::Drop(ULONG_PTR batch) {
    ThePool().Drop(*m_state, false, batch);
}

void DiskWorkClient::DropAll() {
    ThePool().Drop(*m_state, true, 0);
}

std::vector<ULONG_PTR> DiskWorkClient::PendingBatches() const {
    return ThePool().Batches(*m_state);
}

std::vector<TString> DiskWorkClient::VolumesBusyFor(DWORD ms) const {
    return ThePool().BusyVolumes(*m_state, ms);
}

std::vector<std::unique_ptr<DiskJob>> DiskWorkClient::TakeDone() {
    return ThePool().TakeDone(*m_state);
}

size_t DiskWorkClient::Unfinished() const {
    return ThePool().Unfinished(*m_state);
}

namespace {

// How many WaitFor calls of this thread are answering sent messages now.
thread_local int t_waits = 0;

class WaitDepth {
public:
    WaitDepth() { ++t_waits; }
    ~WaitDepth() { --t_waits; }
    WaitDepth(const WaitDepth&) = delete;
    WaitDepth& operator=(const WaitDepth&) = delete;
};

} // namespace

bool DiskWorkClient::WaitingOnThisThread() {
    return t_waits > 0;
}

bool DiskWorkClient::WaitFor(DWORD ms, const std::function<bool()>& ready,
                             const std::function<void(std::unique_ptr<DiskJob>)>& take) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
        for (auto& job : TakeDone())
            take(std::move(job));
        if (ready())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        HANDLE event = m_state->doneEvent.get();
        const DWORD woke = MsgWaitForMultipleObjectsEx(
            1, &event, static_cast<DWORD>(deadline - now), QS_SENDMESSAGE, 0);
        if (woke == WAIT_OBJECT_0 + 1) {
            // Answers what other threads sent meanwhile; nothing posted is
            // taken. Only these handlers run inside the wait: `take` and
            // `ready` may run a loop of their own (a message box), which
            // handles what comes as usual.
            WaitDepth depth;
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (woke == WAIT_FAILED) {
            return ready();
        }
    }
}
