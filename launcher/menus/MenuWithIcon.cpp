#include "MenuWithIcon.h"

#include <algorithm>
#include <cwchar>
#include <objbase.h>

#include "CommandEntry.h"
#include "FileStrFnc.h"
#include "MenuMnemonic.h"

namespace {
constexpr size_t kMaxLookupLength = 259;
const wchar_t* const kDefaultEmptyText = L"Empty";
} // namespace

CMenuWithIcon::CMenuWithIcon(HICON iconOpen, HICON iconClosed, HICON iconGeneric,
                             const TString& emptyText)
    : COwnerDrawMenu(nullptr, 0), m_iconOpen(iconOpen), m_iconClosed(iconClosed),
      m_iconGeneric(iconGeneric) {
    m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    m_emptyText = emptyText.empty() ? TString(kDefaultEmptyText) : emptyText;
    m_root.reset(new CMenuData(L"root", L"", L""));
}

CMenuWithIcon::~CMenuWithIcon() {
    ClearCommands();
    m_root.reset();
    // Item icons go before COM does.
    ClearItems();
    if (m_comInitialized)
        CoUninitialize();
}

// --- Loading ---------------------------------------------------------------------

int CMenuWithIcon::LoadCommands(const TString& path, UINT firstId) {
    ResetCommands();
    if (!m_root)
        return 0;
    // An unreadable file leaves the model empty, and so the menu.
    m_root->Load(path);
    m_firstId = m_nextId = firstId;
    UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    int count = Build(*m_root, m_hMenu.get());
    SetErrorMode(previousMode);
    m_loadedEndId = m_nextId;
    RebuildNameIndex();
    return count;
}

void CMenuWithIcon::RebuildNameIndex() {
    m_nameIndex.clear();
    for (UINT id = m_firstId; id < m_loadedEndId; ++id) {
        const TString* text = ItemText(id);
        // A later entry with the same key wins.
        m_nameIndex[NameKey(text ? *text : TString())] = id;
    }
}

void CMenuWithIcon::ResetCommands() {
    ClearCommands();
    ResetItems();
    if (m_root)
        m_root->Clear();
    m_hasDriveList = false;
}

void CMenuWithIcon::ClearCommands() {
    m_iconTexts.clear();
    m_targets.clear();
    m_arguments.clear();
    m_topFolderPattern.clear();
    m_treePattern.clear();
    m_nameIndex.clear();
    m_topFolderFilter.clear();
    m_strings.clear();
    // Submenus filled on open are normally forgotten when the menu closes; their
    // handles must not outlive the popup they belong to either.
    m_folderPattern.clear();
    m_folderFilter.clear();
    m_nextId = m_loadedEndId = m_firstId;
}

int CMenuWithIcon::Build(const CMenuData& model, HMENU parent) {
    int count = 0;
    for (size_t pos = 0; pos < model.Count(); ++pos) {
        const CItem* item = model.Item(pos);
        if (!item)
            continue;
        const CMenuData* submodel = model.Menu(pos);
        switch (ClassifyEntry(submodel != nullptr, item->Name(), item->Target())) {
        case EntryKind::Submenu: {
            UniqueMenu submenu(CreatePopupMenu());
            if (!submenu)
                break;
            count += Build(*submodel, submenu.get());
            if (m_dropEmptySubmenus && GetMenuItemCount(submenu.get()) <= 0)
                break; // destroyed with the wrapper
            // The header's target text is the submenu's icon text.
            AddSubmenu(parent, submenu.release(), submodel->Name(), submodel->Target(), 1);
            break;
        }
        case EntryKind::Skipped:
            break;
        case EntryKind::Folder:
            count += ExpandWildcardEntry(parent, item->Target(), item->Name());
            break;
        case EntryKind::Command: {
            TargetAndIcon split = SplitIconText(item->Target());
            count += AddCommand(parent, CommandDisplayName(item->Name()), split.target, 1,
                                split.iconText);
            break;
        }
        case EntryKind::Separator:
            InsertMenuW(parent, static_cast<UINT>(-1), MF_SEPARATOR | MF_BYPOSITION | MF_OWNERDRAW,
                        0, nullptr);
            break;
        case EntryKind::Title:
            count += AddCommand(parent, item->Name(), TString(), 1, TString());
            break;
        }
    }
    return count;
}

int CMenuWithIcon::AddCommand(HMENU menu, const TString& name, const TString& target, int iconMode,
                              const TString& iconText) {
    UINT id = m_nextId;
    m_itemText[id] = name;
    InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW, id, nullptr);
    if (target.empty()) {
        // Disabled but not grayed: painted as a title.
        EnableMenuItem(menu, id, MF_BYCOMMAND | MF_DISABLED);
    } else {
        TargetAndArguments split = SplitQuotedTarget(target);
        m_targets[id] = split.target;
        if (!split.arguments.empty())
            m_arguments[id] = split.arguments;
        if (iconMode != 0) {
            TString source = split.target;
            if (!iconText.empty()) {
                m_iconTexts[id] = iconText;
                source = iconText;
            }
            SetItemIcon(id, GetIconForPath(source, 1, 0, false));
        }
    }
    ++m_nextId;
    return 1;
}

void CMenuWithIcon::AddSubmenu(HMENU menu, HMENU submenu, const TString& name,
                               const TString& iconText, int withIcon) {
    m_submenuText[submenu] = name;
    InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP,
                reinterpret_cast<UINT_PTR>(submenu), nullptr);
    if (withIcon != 0)
        SetBuiltSubmenuIcon(submenu, iconText);
}

// --- Showing and running -------------------------------------------------------------

int CMenuWithIcon::Show(int x, int y, HWND owner, UINT flags) {
    bool modal = !owner || !IsWindow(owner);
    int result = COwnerDrawMenu::Show(x, y, owner, flags);
    if (modal) {
        Execute(static_cast<UINT>(result));
        DiscardExpanded();
    }
    return result;
}

bool CMenuWithIcon::Execute(UINT id) {
    if (!IsCommandId(id))
        return false;
    auto target = m_targets.find(id);
    if (target == m_targets.end() || target->second.empty())
        return true;
    return RunEntry(target->second, ArgumentsOf(id));
}

void CMenuWithIcon::DiscardExpanded() {
    for (UINT id = m_loadedEndId; id < m_nextId; ++id) {
        m_targets.erase(id);
        m_arguments.erase(id);
        m_iconTexts.erase(id);
        m_itemText.erase(id);
        m_itemIcon.erase(id);
    }
    for (const auto& folder : m_folderPattern) {
        m_submenuIcon.erase(folder.first);
        m_submenuText.erase(folder.first);
    }
    // Emptying the top folders also destroys the nested submenus made on open.
    for (const auto& folder : m_topFolderPattern) {
        int count = GetMenuItemCount(folder.first);
        for (int i = 0; i < count; ++i)
            DeleteMenu(folder.first, 0, MF_BYPOSITION);
    }
    m_folderFilter.clear();
    m_folderPattern.clear();
    m_nextId = m_loadedEndId;
}

// --- Lookups by name -----------------------------------------------------------------

UINT CMenuWithIcon::FindCommand(const TString& text, TString& command) const {
    if (text.empty() || text.size() > kMaxLookupLength)
        return 0;
    TString key = text;
    ToLower(key);
    auto entry = m_nameIndex.find(key);
    if (entry == m_nameIndex.end())
        return 0;
    auto target = m_targets.find(entry->second);
    if (target == m_targets.end())
        return 0;
    command = target->second;
    if (!command.empty() && command[0] != L'"')
        command = L"\"" + command + L"\"";
    TString arguments = ArgumentsOf(entry->second);
    if (!arguments.empty())
        command += L" " + arguments;
    return entry->second;
}

int CMenuWithIcon::FindMatchingNames(const TString& text, std::vector<TString>& names,
                                     bool keepDuplicates) const {
    if (text.empty() || text.size() > kMaxLookupLength)
        return 0;
    TString wanted = text;
    ToLower(wanted);
    int count = 0;
    for (const auto& entry : m_nameIndex) {
        const TString& key = entry.first;
        if (key.find(wanted) == TString::npos)
            continue;
        if (!keepDuplicates) {
            bool listed = std::any_of(names.begin(), names.end(), [&key](const TString& name) {
                return name.size() == key.size() && _wcsicmp(name.c_str(), key.c_str()) == 0;
            });
            if (listed)
                continue;
        }
        if (TargetOf(entry.second).empty())
            continue;
        const TString* itemText = ItemText(entry.second);
        names.push_back(StripMnemonicMarkers(itemText ? *itemText : TString()));
        ++count;
    }
    return count;
}

TString CMenuWithIcon::TargetOf(UINT id) const {
    auto it = m_targets.find(id);
    return it == m_targets.end() ? TString() : it->second;
}

TString CMenuWithIcon::ArgumentsOf(UINT id) const {
    auto it = m_arguments.find(id);
    return it == m_arguments.end() ? TString() : it->second;
}

TString CMenuWithIcon::IconTextOf(UINT id) const {
    auto it = m_iconTexts.find(id);
    return it == m_iconTexts.end() ? TString() : it->second;
}
