// Folder and wildcard expansion of the main menu: folder entries become items
// and submenus, the drive list becomes drive submenus, and browse submenus are
// filled when they open. Reading the folders is FolderListing's work; this file
// turns its lists into menu items and keeps the bookkeeping that lets the menu
// forget them after each showing.
#include "MenuWithIcon.h"

#include "FileStrFnc.h"

namespace {

// Below this depth a tree-mode entry stops building at once and lets deeper
// folders open as browse submenus; folder links do the same, so a link back up
// the tree cannot make the build run without end.
const int kMaxTreeDepth = 32;

const wchar_t* const kOpenFolderItemText = L"< . >";

TString SubPattern(const TString& path) {
    return path + L"\\*";
}

TString SkipLeadingSpace(const TString& text) {
    size_t first = 0;
    while (first < text.size() && IsWhiteSpace(text[first]))
        ++first;
    return text.substr(first);
}

bool IsFolderLink(const TString& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int TreeDepth(const TString& pattern) {
    int depth = 0;
    for (wchar_t c : pattern)
        depth += c == L'\\';
    return depth;
}

} // namespace

int CMenuWithIcon::ExpandWildcardEntry(HMENU menu, const TString& target,
                                       const TString& filterText) {
    WildcardTarget parsed;
    if (!ParseWildcardTarget(target, parsed))
        return 0;
    return ExpandPattern(menu, parsed.pattern, filterText, parsed.mode, false);
}

int CMenuWithIcon::ExpandPattern(HMENU menu, const TString& pattern, const TString& filterText,
                                 ExpandMode mode, bool nested) {
    const TString filter = filterText.empty() ? TString(L"*") : filterText;
    return ExpandFolder(menu, pattern, filter, SplitFilterList(filter), mode, nested);
}

int CMenuWithIcon::ExpandFolder(HMENU menu, const TString& patternText, const TString& filterText,
                                const std::vector<TString>& filters, ExpandMode mode, bool nested) {
    if (patternText == L"\\\\*" && mode == EXPAND_BROWSE)
        return AddDriveList(menu, filterText);
    const TString pattern = ExpandPatternVariables(patternText);

    // One search gives both lists when every file is wanted; other filters
    // search for their files apart.
    const bool withFolders = mode == EXPAND_BROWSE || mode == EXPAND_TREE || mode == EXPAND_ON_OPEN;
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    if (withFolders && IsEveryFile(filters)) {
        ListFolder(pattern, m_showHidden, folders, files);
    } else {
        if (withFolders)
            folders = MenuSubfolders(pattern, m_showHidden);
        files = ListFiles(pattern, filters, mode == EXPAND_FLAT, m_showHidden);
    }

    switch (mode) {
    case EXPAND_TREE:
        AddTreeSubfolders(menu, pattern, folders, filterText, filters);
        break;
    case EXPAND_ON_OPEN:
        AddOpenedSubfolders(menu, pattern, folders);
        break;
    case EXPAND_BROWSE:
        for (const FolderEntry& folder : folders)
            AddBrowseSubmenu(menu, folder, filterText);
        break;
    case EXPAND_FILES:
    case EXPAND_FLAT:
        break;
    }

    if (!files.empty() && mode == EXPAND_ON_OPEN && !folders.empty())
        AddSeparator(menu);
    // Items inside folder submenus take their icons from the system image list
    // when drawn; only the entry's own level extracts icons now.
    const int iconMode = (!nested && mode != EXPAND_ON_OPEN) ? 1 : 0;
    int count = 0;
    for (const FolderEntry& file : files)
        count += AddCommand(menu, file.name, file.path, iconMode, TString(), TextOrigin::Listing);

    if (mode == EXPAND_ON_OPEN && folders.empty() && files.empty())
        AddCommand(menu, m_emptyText, TString(), 1, TString());
    return count;
}

void CMenuWithIcon::AddTreeSubfolders(HMENU menu, const TString& pattern,
                                      const std::vector<FolderEntry>& folders,
                                      const TString& filterText,
                                      const std::vector<TString>& filters) {
    const bool deep = TreeDepth(pattern) >= kMaxTreeDepth;
    for (const FolderEntry& folder : folders) {
        if (deep || IsFolderLink(folder.path)) {
            AddBrowseSubmenu(menu, folder, filterText);
            continue;
        }
        HMENU submenu = AttachNewSubmenu(menu);
        if (!submenu)
            continue;
        const TString subPattern = SubPattern(folder.path);
        ExpandFolder(submenu, subPattern, filterText, filters, EXPAND_TREE, true);
        if (GetMenuItemCount(submenu) <= 0) {
            DropEmptySubmenu(menu, submenu); // empty folders are left out
            continue;
        }
        RegisterFolder(submenu, FolderKind::Tree, subPattern, -1);
        NameSubmenu(submenu, folder.name, folder.path, 1, TextOrigin::Listing);
    }
}

void CMenuWithIcon::AddOpenedSubfolders(HMENU menu, const TString& pattern,
                                        const std::vector<FolderEntry>& folders) {
    if (m_openFolderItem) {
        AddCommand(menu, kOpenFolderItemText, FolderPrefix(pattern), 0, TString(),
                   TextOrigin::Listing);
        SetMenuDefaultItem(menu, 0, TRUE);
    }
    // Subfolders inherit the filter of the submenu being filled.
    const PopupRecord* filled = FindPopup(menu);
    const int filter = filled ? filled->filter : -1;
    for (const FolderEntry& folder : folders) {
        HMENU submenu = CreatePopupMenu();
        if (!submenu)
            continue;
        RegisterFolder(submenu, FolderKind::Opened, SubPattern(folder.path), filter);
        AddSubmenu(menu, submenu, folder.name, folder.path, 1, TextOrigin::Listing);
    }
}

void CMenuWithIcon::AddBrowseSubmenu(HMENU menu, const FolderEntry& folder,
                                     const TString& filterText) {
    HMENU submenu = CreatePopupMenu();
    if (!submenu)
        return;
    RegisterFolder(submenu, FolderKind::Browse, SubPattern(folder.path), InternString(filterText));
    AddSubmenu(menu, submenu, folder.name, folder.path, 1, TextOrigin::Listing);
}

int CMenuWithIcon::AddDriveList(HMENU menu, const TString& filterText) {
    const DWORD mask = GetLogicalDrives();
    if (mask == 0)
        return 0;
    int count = 0;
    for (wchar_t letter : DriveLettersFromMask(mask)) {
        const TString root = TString(1, letter) + L":\\";
        HMENU submenu = CreatePopupMenu();
        if (!submenu)
            continue;
        RegisterFolder(submenu, FolderKind::Browse, root + L"*", InternString(filterText));
        AddSubmenu(menu, submenu, DriveLabel(ShellDriveName(letter), letter), root, 1,
                   TextOrigin::Listing);
        ++count;
    }
    m_hasDriveList = true;
    return count;
}

void CMenuWithIcon::FillOnOpen(HMENU submenu) {
    if (!IsMenu(submenu) || GetMenuItemCount(submenu) != 0)
        return; // filled once per showing
    const PopupRecord* record = FindPopup(submenu);
    if (!record || (record->folder != FolderKind::Browse && record->folder != FolderKind::Opened) ||
        record->pattern.empty())
        return;
    // A submenu without a recorded filter lists everything rather than taking
    // another entry's filter.
    const int filter = record->filter;
    TString filterText = L"*";
    if (filter >= 0 && static_cast<size_t>(filter) < m_strings.size() && !m_strings[filter].empty())
        filterText = m_strings[filter];

    CriticalErrorModeScope quietDrives;
    ExpandPattern(submenu, SkipLeadingSpace(record->pattern), filterText, EXPAND_ON_OPEN, false);
}

int CMenuWithIcon::ListSubfolders(const TString& pattern, bool includeHidden,
                                  std::vector<std::pair<TString, TString>>& folders) {
    std::vector<FolderEntry> found;
    int count = ::ListSubfolders(pattern, includeHidden, found);
    for (FolderEntry& entry : found)
        folders.emplace_back(std::move(entry.name), std::move(entry.path));
    return count;
}

int CMenuWithIcon::InternString(const TString& text) {
    if (text.empty())
        return -1;
    for (size_t i = 0; i < m_strings.size(); ++i)
        if (m_strings[i] == text)
            return static_cast<int>(i);
    m_strings.push_back(text);
    return static_cast<int>(m_strings.size() - 1);
}

void CMenuWithIcon::OnMenuSelect(HMENU menu, UINT item, UINT flags) {
    if (flags & (MF_GRAYED | MF_DISABLED)) {
        m_selected = -1;
        return;
    }
    if (flags & MF_POPUP) {
        HMENU submenu = GetSubMenu(menu, static_cast<int>(item));
        m_selected = reinterpret_cast<INT_PTR>(submenu);
        CriticalErrorModeScope quietDrives;
        InsertWaitingItems(submenu);
        if (IsFolderPopup(submenu))
            FillOnOpen(submenu);
        // The submenu opens next: its icons are looked up now, not while painting.
        PrepareIcons(submenu);
        return;
    }
    m_selected = static_cast<INT_PTR>(item);
    // The system highlights an item before it is chosen, by mouse or keys.
    m_choiceMenu = menu;
    m_choiceId = item;
}

LRESULT CMenuWithIcon::OnMenuChar(HMENU menu, wchar_t ch) {
    const LRESULT result = COwnerDrawMenu::OnMenuChar(menu, ch);
    // A mnemonic may run an item that was never highlighted.
    if (HIWORD(result) == MNC_EXECUTE) {
        const UINT id = GetMenuItemID(menu, LOWORD(result));
        if (id != 0 && id != static_cast<UINT>(-1)) {
            m_choiceMenu = menu;
            m_choiceId = id;
        }
    }
    return result;
}
