// Times the command editor on a large command file: opening 10,000 entries
// (100 submenus of 100) and moving a submenu of 1,000 entries by dragging it.
// Run by hand:
//   scripts/wine-run.sh $PWD/build-X/wineprefix x86_64 build-X/bin/editor_bench.exe
#include <cstdio>
#include <windows.h>

#include <wx/app.h>
#include <wx/treectrl.h>

#include "NBMenuCfgDialog.h"
#include "Options.h"
#include "TestSupport.h"

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

namespace {

double Now() {
    LARGE_INTEGER frequency, t;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// `menus` submenus of `entries` commands each; the targets are programs every
// system has, so each entry's icon is really looked up.
TString CommandFile(int menus, int entries) {
    static const wchar_t* const kTargets[] = {L"notepad.exe", L"C:\\windows\\system32\\calc.exe",
                                              L"\"C:\\windows\\regedit.exe\" /m", L"%windir%"};
    TString text;
    for (int m = 0; m < menus; ++m) {
        text += L">Menu " + std::to_wstring(m) + L"\r\n";
        for (int e = 0; e < entries; ++e)
            text += L"\tEntry " + std::to_wstring(m) + L"." + std::to_wstring(e) + L" = " +
                    kTargets[(m + e) % 4] + L"\r\n";
        text += L"<\r\n";
    }
    return text;
}

wxTreeItemId Child(wxTreeCtrl* tree, const wxTreeItemId& parent, int pos) {
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(parent, cookie);
    for (int i = 0; i < pos && item.IsOk(); ++i)
        item = tree->GetNextSibling(item);
    return item;
}

struct Dialog {
    NBMenuCfgDialog* dialog = new NBMenuCfgDialog(nullptr, wxID_ANY);
    ~Dialog() { delete dialog; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    nbtest::TempDir dir;
    const TString commands = dir / L"NBCmd.txt";
    nbtest::WriteUtf16(dir / L"NB.ini", L"[general]\r\ncommand = " + commands + L"\r\n");
    Options()[L"ini"] = dir / L"NB.ini";

    nbtest::WriteUtf16(commands, CommandFile(100, 100));
    for (int run = 0; run < 3; ++run) {
        Dialog open;
        const double start = Now();
        open.dialog->InitDialog();
        std::printf("open 10,000 entries (100 submenus of 100)   %8.1f ms\n", Now() - start);
    }

    nbtest::WriteUtf16(commands, CommandFile(3, 1000));
    for (int run = 0; run < 3; ++run) {
        Dialog move;
        move.dialog->InitDialog();
        wxTreeCtrl* tree =
            dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("ID_TREECTRL_MENU", move.dialog));
        const wxTreeItemId root = tree->GetRootItem();
        const wxTreeItemId from = Child(tree, root, 0);
        const wxTreeItemId onto = Child(tree, Child(tree, root, 2), 500);
        const double start = Now();
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, from);
        tree->GetEventHandler()->ProcessEvent(begin);
        wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, onto);
        tree->GetEventHandler()->ProcessEvent(end);
        const double took = Now() - start;
        const bool moved = tree->GetChildrenCount(root, false) == 2;
        std::printf("drag a submenu of 1,000 entries             %8.1f ms%s\n", took,
                    moved ? "" : "  (NOT MOVED)");
    }
    wxEntryCleanup();
    return 0;
}
