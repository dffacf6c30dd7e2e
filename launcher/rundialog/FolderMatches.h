#pragma once
// Path completion for the run dialog: the entries of a folder that begin with
// the typed name.
#include <vector>

#include "TString.h"

// The names a search pattern finds, without "." and "..", of the kinds asked
// for (MATCH_FILES, MATCH_FOLDERS, MATCH_HIDDEN), in ascending order of their
// lower-case names (of two names equal but for case the later found is kept).
// Returns the number of accepted entries.
int ListFolderMatches(const TString& pattern, std::vector<TString>& out, int kinds);

// The folder entries completing a typed drive path ("C:\Pro", "\"C:\Pro", ".\to",
// "%TEMP%\x"), each as the typed folder followed by the name, with the opening
// quote when there is one. With `addAll` every name is appended, else only those
// the list does not hold yet. Returns the number of names found.
int CompletePath(const TString& typed, std::vector<TString>& out, bool addAll, bool includeHidden);
