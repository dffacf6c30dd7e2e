#include "MenuWithIcon.h"

#include "MonitorDpi.h"

#include <algorithm>
#include <cwchar>
#include <objbase.h>
#include <unordered_map>
#include <unordered_set>

#include "CommandEntry.h"
#include "FileStrFnc.h"
#include "FileText.h"
#include "Launch.h"
#include "MenuMnemonic.h"
#include "TextStore.h"

const wchar_t* const CMenuWithIcon::kOverflowText = L"\u2026";

namespace {
constexpr size_t kMaxLookupLength = 259;
// Submenus nest no deeper than this: the system refuses to attach a submenu
// tree much deeper (Wine stops at 30 levels), every level is a menu handle, of
// which a process has a limited number, and each open level is a window.
constexpr size_t kMaxMenuDepth = 25;
const wchar_t* const kDefaultEmptyText = L"Empty";
} // namespace

CMenuWithIcon::CMenuWithIcon(HICON iconOpen, HICON iconClosed, HICON iconGeneric,
                             const TString& emptyText)
    : COwnerDrawMenu(nullptr, 0), m_iconOpen(iconOpen), m_iconClosed(iconClosed),
      m_iconGeneric(iconGeneric) {
    m_emptyText = emptyText.empty() ? TString(kDefaultEmptyText) : emptyText;
    if (HasWindow())
        m_work = std::make_unique<DiskWorkClient>(Window(), WM_MENU_WORK_DONE);
    m_root.reset(new CMenuData(L"root", L"", L""));
}

CMenuWithIcon::~CMenuWithIcon() {
    // Work under way finishes on its worker, for nobody.
    m_work.reset();
    ClearCommands();
    m_root.reset();
    // COM is the thread's, from start-up to exit: the menu neither starts nor
    // ends it.
    DestroyMenuTree();
    ClearItems();
    m_icons.Clear();
    m_typeIcons = std::make_shared<TypeIconShare>();
}

// --- Records -----------------------------------------------------------------------

const CommandRecord* CMenuWithIcon::FindCommandRecord(UINT id) const {
    if (id < m_firstId || id >= m_nextId || id - m_firstId >= m_commands.size())
        return nullptr;
    return &m_commands[id - m_firstId];
}

CommandRecord* CMenuWithIcon::FindCommandRecord(UINT id) {
    return const_cast<CommandRecord*>(std::as_const(*this).FindCommandRecord(id));
}

const PopupRecord* CMenuWithIcon::FindPopup(HMENU submenu) const {
    auto loaded = m_popups.find(submenu);
    if (loaded != m_popups.end())
        return &loaded->second;
    auto opened = m_openedPopups.find(submenu);
    return opened == m_openedPopups.end() ? nullptr : &opened->second;
}

PopupRecord* CMenuWithIcon::FindPopup(HMENU submenu) {
    return const_cast<PopupRecord*>(std::as_const(*this).FindPopup(submenu));
}

void CMenuWithIcon::RegisterFolder(HMENU submenu, FolderKind kind, const TString& pattern,
                                   int filter) {
    PopupRecord& record = kind == FolderKind::Opened ? m_openedPopups[submenu] : m_popups[submenu];
    record.folder = kind;
    record.pattern = pattern;
    record.filter = filter;
}

bool CMenuWithIcon::IsFolderPopup(HMENU menu) const {
    const PopupRecord* record = FindPopup(menu);
    return record && record->folder != FolderKind::None;
}

// --- Loading ---------------------------------------------------------------------

int CMenuWithIcon::LoadCommands(const TString& path, UINT firstId) {
    // An unreadable file leaves the text empty, and so the menu.
    FileText text;
    text.Read(path);
    return LoadCommands(std::move(text), firstId);
}

int CMenuWithIcon::LoadCommands(FileText text, UINT firstId) {
    if (!m_root) {
        ResetCommands();
        return 0;
    }
    m_root->Load(std::move(text));
    std::vector<BuildStep> steps = PlanBuild(*m_root, kMaxMenuDepth);
    // The steps hold the menu's texts now. The spent model, and the file's text
    // its entries refer to, go before the menu's many small blocks are made,
    // which then reuse that memory.
    m_root->Clear();
    // Every load lists its folders anew.
    m_freshListings.clear();
    return BuildFromSteps(std::move(steps), firstId, false);
}

int CMenuWithIcon::BuildFromSteps(std::vector<BuildStep> steps, UINT firstId, bool rebuild) {
    if (rebuild)
        ResetMenu();
    else
        ResetCommands();
    // The folders the menu lists at once are asked for before it is built;
    // a load that goes on without one keeps its steps to be built again when
    // the listing comes.
    AskForLoadListings(steps);
    if (m_awaitedListings.empty())
        std::vector<BuildStep>().swap(m_keptSteps);
    else if (!rebuild)
        m_keptSteps = steps;
    // One record per entry, plus the empty-menu text: made in one block of the
    // size needed, where growing by doubling would leave up to half of it spare
    // for as long as the menu lives.
    const size_t entries =
        1 +
        static_cast<size_t>(std::count_if(steps.begin(), steps.end(), [](const BuildStep& step) {
            return step.kind == BuildStep::Kind::Entry;
        }));
    m_commands.reserve(entries);
    m_firstId = m_nextId = std::min(firstId, kOverflowId);
    // The name index takes each entry's key as the entry is added, while its
    // text is at hand.
    m_nameIndex.Reserve(entries);
    m_loading = true;
    int count = 0;
    {
        CriticalErrorModeScope quietDrives;
        count = Build(std::move(steps), m_hMenu.get());
    }
    // A menu without entries still answers when opened: it shows the
    // empty-menu text as a title (not counted as a loaded entry).
    if (GetMenuItemCount(m_hMenu.get()) <= 0)
        AddCommand(m_hMenu.get(), m_emptyText, TString(), 1, TString());
    m_loading = false;
    m_loadedEndId = m_nextId;
    // A later entry with the same key wins.
    m_nameIndex.Finish();
    return count;
}

void CMenuWithIcon::ResetCommands() {
    ResetMenu();
    m_icons.Clear();
    m_typeIcons = std::make_shared<TypeIconShare>();
    if (m_root)
        m_root->Clear();
}

void CMenuWithIcon::ResetMenu() {
    // What was asked for the old items goes nowhere now; the listings of
    // folder entries stay asked for, the next load lists the same folders.
    DropShowingWork();
    ClearCommands();
    DestroyMenuTree();
    ResetItems();
    m_hasDriveList = false;
}

void CMenuWithIcon::ClearCommands() {
    // Its block too: the next load makes one of the size it needs.
    std::vector<CommandRecord>().swap(m_commands);
    m_popups.clear();
    m_openedPopups.clear();
    m_overflowMenus.clear();
    m_chainEnds.clear();
    m_choiceMenu = nullptr;
    m_choiceId = 0;
    m_nameIndex.Clear();
    m_strings.clear();
    m_nextId = m_loadedEndId = m_firstId;
}

void CMenuWithIcon::DestroyMenuTree() {
    if (m_hMenu)
        DestroySubmenusOf(m_hMenu.get());
    // The submenus still waiting in "More" popups that were never opened
    // belong to no menu yet.
    for (const auto& waiting : m_waiting) {
        for (const StoredItem& item : waiting.second) {
            if (!(item.flags & MF_POPUP))
                continue;
            HMENU submenu = reinterpret_cast<HMENU>(item.ref);
            DestroySubmenusOf(submenu);
            DestroyMenu(submenu);
        }
    }
    m_waiting.clear();
}

void CMenuWithIcon::DestroySubmenusOf(HMENU root) {
    // Leaves first: a submenu is detached and destroyed once its own submenus
    // are gone, so each DestroyMenu has nothing below it to recurse into.
    struct Frame {
        HMENU menu;
        int pos;
        bool descended;
    };
    std::vector<Frame> frames{{root, GetMenuItemCount(root) - 1, false}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.pos < 0) {
            frames.pop_back();
            continue;
        }
        HMENU sub = GetSubMenu(frame.menu, frame.pos);
        if (!sub) {
            --frame.pos;
            continue;
        }
        if (!frame.descended) {
            frame.descended = true;
            frames.push_back({sub, GetMenuItemCount(sub) - 1, false}); // `frame` is stale now
            continue;
        }
        RemoveMenu(frame.menu, static_cast<UINT>(frame.pos), MF_BYPOSITION);
        DestroyMenu(sub);
        --frame.pos;
        frame.descended = false;
    }
}

int CMenuWithIcon::Build(std::vector<BuildStep> steps, HMENU parent) {
    // One entry per submenu level being built; a file nested tens of thousands
    // of levels deep needs no deeper stack than a flat one. A submenu that
    // could not be made is skipped to its end.
    std::vector<HMENU> menus{parent};
    size_t skipping = 0;
    int count = 0;
    for (BuildStep& step : steps) {
        if (skipping) {
            if (step.kind == BuildStep::Kind::Open)
                ++skipping;
            else if (step.kind == BuildStep::Kind::Close)
                --skipping;
            continue;
        }
        const HMENU menu = menus.back();
        switch (step.kind) {
        case BuildStep::Kind::Open: {
            HMENU submenu = AttachNewSubmenu(menu);
            if (submenu)
                menus.push_back(submenu);
            else
                skipping = 1;
            continue;
        }
        case BuildStep::Kind::Close: {
            if (menus.size() < 2)
                continue; // an end without a beginning: `parent` is not ours to close
            menus.pop_back();
            if (m_dropEmptySubmenus && GetMenuItemCount(menu) <= 0) {
                DropEmptySubmenu(menus.back(), menu);
                continue;
            }
            // The header's target text is the submenu's icon text.
            NameSubmenu(menu, step.name, step.target, 1, TextOrigin::CommandFile);
            continue;
        }
        case BuildStep::Kind::Overflow:
            AddOverflowItem(menu); // deeper levels are left out, and the menu says so
            continue;
        case BuildStep::Kind::Entry:
            break;
        }
        switch (step.entry) {
        case EntryKind::Submenu:
        case EntryKind::Skipped:
            break;
        case EntryKind::Folder:
            count += ExpandWildcardEntry(menu, step.target, step.name);
            break;
        case EntryKind::Command: {
            TargetAndIcon split = SplitIconText(std::move(step.target));
            count += AddCommand(menu, CommandDisplayName(std::move(step.name)),
                                std::move(split.target), 1, split.iconText);
            break;
        }
        case EntryKind::Separator:
            AddSeparator(menu);
            break;
        case EntryKind::Title:
            count += AddCommand(menu, std::move(step.name), TString(), 1, TString());
            break;
        }
    }
    return count;
}

int CMenuWithIcon::AddCommand(HMENU menu, TString name, TString target, int iconMode,
                              const TString& iconText, TextOrigin origin, bool grayed) {
    const UINT number = m_nextId;
    int count = -1;
    HMENU into =
        number < kOverflowKey
            ? PopupForNext(menu, target.empty() ? PopupItem::Title : PopupItem::Entry, &count)
            : nullptr;
    if (!into)
        count = -1;
    const UINT id = count >= 0 ? ItemIdFor(number, static_cast<size_t>(count)) : 0;
    if (id == 0) {
        // No id is left to tell this entry apart: its popup could not continue
        // in "More" and grew past the local ids.
        AddOverflowItem(menu);
        return 0;
    }
    m_commands.emplace_back();
    CommandRecord& record = m_commands.back();
    record.name = std::move(name);
    if (m_loading) {
        m_keyBuffer.clear();
        AppendNameKey(record.name, m_keyBuffer);
        m_nameIndex.Add(m_keyBuffer, number, NameKeyCaseStarts(record.name));
    }
    // A title is disabled but not grayed, and painted as such. It is inserted
    // disabled: changing it afterwards by command searches the whole menu. The
    // item data, the number, costs no memory of its own.
    const UINT state = grayed ? MF_GRAYED : target.empty() ? MF_DISABLED : 0;
    AppendItem(into, {MF_OWNERDRAW | state, id, ItemDataOfKey(number)});
    if (!target.empty()) {
        TargetAndArguments split = SplitQuotedTarget(std::move(target));
        record.target = std::move(split.target);
        record.SetExtras(std::move(split.arguments), iconText);
        record.extractIcon = iconMode != 0;
        record.origin = origin;
    }
    // The icon is looked up when the item is first about to be seen.
    ++m_nextId;
    return 1;
}

void CMenuWithIcon::AddOverflowItem(HMENU menu) {
    // Shows, once per menu, that more entries exist; it can never be chosen.
    if (!m_overflowMenus.insert(menu).second)
        return;
    m_itemText[kOverflowKey] = kOverflowText;
    if (HMENU into = PopupForNext(menu, PopupItem::Entry))
        AppendItem(into, {MF_OWNERDRAW | MF_DISABLED, kOverflowId, ItemDataOfKey(kOverflowKey)});
}

void CMenuWithIcon::AddSeparator(HMENU menu) {
    if (HMENU into = PopupForNext(menu, PopupItem::Separator))
        AppendItem(into, {MF_SEPARATOR | MF_OWNERDRAW, 0, 0});
}

void CMenuWithIcon::NameSubmenu(HMENU submenu, const TString& name, const TString& iconText,
                                int withIcon, TextOrigin origin) {
    m_submenuText[submenu] = name;
    PopupRecord* record = FindPopup(submenu);
    if (!record)
        record = &m_popups[submenu];
    record->iconText = withIcon != 0 ? iconText : TString();
    record->origin = origin;
    record->icon = IconSlot();
}

HMENU CMenuWithIcon::AttachNewSubmenu(HMENU menu) {
    UniqueMenu submenu(CreatePopupMenu());
    if (!submenu)
        return nullptr;
    HMENU into = PopupForNext(menu, PopupItem::Entry);
    if (!into || !AppendItem(into, SubmenuItem(submenu.get())))
        return nullptr;
    return submenu.release();
}

// --- Showing and running -------------------------------------------------------------

int CMenuWithIcon::Show(int x, int y, HWND owner, UINT flags) {
    bool modal = !owner || !IsWindow(owner);
    // Icons are looked up at the size of the monitor the menu opens on, for
    // as many items as it shows at once.
    SetDpi(MonitorDpiAt(POINT{x, y}));
    m_screenHeight = MonitorHeightAt(POINT{x, y});
    PrepareIcons(m_hMenu.get());
    m_choiceMenu = nullptr;
    m_choiceId = 0;
    m_showing = true;
    int result = COwnerDrawMenu::Show(x, y, owner, flags);
    m_showing = false;
    // What was asked for this showing is needed no more; icons that came
    // are kept.
    DropShowingWork();
    if (m_rebuildWanted && !modal)
        Rebuild();
    if (modal) {
        const UINT command = ChosenCommand(static_cast<UINT>(result));
        Execute(command);
        DiscardExpanded();
        // A listing a load waited for came while the menu showed.
        if (m_rebuildWanted)
            Rebuild();
        return static_cast<int>(command);
    }
    return result;
}

UINT CMenuWithIcon::ChosenCommand(UINT itemId) const {
    std::vector<PopupItemKey> items;
    if (IsLocalId(itemId) && m_choiceId == itemId && IsMenu(m_choiceMenu)) {
        const int count = GetMenuItemCount(m_choiceMenu);
        for (int pos = 0; pos < count; ++pos)
            items.push_back({GetMenuItemID(m_choiceMenu, pos), KeyAt(m_choiceMenu, pos)});
    }
    return ChosenKey(itemId, items);
}

bool CMenuWithIcon::Execute(UINT id) {
    const CommandRecord* record = FindCommandRecord(id);
    if (!record)
        return false;
    if (record->target.empty())
        return true;
    // A listed file is started by its real name, which may hold a '%'.
    if (RunEntry(record->target, record->Arguments(), record->origin == TextOrigin::CommandFile)) {
        if (m_runObserver)
            m_runObserver(NameKey(record->name));
        return true;
    }
    // Starting shows nothing itself: the menu tells the user which entry failed.
    MessageBoxW(nullptr, record->target.c_str(), GetText(STR_Failed).c_str(), MB_ICONERROR);
    return false;
}

void CMenuWithIcon::DiscardExpanded() {
    if (m_loadedEndId >= m_firstId && m_loadedEndId - m_firstId < m_commands.size())
        m_commands.resize(m_loadedEndId - m_firstId);
    for (const auto& folder : m_openedPopups) {
        m_submenuIcon.erase(folder.first);
        m_submenuText.erase(folder.first);
        m_overflowMenus.erase(folder.first);
        m_chainEnds.erase(folder.first);
    }
    // Emptying the browse folders also destroys the nested submenus made on
    // open. Items go from the end: removing the first one moves all the others.
    for (const auto& popup : m_popups) {
        if (popup.second.folder != FolderKind::Browse)
            continue;
        for (int pos = GetMenuItemCount(popup.first) - 1; pos >= 0; --pos)
            DeleteMenu(popup.first, static_cast<UINT>(pos), MF_BYPOSITION);
        m_overflowMenus.erase(popup.first);
        m_chainEnds.erase(popup.first);
    }
    m_openedPopups.clear();
    m_nextId = m_loadedEndId;
}

const TString* CMenuWithIcon::KeptText(UINT key) const {
    // A command's text is kept in its record.
    if (const CommandRecord* record = FindCommandRecord(key))
        return &record->name;
    return COwnerDrawMenu::KeptText(key);
}

// --- Lookups by name -----------------------------------------------------------------

UINT CMenuWithIcon::FindCommand(const TString& text, TString& command) const {
    if (text.empty() || text.size() > kMaxLookupLength)
        return 0;
    TString key = text;
    ToLower(key);
    const UINT id = m_nameIndex.Find(key);
    const CommandRecord* record = id ? FindCommandRecord(id) : nullptr;
    if (!record || record->target.empty())
        return 0;
    command = record->target;
    if (!command.empty() && command[0] != L'"')
        command = L"\"" + command + L"\"";
    command = WithArguments(command, ArgumentsOf(id));
    return id;
}

int CMenuWithIcon::FindMatchingNames(const TString& text, std::vector<TString>& names,
                                     bool keepDuplicates) const {
    if (text.empty() || text.size() > kMaxLookupLength)
        return 0;
    TString wanted = text;
    ToLower(wanted);
    // Names already listed, in lower case, so each check is one lookup.
    std::unordered_set<TString> listed;
    if (!keepDuplicates)
        for (TString name : names)
            listed.insert(ToLower(name));
    // Matches are listed in the order of their keys, which is the index's own.
    int count = 0;
    m_nameIndex.ForEachContaining(wanted, [&](std::wstring_view key, UINT id) {
        if (!keepDuplicates && listed.count(TString(key)))
            return;
        if (TargetOf(id).empty())
            return;
        const TString* itemText = ItemText(id);
        names.push_back(StripMnemonicMarkers(itemText ? *itemText : TString()));
        if (!keepDuplicates) {
            TString lower = names.back();
            listed.insert(ToLower(lower));
        }
        ++count;
    });
    return count;
}

void CMenuWithIcon::ForEachMatchingEntry(const TString& typed,
                                         const std::function<void(UINT, MatchKind)>& visit) const {
    if (typed.empty() || typed.size() > kMaxLookupLength)
        return;
    const TString folded = FoldedCopy(typed);
    m_nameIndex.ForEachMatching(folded, [&](UINT id, MatchKind kind) {
        // Titles are not offered.
        const CommandRecord* record = FindCommandRecord(id);
        if (record && !record->target.empty())
            visit(id, kind);
    });
}

TString CMenuWithIcon::EntryName(UINT id) const {
    const TString* itemText = ItemText(id);
    return itemText ? StripMnemonicMarkers(*itemText) : TString();
}

UINT CMenuWithIcon::EntryOfKey(const TString& key) const {
    return key.empty() || key.size() > kMaxLookupLength ? 0 : m_nameIndex.Find(key);
}

TString CMenuWithIcon::TargetOf(UINT id) const {
    const CommandRecord* record = FindCommandRecord(id);
    return record ? record->target : TString();
}

TString CMenuWithIcon::ArgumentsOf(UINT id) const {
    const CommandRecord* record = FindCommandRecord(id);
    return record ? record->Arguments() : TString();
}

TString CMenuWithIcon::IconTextOf(UINT id) const {
    const CommandRecord* record = FindCommandRecord(id);
    return record ? record->IconText() : TString();
}
