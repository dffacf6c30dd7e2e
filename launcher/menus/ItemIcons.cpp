// Icons of the main menu's items: custom icon texts, the icons of targets and
// shortcuts, system image-list icons for folder contents and the fallback icons.
// Where an icon comes from is IconLookup's work; this file decides which item
// gets which icon and draws the ones chosen at drawing time.
#include "MenuWithIcon.h"

#include "IconLookup.h"

namespace {
constexpr int kSmallIcon = 16;
} // namespace

HICON CMenuWithIcon::GetIconForPath(const TString& text, int mode, int index, bool large) {
    if (mode == 0)
        return nullptr;
    return FindIconForPath(text, index, large, m_comInitialized).release();
}

HICON CMenuWithIcon::GetShortcutIcon(const TString& path, bool large) {
    return FindShortcutIcon(path, large, m_comInitialized).release();
}

void CMenuWithIcon::SetStateIcons(HICON iconOpen, HICON iconClosed, HICON iconGeneric) {
    if (iconOpen != m_iconOpen.get())
        m_iconOpen.reset(iconOpen);
    if (iconClosed != m_iconClosed.get())
        m_iconClosed.reset(iconClosed);
    if (iconGeneric != m_iconGeneric.get())
        m_iconGeneric.reset(iconGeneric);
}

HICON CMenuWithIcon::GetCommandIcon(UINT id, int index) {
    if (id < m_firstId || id >= m_loadedEndId)
        return nullptr;
    TString iconText = IconTextOf(id);
    return GetIconForPath(iconText.empty() ? TargetOf(id) : iconText, 1, index, true);
}

HICON CMenuWithIcon::GetLargeIcon(const TString& path, int index) {
    return GetIconForPath(path, 1, index, true);
}

void CMenuWithIcon::SetBuiltSubmenuIcon(HMENU submenu, const TString& iconText) {
    // Subfolders found while a submenu opens are drawn from the system image list.
    if (m_folderPattern.count(submenu) && SystemImageIndex(iconText, false, nullptr) >= 0)
        return;
    SetSubmenuIcon(submenu, GetIconForPath(iconText, 1, 0, false));
}

bool CMenuWithIcon::DrawPathImage(const TString& path, bool retryByName, HDC dc, int x, int y) {
    if (!EnsureComInitialized(m_comInitialized))
        return false;
    HIMAGELIST list = nullptr;
    int index = SystemImageIndex(path, false, &list);
    if (index < 0 && retryByName)
        index = SystemImageIndex(path, true, &list);
    return index >= 0 && DrawSystemImage(list, index, dc, x, y);
}

bool CMenuWithIcon::DrawItem(const DRAWITEMSTRUCT* dis) {
    bool drewOwnIcon = COwnerDrawMenu::DrawItem(dis);
    if (drewOwnIcon || !dis || dis->rcItem.top == dis->rcItem.bottom || dis->itemID == 0)
        return true;
    const int x = dis->rcItem.left + m_sideWidth + 6;
    const int y = dis->rcItem.top + 3;

    if (!IsSubmenuId(dis->itemID) && IsCommandId(dis->itemID)) {
        const TString target = TargetOf(dis->itemID);
        if (target.empty())
            return true; // titles show no icon
        // For menu items the structure's window field holds the containing menu.
        HMENU container = reinterpret_cast<HMENU>(dis->hwndItem);
        if (m_topFolderPattern.count(container) || m_folderPattern.count(container) ||
            m_treePattern.count(container)) {
            DrawPathImage(target, true, dis->hDC, x, y);
        } else if (m_iconGeneric) {
            DrawIconEx(dis->hDC, x, y, m_iconGeneric.get(), kSmallIcon, kSmallIcon, 0, nullptr,
                       DI_NORMAL | DI_COMPAT);
        }
        return true;
    }

    auto folder = m_folderPattern.find(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(dis->itemID)));
    if (folder != m_folderPattern.end() && folder->second.size() >= 2) {
        const TString path = folder->second.substr(0, folder->second.size() - 2);
        if (DrawPathImage(path, false, dis->hDC, x, y))
            return true;
    }
    if (dis->itemState & (ODS_GRAYED | ODS_DISABLED))
        return true;
    HICON icon = (dis->itemState & ODS_SELECTED) ? m_iconOpen.get() : m_iconClosed.get();
    if (icon)
        DrawIconEx(dis->hDC, x, y, icon, kSmallIcon, kSmallIcon, 0, nullptr, DI_NORMAL);
    return true;
}
