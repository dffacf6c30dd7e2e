#include "PathDropTarget.h"

bool PathDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
    if (!m_field || filenames.IsEmpty())
        return false;
    // SetValue raises the text event, so the field counts as edited.
    m_field->SetValue(m_prefix + filenames[0] + m_suffix);
    return true;
}
