#pragma once
// Work that may wait on a disk or the network, done off the UI thread.
//
// A look at a file can take as long as Windows lets it: a network share that
// went away, a drive spinning up or an empty disc drive hold the calling
// thread for seconds, and no program can shorten that wait. What the UI needs
// from such a place is therefore asked of a small pool of worker threads; the
// UI thread hands in a job, goes on, and takes the finished job back when the
// pool says so by a posted message.
//
// The pool has a fixed number of threads, made on first use and kept until the
// process ends (a thread stuck in a call is never waited for). Jobs are told
// apart by the volume they read: at most two threads work on one volume at a
// time, so a volume that does not answer holds two threads at most and the
// others go on serving other volumes. Each thread has COM as the shell wants it
// (a single-threaded apartment) and shows no error box for a drive without a
// medium.
#include <functional>
#include <memory>
#include <vector>
#include <windows.h>

#include "TString.h"

// One piece of work: Run happens on a worker thread and touches nothing the UI
// thread owns (no window, no menu, no GDI object of the UI's); what it finds
// stays in the job until its client takes the job back.
class DiskJob {
public:
    virtual ~DiskJob() = default;
    virtual void Run() = 0;

    // Set by the pool: the volume and batch the job was queued for, and how
    // long Run took.
    TString volume;
    ULONG_PTR batch = 0;
    DWORD runMs = 0;
};

struct DiskClientState;

// The volume a path lives on, as the pool keeps volumes apart: "c:" for a
// drive, "\\server\share" for a network path (in lower case), empty for a text
// that names none (a bare program name, a relative path).
TString VolumeOf(const TString& path);

// The threads of the pool and how many of them one volume may hold.
constexpr int kDiskWorkerThreads = 4;
constexpr int kDiskWorkersPerVolume = 2;

// One owner's share of the pool, made and used on that owner's (UI) thread.
// Jobs wait in the pool's queue by priority (higher first, then in the order
// posted); finished ones wait in the client until taken.
class DiskWorkClient {
public:
    // Each time jobs have finished and none was announced since the last
    // TakeDone, `message` is posted to `notify` (none: nothing is posted).
    DiskWorkClient(HWND notify, UINT message);
    // Jobs not begun are dropped; jobs under way finish on their worker and
    // are destroyed there, with whatever they found.
    ~DiskWorkClient();
    DiskWorkClient(const DiskWorkClient&) = delete;
    DiskWorkClient& operator=(const DiskWorkClient&) = delete;

    // Starts the pool's threads unless they run; false when none could start.
    static bool Start();
    // Queues `job` for the volume of `path`, in `batch` (0: none of its own);
    // false (and the job dropped) when the pool's threads could not start.
    bool Post(const TString& path, std::unique_ptr<DiskJob> job, int priority = 0,
              ULONG_PTR batch = 0);
    // Drops the batch's jobs not begun; those under way are destroyed on
    // their worker when they finish. Finished ones not taken yet are dropped.
    void Drop(ULONG_PTR batch);
    void DropAll();
    // The batches with jobs queued or under way.
    std::vector<ULONG_PTR> PendingBatches() const;

    // The volumes on which a job of this client has been under way for more
    // than `ms`.
    std::vector<TString> VolumesBusyFor(DWORD ms) const;

    // The finished jobs, in the order they finished.
    std::vector<std::unique_ptr<DiskJob>> TakeDone();
    // Jobs posted and not yet finished (queued or under way).
    size_t Unfinished() const;

    // Waits until `ready` holds or `ms` passed, handing every job that
    // finishes meanwhile to `take` as it arrives; messages sent to this
    // thread by other threads and processes are answered meanwhile, so the
    // thread never stops answering. Whether `ready` held.
    bool WaitFor(DWORD ms, const std::function<bool()>& ready,
                 const std::function<void(std::unique_ptr<DiskJob>)>& take);
    // Whether this thread is answering a message sent to it while it waits in
    // WaitFor: the message came in the middle of other work (a load, a popup
    // being prepared), so a handler that would start such work again leaves
    // it for later. (What `take` and `ready` do runs outside: a message box
    // they show handles its messages as usual.)
    static bool WaitingOnThisThread();

private:
    std::shared_ptr<DiskClientState> m_state;
};
