#pragma once
// The tree's images: the fixed images and the skin's replacements, the icon
// found for an entry's icon text or target, and the chooser of one icon out of
// a file that holds several. Nothing here knows the dialog.
#include <map>
#include <memory>
#include <set>

#include <wx/bmpcbox.h>
#include <wx/icon.h>
#include <wx/imaglist.h>

#include "IconText.h"
#include "ItemTexts.h"
#include "TString.h"

class DiskWorkClient;

// Posted to the window handed to ItemImages::Setup when icons it asked for
// were found (ItemImages::TakeFound): WM_APP + 20, spelled out because the
// toolkit's headers come before the system's here.
constexpr unsigned kItemIconsFound = 0x8000 + 20;

class ItemImages {
public:
    ItemImages();
    ~ItemImages();

    // Makes the image list at `size` x `size` with the program's fixed images,
    // replaced by those of the skin `skin` (a folder under .\skin\) where it
    // has them. The entries' icons are looked up by the disk workers, which
    // tell `notify` when some were found (none: looked up at once, here).
    void Setup(int size, const TString& skin, WXHWND notify = nullptr);

    // Null until Setup has run.
    wxImageList* List() const { return m_list.get(); }

    // The image of an entry with these texts: its icon's slot, or a fixed image
    // when no icon is found or while it is being looked up. Entries that name
    // the same icon text share one lookup and its slot. -1 before Setup, and
    // for separators, titles and folder entries.
    int ImageOf(const ItemTexts& texts, bool hasChildren);
    // Takes in the icons found since; true when any slot was added (the
    // entries waiting for them are to ask ImageOf again).
    bool TakeFound();
    // Drops the lookups under way: their answers are for a tree that is gone.
    void DropLookups();
    // Whether lookups are under way or found and not taken in.
    bool LookupsPending() const { return !m_asked.empty(); }
    // The image of an expanded submenu.
    int FolderOpen() const { return m_folderOpen; }

    // The icon for an icon text or a target; `depth` is how often a command
    // line may be taken apart for its program. Possibly invalid.
    static wxIcon LoadItemIcon(const TString& text, int depth, int width, int height);
    // The icon at `index` of a file (its small or large form); possibly invalid.
    static wxIcon ExtractIconAt(const TString& file, int index, bool small);

private:
    // The image slot showing the icon LoadItemIcon finds; -1 when none is found.
    int IconSlot(const TString& text, int depth, int width, int height);

    std::unique_ptr<wxImageList> m_list;
    int m_unknown = -1;
    int m_folder = -1;
    int m_folderOpen = -1;
    // Separators, titles, folder entries and the drive list show no image.
    static constexpr int kNoImage = -1;

    // Image slots per lookup text, depth and size (-1: no icon found). A
    // command file names the same programs many times; every lookup asks the
    // file system and the registry several times, and every slot added makes
    // the image list copy itself.
    std::map<TString, int> m_slots;
    // The keys asked of the disk workers and not answered yet.
    std::set<TString> m_asked;
    std::unique_ptr<DiskWorkClient> m_work;
};

// Fills the icon chooser with the icons of the file the icon field names, when
// that file is not `lastFile` (which it then becomes), and selects the entry
// the field names. A file with fewer than two icons leaves the chooser empty
// and disabled. Returns the selection and, for an entry after the first, the
// field as it is to read.
ChooserState FillIconChooser(wxBitmapComboBox& chooser, TString& lastFile,
                             const TString& iconField);
