#pragma once
// The folders the run box completes typed paths in. A folder is listed by the
// disk workers, never on the box's thread: a typed path on a drive that does
// not answer holds up no keystroke. The listing is kept while the box is open,
// so the following keystrokes in the same folder complete from it at once;
// each new search in a folder also asks for its listing again, and the box
// completes anew when a listing that comes in differs from the one it kept.
#include <map>
#include <memory>
#include <vector>
#include <windows.h>

#include "DiskWorkers.h"
#include "FolderMatches.h"
#include "TString.h"

// Posted to the dialog when listings it asked for have come in
// (CompletionListings::TakeArrived).
constexpr UINT WM_RUN_LISTINGS = WM_APP + 5;

class CompletionListings {
public:
    // Serves `dialog` from now on, with nothing kept.
    void Attach(HWND dialog);
    // Drops what is kept and what is asked; a listing under way ends on its
    // worker, for nobody.
    void Detach();

    // Appends the suggestions for `typed` out of the kept listing of its
    // folder, and asks for the folder's listing unless one is under way (with
    // `askAgain` false, only when none is kept). False when the folder has no
    // listing yet and one is coming: the text is to be completed again when
    // it comes. A text that names no drive folder has no suggestions (true).
    bool Complete(const TString& typed, bool includeHidden, std::vector<TString>& out,
                  bool askAgain = true);

    // Takes the listings that came in; the folders (as FolderKey gives them)
    // whose kept listing is new or changed.
    std::vector<TString> TakeArrived();
    // The folder `typed` completes in, as the listings are kept by; empty when
    // the text names none.
    static TString FolderKey(const TString& typed);
    // Whether a listing is under way.
    bool Busy() const;

private:
    struct Kept {
        std::vector<ListedName> entries;
        bool listed = false;
        bool asked = false;
    };
    std::unique_ptr<DiskWorkClient> m_client;
    std::map<TString, Kept> m_folders;
};
