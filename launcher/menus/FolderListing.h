#pragma once
// Reading folders for the folder entries of the main menu: the target grammar,
// the filter list, the subfolders and files of a folder in menu order, and the
// labels of the drive list. The menu turns these lists into items.
#include <vector>
#include <windows.h>

#include "TString.h"

enum ExpandMode {
    EXPAND_FILES = 0,   // "\*.*": the folder's files
    EXPAND_FLAT = 1,    // "\*": files and folders, all as plain items
    EXPAND_BROWSE = 2,  // "\**": subfolders as submenus filled when opened, then files
    EXPAND_TREE = 3,    // "\*+*": the whole tree at once, empty folders left out
    EXPAND_ON_OPEN = 4, // filling a browse submenu when it opens
};

// A folder entry's target as a search pattern (a folder path followed by "\*")
// and the way it is expanded.
struct WildcardTarget {
    TString pattern;
    ExpandMode mode = EXPAND_FILES;
};

// Classifies a target that ends with '*'. '/' counts as '\'. False (and no item
// at all) for an empty target or one without a recognised suffix.
bool ParseWildcardTarget(const TString& target, WildcardTarget& out);

// The pieces of a filter list ("*.exe|*.lnk") in search order: split at every
// '|' with empty pieces kept, sorted ordinally, duplicates removed. An empty list
// stands for "*".
std::vector<TString> SplitFilterList(const TString& filterText);

// The pattern with its environment variables expanded when it contains '%';
// unchanged when there is nothing to expand or the expansion fails.
TString ExpandPatternVariables(const TString& pattern);

// The folder part of a pattern: everything before its final '*'.
TString FolderPrefix(const TString& pattern);

// The name a file gets in a menu: ".lnk" (any case) dropped, every '&' doubled.
TString FileDisplayName(const TString& foundName);

// One subfolder or file: its menu text and its full path.
struct FolderEntry {
    TString name;
    TString path;
};

// The subfolders that a search of the pattern finds, in the order found, without
// "." and ".." and, unless included, without hidden ones. Names are the found
// names; paths are the folder prefix plus the name. Returns the count appended.
int ListSubfolders(const TString& pattern, bool includeHidden, std::vector<FolderEntry>& out);

// The subfolders as menu entries: '&' doubled in their names, sorted by name
// without regard to case.
std::vector<FolderEntry> MenuSubfolders(const TString& pattern, bool includeHidden);

// The files of the pattern's folder that match any of the filters, each listed
// once (the first one found wins when two give the same display name), sorted by
// lower-case display name. Folders are listed too when `includeFolders` is set.
// A search path longer than the 1024-character limit is skipped.
std::vector<FolderEntry> ListFiles(const TString& pattern, const std::vector<TString>& filters,
                                   bool includeFolders, bool includeHidden);

// Whether a filter list stands for every file ("*").
bool IsEveryFile(const std::vector<TString>& filters);

// The subfolders (as MenuSubfolders) and the files (as ListFiles with "*") of
// the pattern's folder from one search.
void ListFolder(const TString& pattern, bool includeHidden, std::vector<FolderEntry>& folders,
                std::vector<FolderEntry>& files);

// --- Drive list ---------------------------------------------------------------

// The drive letters of a logical drive mask, from 'C' on (A and B are never listed).
std::vector<wchar_t> DriveLettersFromMask(DWORD mask);

// A drive's menu text from its shell name: '&' doubled, and "(X:)" turned into
// "(&X:)" so that the letter is the mnemonic, or "(&X:)" appended when missing.
TString DriveLabel(const TString& shellName, wchar_t letter);

// The shell's display name of a drive root, for example "System (C:)".
TString ShellDriveName(wchar_t letter);

// Adds SEM_FAILCRITICALERRORS to this thread's error mode for its lifetime,
// so that reading a drive without a medium (a listing, an icon look-up) shows
// no system error box; restores the thread's previous mode afterwards.
class CriticalErrorModeScope {
public:
    CriticalErrorModeScope()
        : m_set(SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS, &m_previous) !=
                FALSE) {}
    ~CriticalErrorModeScope() {
        if (m_set)
            SetThreadErrorMode(m_previous, nullptr);
    }
    CriticalErrorModeScope(const CriticalErrorModeScope&) = delete;
    CriticalErrorModeScope& operator=(const CriticalErrorModeScope&) = delete;

private:
    DWORD m_previous = 0;
    bool m_set;
};
