/*
 * Keeps the listings of folders under their lower-cased paths and offers path suggestions from
 * them. Complete posts a job for a folder and answers from what is kept; TakeArrived later stores
 * the finished listings and returns the keys of those that changed, in the form FolderKey gives
 * for a typed text. A job fills only its own `entries`, so the kept listings are not touched while
 * it runs.
 */
#include "CompletionListings.h"

#include "FileStrFnc.h"

namespace {

// A folder's entries for completion, read on a worker.
class FolderNamesJob : public DiskJob {
public:
    FolderNamesJob(TString folder, TString key)
        : m_folder(std::move(folder)), key(std::move(key)) {}
    void Run() override { entries = ListFolderEntries(m_folder + L"*"); }

private:
    const TString m_folder;

public:
    // Travels with the job so that TakeArrived can find the folder it belongs to.
    const TString key;
    std::vector<ListedName> entries;
};

} // namespace

void CompletionListings::Attach(HWND dialog) {
    m_folders.clear();
    m_client = std::make_unique<DiskWorkClient>(dialog, WM_RUN_LISTINGS);
}

void CompletionListings::Detach() {
    m_client.reset();
    m_folders.clear();
}

TString CompletionListings::FolderKey(const TString& typed) {
    TypedPath path;
    TString folder;
    return CompletionFolder(typed, path, folder) ? LowerCopy(folder) : TString();
}

bool CompletionListings::Complete(const TString& typed, bool includeHidden,
                                  std::vector<TString>& out, bool askAgain) {
    TypedPath path;
    TString folder;
    if (!CompletionFolder(typed, path, folder))
        return true;
    const TString key = LowerCopy(folder);
    Kept& kept = m_folders[key];
    // A job under way is not posted twice. With `askAgain` a folder already listed is read anew,
    // while its old entries go on serving the suggestions.
    if (!kept.asked && (askAgain || !kept.listed)) {
        // Without workers (none could start, or no dialog is served) the
        // folder is listed here, as before there were any.
        kept.asked =
            m_client && m_client->Post(folder, std::make_unique<FolderNamesJob>(folder, key));
        if (!kept.asked && (askAgain || !kept.listed)) {
            kept.entries = ListFolderEntries(folder + L"*");
            kept.listed = true;
        }
    }
    // Nothing has been added to `out`; the caller can complete again once the listing has arrived.
    if (!kept.listed)
        return false;
    std::vector<TString> names;
    const int kinds = MATCH_FILES | MATCH_FOLDERS | (includeHidden ? MATCH_HIDDEN : 0);
    SortedMatches(kept.entries, path.namePart, kinds, names);
    AddPathSuggestions(path, names, out, true);
    return true;
}

std::vector<TString> CompletionListings::TakeArrived() {
    std::vector<TString> changed;
    if (!m_client)
        return changed;
    for (std::unique_ptr<DiskJob>& done : m_client->TakeDone()) {
        auto& job = static_cast<FolderNamesJob&>(*done);
        Kept& kept = m_folders[job.key];
        // Cleared even when the listing is unchanged, or the folder could not be posted again.
        kept.asked = false;
        // A repeat with the same entries is not reported. A first listing is, even of an empty
        // folder, because a caller may be waiting for it.
        if (kept.listed && kept.entries == job.entries)
            continue;
        kept.entries = std::move(job.entries);
        kept.listed = true;
        changed.push_back(job.key);
    }
    return changed;
}

bool CompletionListings::Busy() const {
    return m_client && m_client->Unfinished() > 0;
}
