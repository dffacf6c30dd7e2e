#pragma once
// The run box's second thread. The shell's icons take milliseconds each (more
// on a sleeping drive), and the look-ups that stay the same while the box is
// open are worth reading once: both happen here, so that a keystroke costs the
// box no more than resolving its text. The thread reads a LookupSnapshot when it
// starts and posts it to the dialog; then it looks up the icons the dialog asks
// for, newest request first (older ones are dropped), and posts each found icon
// back. Nothing is shared with the dialog but the request slot.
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

// Posted to the dialog with a LookupSnapshot* in lParam; the dialog takes it over.
constexpr UINT WM_RUN_LOOKUPS_READY = WM_APP + 1;
// Posted to the dialog with the request number in wParam and the HICON in
// lParam (null: no candidate has one); the dialog takes the icon over.
constexpr UINT WM_RUN_PREVIEW_ICON = WM_APP + 2;
// Posted by the dialog to itself when it opens: the thread starts (and the
// rest that can wait is done) once the dialog is there, so that it does not
// hold up the opening.
constexpr UINT WM_RUN_OPENED = WM_APP + 3;

class PreviewWorker {
public:
    PreviewWorker() = default;
    // Never waits for the thread: a look-up on a sleeping drive may take
    // seconds. The thread ends after its current look-up; what it posts then
    // to a dialog that is gone is freed.
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Starts the thread for `dialog`, below the dialog's priority; false when
    // it could not start (the dialog then looks its icons up itself).
    bool Start(HWND dialog);
    bool Running() const { return static_cast<bool>(m_shared); }
    // Asks for the icon of request `number`, replacing any request not begun.
    void RequestIcon(unsigned number, IconPaths candidates);

private:
    struct Shared;
    static void Serve(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};
