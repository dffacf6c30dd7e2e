#pragma once
// Path completion for the run dialog: the entries of a folder that begin with
// the typed name.
#include <vector>

#include "Completion.h"
#include "TString.h"

// One entry of a folder as a search found it.
struct ListedName {
    TString name;
    bool folder = false;
    bool hidden = false;
    bool operator==(const ListedName& other) const {
        return name == other.name && folder == other.folder && hidden == other.hidden;
    }
};

// The entries a search pattern finds, without "." and "..", in the order found.
// Reads the disk: the run box asks it of a disk worker.
std::vector<ListedName> ListFolderEntries(const TString& pattern);

// Of `entries`, the names of the kinds asked for (MATCH_FILES, MATCH_FOLDERS,
// MATCH_HIDDEN) that begin with `prefix` (any case), in ascending order of
// their lower-case names (of two names equal but for case the later found is
// kept), appended to `out`. Returns the number of accepted entries.
int SortedMatches(const std::vector<ListedName>& entries, const TString& prefix, int kinds,
                  std::vector<TString>& out);

// The names a search pattern finds, as SortedMatches gives them (the pattern
// does the choosing by name). Returns the number of accepted entries.
int ListFolderMatches(const TString& pattern, std::vector<TString>& out, int kinds);

// The folder a typed drive path ("C:\Pro", "\"C:\Pro", ".\to", "%TEMP%\x")
// completes in, made absolute and with its variables expanded, ending with a
// backslash; false when the text names no drive folder. Reads no disk.
bool CompletionFolder(const TString& typed, TypedPath& path, TString& folder);

// The suggestions for `path` out of its folder's names: each as the typed
// folder followed by the name, with the opening quote when there is one. With
// `addAll` every name is appended, else only those `out` does not hold yet.
void AddPathSuggestions(const TypedPath& path, const std::vector<TString>& names,
                        std::vector<TString>& out, bool addAll);

// The folder entries completing a typed drive path, listed now. Returns the
// number of names found.
int CompletePath(const TString& typed, std::vector<TString>& out, bool addAll, bool includeHidden);
