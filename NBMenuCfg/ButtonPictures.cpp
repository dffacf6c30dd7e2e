/*
 * Loads one icon resource at each listed size and bundles the bitmaps that load; a size that fails
 * is skipped without an error.
 */
#include "ButtonPictures.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/vector.h>

wxBitmapBundle ButtonPicture(const wxString& name) {
    wxVector<wxBitmap> sizes;
    for (int size : kPictureSizes) {
        const wxIcon icon(name, wxBITMAP_TYPE_ICO_RESOURCE, size, size);
        wxBitmap bitmap;
        if (icon.IsOk() && bitmap.CopyFromIcon(icon))
            sizes.push_back(bitmap);
    }
    return wxBitmapBundle::FromBitmaps(sizes);
}
