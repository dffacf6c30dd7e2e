/*
 * Turns a typed path into suggestions in steps. CompletionFolder splits the text and makes its
 * folder absolute, ListFolderEntries reads the disk, SortedMatches filters and orders the names,
 * and AddPathSuggestions puts them behind the folder as it was typed. CompletePath runs the chain
 * in one go; a caller that already holds a listing can start from SortedMatches and read no disk.
 */
#include "FolderMatches.h"

#include <algorithm>
#include <utility>
#include <windows.h>

#include "CommandResolution.h"
#include "FileStrFnc.h"
#include "FolderListing.h"
#include "Launch.h"
#include "WinHandles.h"

std::vector<ListedName> ListFolderEntries(const TString& pattern) {
    CriticalErrorModeScope quietDrives;
    std::vector<ListedName> entries;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0));
    // A folder that cannot be read and a pattern that finds nothing both give an empty list; the
    // caller cannot tell them apart.
    if (!find)
        return entries;
    do {
        const wchar_t* name = data.cFileName;
        if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
            continue;
        entries.push_back(ListedName{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                     (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0});
    } while (FindNextFileW(find.get(), &data));
    return entries;
}

int SortedMatches(const std::vector<ListedName>& entries, const TString& prefix, int kinds,
                  std::vector<TString>& out) {
    // (lower-case key, name) in the order found.
    std::vector<std::pair<TString, TString>> found;
    for (const ListedName& entry : entries) {
        if (!AcceptsFolderEntry(entry.folder, entry.hidden, kinds) ||
            !StartsWithNoCase(entry.name, prefix))
            continue;
        found.emplace_back(LowerCopy(entry.name), entry.name);
    }
    // In key order; of names with the same key the one found last stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // When Readme was found before README, both have the key readme and stand side by side in that
    // order, so Readme is skipped and README goes to the output.
    for (size_t i = 0; i < found.size(); ++i) {
        if (i + 1 < found.size() && found[i + 1].first == found[i].first)
            continue;
        out.push_back(std::move(found[i].second));
    }
    // Names skipped as duplicates are counted too, so this can be more than the number appended.
    return static_cast<int>(found.size());
}

int ListFolderMatches(const TString& pattern, std::vector<TString>& out, int kinds) {
    return SortedMatches(ListFolderEntries(pattern), TString(), kinds, out);
}

bool CompletionFolder(const TString& typed, TypedPath& path, TString& folder) {
    if (!SplitTypedPath(typed, path))
        return false;
    // The path keeps the folder as typed, for the suggestions; only this copy is made absolute and
    // expanded.
    folder = path.folder;
    MakeTypedPathAbsolute(folder, MakeFullPath);
    // When the expansion fails, the folder keeps its percent signs and is judged as it stands.
    if (folder.find(L'%') != TString::npos) {
        TString expanded;
        if (ExpandEnvironment(folder, expanded))
            folder = expanded;
    }
    return IsDrivePath(folder);
}

void AddPathSuggestions(const TypedPath& path, const std::vector<TString>& names,
                        std::vector<TString>& out, bool addAll) {
    for (const TString& name : names) {
        TString suggestion = PathSuggestion(path, name);
        if (addAll || std::find(out.begin(), out.end(), suggestion) == out.end())
            out.push_back(std::move(suggestion));
    }
}

int CompletePath(const TString& typed, std::vector<TString>& out, bool addAll, bool includeHidden) {
    TypedPath path;
    TString folder;
    if (!CompletionFolder(typed, path, folder))
        return 0;
    std::vector<TString> names;
    const int kinds = MATCH_FILES | MATCH_FOLDERS | (includeHidden ? MATCH_HIDDEN : 0);
    // For C:\Pro the pattern is C:\Pro*, so the search itself chooses by name.
    ListFolderMatches(folder + path.namePart + L"*", names, kinds);
    AddPathSuggestions(path, names, out, addAll);
    return static_cast<int>(names.size());
}
