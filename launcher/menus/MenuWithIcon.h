#pragma once
// CMenuWithIcon: the launcher's main menu, built from the command file. Every
// command and title gets a command id from the first id on; the menu maps ids
// back to targets, arguments and custom icon texts, runs the chosen entry and
// forgets, after each showing, what folder submenus added while open.
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <windows.h>

#include "FolderListing.h"
#include "MenuData.h"
#include "OwnerDrawMenu.h"
#include "TString.h"
#include "WinHandles.h"

class CMenuWithIcon : public COwnerDrawMenu {
public:
    // The menu owns the three fallback icons. An empty `emptyText` means "Empty".
    CMenuWithIcon(HICON iconOpen, HICON iconClosed, HICON iconGeneric,
                  const TString& emptyText = TString());
    ~CMenuWithIcon() override;

    // --- Menu builder (MenuWithIcon.cpp) -------------------------------------
    // Loads the command file and builds the whole menu, handing out ids from
    // `firstId`; returns the number of commands and titles added.
    int LoadCommands(const TString& path, UINT firstId);
    // Forgets everything: commands, items, icons, popup and model.
    void ResetCommands();
    // Forgets the id maps and the folder bookkeeping of the last load.
    void ClearCommands();
    // Appends the items for the model's children to `parent`.
    int Build(const CMenuData& model, HMENU parent);
    // Appends one command (or, with an empty target, a disabled title); returns 1.
    int AddCommand(HMENU menu, const TString& name, const TString& target, int iconMode,
                   const TString& iconText);
    void AddSubmenu(HMENU menu, HMENU submenu, const TString& name, const TString& iconText,
                    int withIcon);
    // Without an owner window, also runs the chosen entry and discards what was
    // expanded on open.
    int Show(int x, int y, HWND owner, UINT flags) override;
    // Runs the command behind `id`; false when `id` is not a command of this menu.
    bool Execute(UINT id);
    // Takes back the ids and submenu contents added while the menu was open.
    void DiscardExpanded();
    // The entry whose name is exactly `text` (any case); fills `command` with its
    // quoted target and arguments. 0 when there is none.
    UINT FindCommand(const TString& text, TString& command) const;
    // Appends the display names of entries whose names contain `text`.
    int FindMatchingNames(const TString& text, std::vector<TString>& names,
                          bool keepDuplicates) const;

    // --- Folder and wildcard expansion (FolderMenus.cpp) ---------------------
    int ExpandWildcardEntry(HMENU menu, const TString& target, const TString& filterText);
    int ExpandPattern(HMENU menu, const TString& pattern, const TString& filterText,
                      ExpandMode mode, bool nested);
    int ExpandFolder(HMENU menu, const TString& pattern, const TString& filterText,
                     const std::vector<TString>& filters, ExpandMode mode, bool nested);
    int AddDriveList(HMENU menu, const TString& filterText);
    void FillOnOpen(HMENU submenu);
    // (name, path) of every subfolder matched by `pattern`, in the order found.
    int ListSubfolders(const TString& pattern, bool includeHidden,
                       std::vector<std::pair<TString, TString>>& folders);
    int InternString(const TString& text);
    void OnMenuSelect(HMENU menu, UINT item, UINT flags) override;

    // --- Item icons (ItemIcons.cpp) ---------------------------------------------
    // The caller owns the returned icon. Mode 0 gives none.
    HICON GetIconForPath(const TString& text, int mode, int index, bool large);
    HICON GetShortcutIcon(const TString& path, bool large);
    // Replaces the fallback icons; the menu owns the new ones.
    void SetStateIcons(HICON iconOpen, HICON iconClosed, HICON iconGeneric);
    // A large icon for a loaded command, owned by the caller.
    HICON GetCommandIcon(UINT id, int index);
    HICON GetLargeIcon(const TString& path, int index);
    // The icon a submenu gets when it is added.
    void SetBuiltSubmenuIcon(HMENU submenu, const TString& iconText);
    // The base painting, then a fallback or system image-list icon.
    bool DrawItem(const DRAWITEMSTRUCT* dis) override;

    // --- Read access -----------------------------------------------------------
    UINT FirstId() const { return m_firstId; }
    UINT NextId() const { return m_nextId; }
    UINT LoadedEndId() const { return m_loadedEndId; }
    bool IsCommandId(UINT id) const { return id >= m_firstId && id < m_nextId; }
    // Empty texts when the id has no entry.
    TString TargetOf(UINT id) const;
    TString ArgumentsOf(UINT id) const;
    TString IconTextOf(UINT id) const;
    const TString& EmptyText() const { return m_emptyText; }

    // List hidden files and folders (the launcher's "showhidden" setting).
    bool m_showHidden = false;
    // A drive list was built since the last reset.
    bool m_hasDriveList = false;

protected:
    std::map<TString, UINT> m_nameIndex;
    UniqueIcon m_iconOpen, m_iconClosed, m_iconGeneric;
    std::map<UINT, TString> m_targets;
    std::map<UINT, TString> m_arguments;
    std::map<UINT, TString> m_iconTexts;
    UINT m_firstId = 0;
    UINT m_nextId = 0;
    bool m_comInitialized = false;
    std::vector<TString> m_strings;
    TString m_emptyText;
    std::map<HMENU, int> m_topFolderFilter, m_folderFilter;
    std::map<HMENU, TString> m_topFolderPattern, m_folderPattern, m_treePattern;
    UINT m_loadedEndId = 0;
    bool m_dropEmptySubmenus = true;
    std::unique_ptr<CMenuData> m_root;
    bool m_openFolderItem = true;

private:
    void RebuildNameIndex();
    // Parts of ExpandFolder (FolderMenus.cpp).
    void AddTreeSubfolders(HMENU menu, const TString& pattern,
                           const std::vector<FolderEntry>& folders, const TString& filterText,
                           const std::vector<TString>& filters);
    void AddOpenedSubfolders(HMENU menu, const TString& pattern,
                             const std::vector<FolderEntry>& folders);
    void AddBrowseSubmenu(HMENU menu, const FolderEntry& folder, const TString& filterText);
    // Draws the system image-list icon of a path at (x, y) (ItemIcons.cpp).
    bool DrawPathImage(const TString& path, bool retryByName, HDC dc, int x, int y);
};
