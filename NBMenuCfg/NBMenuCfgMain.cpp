// The command editor. For now it proves the toolkit: it opens one dialog that
// closes itself (or on the user's click) and ends.
#include <wx/wx.h>

class NBMenuCfgApp : public wxApp {
public:
    bool OnInit() override { return true; }

    int OnRun() override {
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "NBMenuCfg");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(dialog, wxID_ANY, "The command editor is not built yet."),
                   wxSizerFlags().Border(wxALL, 12));
        sizer->Add(dialog->CreateStdDialogButtonSizer(wxOK), wxSizerFlags().Expand().Border());
        dialog->SetSizerAndFit(sizer);
        if (wxGetEnv("NBMENUCFG_AUTOCLOSE", nullptr))
            dialog->CallAfter([dialog] { dialog->EndModal(wxID_OK); });
        dialog->ShowModal();
        dialog->Destroy();
        return 0;
    }
};

wxIMPLEMENT_APP(NBMenuCfgApp);
