#pragma once
// Choosing a skin: the folder ".\skin\<name>\" with its bitmaps and icons.
#include "TString.h"

// Whether `name` is one of the skins the launcher offers: a folder directly
// below ".\skin" whose name does not begin with a dot.
bool IsListedSkin(const TString& name);

// Applies a skin by folder name (empty: the built-in look) to the main menu
// and the internal menu: the same bitmaps for both, the internal menu's icons
// and the main menu's folder and generic icons (from the skin's "icons"
// folder, or the program's own). Checks the skin's entry in the skin submenu
// and stores the name in "skin" of "general" when it is one of the offered
// skins; otherwise the built-in look is checked and the empty value stored.
void ApplySkin(const TString& name);
