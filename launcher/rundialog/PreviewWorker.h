#pragma once
// The run box's second thread. Resolving a typed text looks at files (is it a
// program, a document, which program opens it), which on a sleeping drive or
// a dead share takes seconds; the shell's icons take milliseconds each; and
// the look-ups that stay the same while the box is open are worth reading
// once: all of it happens here, so that a keystroke costs the box no more than
// reading the main menu's answers for its text. When a dialog opens, the
// thread reads a LookupSnapshot for it and keeps it; then it resolves the
// texts the dialog asks for, the newest request only, tells the dialog the
// command by a message and then, by another, the command's icon. Requests and
// answers wait in one slot each, under a lock.
#include <memory>
#include <vector>
#include <windows.h>

#include "MenuAnswers.h"
#include "TString.h"
#include "WinHandles.h"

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

// Posted to the dialog when a text it asked for is resolved
// (PreviewWorker::TakeCommand).
constexpr UINT WM_RUN_PREVIEW_TEXT = WM_APP + 1;
// Posted to the dialog when the icon of a resolved text is found or known to
// be missing (PreviewWorker::TakeIcon).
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
    // reads the look-ups anew (resolutions asked meanwhile wait for them). Starts the thread, below
    // the dialog's priority, the first time; false when it could not start (the dialog then looks
    // its icons up itself).
    bool Attach(HWND dialog);
    // Serves no dialog: requests and answers not taken are dropped.
    void Detach();
    bool Serving() const;

    // Asks for the resolution of `text` as request `number`, with the main
    // menu's answers for it, replacing any request not begun.
    void RequestPreview(unsigned number, TString text, MenuAnswers menu);
    // The answers posted last, once each. They stay here until taken, so a
    // message lost with a closing dialog loses nothing.
    bool TakeCommand(unsigned& number, TString& command);
    bool TakeIcon(unsigned& number, UniqueIcon& icon);

private:
    struct Shared;
    static DWORD WINAPI Main(void* shared);
    static void Serve(Shared& shared);
    std::shared_ptr<Shared> m_shared;
    UniqueHandle m_thread;
};
