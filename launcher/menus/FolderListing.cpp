/*
 * Turns a folder search into sorted lists of menu texts and full paths. A target is parsed into a
 * pattern ending in "\*", FolderPrefix cuts the star off, and ForEachFound runs the search and
 * hands the entries to a lambda that filters and collects them. Folders and files are then sorted
 * apart: folders by name with duplicates kept, files by a lower-case key that also removes
 * duplicates. The last functions build drive labels and do not use the search. No state is shared
 * between calls, so results depend on the arguments and the system alone.
 */
#include "FolderListing.h"

#include <algorithm>
#include <shellapi.h>

#include "FileStrFnc.h"
#include "WinHandles.h"

namespace {

// Longest search path (folder prefix plus filter) the listing accepts.
const size_t kSearchPathLimit = 1024;

// Matches exactly "." and ".."; names such as ".git" or "..old" pass as normal entries.
bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// Runs `visit` for every entry that a search of `path` finds.
template <typename Visit> void ForEachFound(const TString& path, Visit visit) {
    // The longest path searched is 1023 characters. A path that is empty or too long gives no
    // entries and no error, so callers can't tell it from an empty folder.
    if (path.empty() || path.size() >= kSearchPathLimit)
        return;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW(path.c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH));
    if (!find)
        return;
    // The opening call has already filled `data` with the first entry, hence the test at the end.
    // The same buffer is overwritten by the next entry, so `visit` must copy what it wants to
    // keep.
    do {
        if (!IsDotEntry(data.cFileName))
            visit(data);
    } while (FindNextFileW(find.get(), &data));
}

bool IsHidden(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

bool IsFolder(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool ParseWildcardTarget(const TString& target, WildcardTarget& out) {
    if (target.empty())
        return false;
    TString pattern = target;
    std::replace(pattern.begin(), pattern.end(), L'/', L'\\');
    ExpandMode mode;
    // Whichever suffix matches, the pattern is cut back to end in "\*": "C:\Docs\**" loses one
    // character, "C:\Docs\*+*" and "C:\Docs\*.*" lose two, and all become "C:\Docs\*". The mode
    // alone then remembers which form was written.
    if (EndsWith(pattern, L"\\**", false)) {
        pattern.pop_back();
        mode = EXPAND_BROWSE;
    } else if (EndsWith(pattern, L"\\*+*", false)) {
        pattern.resize(pattern.size() - 2);
        mode = EXPAND_TREE;
    } else if (EndsWith(pattern, L"\\*.*", false)) {
        pattern.resize(pattern.size() - 2);
        mode = EXPAND_FILES;
    } else if (EndsWith(pattern, L"\\*", false)) {
        mode = EXPAND_FLAT;
    } else {
        return false;
    }
    size_t first = 0;
    while (first < pattern.size() && IsWhiteSpace(pattern[first]))
        ++first;
    // `out` is written just on success; a target that is turned down leaves the caller's value as
    // it was.
    out.pattern = pattern.substr(first);
    out.mode = mode;
    return true;
}

std::vector<TString> SplitFilterList(const TString& filterText) {
    const TString text = filterText.empty() ? TString(L"*") : filterText;
    std::vector<TString> pieces;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find(L'|', start);
        // With no further bar the rest of the text is the last piece, so "a|" gives "a" and an
        // empty piece.
        pieces.push_back(text.substr(start, bar == TString::npos ? TString::npos : bar - start));
        if (bar == TString::npos)
            break;
        start = bar + 1;
    }
    // `unique` removes neighbours only, so the sort must come first. It also sets the order in
    // which ListFiles searches, and so which file wins when two share a display name:
    // "*.lnk|*.exe" searches "*.exe" first.
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    return pieces;
}

TString ExpandPatternVariables(const TString& pattern) {
    if (pattern.find(L'%') == TString::npos)
        return pattern;
    TString expanded;
    return ExpandEnvironment(pattern, expanded) ? expanded : pattern;
}

// The backslash before the star stays, so a found name can be appended directly: "C:\Docs\*" gives
// "C:\Docs\". A pattern without a final star comes back whole.
TString FolderPrefix(const TString& pattern) {
    if (!pattern.empty() && pattern.back() == L'*')
        return pattern.substr(0, pattern.size() - 1);
    return pattern;
}

TString FileDisplayName(const TString& foundName) {
    TString name = foundName;
    // A file called just ".lnk" keeps its whole name rather than becoming blank.
    if (name.size() > 4 && EndsWith(name, L".lnk", false))
        name.resize(name.size() - 4);
    // A single '&' in a menu text would underline the next letter, so "R&D.lnk" is shown as
    // "R&&D".
    return DoubleChar(name, L'&');
}

int ListSubfolders(const TString& pattern, bool includeHidden, std::vector<FolderEntry>& out) {
    const TString prefix = FolderPrefix(pattern);
    int count = 0;
    ForEachFound(pattern, [&](const WIN32_FIND_DATAW& data) {
        if (!IsFolder(data) || (!includeHidden && IsHidden(data)))
            return;
        // The name is kept as found, with '&' not doubled; MenuSubfolders does that afterwards
        // through SortFoldersByName.
        out.push_back({data.cFileName, prefix + data.cFileName});
        ++count;
    });
    return count;
}

namespace {

// Must run once per list, since a second run would double the '&' again.
void SortFoldersByName(std::vector<FolderEntry>& folders) {
    for (FolderEntry& folder : folders)
        DoubleChar(folder.name, L'&');
    std::stable_sort(folders.begin(), folders.end(),
                     [](const FolderEntry& a, const FolderEntry& b) {
                         return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
                     });
}

// A file as the menu lists it, with the key it is sorted and told apart by.
struct FoundFile {
    TString key;
    FolderEntry entry;
};

// The path keeps the found name with its ".lnk", while the key comes from the display name.
// "Tool.lnk" and "tool" therefore share the key "tool", and one of them is listed.
FoundFile MakeFoundFile(const TString& prefix, const wchar_t* foundName) {
    FoundFile item;
    item.entry.name = FileDisplayName(foundName);
    item.entry.path = prefix + foundName;
    item.key = item.entry.name;
    ToLower(item.key);
    return item;
}

std::vector<FolderEntry> SortFilesByKey(std::vector<FoundFile>& found) {
    // One sort for the whole folder; the stable order keeps the first file found
    // in front of later ones with the same key, and `unique` keeps just that one.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundFile& a, const FoundFile& b) { return a.key < b.key; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const FoundFile& a, const FoundFile& b) { return a.key == b.key; }),
                found.end());
    std::vector<FolderEntry> files;
    files.reserve(found.size());
    // Moves the entries out, so the caller's `found` is used up afterwards.
    for (FoundFile& item : found)
        files.push_back(std::move(item.entry));
    return files;
}

} // namespace

std::vector<FolderEntry> MenuSubfolders(const TString& pattern, bool includeHidden) {
    std::vector<FolderEntry> folders;
    ListSubfolders(pattern, includeHidden, folders);
    SortFoldersByName(folders);
    return folders;
}

std::vector<FolderEntry> ListFiles(const TString& pattern, const std::vector<TString>& filters,
                                   bool includeFolders, bool includeHidden) {
    const TString prefix = FolderPrefix(pattern);
    std::vector<FoundFile> found;
    for (const TString& piece : filters) {
        TString filter = piece;
        if (filter.empty()) {
            // An empty piece among others adds nothing, but alone it means all files. The text "|"
            // splits into two empty pieces that merge into one, so it lists everything.
            if (filters.size() > 1)
                continue;
            filter = L"*";
        }
        // Filters may overlap, as "*.exe" and "a*" do for "a.exe". The file is then collected
        // twice, and SortFilesByKey drops the second.
        ForEachFound(prefix + filter, [&](const WIN32_FIND_DATAW& data) {
            if ((!includeFolders && IsFolder(data)) || (!includeHidden && IsHidden(data)))
                return;
            found.push_back(MakeFoundFile(prefix, data.cFileName));
        });
    }
    return SortFilesByKey(found);
}

bool IsEveryFile(const std::vector<TString>& filters) {
    return filters.size() == 1 && (filters[0].empty() || filters[0] == L"*");
}

void ListFolder(const TString& pattern, bool includeHidden, std::vector<FolderEntry>& folders,
                std::vector<FolderEntry>& files) {
    // `folders` is appended to and then sorted and doubled as a whole, so pass it in empty;
    // `files` is replaced.
    const TString prefix = FolderPrefix(pattern);
    std::vector<FoundFile> found;
    ForEachFound(prefix + L"*", [&](const WIN32_FIND_DATAW& data) {
        if (!includeHidden && IsHidden(data))
            return;
        if (IsFolder(data))
            folders.push_back({data.cFileName, prefix + data.cFileName});
        else
            found.push_back(MakeFoundFile(prefix, data.cFileName));
    });
    SortFoldersByName(folders);
    files = SortFilesByKey(found);
}

std::vector<wchar_t> DriveLettersFromMask(DWORD mask) {
    std::vector<wchar_t> letters;
    // Drops the bits of A and B, so that bit 0 stands for C. A mask of 0xD (A, C and D) becomes 3
    // and gives C and D. The bound at 'Z' ignores bits beyond the 26 letters.
    mask >>= 2;
    for (wchar_t letter = L'C'; mask != 0 && letter <= L'Z'; ++letter, mask >>= 1) {
        if (mask & 1)
            letters.push_back(letter);
    }
    return letters;
}

TString DriveLabel(const TString& shellName, wchar_t letter) {
    TString label = shellName;
    // Doubling must come before the mnemonic mark goes in, or the mark would be doubled too. "R&D
    // (D:)" becomes "R&&D (D:)" and then "R&&D (&D:)"; an empty name gives "(&D:)".
    DoubleChar(label, L'&');
    const TString plain = TString(L"(") + letter + L":)";
    const TString marked = TString(L"(&") + letter + L":)";
    size_t pos = label.find(plain);
    if (pos != TString::npos)
        label.replace(pos, plain.size(), marked);
    else
        label += marked;
    return label;
}

TString ShellDriveName(wchar_t letter) {
    const TString root = TString(1, letter) + L":\\";
    SHFILEINFOW info = {};
    // This asks the shell about the real drive and may wait on it. A failure returns an empty
    // name, which DriveLabel turns into the bare letter.
    if (!SHGetFileInfoW(root.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_TYPENAME))
        return TString();
    return info.szDisplayName;
}
