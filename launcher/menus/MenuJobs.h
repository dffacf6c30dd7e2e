#pragma once
// What the main menu asks of the disk, as jobs for the disk workers: an item's
// icon (with the look at its path that decides which icon that is), a folder's
// listing and a drive's label and type. Each job holds plain text in and what it found
// out; Run reads the disk on a worker thread and touches nothing of the menu's.
#include <memory>
#include <vector>

#include "DiskWorkers.h"
#include "FolderListing.h"
#include "IconCache.h"
#include "TypeIconShare.h"
#include "TString.h"
#include "WinHandles.h"

class MenuJob : public DiskJob {
public:
    enum class Kind { Icon, Listing, DriveLabel };
    explicit MenuJob(Kind kind) : kind(kind) {}
    const Kind kind;
};

// An item's icon, or its system image-list entry, for a path whose kind may
// not be known yet. The job looks at the path when needed and looks the icon
// up under the key that kind gives, as the icon cache keeps it.
class IconJob : public MenuJob {
public:
    IconJob() : MenuJob(Kind::Icon) {}
    void Run() override;

    // In: the path (variables expanded) and the icon's index and size;
    // `image` asks for the image-list entry instead of an icon.
    TString path;
    int index = 0;
    int size = 0;
    bool image = false;
    bool retryByName = false;
    bool kindKnown = false; // a listed file: `kind` is File already
    // What the menu knows this request by (see IconRequestKey).
    TString requestKey;
    // The types' icons the menu's jobs have found so far; none: look up.
    std::shared_ptr<TypeIconShare> typeIcons;
    // Out.
    IconPathKind kind = IconPathKind::NotAbsolute;
    IconKey key;
    UniqueIcon icon;
    bool shared = false; // no icon: `typeIcons` holds it
    int imageIndex = -1;
};

// The key under which a request is asked once, however many items wait for it.
TString IconRequestKey(const TString& path, int index, int size, bool image, bool retryByName);

// A folder's subfolders and files, as a folder entry lists them; for a tree
// entry, its whole tree to the depth it is built at once.
struct FolderLists {
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    // Tree entries: the lists of each subfolder, in the order of `folders`;
    // a subfolder that is a link, or lies too deep, is left to open later
    // (`browseLater` set at its place).
    std::vector<std::unique_ptr<FolderLists>> subfolders;
    std::vector<bool> browseLater;
};

// Reads what `mode` shows of the pattern's folder.
FolderLists ReadFolderLists(const TString& pattern, const std::vector<TString>& filters,
                            ExpandMode mode, bool includeHidden);

class ListingJob : public MenuJob {
public:
    ListingJob() : MenuJob(Kind::Listing) {}
    void Run() override;

    // In: the submenu to fill (or, for an entry listed at load, none), the
    // pattern with its variables expanded, the filters and the mode.
    HMENU submenu = nullptr;
    TString pattern;
    TString filterText;
    std::vector<TString> filters;
    ExpandMode mode = EXPAND_ON_OPEN;
    bool includeHidden = false;
    // Out.
    FolderLists lists;
};

// The key under which a listing at load is kept (pattern, filters, mode).
TString ListingKey(const TString& pattern, const TString& filterText, ExpandMode mode,
                   bool includeHidden);

class DriveLabelJob : public MenuJob {
public:
    DriveLabelJob() : MenuJob(Kind::DriveLabel) {}
    void Run() override;

    wchar_t letter = L'C';
    HMENU submenu = nullptr;
    TString shellName;         // out
    UINT type = DRIVE_UNKNOWN; // out
};
