#pragma once
// What the main menu keeps for one command and for one submenu. A command's
// record is found by its id, a submenu's by its handle; dropping a filled folder
// or a whole load drops its records in one step.
#include <memory>
#include <windows.h>

#include "TString.h"

// An item's icon as the menu found it: looked up once per icon size, when the
// item is first about to be seen at that size; the icon itself belongs to the
// menu's icon cache.
struct IconSlot {
    int size = 0;         // the icon size it was looked up for; 0 before the first lookup
    HICON icon = nullptr; // from the cache, not owned
    int image = -1;       // system image-list index, or -1
};

// Where a text came from: only what the user wrote has its environment
// variables expanded; names from a folder listing are taken as they are.
enum class TextOrigin : unsigned char { CommandFile, Listing };

struct CommandRecord {
    TString name;   // the item's text
    TString target; // empty for a title
    // Only for a quoted target followed by more text; the custom icon text.
    // Few entries have either: they are kept apart, so that the others cost a
    // pointer for them.
    const TString& Arguments() const { return m_extras ? m_extras->arguments : Empty(); }
    const TString& IconText() const { return m_extras ? m_extras->iconText : Empty(); }
    void SetExtras(TString arguments, TString iconText) {
        if (arguments.empty() && iconText.empty())
            m_extras.reset();
        else
            m_extras.reset(new Extras{std::move(arguments), std::move(iconText)});
    }
    bool extractIcon = false; // icon mode 1: its own icon, else the image list's
    TextOrigin origin = TextOrigin::CommandFile;
    IconSlot icon;

private:
    struct Extras {
        TString arguments;
        TString iconText;
    };
    static const TString& Empty() {
        static const TString empty;
        return empty;
    }
    std::unique_ptr<Extras> m_extras;
};

// How a submenu is filled.
enum class FolderKind : unsigned char {
    None,   // a submenu of the command file
    Browse, // a browse-mode subfolder or a drive: emptied after every showing
    Tree,   // a tree-mode subfolder, built at load
    Opened, // a subfolder found while a submenu was filled on open
};

struct PopupRecord {
    TString iconText; // the header's target, or the folder's path
    TextOrigin origin = TextOrigin::CommandFile;
    FolderKind folder = FolderKind::None;
    TString pattern; // folder path followed by "\*"
    int filter = -1; // index of the filter text, -1 for none
    IconSlot icon;
    // A "More" popup: the menu whose items it continues, and the popup whose
    // last item opens it. Null for every other popup.
    HMENU head = nullptr;
    HMENU before = nullptr;
};
