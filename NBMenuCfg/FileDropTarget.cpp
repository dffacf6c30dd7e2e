#include "FileDropTarget.h"

bool MyFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
    if (!m_ctrl || filenames.IsEmpty())
        return false;
    // SetValue raises the text event, so the field counts as edited.
    m_ctrl->SetValue(m_prefix + filenames[0] + m_suffix);
    return true;
}
