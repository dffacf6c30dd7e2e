// Folder and wildcard expansion of the main menu: folder entries, the drive list
// and submenus filled when they open. Filling in folder contents lives here; so
// far a folder entry adds nothing and no submenu is filled on open.
#include "MenuWithIcon.h"

int CMenuWithIcon::ExpandWildcardEntry(HMENU menu, const TString& target,
                                       const TString& filterText) {
    return 0;
}

int CMenuWithIcon::ExpandPattern(HMENU menu, const TString& pattern, const TString& filterText,
                                 ExpandMode mode, bool nested) {
    return 0;
}

int CMenuWithIcon::ExpandFolder(HMENU menu, const TString& pattern, const TString& filterText,
                                const std::vector<TString>& filters, ExpandMode mode, bool nested) {
    return 0;
}

int CMenuWithIcon::AddDriveList(HMENU menu, const TString& filterText) {
    return 0;
}

void CMenuWithIcon::FillOnOpen(HMENU submenu) {}

int CMenuWithIcon::ListSubfolders(const TString& pattern, bool includeHidden,
                                  std::vector<std::pair<TString, TString>>& folders) {
    return 0;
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
        if (m_topFolderPattern.count(submenu) || m_folderPattern.count(submenu))
            FillOnOpen(submenu);
        return;
    }
    m_selected = static_cast<INT_PTR>(item);
}
