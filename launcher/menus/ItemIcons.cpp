// Icons of the main menu's items: custom icon texts, the icons of targets and
// shortcuts, system image-list icons and the fallback icons. Finding icons for
// paths lives here; so far no icon is extracted and items show the fallback
// icons.
#include "MenuWithIcon.h"

namespace {
constexpr int kSmallIcon = 16;
} // namespace

HICON CMenuWithIcon::GetIconForPath(const TString& text, int mode, int index, bool large) {
    return nullptr;
}

HICON CMenuWithIcon::GetShortcutIcon(const TString& path, bool large) {
    return nullptr;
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
    SetSubmenuIcon(submenu, GetIconForPath(iconText, 1, 0, false));
}

bool CMenuWithIcon::DrawItem(const DRAWITEMSTRUCT* dis) {
    bool drewOwnIcon = COwnerDrawMenu::DrawItem(dis);
    if (drewOwnIcon || !dis || dis->rcItem.top == dis->rcItem.bottom || dis->itemID == 0)
        return true;
    int x = dis->rcItem.left + m_sideWidth + 6;
    int y = dis->rcItem.top + 3;
    if (!IsSubmenuId(dis->itemID) && IsCommandId(dis->itemID)) {
        if (!TargetOf(dis->itemID).empty() && m_iconGeneric)
            DrawIconEx(dis->hDC, x, y, m_iconGeneric.get(), kSmallIcon, kSmallIcon, 0, nullptr,
                       DI_NORMAL | DI_COMPAT);
        return true;
    }
    if (dis->itemState & (ODS_GRAYED | ODS_DISABLED))
        return true;
    HICON icon = (dis->itemState & ODS_SELECTED) ? m_iconOpen.get() : m_iconClosed.get();
    if (icon)
        DrawIconEx(dis->hDC, x, y, icon, kSmallIcon, kSmallIcon, 0, nullptr, DI_NORMAL);
    return true;
}
