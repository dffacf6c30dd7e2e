#pragma once
// CMenuWithIcon: the launcher's main menu, built from the command file. Every
// command and title gets a command number from the first id on; the menu keeps
// one record per number (target, arguments, custom icon text, icon) and one per
// submenu, runs the chosen entry and forgets, after each showing, what folder
// submenus added while open. Icons are looked up when their popup is about to be
// seen. An item's id is its command number while that fits below the local id
// range; later items take the local id of their position in their popup, and
// every command item carries its number as its item data (see ItemIds.h).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include <windows.h>

#include "BuildPlan.h"
#include "DiskWorkers.h"
#include "FolderListing.h"
#include "IconCache.h"
#include "MenuJobs.h"
#include "MenuRecords.h"
#include "MenuData.h"
#include "NameIndex.h"
#include "OwnerDrawMenu.h"
#include "PopupChain.h"
#include "TString.h"
#include "WinHandles.h"

// The fallback icons the main menu draws: a submenu's, closed or open (while
// it is selected), and that of a command without an icon of its own.
enum class StateIcon { Open, Closed, Generic };

// An entry's icon mode: the system image list's picture, or an icon of its own
// looked up in its file.
enum class IconMode { ImageList = 0, OwnIcon = 1 };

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
    // The same for a command file's text that was read already.
    int LoadCommands(FileText text, UINT firstId);
    // Forgets everything: commands, items, icons, popup and model.
    void ResetCommands();
    // Forgets the commands, items and popup, but keeps the icons found.
    void ResetMenu();
    // Builds the menu from a load's steps; `rebuild` builds the same steps
    // again with the listings come since.
    int BuildFromSteps(std::vector<BuildStep> steps, UINT firstId, bool rebuild);
    // Forgets the id maps and the folder bookkeeping of the last load.
    void ClearCommands();
    // Appends the items of the steps to `parent`; their texts are moved into
    // the menu.
    int Build(std::vector<BuildStep> steps, HMENU parent);
    // Appends one command (or, with an empty target, a disabled title, grayed
    // with `grayed`); returns 1.
    // Should no item id be left for it (its popup grew past the limit), the menu
    // gets one disabled overflow item instead and 0 is returned.
    int AddCommand(HMENU menu, TString name, TString target, int iconMode, const TString& iconText,
                   TextOrigin origin = TextOrigin::CommandFile, bool grayed = false);
    // Every insertion into `menu` goes through here: the popup the next item
    // goes into, `menu` itself or the last popup of its "More" chain; when
    // that is full, a new "More" popup at its end, which the item and the
    // full popup's last items go into. Null when the item is left out (a
    // separator at a popup's edge). `count`, when given, receives how many
    // items the popup holds already.
    HMENU PopupForNext(HMENU menu, PopupItem item, int* count = nullptr);
    // The menu a "More" popup continues; any other popup itself.
    HMENU HeadOf(HMENU popup) const;
    // Puts in the items a "More" popup made by a load holds back until it is
    // first about to open (MorePopups.cpp); selecting its item does it.
    void InsertWaitingItems(HMENU popup);
    // Looks up the icons of the items of `popup` that have not been looked up
    // yet, as far down as a popup fits on the screen the menu opens on; the
    // menu calls it before a popup is shown. Items further down, shown only
    // once the popup is scrolled, are looked up when first painted.
    void PrepareIcons(HMENU popup);
    // Resolves the icons of the items of `popup` that its screen shows;
    // whether some are still being looked up.
    bool ResolveFirstScreen(HMENU popup);
    // Without an owner window, returns the command number of the chosen entry
    // (0 for none), runs it and discards what was expanded on open.
    int Show(int x, int y, HWND owner, UINT flags) override;
    // The command number behind an item id the menu returned (or sent in
    // WM_COMMAND) as it was just chosen; 0 for none.
    UINT ChosenCommand(UINT itemId) const;
    // Runs the command with that number; false when it is not one of this menu.
    bool Execute(UINT id);
    // Called with the name key (NameKey) of every entry the menu ran.
    void SetRunObserver(void (*observer)(const TString& key)) { m_runObserver = observer; }
    // Takes back the ids and submenu contents added while the menu was open.
    void DiscardExpanded();
    // The entry whose name is exactly `text` (any case); fills `command` with its
    // quoted target and arguments. 0 when there is none.
    UINT FindCommand(const TString& text, TString& command) const;
    // Appends the display names of entries whose names contain `text`.
    int FindMatchingNames(const TString& text, std::vector<TString>& names,
                          bool keepDuplicates) const;
    // Calls `visit(id, kind)` for every entry of the loaded menu (no title)
    // whose name `typed` matches (NameMatch.h), in menu order.
    void ForEachMatchingEntry(const TString& typed,
                              const std::function<void(UINT, MatchKind)>& visit) const;
    // An entry's name as shown, without mnemonic markers.
    TString EntryName(UINT id) const;
    // The loaded entry whose key (NameKey) is `key`, or 0.
    UINT EntryOfKey(const TString& key) const;

    // --- Work for the disk workers (MenuWork.cpp) ------------------------------
    // Nothing that may wait on a disk or the network is done on the menu's
    // thread: icons, the looks at paths behind them, folder listings and drive
    // labels come from the disk workers. What comes within a short budget is
    // there when a popup first shows, as if looked up at once; what comes
    // later is put in and the open popups are painted again.
    // Takes in what the workers have finished (the hidden window's
    // WM_MENU_WORK_DONE calls it).
    void OnWorkDone() override;
    // Waits up to `ms` for work asked of the workers, taking in what finishes,
    // until nothing the menu waits for is left but work on volumes that did
    // not answer within a budget before; whether nothing is left. For tests.
    bool SettleWork(DWORD ms);
    // How long a popup about to open waits for its first screen's icons, a
    // folder submenu for its listing, and a load for the folders it lists
    // at once, before it shows what it has.
    static constexpr DWORD kIconBudgetMs = 30;
    static constexpr DWORD kListingBudgetMs = 150;
    static constexpr DWORD kLoadBudgetMs = 150;
    struct WaitBudgets {
        DWORD icons = kIconBudgetMs;
        DWORD listing = kListingBudgetMs;
        DWORD load = kLoadBudgetMs;
    };
    // Other budgets: tests that look at what a popup shows, not at when,
    // give the workers all the time a busy machine may need.
    void SetWaitBudgets(const WaitBudgets& budgets) { m_budgets = budgets; }
    // The budgets menus made from now on start with.
    static void SetDefaultWaitBudgets(const WaitBudgets& budgets);
    static WaitBudgets DefaultWaitBudgets();

    // --- Folder and wildcard expansion (FolderMenus.cpp) ---------------------
    int ExpandWildcardEntry(HMENU menu, const TString& target, const TString& filterText);
    int ExpandPattern(HMENU menu, const TString& pattern, const TString& filterText,
                      ExpandMode mode, bool nested);
    int ExpandFolder(HMENU menu, const TString& pattern, const TString& filterText,
                     const std::vector<TString>& filters, ExpandMode mode, bool nested);
    // The items of a folder's lists, as `mode` shows them; returns the files added.
    int AddListedItems(HMENU menu, const TString& pattern, const FolderLists& lists,
                       const TString& filterText, const std::vector<TString>& filters,
                       ExpandMode mode, bool nested);
    int AddDriveList(HMENU menu, const TString& filterText);
    void FillOnOpen(HMENU submenu);
    // (name, path) of every subfolder matched by `pattern`, in the order found.
    int ListSubfolders(const TString& pattern, bool includeHidden,
                       std::vector<std::pair<TString, TString>>& folders);
    int InternString(const TString& text);
    // Both also note the command item that would be chosen next, by popup.
    void OnMenuSelect(HMENU menu, UINT item, UINT flags) override;
    LRESULT OnMenuChar(HMENU menu, wchar_t ch) override;

    // --- Item icons (ItemIcons.cpp) ---------------------------------------------
    // The caller owns the returned icon. IconMode::ImageList gives none.
    HICON GetIconForPath(const TString& text, IconMode mode, int index, bool large);
    // Replaces the fallback icons; the menu owns the new ones.
    void SetStateIcons(HICON iconOpen, HICON iconClosed, HICON iconGeneric);
    // Drops the fallback icons and loads each from `source` (owned by the
    // menu) the first time an item is drawn with it; null loads none.
    void SetStateIconSource(HICON (*source)(StateIcon));
    // Where a loaded command's icon comes from: its icon text or target, and
    // whether it is a folder listing's item (looked up as it stands). False
    // for an id that is no loaded command.
    bool CommandIconSource(UINT id, TString& source, bool& listingItem) const;
    // The base painting, then a fallback or system image-list icon.
    bool DrawItem(const DRAWITEMSTRUCT* dis) override;
    // The looked-up icon of a command or submenu (owned by the icon cache).
    HICON ItemIcon(UINT id) const override;
    HICON SubmenuIcon(HMENU submenu) const override;
    // Distinct icon sources looked up since the last load.
    size_t IconSourceCount() const { return m_icons.Size(); }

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

    // The overflow item's id, the last of 16 bits, and its text's key, which no
    // command number takes. It is shown disabled in a menu whose submenus nest
    // too deep to show.
    static constexpr UINT kOverflowId = kMaxItemId;
    static constexpr UINT kOverflowKey = kMaxItemKey;
    static const wchar_t* const kOverflowText;

    // List hidden files and folders (the launcher's "showhidden" setting).
    bool m_showHidden = false;
    // A drive list was built since the last reset.
    bool m_hasDriveList = false;

protected:
    const TString* KeptText(UINT key) const override;
    // Registers a folder submenu with its pattern and filter index.
    void RegisterFolder(HMENU submenu, FolderKind kind, const TString& pattern, int filter);
    // The submenu's text and record; the item is in its menu already.
    void NameSubmenu(HMENU submenu, const TString& name, const TString& iconText, int withIcon,
                     TextOrigin origin);
    // A new empty popup as the last item of `menu`, to be filled and then
    // named, or taken back with DropEmptySubmenu; null when none could be
    // made. A popup is attached while empty, so that no tree deeper than the
    // system takes is ever attached, however long its "More" chains.
    HMENU AttachNewSubmenu(HMENU menu);
    const PopupRecord* FindPopup(HMENU submenu) const;
    const CommandRecord* FindCommandRecord(UINT id) const;

    // Command ids by NameKey of their text, for the entries of the last load.
    NameIndex m_nameIndex;
    void (*m_runObserver)(const TString& key) = nullptr;
    // While a load adds its entries: they go into the name index, and the
    // "More" popups made hold their items until first about to open.
    bool m_loading = false;
    TString m_keyBuffer;
    // The fallback icon for `which`, loaded from the source when first needed.
    HICON StateIconFor(StateIcon which);

    UniqueIcon m_iconOpen, m_iconClosed, m_iconGeneric;
    HICON (*m_stateIconSource)(StateIcon) = nullptr;
    // The states asked of the source so far (one bit each), so that a source
    // without an icon is not asked again at every drawing.
    unsigned m_stateIconsAsked = 0;
    // One record per command id from m_firstId on.
    std::vector<CommandRecord> m_commands;
    UINT m_firstId = 0;
    UINT m_nextId = 0;
    std::vector<TString> m_strings;
    TString m_emptyText;
    // Submenus of the command file and folder submenus made at load; submenus
    // made while a folder was filled on open, forgotten after each showing.
    std::map<HMENU, PopupRecord> m_popups, m_openedPopups;
    // Menus that already show the overflow item.
    std::set<HMENU> m_overflowMenus;
    // The last popup of each menu that continues in "More" popups.
    std::unordered_map<HMENU, HMENU> m_chainEnds;
    // The command item last selected while the menu was shown (or run by its
    // mnemonic): its popup and id, which tell a local id's popup.
    HMENU m_choiceMenu = nullptr;
    UINT m_choiceId = 0;
    CIconCache m_icons;
    // The types' icons as the workers found them; new whenever the cache is
    // emptied, so that an association changed since is looked up again.
    std::shared_ptr<TypeIconShare> m_typeIcons = std::make_shared<TypeIconShare>();
    UINT m_loadedEndId = 0;
    // The height of the monitor the menu last opened on; 0 before it opened.
    int m_screenHeight = 0;
    // The disk workers' answers come to the hidden window.
    std::unique_ptr<DiskWorkClient> m_work;
    WaitBudgets m_budgets = DefaultWaitBudgets();
    // Icon requests under way, by request key: the volume each reads and the
    // batch it was asked in.
    struct IconRequest {
        TString volume;
        ULONG_PTR batch = 0;
    };
    std::unordered_map<TString, IconRequest> m_iconRequests;
    int m_priorityCounter = 0;
    // Something was taken in that shows in open popups.
    bool m_repaintWanted = false;
    // Volumes that did not answer within a budget: not waited for again
    // until one of their answers comes quickly.
    std::set<TString> m_slowVolumes;
    // The priority and batch (the popup) of the icons asked for next.
    int m_askPriority = 0;
    ULONG_PTR m_askBatch = 0;
    // Folder submenus whose listing is awaited while the menu shows.
    std::set<HMENU> m_openListings;
    // The listings of folder entries listed at load, by ListingKey; those
    // come since the last load began; those asked for and not come.
    std::unordered_map<TString, FolderLists> m_loadListings;
    std::unordered_set<TString> m_freshListings;
    std::unordered_set<TString> m_awaitedListings;
    // The last load's steps, kept while a listing they wait for may still come.
    std::vector<BuildStep> m_keptSteps;
    bool m_rebuildWanted = false;
    bool m_showing = false;
    // Drive labels found so far; drive types, guessed from the letter's link
    // until the drive answers (see DriveTypes.h).
    std::map<wchar_t, TString> m_driveLabels;
    std::map<wchar_t, UINT> m_driveTypes;
    bool m_dropEmptySubmenus = true;
    std::unique_ptr<CMenuData> m_root;
    bool m_openFolderItem = true;

private:
    CommandRecord* FindCommandRecord(UINT id);
    PopupRecord* FindPopup(HMENU submenu);
    // The disabled overflow item, once per menu.
    void AddOverflowItem(HMENU menu);
    // An owner-drawn separator at the end of `menu`.
    void AddSeparator(HMENU menu);
    // Takes back the last item of `menu`, `submenu`, and destroys it; a "More"
    // popup left empty by that goes too.
    void DropEmptySubmenu(HMENU menu, HMENU submenu);
    // --- "More" chains (MorePopups.cpp) ---
    // An item as InsertMenuW takes it: MF_ flags (MF_BYPOSITION aside), the
    // id, and the submenu (MF_POPUP) or the item data.
    struct StoredItem {
        UINT flags = 0;
        UINT id = 0;
        ULONG_PTR ref = 0;
    };
    static StoredItem SubmenuItem(HMENU submenu);
    // The items of the "More" popups a load made that were not opened yet,
    // which own the submenus among them.
    std::unordered_map<HMENU, std::vector<StoredItem>> m_waiting;
    // A popup's items, whether put in or waiting.
    int ItemCountOf(HMENU popup) const;
    StoredItem ItemAt(HMENU popup, int position) const;
    bool AppendItem(HMENU popup, const StoredItem& item);
    // Takes off the items from `first` on; submenus among them are detached,
    // not destroyed.
    void RemoveItemsFrom(HMENU popup, int first);
    PopupItem KindOf(const StoredItem& item) const;
    // What each item of `popup` is, for splitting it: as far back as the
    // split looks, and entries before that.
    std::vector<PopupItem> PopupItemsOf(HMENU popup) const;
    // Starts a "More" popup at the end of `full`, the last popup of `menu`,
    // and moves the items from `first` on over to it (separators among them
    // are left out); the new popup, or null when none could be made.
    HMENU ContinueInMore(HMENU menu, HMENU full, size_t first);
    // Takes apart the popup's submenu tree level by level, so a deep one needs
    // no recursion to be destroyed, and the submenus waiting in "More" popups.
    void DestroyMenuTree();
    // Destroys the submenus below `root`, leaves first; `root` stays.
    static void DestroySubmenusOf(HMENU root);
    // The cached icon of a source text (an icon text or a target); `pending`
    // is set when it is being looked up.
    HICON CachedIcon(const TString& source, TextOrigin origin, int index, int size, bool& pending);
    // The cached system image-list index of a path, or -1; `pending` as above.
    int CachedImage(const TString& path, bool retryByName, bool listedFile, bool& pending);
    // --- Disk work (MenuWork.cpp) ---
    // Priorities: a submenu's listing goes before icons; a later popup's icons
    // before an earlier one's.
    static constexpr int kListingPriority = 1 << 30;
    // The batches of the listings a load asks for (kept across reloads) and
    // of those folder submenus ask for while the menu shows (kept while it
    // shows); icons are asked in the batch of their popup.
    static constexpr ULONG_PTR kLoadBatch = 1;
    static constexpr ULONG_PTR kOpenListingBatch = 2;
    // Drops the work asked for while the menu showed.
    void DropShowingWork();
    // Queues a job; without workers (they could not start) it runs here and
    // is taken in at once. False when it was neither.
    bool PostWork(const TString& path, std::unique_ptr<MenuJob> job, int priority, ULONG_PTR batch);
    // Waits as SettleWork, until `ready` holds.
    bool WaitForWork(DWORD ms, const std::function<bool()>& ready);
    void TakeIn(std::unique_ptr<DiskJob> job);
    void TakeInIcon(IconJob& job);
    // Asks for an icon or image-list entry once, however many items wait for
    // it; `kind`, when known. Whether the answer is to come.
    bool AskForIcon(const TString& path, int index, int size, bool image, bool retryByName,
                    const IconPathKind* kind);
    void AskForDriveLabel(wchar_t letter, HMENU submenu);
    // The icon of the drive type of a drive's root ("C:\\"), drawn while the
    // drive's own icon is looked up; null for other paths or when the shell
    // has none.
    HICON DriveTypePlaceholder(const TString& root, int size);
    // Whether every icon asked for is on a volume that was slow to answer.
    bool OnlySlowIconsLeft() const;
    // A folder submenu's listing, come while the menu shows (FolderMenus.cpp).
    void FillFromListing(ListingJob& job);
    // The disabled "Waiting for <folder>..." item.
    void AddWaitingItem(HMENU menu, const TString& pattern);
    // A popup filled anew while it may be open: shown again at its place, so
    // that its size fits its items.
    void ShowFilledPopup(HMENU popup);
    // Paints the open popups again (icons have come).
    void RepaintOpenPopups();
    // The popups the system shows now.
    std::vector<HMENU> OpenPopups() const;
    // Drops the work of popups that are no longer open, but for `opening`.
    void DropWorkOfClosedPopups(HMENU opening);
    // At load: asks for the listings of the entries listed at once.
    void AskForLoadListings(const std::vector<BuildStep>& steps);
    // A load's listing of a folder entry; null while it has not come.
    const FolderLists* LoadListing(const TString& pattern, const TString& filterText,
                                   ExpandMode mode);
    // Builds the menu again from the last load's text, with the listings come since.
    void Rebuild();
    void ResolveCommandIcon(CommandRecord& record, HMENU container);
    void ResolveSubmenuIcon(PopupRecord& record);
    bool IsFolderPopup(HMENU menu) const;
    // Parts of ExpandFolder (FolderMenus.cpp).
    void AddTreeSubfolders(HMENU menu, const FolderLists& lists, const TString& filterText,
                           const std::vector<TString>& filters);
    void AddOpenedSubfolders(HMENU menu, const TString& pattern,
                             const std::vector<FolderEntry>& folders);
    void AddBrowseSubmenu(HMENU menu, const FolderEntry& folder, const TString& filterText);
    // Draws image `index` of the system image lists at (x, y), at the menu's
    // icon size (ItemIcons.cpp).
    bool DrawImage(int index, HDC dc, int x, int y);
};
