/*
 * Does the menu's disk reading: it finds icons, lists folders and asks for a drive's name and
 * type. Each job's Run works from the job's input fields and leaves its findings in the output
 * fields, while icons found by type can also go through the share the jobs hold. The key functions
 * turn a request into text with its path in lower case, so requests that differ only in the path's
 * case get the same key.
 */
#include "MenuJobs.h"

#include <string>

#include "FileStrFnc.h"
#include "IconLookup.h"

namespace {

// Below this depth a tree entry stops reading at once and lets deeper folders
// open as browse submenus; folder links do the same, so a link back up the
// tree cannot make the reading run without end.
const int kMaxTreeDepth = 32;

// Counts every backslash, so the depth is measured from the start of the path and not from the
// entry's own folder: C:\a\b\* gives 3.
int TreeDepth(const TString& pattern) {
    int depth = 0;
    for (wchar_t c : pattern)
        depth += c == L'\\';
    return depth;
}

// A path whose attributes cannot be read counts as no link.
bool IsFolderLink(const TString& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void ReadInto(FolderLists& lists, const TString& pattern, const std::vector<TString>& filters,
              ExpandMode mode, bool includeHidden) {
    // One search gives both lists when every file is wanted; other filters
    // search for their files apart.
    const bool withFolders = mode == EXPAND_BROWSE || mode == EXPAND_TREE || mode == EXPAND_ON_OPEN;
    if (withFolders && IsEveryFile(filters)) {
        ListFolder(pattern, includeHidden, lists.folders, lists.files);
    } else {
        if (withFolders)
            lists.folders = MenuSubfolders(pattern, includeHidden);
        lists.files = ListFiles(pattern, filters, mode == EXPAND_FLAT, includeHidden);
    }
    if (mode != EXPAND_TREE)
        return;
    const bool deep = TreeDepth(pattern) >= kMaxTreeDepth;
    for (const FolderEntry& folder : lists.folders) {
        const bool later = deep || IsFolderLink(folder.path);
        // Both vectors grow on every pass, so index i in them belongs to folders[i]; a folder left
        // for later still gets an empty FolderLists to hold its place. Each recursion adds one
        // backslash to the pattern, which ends the descent at kMaxTreeDepth.
        lists.browseLater.push_back(later);
        lists.subfolders.emplace_back(new FolderLists);
        if (!later)
            ReadInto(*lists.subfolders.back(), folder.path + L"\\*", filters, EXPAND_TREE,
                     includeHidden);
    }
}

} // namespace

// Index 0 of C:\A.exe at size 16 gives "i16|0|c:\a.exe". An image request has "m+" or "m-" in
// place of the size, so requests for different sizes share one key.
TString IconRequestKey(const TString& path, int index, int size, bool image, bool retryByName) {
    TString key = image ? (retryByName ? L"m+" : L"m-") : L"i" + std::to_wstring(size);
    key += L'|' + std::to_wstring(index) + L'|';
    key += LowerCopy(path);
    return key;
}

void IconJob::Run() {
    if (!kindKnown)
        kind = ClassifyIconPath(path);
    if (image) {
        key = ImageCacheKey(path, kind, retryByName);
        // A type key is answered through the share when there is one; any other key asks for the
        // path itself first, and by name only if that fails and retryByName is set.
        if (key.IsType()) {
            auto byType = [this] { return SystemImageIndex(path, true, nullptr); };
            imageIndex = typeIcons ? typeIcons->Image(key, byType) : byType();
        } else {
            imageIndex = SystemImageIndex(path, false, nullptr);
            if (imageIndex < 0 && retryByName)
                imageIndex = SystemImageIndex(path, true, nullptr);
        }
        return;
    }
    key = IconCacheKey(path, index, size, kind);
    if (key.empty())
        return; // a path that does not exist has no icon
    if (!key.IsType()) {
        icon = FindSizedIconAt(path, index, size, false);
        return;
    }
    auto byType = [this] {
        return kind == IconPathKind::PlainFolder ? SizedFolderIcon(size)
                                                 : SizedTypeIcon(path, size);
    };
    icon = typeIcons ? typeIcons->Icon(key, byType, shared) : byType();
}

FolderLists ReadFolderLists(const TString& pattern, const std::vector<TString>& filters,
                            ExpandMode mode, bool includeHidden) {
    FolderLists lists;
    ReadInto(lists, pattern, filters, mode, includeHidden);
    return lists;
}

void ListingJob::Run() {
    lists = ReadFolderLists(pattern, filters, mode, includeHidden);
}

TString ListingKey(const TString& pattern, const TString& filterText, ExpandMode mode,
                   bool includeHidden) {
    // The filter text keeps its case, so filters that differ only in case are listed apart.
    return std::to_wstring(static_cast<int>(mode)) + (includeHidden ? L"h|" : L"|") + filterText +
           L'|' + LowerCopy(pattern);
}

void DriveLabelJob::Run() {
    shellName = ShellDriveName(letter);
    const wchar_t root[] = {letter, L':', L'\\', L'\0'};
    type = GetDriveTypeW(root);
}
