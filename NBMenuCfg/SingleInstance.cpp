#include "SingleInstance.h"

#include <memory>

#include <wx/snglinst.h>
#include <wx/utils.h>

wxString EditorInstanceName(const wxString& userId) {
    return userId + "nimbar_NB_MenuCfg_Single_Instance_checker";
}

bool IsOnlyInstance() {
    static std::unique_ptr<wxSingleInstanceChecker> checker;
    if (!checker) {
        checker.reset(new wxSingleInstanceChecker);
        // When the own name cannot be used, the toolkit's default name will do;
        // when neither works, this editor counts as the only one.
        if (!checker->Create(EditorInstanceName(wxGetUserId())) && !checker->CreateDefault())
            return true;
    }
    return !checker->IsAnotherRunning();
}
