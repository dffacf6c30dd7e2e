// Times the command editor on a large command file: opening 10,000 entries
// (100 submenus of 100) and moving a submenu of 1,000 entries by dragging it,
// each beside a bare tree control doing the same in the same run.
// Run by hand:
//   scripts/wine-run.sh $PWD/build-X/wineprefix x86_64 build-X/bin/editor_bench.exe
#include <cstdio>
#include <optional>
#include <windows.h>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include "BenchSupport.h"
#include "NBMenuCfgDialog.h"
#include "Options.h"
#include "TestSupport.h"

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

using nbbench::Now;

namespace {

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

// The bare baseline: a tree control in a frame, its items appended with one of
// four images, without redrawing while it fills.
struct BareTree {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bare");
    wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(198, 372),
                                      wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    wxTreeItemId root;

    BareTree() {
        auto* images = new wxImageList(16, 16, true, 4);
        for (const char* art :
             {wxART_FOLDER, wxART_NORMAL_FILE, wxART_EXECUTABLE_FILE, wxART_HARDDISK})
            images->Add(wxArtProvider::GetIcon(art, wxART_OTHER, wxSize(16, 16)));
        tree->AssignImageList(images);
        root = tree->AddRoot("root");
    }
    ~BareTree() { delete frame; }

    void Fill(int menus, int entries) {
        wxWindowUpdateLocker noUpdates(tree);
        for (int m = 0; m < menus; ++m) {
            const wxTreeItemId menu = tree->AppendItem(root, wxString::Format("Menu %d", m), 0);
            for (int e = 0; e < entries; ++e)
                tree->AppendItem(menu, wxString::Format("Entry %d.%d", m, e), 1 + (m + e) % 3);
        }
    }
};

void PrintRow(const char* what, double ours, double bare) {
    std::printf("%-44s %8.1f ms   bare %8.1f ms   %5.2fx\n", what, ours, bare, ours / bare);
}

// The bare tree's move of the same submenu: copied item by item under its new
// parent, then the original deleted; each part timed.
struct BareMove {
    double copy = 0, remove = 0;
    explicit BareMove(bool targetOpen = false) {
        BareTree bare;
        bare.Fill(3, 1000);
        const wxTreeItemId source = Child(bare.tree, bare.root, 0);
        const wxTreeItemId target = Child(bare.tree, bare.root, 2);
        if (targetOpen)
            bare.tree->Expand(target);
        double start = Now();
        // Without redrawing, as the editor moves.
        std::optional<wxWindowUpdateLocker> noUpdates(std::in_place, bare.tree);
        const wxTreeItemId moved = bare.tree->InsertItem(target, 500, "Menu 0", 0);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = bare.tree->GetFirstChild(source, cookie); item.IsOk();
             item = bare.tree->GetNextChild(source, cookie))
            bare.tree->AppendItem(moved, bare.tree->GetItemText(item), 1);
        copy = Now() - start;
        start = Now();
        bare.tree->Delete(source);
        noUpdates.reset();
        remove = Now() - start;
    }
};

wxTreeCtrl* TreeOf(wxWindow* dialog) {
    return dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("commandTree", dialog));
}

// A drag as the tree control reports it: begun on `from`, dropped on `onto`.
void Drag(wxTreeCtrl* tree, const wxTreeItemId& from, const wxTreeItemId& onto) {
    wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, from);
    tree->GetEventHandler()->ProcessEvent(begin);
    wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, onto);
    tree->GetEventHandler()->ProcessEvent(end);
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
        double start = Now();
        open.dialog->InitDialog();
        const double ours = Now() - start;
        BareTree bare;
        start = Now();
        bare.Fill(100, 100);
        PrintRow("open 10,000 entries (100 submenus of 100)", ours, Now() - start);
    }

    nbtest::WriteUtf16(commands, CommandFile(3, 1000));
    for (int run = 0; run < 3; ++run) {
        Dialog move;
        move.dialog->InitDialog();
        wxTreeCtrl* tree = TreeOf(move.dialog);
        const wxTreeItemId root = tree->GetRootItem();
        const wxTreeItemId from = Child(tree, root, 0);
        const wxTreeItemId onto = Child(tree, Child(tree, root, 2), 500);
        double start = Now();
        Drag(tree, from, onto);
        const double took = Now() - start;
        if (tree->GetChildrenCount(root, false) != 2) {
            std::printf("drag a submenu of 1,000 entries: NOT MOVED\n");
            continue;
        }
        BareMove bare;
        PrintRow("drag a submenu of 1,000 entries", took, bare.copy + bare.remove);
    }

    // A drag drops onto an entry the user sees: the same drag into the open
    // submenu, beside the bare move into the same open submenu.
    for (int run = 0; run < 3; ++run) {
        Dialog move;
        move.dialog->InitDialog();
        wxTreeCtrl* tree = TreeOf(move.dialog);
        const wxTreeItemId root = tree->GetRootItem();
        tree->Expand(Child(tree, root, 2));
        const double start = Now();
        Drag(tree, Child(tree, root, 0), Child(tree, Child(tree, root, 2), 500));
        const double took = Now() - start;
        BareMove bare(true);
        PrintRow("drag a submenu of 1,000 into an open one", took, bare.copy + bare.remove);
    }

    // The same drag with the selection outside the dragged submenu, and the
    // drag undone and redone, each beside the bare tree's move.
    for (int run = 0; run < 3; ++run) {
        BareMove bare;
        {
            Dialog move;
            move.dialog->InitDialog();
            wxTreeCtrl* tree = TreeOf(move.dialog);
            const wxTreeItemId root = tree->GetRootItem();
            tree->SelectItem(Child(tree, Child(tree, root, 1), 0));
            const double start = Now();
            Drag(tree, Child(tree, root, 0), Child(tree, Child(tree, root, 2), 500));
            PrintRow("  the same, selection elsewhere", Now() - start, bare.copy + bare.remove);
        }
        Dialog parts;
        parts.dialog->InitDialog();
        wxTreeCtrl* tree = TreeOf(parts.dialog);
        const wxTreeItemId root = tree->GetRootItem();
        tree->SelectItem(Child(tree, Child(tree, root, 1), 0));
        Drag(tree, Child(tree, root, 0), Child(tree, Child(tree, root, 2), 500));
        double start = Now();
        parts.dialog->Undo();
        PrintRow("  the drag undone", Now() - start, bare.copy + bare.remove);
        start = Now();
        parts.dialog->Redo();
        PrintRow("  and redone", Now() - start, bare.copy + bare.remove);
        // Selecting the moved entry opens the submenu of 1,000 it landed in;
        // the bare tree selects an entry of a closed submenu of 1,000 as well.
        BareTree selectBare;
        selectBare.Fill(3, 1000);
        start = Now();
        selectBare.tree->SelectItem(
            Child(selectBare.tree, Child(selectBare.tree, selectBare.root, 2), 500));
        const double bareSelect = Now() - start;
        start = Now();
        tree->SelectItem(Child(tree, Child(tree, root, 1), 500));
        PrintRow("  select an entry of a closed submenu", Now() - start, bareSelect);
    }
    wxEntryCleanup();
    return 0;
}
