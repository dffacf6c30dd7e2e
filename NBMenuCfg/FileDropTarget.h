#pragma once
// Files dropped onto a text field: the field gets the first file's path with
// texts put around it.
#include <wx/dnd.h>
#include <wx/textctrl.h>

class MyFileDropTarget : public wxFileDropTarget {
public:
    MyFileDropTarget(wxTextCtrl* ctrl, const wxString& prefix, const wxString& suffix)
        : m_ctrl(ctrl), m_prefix(prefix), m_suffix(suffix) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    wxTextCtrl* m_ctrl; // not owned
    wxString m_prefix;
    wxString m_suffix;
};
