#pragma once
// The icon of a tree entry, found with Win32 calls alone, so that a disk
// worker can look it up: an entry pointing at a slow drive or a dead share
// holds up its own image, never the editor. The rules, in their order: an
// icon file (or a program's or library's first icon), a file with an icon
// index, an existing folder (the folder image of the shell) or file (its
// type's icon, else its program's), the text with its environment variables
// expanded, the program associated with the text, a command line's program.
#include "DiskWorkers.h"
#include "TString.h"
#include "WinHandles.h"

// The icon at `width` x `height` (a file with an index may give another size:
// the caller scales it); none when no rule finds one. `depth` is how often a
// command line may be taken apart for its program.
UniqueIcon FindItemIconHandle(const TString& text, int depth, int width, int height);

// One lookup for the tree: the text, its depth and size in; the icon out,
// handed to the editor's thread, which makes its image of it.
class ItemIconJob : public DiskJob {
public:
    ItemIconJob(TString key, TString text, int depth, int size)
        : key(std::move(key)), text(std::move(text)), depth(depth), size(size) {}
    void Run() override { icon = FindItemIconHandle(text, depth, size, size); }

    const TString key;
    const TString text;
    const int depth;
    const int size;
    UniqueIcon icon;
};
