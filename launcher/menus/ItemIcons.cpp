// Icons of the main menu's items: custom icon texts, the icons of targets and
// shortcuts, system image-list icons for folder contents and the fallback icons.
// Where an icon comes from is IconLookup's work; this file decides which item
// gets which icon, looks each one up once through the menu's icon cache when its
// popup is about to be seen, and draws the ones chosen at drawing time.
#include "MenuWithIcon.h"

#include <cwctype>
#include <string>

#include "DriveTypes.h"
#include "FileStrFnc.h"
#include "IconLookup.h"
#include "ItemMetrics.h"
#include "Launch.h"
#include "MonitorDpi.h"

HICON CMenuWithIcon::GetIconForPath(const TString& text, IconMode mode, int index, bool large) {
    if (mode == IconMode::ImageList)
        return nullptr;
    return FindIconForPath(text, index, large).release();
}

void CMenuWithIcon::SetStateIcons(HICON iconOpen, HICON iconClosed, HICON iconGeneric) {
    // Handing over an icon already held keeps it (reset does not close it).
    m_iconOpen.reset(iconOpen);
    m_iconClosed.reset(iconClosed);
    m_iconGeneric.reset(iconGeneric);
}

void CMenuWithIcon::SetStateIconSource(HICON (*source)(StateIcon)) {
    m_iconOpen.reset();
    m_iconClosed.reset();
    m_iconGeneric.reset();
    m_stateIconSource = source;
    m_stateIconsAsked = 0;
}

HICON CMenuWithIcon::StateIconFor(StateIcon which) {
    UniqueIcon& icon = which == StateIcon::Open     ? m_iconOpen
                       : which == StateIcon::Closed ? m_iconClosed
                                                    : m_iconGeneric;
    const unsigned bit = 1u << static_cast<unsigned>(which);
    if (!icon && m_stateIconSource && !(m_stateIconsAsked & bit)) {
        m_stateIconsAsked |= bit;
        icon.reset(m_stateIconSource(which));
    }
    return icon.get();
}

bool CMenuWithIcon::CommandIconSource(UINT id, TString& source, bool& listingItem) const {
    if (id < m_firstId || id >= m_loadedEndId)
        return false;
    const CommandRecord* record = FindCommandRecord(id);
    if (!record)
        return false;
    source = record->IconText().empty() ? record->target : record->IconText();
    listingItem = record->origin == TextOrigin::Listing;
    return true;
}

// --- Looking icons up once -------------------------------------------------------
//
// Which icon a path shows depends on what it is on disk (missing, a folder, a
// file with icons of its own), and finding that out may wait on the disk: both
// are asked of the disk workers. Until the answer is in, the item is drawn
// with a placeholder and looked up again when it is painted next.

HICON CMenuWithIcon::CachedIcon(const TString& source, TextOrigin origin, int index, int size,
                                bool& pending) {
    if (source.empty())
        return nullptr;
    // Variables are expanded before the lookup, and only in what the user wrote.
    TString text = source;
    if (origin == TextOrigin::CommandFile && text.find(L'%') != TString::npos) {
        TString expanded;
        if (ExpandEnvironment(text, expanded))
            text = expanded;
    }
    IconLocation location = ParseIconLocation(text);
    if (location.path == text)
        location.index = index;
    IconPathKind kind;
    if (!m_icons.KnownKind(location.path, kind)) {
        pending = AskForIcon(location.path, location.index, size, false, false, nullptr);
        // Without workers the answer is in already.
        if (pending || !m_icons.KnownKind(location.path, kind))
            return nullptr;
    }
    const IconKey key = IconCacheKey(location.path, location.index, size, kind);
    if (key.empty())
        return nullptr; // an absolute path that does not exist has no icon
    bool known = false;
    HICON icon = m_icons.Find(key, known);
    if (!known)
        pending = AskForIcon(location.path, location.index, size, false, false, &kind);
    return icon;
}

int CMenuWithIcon::CachedImage(const TString& path, bool retryByName, bool listedFile,
                               bool& pending) {
    if (path.empty())
        return -1;
    // A file a folder listing has just found needs no second look on disk.
    IconPathKind kind = IconPathKind::File;
    if (!listedFile && !m_icons.KnownKind(path, kind)) {
        pending = AskForIcon(path, 0, 0, true, retryByName, nullptr);
        // Without workers the answer is in already.
        if (pending || !m_icons.KnownKind(path, kind))
            return -1;
    }
    const IconKey key = ImageCacheKey(path, kind, retryByName);
    const int index = m_icons.FindImage(key);
    if (index != -2)
        return index;
    pending = AskForIcon(path, 0, 0, true, retryByName, &kind);
    return -1;
}

void CMenuWithIcon::ResolveCommandIcon(CommandRecord& record, HMENU container) {
    const int size = Metrics().iconSize;
    if (record.icon.size == size)
        return;
    IconSlot slot;
    slot.size = size;
    bool pending = false;
    if (!record.target.empty()) { // titles show no icon
        if (record.extractIcon) {
            const TString& source = record.IconText().empty() ? record.target : record.IconText();
            slot.icon = CachedIcon(source, record.origin, 0, size, pending);
        }
        // Items inside folder submenus without an icon of their own show the
        // system image list's.
        if (!slot.icon && !pending && IsFolderPopup(HeadOf(container)))
            slot.image =
                CachedImage(record.target, true, record.origin == TextOrigin::Listing, pending);
    }
    // An icon still being looked up leaves the record to be resolved again.
    record.icon = pending ? IconSlot() : slot;
}

void CMenuWithIcon::ResolveSubmenuIcon(PopupRecord& record) {
    const int size = Metrics().iconSize;
    if (record.icon.size == size)
        return;
    IconSlot slot;
    slot.size = size;
    bool pending = false;
    // Subfolders found while a submenu opens are drawn from the system image list.
    if (record.folder == FolderKind::Opened)
        slot.image = CachedImage(record.iconText, false, false, pending);
    if (slot.image < 0 && !pending)
        slot.icon = CachedIcon(record.iconText, record.origin, 0, size, pending);
    record.icon = pending ? IconSlot() : slot;
}

void CMenuWithIcon::PrepareIcons(HMENU popup) {
    // A later popup's icons go before those an earlier one still waits for.
    m_askPriority = ++m_priorityCounter;
    m_askBatch = reinterpret_cast<ULONG_PTR>(popup);
    if (!ResolveFirstScreen(popup))
        return;
    // Icons on a local disk come within the budget and show with the popup;
    // the others follow it (volumes that were slow before are not waited for).
    WaitForWork(m_budgets.icons, [this] { return OnlySlowIconsLeft(); });
    if (m_work)
        for (const TString& volume : m_work->VolumesBusyFor(m_budgets.icons))
            m_slowVolumes.insert(volume);
    ResolveFirstScreen(popup);
}

bool CMenuWithIcon::ResolveFirstScreen(HMENU popup) {
    // Each item counts no taller than it can be drawn, so that every item the
    // popup shows before it scrolls is among those looked up.
    const int screen = m_screenHeight > 0 ? m_screenHeight : MonitorHeightAt(POINT{0, 0});
    const int entryHeight = static_cast<int>(PlainItemSize().height);
    const int separatorHeight = static_cast<int>(SeparatorSize(Metrics()).height);
    const int count = GetMenuItemCount(popup);
    int height = 0;
    bool pending = false;
    for (int pos = 0; pos < count && height < screen; ++pos) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoW(popup, static_cast<UINT>(pos), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR) {
            height += separatorHeight;
        } else if (info.hSubMenu) {
            height += entryHeight;
            if (PopupRecord* record = FindPopup(info.hSubMenu)) {
                ResolveSubmenuIcon(*record);
                pending |= record->icon.size == 0;
            }
        } else if (CommandRecord* record = FindCommandRecord(ItemKey(info.wID, info.dwItemData))) {
            height += record->name == kHiddenOpenItemText ? 0 : entryHeight;
            ResolveCommandIcon(*record, popup);
            pending |= record->icon.size == 0;
        }
    }
    return pending;
}

HICON CMenuWithIcon::ItemIcon(UINT id) const {
    const CommandRecord* record = FindCommandRecord(id);
    if (record && record->icon.icon)
        return record->icon.icon;
    return COwnerDrawMenu::ItemIcon(id);
}

HICON CMenuWithIcon::SubmenuIcon(HMENU submenu) const {
    const PopupRecord* record = FindPopup(submenu);
    if (record && record->icon.icon)
        return record->icon.icon;
    return COwnerDrawMenu::SubmenuIcon(submenu);
}

HICON CMenuWithIcon::DriveTypePlaceholder(const TString& root, int size) {
    if (root.size() != 3 || root[1] != L':' || root[2] != L'\\')
        return nullptr;
    const wchar_t letter = static_cast<wchar_t>(towupper(root[0]));
    auto known = m_driveTypes.find(letter);
    const UINT type = known != m_driveTypes.end() ? known->second : GuessDriveType(letter);
    IconKey key;
    key.source = IconKey::Source::Type;
    key.name = L"<drive " + std::to_wstring(type) + L">";
    key.pixels = size;
    bool found = false;
    HICON icon = m_icons.Find(key, found);
    return found ? icon : m_icons.Store(key, DriveTypeIcon(type, size));
}

// --- Drawing -----------------------------------------------------------------------

bool CMenuWithIcon::DrawImage(int index, HDC dc, int x, int y) {
    return index >= 0 && DrawSystemImage(index, dc, x, y, Metrics().iconSize);
}

bool CMenuWithIcon::DrawItem(const DRAWITEMSTRUCT* dis) {
    // An item painted before its popup was prepared is looked up now, once,
    // as are the fallback icons.
    CommandRecord* command = nullptr;
    PopupRecord* popup = nullptr;
    HMENU container = dis ? reinterpret_cast<HMENU>(dis->hwndItem) : nullptr;
    if (dis && dis->itemID != 0) {
        m_askBatch = reinterpret_cast<ULONG_PTR>(container);
        if (const UINT key = ItemKey(dis->itemID, dis->itemData))
            command = FindCommandRecord(key);
        else
            popup = FindPopup(MenuFromItemId(dis->itemID));
        if (popup)
            ResolveSubmenuIcon(*popup);
        if (command)
            ResolveCommandIcon(*command, container);
    }

    bool drewOwnIcon = COwnerDrawMenu::DrawItem(dis);
    if (drewOwnIcon || !dis || dis->rcItem.top == dis->rcItem.bottom || dis->itemID == 0)
        return true;
    const int size = Metrics().iconSize;
    const POINT at = IconOrigin(dis->rcItem.left + Metrics().sideWidth, dis->rcItem.top,
                                SIZE{size, size}, Metrics());
    const int x = at.x;
    const int y = at.y;

    if (command) {
        if (command->target.empty())
            return true; // titles show no icon
        // An icon still being looked up shows the generic one meanwhile.
        const bool known = command->icon.size == size;
        if (known && IsFolderPopup(HeadOf(container))) {
            DrawImage(command->icon.image, dis->hDC, x, y);
        } else if (HICON generic = StateIconFor(StateIcon::Generic)) {
            DrawIconEx(dis->hDC, x, y, generic, size, size, 0, nullptr, DI_NORMAL | DI_COMPAT);
        }
        return true;
    }

    if (popup && popup->folder == FolderKind::Opened &&
        DrawImage(popup->icon.image, dis->hDC, x, y))
        return true;
    if (popup && popup->icon.size != size) {
        if (HICON type = DriveTypePlaceholder(popup->iconText, size)) {
            DrawIconEx(dis->hDC, x, y, type, size, size, 0, nullptr, DI_NORMAL);
            return true;
        }
    }
    if (dis->itemState & (ODS_GRAYED | ODS_DISABLED))
        return true;
    HICON icon =
        StateIconFor((dis->itemState & ODS_SELECTED) ? StateIcon::Open : StateIcon::Closed);
    if (icon)
        DrawIconEx(dis->hDC, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
    return true;
}
