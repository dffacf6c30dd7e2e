#pragma once
// Loading a skin: the eleven bitmaps of a skin folder, held as shares so that
// the main menu and the internal menu can show the same bitmaps and each one is
// deleted once, by whoever lets go of it last.
#include <windows.h>

#include "ItemColors.h"
#include "SharedBitmap.h"
#include "TString.h"

class COwnerDrawMenu;

// File names in loading order.
extern const wchar_t* const kSkinBitmapFiles[11];

struct SkinBitmaps {
    SharedBitmap background, backgroundLeft, backgroundRight;
    SharedBitmap selection, selectionLeft, selectionRight;
    SharedBitmap separator, separatorLeft, separatorRight;
    SharedBitmap side, title;

    // Number of pieces that were found.
    int Count() const;
};

// Loads every bitmap of the folder (a path ending in a backslash) at its own
// size; a file that is missing or unreadable leaves its piece empty.
SkinBitmaps LoadSkinBitmaps(const TString& folder);

// The colours of a skin: the built-in light ones, changed by the "colors"
// section of the folder's colors.ini where it has one (see WithNamedColors).
// A dark skin names its light texts there.
MenuColorTable LoadSkinColors(const TString& folder);

// Hands the pieces to a menu; an empty set gives the menu the built-in look.
void ApplySkinBitmaps(COwnerDrawMenu& menu, const SkinBitmaps& skin);
