// The menu's "More" chains: every insertion goes to the last popup of its
// menu's chain, a full popup continues in a new "More" popup, and the popups
// a load continues in hold their items back until they are first about to
// open, so that a long command file costs the system's inserts only for what
// is seen.
#include "MenuWithIcon.h"

#include "ItemIds.h"
#include "TextStore.h"

namespace {
const wchar_t* const kDefaultMoreText = L"More";
} // namespace

CMenuWithIcon::StoredItem CMenuWithIcon::SubmenuItem(HMENU submenu) {
    return {MF_OWNERDRAW | MF_POPUP, 0, reinterpret_cast<ULONG_PTR>(submenu)};
}

int CMenuWithIcon::ItemCountOf(HMENU popup) const {
    auto waiting = m_waiting.find(popup);
    return waiting == m_waiting.end() ? GetMenuItemCount(popup)
                                      : static_cast<int>(waiting->second.size());
}

CMenuWithIcon::StoredItem CMenuWithIcon::ItemAt(HMENU popup, int position) const {
    auto waiting = m_waiting.find(popup);
    if (waiting != m_waiting.end()) {
        const std::vector<StoredItem>& items = waiting->second;
        return position >= 0 && static_cast<size_t>(position) < items.size()
                   ? items[static_cast<size_t>(position)]
                   : StoredItem();
    }
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!GetMenuItemInfoW(popup, static_cast<UINT>(position), TRUE, &info))
        return {};
    if (info.hSubMenu)
        return {(info.fType | info.fState | MF_POPUP) & ~static_cast<UINT>(MFS_HILITE), 0,
                reinterpret_cast<ULONG_PTR>(info.hSubMenu)};
    if (info.fType & MFT_SEPARATOR)
        return {info.fType, 0, 0};
    // A screen-reader label stays with the popup it was made for; the key
    // goes along.
    return {(info.fType | info.fState) & ~static_cast<UINT>(MFS_HILITE), info.wID,
            ItemDataOfKey(DataKey(info.dwItemData))};
}

bool CMenuWithIcon::AppendItem(HMENU popup, const StoredItem& item) {
    auto waiting = m_waiting.find(popup);
    if (waiting != m_waiting.end()) {
        waiting->second.push_back(item);
        return true;
    }
    const bool submenu = (item.flags & MF_POPUP) != 0;
    return InsertMenuW(popup, static_cast<UINT>(-1), item.flags | MF_BYPOSITION,
                       submenu ? static_cast<UINT_PTR>(item.ref) : item.id,
                       submenu ? nullptr : reinterpret_cast<const wchar_t*>(item.ref)) != FALSE;
}

void CMenuWithIcon::RemoveItemsFrom(HMENU popup, int first) {
    auto waiting = m_waiting.find(popup);
    if (waiting != m_waiting.end()) {
        if (first >= 0 && static_cast<size_t>(first) < waiting->second.size())
            waiting->second.resize(static_cast<size_t>(first));
        return;
    }
    // From the end, so that no item is shifted; submenus are detached, not
    // destroyed.
    for (int pos = GetMenuItemCount(popup) - 1; pos >= first && pos >= 0; --pos)
        RemoveMenu(popup, static_cast<UINT>(pos), MF_BYPOSITION);
}

PopupItem CMenuWithIcon::KindOf(const StoredItem& item) const {
    if (item.flags & MF_SEPARATOR)
        return PopupItem::Separator;
    if (item.flags & MF_POPUP)
        return PopupItem::Entry;
    const CommandRecord* command = FindCommandRecord(ItemKey(item.id, item.ref));
    return command && command->target.empty() ? PopupItem::Title : PopupItem::Entry;
}

void CMenuWithIcon::InsertWaitingItems(HMENU popup) {
    auto waiting = m_waiting.find(popup);
    if (waiting == m_waiting.end())
        return;
    const std::vector<StoredItem> items = std::move(waiting->second);
    m_waiting.erase(waiting);
    for (const StoredItem& item : items) {
        // A submenu that cannot be put in would belong to nothing.
        if (!AppendItem(popup, item) && (item.flags & MF_POPUP))
            DestroyMenu(reinterpret_cast<HMENU>(item.ref));
    }
}

void CMenuWithIcon::DropEmptySubmenu(HMENU menu, HMENU submenu) {
    // Nothing went into `menu` since the submenu did: it is the last item of
    // the chain's last popup.
    auto chained = m_chainEnds.find(menu);
    HMENU end = chained == m_chainEnds.end() ? menu : chained->second;
    const int count = ItemCountOf(end);
    if (count > 0 && ItemAt(end, count - 1).ref == reinterpret_cast<ULONG_PTR>(submenu))
        RemoveItemsFrom(end, count - 1);
    DestroyMenu(submenu);
    if (end == menu || ItemCountOf(end) > 0)
        return;
    // The "More" popup began with the dropped submenu: it goes too.
    const PopupRecord* record = FindPopup(end);
    HMENU before = record ? record->before : nullptr;
    if (!before)
        return;
    RemoveItemsFrom(before, ItemCountOf(before) - 1);
    DestroyMenu(end);
    m_waiting.erase(end);
    m_submenuText.erase(end);
    m_popups.erase(end);
    m_openedPopups.erase(end);
    if (before == menu)
        m_chainEnds.erase(menu);
    else
        m_chainEnds[menu] = before;
}

HMENU CMenuWithIcon::HeadOf(HMENU popup) const {
    const PopupRecord* record = FindPopup(popup);
    return record && record->head ? record->head : popup;
}

HMENU CMenuWithIcon::PopupForNext(HMENU menu, PopupItem item, int* count) {
    auto chained = m_chainEnds.find(menu);
    HMENU last = chained == m_chainEnds.end() ? menu : chained->second;
    const int held = ItemCountOf(last);
    if (count)
        *count = held;
    if (held < 0 || static_cast<size_t>(held) < kPopupItemLimit)
        return last;
    const PopupSplit split = SplitFullPopup(PopupItemsOf(last), item);
    if (!split.splits)
        return nullptr;
    HMENU more = ContinueInMore(menu, last, split.keep);
    // Without a new popup the full one grows rather than lose the item.
    HMENU into = more ? more : last;
    if (count)
        *count = ItemCountOf(into);
    return into;
}

std::vector<PopupItem> CMenuWithIcon::PopupItemsOf(HMENU popup) const {
    // Only the popup's end decides the split: it is read back to the first
    // entry the split does not look past, and the items before stay entries.
    const int count = ItemCountOf(popup);
    std::vector<PopupItem> items(count > 0 ? static_cast<size_t>(count) : 0, PopupItem::Entry);
    for (int pos = count - 1; pos >= 0; --pos) {
        PopupItem& item = items[static_cast<size_t>(pos)];
        item = KindOf(ItemAt(popup, pos));
        if (!SplitLooksPast(static_cast<size_t>(pos), items.size(), item))
            break;
    }
    return items;
}

HMENU CMenuWithIcon::ContinueInMore(HMENU menu, HMENU full, size_t first) {
    UniqueMenu more(CreatePopupMenu());
    if (!more)
        return nullptr;
    // The items that move on, read before any goes.
    std::vector<StoredItem> moving;
    const int count = ItemCountOf(full);
    for (int pos = static_cast<int>(first); pos < count; ++pos) {
        StoredItem item = ItemAt(full, pos);
        if (item.flags & MF_SEPARATOR)
            continue;
        // A local id names the item's position, which changes.
        if (!(item.flags & MF_POPUP) && IsLocalId(item.id))
            item.id = LocalId(moving.size());
        moving.push_back(item);
    }
    RemoveItemsFrom(full, static_cast<int>(first));
    // "More" is added while its popup is empty, like every submenu.
    if (!AppendItem(full, SubmenuItem(more.get()))) {
        for (const StoredItem& item : moving)
            AppendItem(full, item);
        return nullptr;
    }
    HMENU handle = more.release();
    // A load's "More" popups hold their items until first about to open.
    if (m_loading)
        m_waiting[handle] = std::move(moving);
    else
        for (const StoredItem& item : moving)
            AppendItem(handle, item);
    // The popups of a folder filled on open are forgotten with it.
    const PopupRecord* headRecord = FindPopup(menu);
    const bool transient = headRecord && (headRecord->folder == FolderKind::Browse ||
                                          headRecord->folder == FolderKind::Opened);
    PopupRecord& record = transient ? m_openedPopups[handle] : m_popups[handle];
    record.head = menu;
    record.before = full;
    const TString& text = GetText(STR_More);
    m_submenuText[handle] = text.empty() ? TString(kDefaultMoreText) : text;
    m_chainEnds[menu] = handle;
    return handle;
}
