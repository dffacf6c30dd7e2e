// The editor's application: one editor per user, the settings file from the
// command line, and the dialog shown modally until the user closes it.
#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "AtomicFile.h"
#include "EditorSettings.h"
#include "NBMenuCfgDialog.h"
#include "SingleInstance.h"
#include "SystemDlls.h"

namespace {
// The process's exit code: the whole run happens inside OnInit, which then
// returns false, so the toolkit's own code says nothing about how it went.
int g_exitCode = 1;
} // namespace

class NBMenuCfgApp : public wxApp {
public:
    bool OnInit() override;
};

bool NBMenuCfgApp::OnInit() {
    if (!IsOnlyInstance()) {
        g_exitCode = 0;
        return false;
    }
    auto* help = new wxSimpleHelpProvider;
    wxHelpProvider::Set(help);
    wxInitAllImageHandlers();

    std::vector<const wchar_t*> arguments;
    std::vector<wxString> texts(argv.GetArguments().begin(), argv.GetArguments().end());
    for (const wxString& text : texts)
        arguments.push_back(text.wc_str());
    ParseEditorArguments(static_cast<int>(arguments.size()), arguments.data());
    // Saves cut short before this start left their temporaries behind.
    RemoveLeftOverTemporaries(CommandFileFrom(GetSettings()));

    auto* dialog = new NBMenuCfgDialog(nullptr, wxID_ANY);
    SetTopWindow(dialog);
    // A smoke run of the build: open, load, and close at once.
    if (wxGetEnv("NBMENUCFG_AUTOCLOSE", nullptr))
        dialog->CallAfter([dialog] { dialog->Close(true); });
    dialog->ShowModal();
    dialog->Destroy();

    wxHelpProvider::Set(nullptr);
    delete help;
    g_exitCode = 0;
    return false;
}

wxIMPLEMENT_APP_NO_MAIN(NBMenuCfgApp);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char*, int show) {
    // Before the toolkit loads anything by name: no DLL of the program folder
    // stands in for one of Windows.
    LoadDllsFromSystem32Only();
    const int result = wxEntry(instance, previous, nullptr, show);
    return result == -1 ? g_exitCode : result;
}
