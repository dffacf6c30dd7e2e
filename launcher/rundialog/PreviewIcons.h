#pragma once
// The preview's icon: the candidates a resolution chose, as plain paths, and
// the first of them that has an icon.
#include <vector>
#include <windows.h>

#include "TString.h"
#include "WinHandles.h"

// Where one of the preview's icons comes from, as plain text that any thread
// can look up: a path (or an icon text with variables and an index), or a
// folder listing's item, looked up as it stands.
struct IconPath {
    TString path;
    bool listingItem = false;
};
// The candidates in order; the first that has an icon wins.
using IconPaths = std::vector<IconPath>;

// The first icon found, at the large icon size; none when no candidate has one.
UniqueIcon FindFirstIcon(const IconPaths& candidates);

// Posted by the dialog to itself when it opens: the look-ups are read (and
// the rest that can wait is done) once the dialog is there, so that it does
// not hold up the opening.
constexpr UINT WM_RUN_OPENED = WM_APP + 3;
