#pragma once
// Loading a skin: the eleven bitmaps of a skin folder, held as shares so that
// the main menu and the internal menu can show the same bitmaps and each one is
// deleted once, by whoever lets go of it last.
#include <windows.h>

#include "ItemColors.h"
#include "SharedBitmap.h"
#include "SkinPieces.h"
#include "TString.h"

// One share per piece; none where the skin has no such piece.
struct SkinBitmaps : SkinPieceArray<SharedBitmap> {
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
