// The dialog tests run inside a toolkit application, as the editor does.
#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/image.h>
#include <gtest/gtest.h>

class EditorTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

wxIMPLEMENT_APP_NO_MAIN(EditorTestApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    wxSimpleHelpProvider help;
    wxHelpProvider::Set(&help);
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxHelpProvider::Set(nullptr);
    wxEntryCleanup();
    return result;
}
