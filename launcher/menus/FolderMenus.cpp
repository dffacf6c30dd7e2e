// Folder and wildcard expansion of the main menu: folder entries become items
// and submenus, the drive list becomes drive submenus, and browse submenus are
// filled when they open. Reading the folders is FolderListing's work; this file
// turns its lists into menu items and keeps the bookkeeping that lets the menu
// forget them after each showing.
#include "MenuWithIcon.h"

#include "DriveTypes.h"
#include "FileStrFnc.h"

namespace {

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
    // The listing was asked of the disk workers when the load began; one
    // that has not come yet holds the entry's place until it comes.
    const FolderLists* lists = LoadListing(pattern, filterText, mode);
    if (!lists) {
        AddWaitingItem(menu, pattern);
        return 0;
    }
    return AddListedItems(menu, pattern, *lists, filterText, filters, mode, nested);
}

int CMenuWithIcon::AddListedItems(HMENU menu, const TString& pattern, const FolderLists& lists,
                                  const TString& filterText, const std::vector<TString>& filters,
                                  ExpandMode mode, bool nested) {
    switch (mode) {
    case EXPAND_TREE:
        AddTreeSubfolders(menu, lists, filterText, filters);
        break;
    case EXPAND_ON_OPEN:
        AddOpenedSubfolders(menu, pattern, lists.folders);
        break;
    case EXPAND_BROWSE:
        for (const FolderEntry& folder : lists.folders)
            AddBrowseSubmenu(menu, folder, filterText);
        break;
    case EXPAND_FILES:
    case EXPAND_FLAT:
        break;
    }

    if (!lists.files.empty() && mode == EXPAND_ON_OPEN && !lists.folders.empty())
        AddSeparator(menu);
    // Items inside folder submenus take their icons from the system image list
    // when drawn; only the entry's own level extracts icons now.
    const int iconMode = (!nested && mode != EXPAND_ON_OPEN) ? 1 : 0;
    int count = 0;
    for (const FolderEntry& file : lists.files)
        count += AddCommand(menu, file.name, file.path, iconMode, TString(), TextOrigin::Listing);

    if (mode == EXPAND_ON_OPEN && lists.folders.empty() && lists.files.empty())
        AddCommand(menu, m_emptyText, TString(), 1, TString());
    return count;
}

void CMenuWithIcon::AddTreeSubfolders(HMENU menu, const FolderLists& lists,
                                      const TString& filterText,
                                      const std::vector<TString>& filters) {
    for (size_t i = 0; i < lists.folders.size(); ++i) {
        const FolderEntry& folder = lists.folders[i];
        if (i >= lists.subfolders.size() || lists.browseLater[i]) {
            AddBrowseSubmenu(menu, folder, filterText);
            continue;
        }
        HMENU submenu = AttachNewSubmenu(menu);
        if (!submenu)
            continue;
        const TString subPattern = SubPattern(folder.path);
        AddListedItems(submenu, subPattern, *lists.subfolders[i], filterText, filters, EXPAND_TREE,
                       true);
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
        HMENU submenu = AttachNewSubmenu(menu);
        if (!submenu)
            continue;
        RegisterFolder(submenu, FolderKind::Opened, SubPattern(folder.path), filter);
        NameSubmenu(submenu, folder.name, folder.path, 1, TextOrigin::Listing);
    }
}

void CMenuWithIcon::AddBrowseSubmenu(HMENU menu, const FolderEntry& folder,
                                     const TString& filterText) {
    HMENU submenu = AttachNewSubmenu(menu);
    if (!submenu)
        return;
    RegisterFolder(submenu, FolderKind::Browse, SubPattern(folder.path), InternString(filterText));
    NameSubmenu(submenu, folder.name, folder.path, 1, TextOrigin::Listing);
}

int CMenuWithIcon::AddDriveList(HMENU menu, const TString& filterText) {
    const DWORD mask = GetLogicalDrives();
    if (mask == 0)
        return 0;
    int count = 0;
    for (wchar_t letter : DriveLettersFromMask(mask)) {
        const TString root = TString(1, letter) + L":\\";
        HMENU submenu = AttachNewSubmenu(menu);
        if (!submenu)
            continue;
        RegisterFolder(submenu, FolderKind::Browse, root + L"*", InternString(filterText));
        // The label is the volume's: asking for it waits on the drive (an
        // empty disc drive, a share that went away), so every drive shows its
        // letter at once and its label when the disk workers have it.
        auto known = m_driveLabels.find(letter);
        NameSubmenu(submenu,
                    DriveLabel(known != m_driveLabels.end() ? known->second : TString(), letter),
                    root, 1, TextOrigin::Listing);
        // Its type, and with it the icon it shows until its own comes, is
        // first guessed from what the letter is linked to.
        m_driveTypes.emplace(letter, GuessDriveType(letter));
        if (known == m_driveLabels.end())
            AskForDriveLabel(letter, submenu);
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

    // The listing is read by a disk worker; a folder that answers within the
    // budget opens filled, as it always did, and any other with its waiting
    // item, which the listing replaces when it comes.
    auto job = std::make_unique<ListingJob>();
    job->submenu = submenu;
    job->pattern = ExpandPatternVariables(SkipLeadingSpace(record->pattern));
    job->filterText = filterText;
    job->filters = SplitFilterList(filterText);
    job->mode = EXPAND_ON_OPEN;
    job->includeHidden = m_showHidden;
    const TString pattern = job->pattern;
    m_openListings.insert(submenu);
    if (!PostWork(pattern, std::move(job), kListingPriority, kOpenListingBatch)) {
        m_openListings.erase(submenu);
        return;
    }
    WaitForWork(m_budgets.listing, [this, submenu] { return !m_openListings.count(submenu); });
    if (m_openListings.count(submenu))
        AddWaitingItem(submenu, pattern);
}

void CMenuWithIcon::FillFromListing(ListingJob& job) {
    HMENU submenu = job.submenu;
    if (!m_openListings.erase(submenu) || !IsMenu(submenu) || !FindPopup(submenu))
        return; // the showing it was asked for is over
    const bool waited = GetMenuItemCount(submenu) > 0;
    if (waited)
        RemoveItemsFrom(submenu, 0);
    AddListedItems(submenu, job.pattern, job.lists, job.filterText, job.filters, EXPAND_ON_OPEN,
                   false);
    if (waited)
        ShowFilledPopup(submenu);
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
        // The icons of popups closed meanwhile are not needed any more.
        DropWorkOfClosedPopups(submenu);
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
