#include "FolderMatches.h"

#include <algorithm>
#include <utility>
#include <windows.h>

#include "CommandResolution.h"
#include "Completion.h"
#include "FileStrFnc.h"
#include "FolderListing.h"
#include "Launch.h"
#include "WinHandles.h"

int ListFolderMatches(const TString& pattern, std::vector<TString>& out, int kinds) {
    CriticalErrorModeScope quietDrives;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return 0;
    // (lower-case key, name) in the order found.
    std::vector<std::pair<TString, TString>> found;
    do {
        const wchar_t* name = data.cFileName;
        if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
            continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool isHidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        if (!AcceptsFolderEntry(isFolder, isHidden, kinds))
            continue;
        found.emplace_back(LowerCopy(name), name);
    } while (FindNextFileW(find.get(), &data));
    // In key order; of names with the same key the one found last stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < found.size(); ++i) {
        if (i + 1 < found.size() && found[i + 1].first == found[i].first)
            continue;
        out.push_back(std::move(found[i].second));
    }
    return static_cast<int>(found.size());
}

int CompletePath(const TString& typed, std::vector<TString>& out, bool addAll, bool includeHidden) {
    TypedPath path;
    if (!SplitTypedPath(typed, path))
        return 0;
    TString folder = path.folder;
    MakeTypedPathAbsolute(folder, MakeFullPath);
    if (folder.find(L'%') != TString::npos) {
        TString expanded;
        if (ExpandEnvironment(folder, expanded))
            folder = expanded;
    }
    if (!IsDrivePath(folder))
        return 0;
    std::vector<TString> names;
    const int kinds = MATCH_FILES | MATCH_FOLDERS | (includeHidden ? MATCH_HIDDEN : 0);
    ListFolderMatches(folder + path.namePart + L"*", names, kinds);
    for (const TString& name : names) {
        TString suggestion = PathSuggestion(path, name);
        if (addAll || std::find(out.begin(), out.end(), suggestion) == out.end())
            out.push_back(std::move(suggestion));
    }
    return static_cast<int>(names.size());
}
