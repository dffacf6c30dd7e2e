#pragma once
// The pictures of the editor's buttons: icons of its own resources (drawn by
// scripts/make-icons.py at 16, 20, 24, 32 and 48 pixels), handed to the
// toolkit at every size they were drawn at, so that a button shows the one
// drawn for the window's scale instead of a small one enlarged.
#include <wx/bmpbndl.h>
#include <wx/string.h>

// The picture sizes each icon is drawn at.
constexpr int kPictureSizes[] = {16, 20, 24, 32, 48};

// Every size of the icon resource `name`; empty when it has none.
wxBitmapBundle ButtonPicture(const wxString& name);
