#pragma once
// The run box's second thread. The shell's icons take milliseconds each (more
// on a sleeping drive), and the look-ups that stay the same while the box is
// open are worth reading once: both happen here, so that a keystroke costs the
// box no more than resolving its text. When a dialog opens, the thread reads a
// LookupSnapshot for it; then it looks up the icons the dialog asks for, the
// newest request only, and tells the dialog by a message when an answer is
// ready. Requests and answers wait in one slot each, under a lock.
#include <memory>
#include <vector>
#include <windows.h>

#include "TString.h"
#include "WinHandles.h"

class LookupSnapshot;

// Where one of the preview's icons comes from, as plain text that any thread
// can look up: a path (or an icon text with variables and an index), or a
// folder listing's item, looked up as it stands.
struct IconPath {
    TString path;
    bool listingItem = false;
};
// The candidates in order; the first that has an icon wins.
using IconPaths = std::vector<IconPath>;

// The first icon found, at the large icon size; none when no candidate has one.
UniqueIcon FindFirstIcon(const IconPaths& candidates);

// Posted to the dialog when the look-ups read at its opening are ready
// (PreviewWorker::TakeLookups).
constexpr UINT WM_RUN_LOOKUPS_READY = WM_APP + 1;
// Posted to the dialog when an icon it asked for is found or known to be
// missing (PreviewWorker::TakeIcon).
constexpr UINT WM_RUN_PREVIEW_ICON = WM_APP + 2;
// Posted by the dialog to itself when it opens: the thread is asked for the
// look-ups (and the rest that can wait is done) once the dialog is there, so
// that it does not hold up the opening.
constexpr UINT WM_RUN_OPENED = WM_APP + 3;

class PreviewWorker {
public:
    PreviewWorker() = default;
    // The thread lives until the process ends; it waits without cost while no
    // dialog is open. At the end it is asked to stop and waited for a moment:
    // a look-up on a sleeping drive does not hold up the exit.
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Serves `dialog` from now on: forgets what it found for an earlier one and
    // reads the look-ups anew. Starts the thread, below the dialog's priority,
    // the first time; false when it could not start (the dialog then looks its
    // icons up itself).
    bool Attach(HWND dialog);
    // Serves no dialog: requests and answers not taken are dropped.
    void Detach();
    bool Serving() const;

    // Asks for the icon of request `number`, replacing any request not begun.
    void RequestIcon(unsigned number, IconPaths candidates);
    // The answer posted last, once. The answers and the look-ups stay here
    // until taken, so a message lost with a closing dialog loses nothing.
    bool TakeIcon(unsigned& number, UniqueIcon& icon);
    std::unique_ptr<LookupSnapshot> TakeLookups();

private:
    struct Shared;
    static DWORD WINAPI Main(void* shared);
    static void Serve(Shared& shared);
    std::shared_ptr<Shared> m_shared;
    UniqueHandle m_thread;
};
