#pragma once
// Choosing a skin: the folder ".\skin\<name>\" with its bitmaps and icons.
#include "TString.h"

// Whether `name` is one of the skins the launcher offers: a folder directly
// below ".\skin" whose name does not begin with a dot.
bool IsListedSkin(const TString& name);

// Applies a skin by folder name (empty: the built-in look) to the main menu:
// its bitmaps and its folder and generic icons (from the skin's "icons"
// folder, or the program's own). Stores the name in "skin" of "general" when
// it is a listed skin, otherwise the empty value.
void ApplySkin(const TString& name);
