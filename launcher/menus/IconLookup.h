#pragma once
// Finding the icon of a menu entry: an icon text ("shell32.dll,4"), a program,
// a document, a shortcut, a bare program name or a path with environment
// variables. Every icon returned belongs to the caller. The calling thread has
// COM (a single-threaded apartment, as the launcher's GUI thread from start-up
// to exit): shortcuts are read through it.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "TString.h"
#include "WinHandles.h"

// An icon text split into its path and icon index. The index is taken from the
// text after the last comma when that is all decimal digits; otherwise the whole
// text is the path and the index is 0.
struct IconLocation {
    TString path;
    int index = 0;
};
IconLocation ParseIconLocation(const TString& text);

// The icon for an icon text (path with an optional ",index" suffix) or target:
// the file's own icon at `index`, a shortcut's icon, the shell's icon for the
// file, the icon of the program associated with a bare name, or the same after
// expanding environment variables. None when nothing gives one.
UniqueIcon FindIconForPath(const TString& text, int index, bool large);

// The same chain for a path whose icon index is given apart; variables are
// expanded only with `expandVariables` (texts the user wrote, stored shortcut data).
UniqueIcon FindIconAt(const TString& path, int index, bool large, bool expandVariables);

// The same at `size` pixels: the system's small or large icon size as above,
// any other size from the sizes the file holds or the shell's larger images,
// never enlarged from a smaller one where a larger exists.
UniqueIcon FindSizedIconAt(const TString& path, int index, int size, bool expandVariables);

// The shell's icon for the type of `path`, without reading the file.
UniqueIcon TypeIcon(const TString& path, bool large);
UniqueIcon SizedTypeIcon(const TString& path, int size);
// The shell's common folder icon at `size` pixels, without reading any folder.
UniqueIcon SizedFolderIcon(int size);

// The icon of a shortcut: its icon location when it has one, else its target's.
UniqueIcon FindShortcutIcon(const TString& path, bool large);

// What a shortcut stores: its target (variables unexpanded) and icon location.
struct ShortcutData {
    TString target;
    TString iconPath;
    int iconIndex = 0;
};
// Reads the stored data of a loaded shortcut without resolving it; false when it
// names neither a target nor an icon.
bool ReadShortcutData(IShellLinkW* link, ShortcutData& data);

// The system image list index of a path's small icon, or -1. With
// `useAttributes`, a path that does not exist is looked up by its name alone.
int SystemImageIndex(const TString& path, bool useAttributes, HIMAGELIST* list);

// Draws image `index` of a system image list 16 x 16 at (x, y).
bool DrawSystemImage(HIMAGELIST list, int index, HDC dc, int x, int y);

// The system image list for icons of `size` pixels: the smallest whose images
// are at least that large, else the largest; none when the shell has none.
HIMAGELIST SystemImageListFor(int size);

// Draws image `index` of the system image lists size x size at (x, y), from the
// list SystemImageListFor picks (an image is made smaller, never larger, when
// no list has that size).
bool DrawSystemImage(int index, HDC dc, int x, int y, int size);
