#pragma once
// Files dropped onto a text field: the field gets the first file's path with
// texts put around it, as if the user had typed it.
#include <wx/dnd.h>
#include <wx/textctrl.h>

class PathDropTarget : public wxFileDropTarget {
public:
    PathDropTarget(wxTextCtrl* field, const wxString& prefix, const wxString& suffix)
        : m_field(field), m_prefix(prefix), m_suffix(suffix) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    wxTextCtrl* m_field; // not owned
    wxString m_prefix;
    wxString m_suffix;
};
