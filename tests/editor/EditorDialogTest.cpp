// The real editor dialog under Wine, driven through its controls and events:
// loading a command file, editing, moving, deleting, undoing and redoing,
// searching, the input rules of the fields, the icon chooser, and saving, also
// when the save fails.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "ButtonPictures.h"
#include "CommandFixtures.h"
#include "EditorSettings.h"
#include "PathDropTarget.h"
#include "NBMenuCfgDialog.h"
#include "Options.h"
#include "WxTree.h"
#include "TestSupport.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

// One settings file and one command file for the whole test program: the
// editor opens its settings once per process.
struct EditorFiles {
    TempDir dir;
    TString ini = dir / L"NB.ini";
    TString commands = dir / L"NBCmd.txt";
    EditorFiles() {
        WriteUtf16(ini, L"[general]\r\ncommand = " + commands + L"\r\n");
        Options()[L"ini"] = ini;
    }
};

EditorFiles& Files() {
    static EditorFiles files;
    return files;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

template <class T> T* Find(wxWindow* dialog, const char* name) {
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
}

// A dialog on the shared command file, initialised as when it is shown. The
// questions it asks are recorded and answered from a script (wxNO when the
// script is empty); file selectors return `chosenFile`.
class EditorDialog : public testing::Test {
protected:
    void Open(const TString& content) {
        WriteUtf16(Files().commands, content);
        OpenAsIs();
    }
    void OpenAsIs() {
        dialog.reset(new NBMenuCfgDialog(nullptr, wxID_ANY));
        dialog->SetAskFunction([this](const wxString& message, const wxString&, long style) {
            questions.push_back(message.ToStdWstring());
            styles.push_back(style);
            if (answers.empty())
                return static_cast<int>(wxNO);
            int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        dialog->SetChooseFileFunction([this](const wxString&, long style) {
            chooserStyles.push_back(style);
            return chosenFile;
        });
        // Showing the dialog initialises it, as ShowModal does in the program.
        dialog->Show();
        WaitForImages();
        tree = Find<wxTreeCtrl>(dialog.get(), "commandTree");
        target = Find<wxTextCtrl>(dialog.get(), "targetField");
        name = Find<wxTextCtrl>(dialog.get(), "nameField");
        icon = Find<wxTextCtrl>(dialog.get(), "iconField");
        ASSERT_TRUE(tree && target && name && icon);
    }
    // Handles messages until the entries' icons, looked up by the disk
    // workers, are shown.
    void WaitForImages() {
        const ULONGLONG until = GetTickCount64() + 20000;
        while (dialog->ImagesPending() && GetTickCount64() < until)
            PumpMessages(5);
    }
    void TearDown() override {
        dialog.reset();
        ResetCommandFile();
    }
    // Whatever a test left at the command file's path becomes a plain file again.
    static void ResetCommandFile() {
        const DWORD attributes = GetFileAttributesW(Files().commands.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteTree(Files().commands);
        else
            SetFileAttributesW(Files().commands.c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // The tree as text: labels, submenus in brackets.
    std::string Describe() const {
        std::string out;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent) {
            wxTreeItemIdValue cookie;
            bool first = true;
            for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
                 item = tree->GetNextSibling(item)) {
                if (!first)
                    out += ", ";
                first = false;
                out += tree->GetItemText(item).ToStdString();
                if (tree->ItemHasChildren(item)) {
                    out += " [";
                    walk(item);
                    out += "]";
                }
            }
        };
        walk(tree->GetRootItem());
        return out;
    }

    // The item reached by labels, one per level.
    wxTreeItemId Item(std::initializer_list<const char*> labels) const {
        wxTreeItemId parent = tree->GetRootItem();
        for (const char* label : labels) {
            wxTreeItemIdValue cookie;
            wxTreeItemId found;
            for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
                 item = tree->GetNextSibling(item)) {
                if (tree->GetItemText(item) == label) {
                    found = item;
                    break;
                }
            }
            if (!found.IsOk())
                return found;
            parent = found;
        }
        return parent;
    }

    // The texts of the document's node that an item shows.
    const ItemTexts& Texts(const wxTreeItemId& item) const {
        return *dialog->Document().Texts(NodeOf(*tree, item));
    }

    // What the user sees of an entry, and the texts it holds.
    struct Shown {
        std::string label;
        int image, openImage;
        bool expanded;
        ItemTexts texts;
        bool operator==(const Shown& other) const {
            return label == other.label && image == other.image && openImage == other.openImage &&
                   expanded == other.expanded && texts == other.texts;
        }
        friend std::ostream& operator<<(std::ostream& out, const Shown& shown) {
            return out << shown.label << " (images " << shown.image << "/" << shown.openImage
                       << (shown.expanded ? ", open" : "") << ", texts " << Narrow(shown.texts.name)
                       << " | " << Narrow(shown.texts.target) << " | " << Narrow(shown.texts.icon)
                       << ")";
        }
    };
    // `item` and every entry below it, depth first.
    std::vector<Shown> ShownFrom(const wxTreeItemId& item) const {
        std::vector<Shown> shown;
        std::function<void(const wxTreeItemId&)> add = [&](const wxTreeItemId& node) {
            shown.push_back(Shown{tree->GetItemText(node).ToStdString(), tree->GetItemImage(node),
                                  tree->GetItemImage(node, wxTreeItemIcon_Expanded),
                                  tree->IsExpanded(node), Texts(node)});
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(node, cookie); child.IsOk();
                 child = tree->GetNextSibling(child))
                add(child);
        };
        add(item);
        return shown;
    }

    void Click(const char* buttonName) {
        wxWindow* button = wxWindow::FindWindowByName(buttonName, dialog.get());
        ASSERT_TRUE(button) << buttonName;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    void Drag(const wxTreeItemId& from, const wxTreeItemId& onto) {
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, from);
        tree->GetEventHandler()->ProcessEvent(begin);
        wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, onto);
        tree->GetEventHandler()->ProcessEvent(end);
    }

    void CtrlS() { CtrlKey('S'); }
    void CtrlKey(char letter) {
        // The accelerator raises a menu command with the key's id.
        wxCommandEvent key(wxEVT_MENU, CtrlKeyId(letter));
        key.SetEventObject(dialog.get());
        dialog->GetEventHandler()->ProcessEvent(key);
    }
    // The command id of Ctrl and `letter` in the window's accelerator table.
    int CtrlKeyId(char letter) const {
        ACCEL entries[16] = {};
        const wxAcceleratorTable* table = dialog->GetAcceleratorTable();
        const int count =
            CopyAcceleratorTableW(static_cast<HACCEL>(table->GetHACCEL()), entries, 16);
        for (int i = 0; i < count; ++i) {
            if (entries[i].key == letter && (entries[i].fVirt & FCONTROL))
                return entries[i].cmd;
        }
        ADD_FAILURE() << "no Ctrl+" << letter;
        return -1;
    }

    // What the user pastes or types: the field's own text event, no program
    // call around it.
    void Paste(wxTextCtrl* field, const wchar_t* text) {
        SendMessageW(static_cast<HWND>(field->GetHWND()), EM_REPLACESEL, TRUE,
                     reinterpret_cast<LPARAM>(text));
    }

    void Search(const wxString& text) {
        Find<wxSearchCtrl>(dialog.get(), "searchBox")->SetValue(text);
    }
    void SearchEnter() {
        wxSearchCtrl* search = Find<wxSearchCtrl>(dialog.get(), "searchBox");
        wxCommandEvent enter(wxEVT_SEARCH, search->GetId());
        enter.SetEventObject(search);
        enter.SetString(search->GetValue());
        search->GetEventHandler()->ProcessEvent(enter);
    }

    bool Checked(const char* checkName) const {
        return Find<wxCheckBox>(dialog.get(), checkName)->GetValue();
    }
    bool Bold(const wxTextCtrl* field) const {
        return field->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
    }
    TString Saved() const { return ReadUtf16(Files().commands); }
    std::string Title() const { return dialog->GetTitle().ToStdString(); }

    std::unique_ptr<NBMenuCfgDialog> dialog;
    wxTreeCtrl* tree = nullptr;
    wxTextCtrl* target = nullptr;
    wxTextCtrl* name = nullptr;
    wxTextCtrl* icon = nullptr;
    std::vector<TString> questions;
    std::vector<long> styles; // of each question
    std::deque<int> answers;
    wxString chosenFile;
    std::vector<long> chooserStyles; // of each file selector shown
};

const char* const kTreeText =
    "Notepad, Calc, ----------------, Title, Tools [Paint, Deep [Note Taker], *.txt], "
    "*Computer*, notebook";

} // namespace

TEST_F(EditorDialog, LoadsEveryKindAndWritesTheFixedLayout) {
    Open(kFixture);
    EXPECT_EQ(Describe(), kTreeText);
    const std::string title = "Nimbar Command Editor  -  [ " + Narrow(Files().commands) + " ]";
    EXPECT_EQ(Title(), title);
    // The first entry is selected and its texts are in the fields.
    EXPECT_EQ(tree->GetSelection(), Item({"Notepad"}));
    EXPECT_EQ(target->GetValue(), "notepad.exe");
    EXPECT_EQ(name->GetValue(), "Notepad");

    EXPECT_EQ(Texts(Item({"Calc"})), (ItemTexts{L"Calc", L"calc.exe", L"C:\\icons\\a.ico,2"}));
    EXPECT_EQ(Texts(Item({"Tools"})), (ItemTexts{L"Tools", L"", L"shell32.dll,4"}));
    // Separators, titles and folder entries show no image.
    EXPECT_EQ(tree->GetItemImage(Item({"----------------"})), -1);
    EXPECT_EQ(tree->GetItemImage(Item({"Title"})), -1);
    EXPECT_EQ(tree->GetItemImage(Item({"Tools", "*.txt"})), -1);
    EXPECT_NE(tree->GetItemImage(Item({"Tools"})), -1);
    // Programs show their icon, an icon that cannot be found the unknown image.
    EXPECT_NE(tree->GetItemImage(Item({"Notepad"})), -1);
    EXPECT_NE(tree->GetItemImage(Item({"Calc"})), -1);

    // Apply without a change writes nothing.
    Click("applyButton");
    EXPECT_EQ(Saved(), TString(L"\xFEFF") + kFixture);

    // A change applied and written gives the editor's layout.
    name->SetValue("Notepad ");
    Click("saveEntryButton"); // Save: applies the field edits to the entry
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(Title(), " * " + title);
    EXPECT_TRUE(Find<wxButton>(dialog.get(), "applyButton")->IsEnabled());
    Click("applyButton"); // Apply: writes the file
    EXPECT_EQ(Saved(), kFixtureSaved);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(Title(), title);
    EXPECT_FALSE(Find<wxButton>(dialog.get(), "applyButton")->IsEnabled());
}

TEST_F(EditorDialog, AStrayCloseLosesNothingWhenTheFileIsSaved) {
    // One close too many, a common slip when editing by hand: every entry
    // after it is shown, and the save keeps them all.
    Open(L"A = a.exe\r\n<\r\nB = b.exe\r\n>Sub\r\nC = c.exe\r\n<\r\n<\r\nD = d.exe\r\n");
    EXPECT_EQ(Describe(), "A, B, Sub [C], D");
    name->SetValue("A2");
    Click("saveEntryButton"); // Save: applies the edit
    Click("applyButton");     // Apply: writes the file
    EXPECT_EQ(Saved(),
              L"\xFEFF"
              L"A2 = a.exe\r\nB = b.exe\r\n>\tSub = \r\n\tC = c.exe\r\n<\r\nD = d.exe\r\n");
}

TEST_F(EditorDialog, AUtf8FileAsNotepadSavesItOpensAndIsSavedInUtf16) {
    ASSERT_TRUE(WriteBytes(Files().commands, std::string("Caf\xC3\xA9 = notepad.exe\r\n>Tools\r\n"
                                                         "Calc = calc.exe\r\n<\r\n")));
    OpenAsIs();
    EXPECT_EQ(name->GetValue().ToStdWstring(), std::wstring(L"Caf\u00E9")) << "the first entry";
    EXPECT_NE(Describe().find(", Tools [Calc]"), std::string::npos) << Describe();
    EXPECT_TRUE(questions.empty()) << "nothing to report";
    name->SetValue("Cafe");
    Click("saveEntryButton");
    Click("applyButton");
    EXPECT_TRUE(questions.empty()) << "saved without asking";
    EXPECT_EQ(Saved(), L"\xFEFF"
                       L"Cafe = notepad.exe\r\n>\tTools = \r\n\tCalc = calc.exe\r\n<\r\n");
}

TEST_F(EditorDialog, MissingFileStartsWithThePlaceholderAndIsCreatedByTheFirstApply) {
    DeleteFileW(Files().commands.c_str());
    OpenAsIs();
    EXPECT_EQ(Describe(), "[Display Name]");
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(GetFileAttributesW(Files().commands.c_str()), INVALID_FILE_ATTRIBUTES);
    target->SetValue("calc.exe");
    CtrlS(); // applies the edit
    EXPECT_EQ(GetFileAttributesW(Files().commands.c_str()), INVALID_FILE_ATTRIBUTES);
    CtrlS(); // writes the file
    EXPECT_EQ(Saved(), L"\xFEFF[Display Name] = calc.exe\r\n");
}

TEST_F(EditorDialog, PendingEditsAreMarkedAskedAboutAndKeptOrDropped) {
    Open(kFixture);
    // Edits make their field bold and can be reloaded away.
    target->SetValue("write.exe");
    EXPECT_TRUE(dialog->HasPendingEdits());
    EXPECT_TRUE(Bold(target));
    EXPECT_FALSE(Bold(name));
    Click("reloadEntryButton"); // Reload
    EXPECT_FALSE(dialog->HasPendingEdits());
    EXPECT_FALSE(Bold(target));
    EXPECT_EQ(target->GetValue(), "notepad.exe");

    // Leaving an edited entry asks; Cancel keeps the selection and the edit.
    name->SetValue("Editor");
    answers = {wxCANCEL};
    tree->SelectItem(Item({"Calc"}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], L"Save the change for this command?");
    EXPECT_EQ(tree->GetSelection(), Item({"Notepad"}));
    EXPECT_EQ(name->GetValue(), "Editor");
    // No drops the edit.
    answers = {wxNO};
    tree->SelectItem(Item({"Calc"}));
    EXPECT_EQ(tree->GetSelection(), Item({"Calc"}));
    EXPECT_TRUE(Item({"Notepad"}).IsOk());
    EXPECT_FALSE(dialog->IsModified());
    // Yes applies it, trimmed.
    name->SetValue("  Calculator  ");
    answers = {wxYES};
    tree->SelectItem(Item({"Title"}));
    EXPECT_TRUE(Item({"Calculator"}).IsOk());
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(name->GetValue(), "Title");

    // The indicators follow the selected entry.
    EXPECT_TRUE(Checked("titleMark"));    // title
    EXPECT_FALSE(Checked("submenuMark")); // submenu
    EXPECT_FALSE(icon->IsEnabled());
    tree->SelectItem(Item({"Tools"}));
    EXPECT_TRUE(Checked("submenuMark"));
    EXPECT_FALSE(target->IsEnabled());
    EXPECT_TRUE(icon->IsEnabled());
    tree->SelectItem(Item({"Tools", "*.txt"}));
    EXPECT_TRUE(Checked("folderEntryMark")); // wildcard
    EXPECT_EQ(Find<wxStaticText>(dialog.get(), "nameLabel")->GetLabel(), "Filter:");
    tree->SelectItem(Item({"----------------"}));
    EXPECT_TRUE(Checked("separatorMark")); // separator
    EXPECT_EQ(Find<wxStaticText>(dialog.get(), "nameLabel")->GetLabel(), "Display Name:");
}

TEST_F(EditorDialog, ButtonsMoveEntriesWithinTheirLevelAndTakeTheEditsAlong) {
    Open(kFixture);
    tree->SelectItem(Item({"Calc"}));
    name->SetValue("Calc2");
    Click("upButton"); // up
    EXPECT_TRUE(StartsWith(Describe(), "Calc, Notepad"));
    // The moved entry stays selected with its edit pending.
    EXPECT_EQ(tree->GetSelection(), Item({"Calc"}));
    EXPECT_EQ(name->GetValue(), "Calc2");
    EXPECT_TRUE(dialog->HasPendingEdits());
    EXPECT_TRUE(Bold(name));
    EXPECT_TRUE(questions.empty());
    // At the top, up does nothing.
    Click("upButton");
    EXPECT_TRUE(StartsWith(Describe(), "Calc, Notepad"));
    Click("reloadEntryButton");
    Click("downButton"); // down
    Click("downButton");
    EXPECT_TRUE(StartsWith(Describe(), "Notepad, ----------------, Calc, Title"));
    // A submenu moves with everything in it, and keeps its level.
    tree->SelectItem(Item({"Tools"}));
    Click("upButton");
    EXPECT_EQ(Describe(), "Notepad, ----------------, Calc, Tools [Paint, Deep [Note Taker], "
                          "*.txt], Title, *Computer*, notebook");
    EXPECT_EQ(Texts(Item({"Tools"})).icon, L"shell32.dll,4");
}

TEST_F(EditorDialog, DraggingMovesIntoOtherSubmenusButNeverIntoItself) {
    Open(kFixture);
    // Dropped on an entry of another level, the dragged one lands before it.
    Drag(Item({"Calc"}), Item({"Tools", "Deep", "Note Taker"}));
    EXPECT_EQ(Describe(), "Notepad, ----------------, Title, Tools [Paint, Deep [Calc, Note "
                          "Taker], *.txt], *Computer*, notebook");
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_EQ(Texts(Item({"Tools", "Deep", "Calc"})).icon, L"C:\\icons\\a.ico,2");
    // A submenu dragged onto itself or into its own subtree stays.
    const std::string before = Describe();
    Drag(Item({"Tools"}), Item({"Tools", "Deep", "Note Taker"}));
    Drag(Item({"Tools"}), Item({"Tools"}));
    EXPECT_EQ(Describe(), before);
    // A whole submenu moves up a level with its children.
    Drag(Item({"Tools", "Deep"}), Item({"Notepad"}));
    EXPECT_EQ(Describe(), "Deep [Calc, Note Taker], Notepad, ----------------, Title, Tools "
                          "[Paint, *.txt], *Computer*, notebook");
    // Moving the last child out leaves a plain entry, written as one.
    tree->Expand(Item({"Tools"}));
    Drag(Item({"Tools", "Paint"}), Item({"Notepad"}));
    Drag(Item({"Tools", "*.txt"}), Item({"Notepad"}));
    EXPECT_FALSE(tree->ItemHasChildren(Item({"Tools"})));
    Click("applyButton");
    EXPECT_EQ(Saved(), L"\xFEFF"
                       L">\tDeep = \r\n"
                       L"\tCalc = calc.exe|||C:\\icons\\a.ico,2\r\n"
                       L"\tNote Taker = notepad.exe\r\n"
                       L"<\r\n"
                       L"Paint = mspaint.exe\r\n"
                       L"*.txt = C:\\Docs\\*\r\n"
                       L"Notepad = notepad.exe\r\n"
                       L"\r\n"
                       L"Title = \r\n"
                       L"Tools = |||shell32.dll,4\r\n"
                       L" = \\\\**\r\n"
                       L"notebook = \"C:\\Program Files\\nb.exe\" -x\r\n");
}

// A submenu dragged while one of its entries is selected takes the selection
// along: the fields show that entry (with its pending edit), and what is
// saved next goes into it, not into whatever entry the tree selects instead.
TEST_F(EditorDialog, DraggingASubmenuTakesTheSelectedEntryInsideItAlong) {
    const struct Case {
        const char* name;
        std::initializer_list<const char*> selected;
        bool beforeDrag; // the name is edited before the drag, else the target after it
        const wchar_t* text;
        const wchar_t* line;    // in the saved file before the edit
        const wchar_t* newLine; // and after it
    } cases[] = {
        {"name edited before the drag",
         {"Tools", "Deep", "Note Taker"},
         true,
         L"Jotter",
         L"\t\tNote Taker = notepad.exe\r\n",
         L"\t\tJotter = notepad.exe\r\n"},
        {"target edited after the drag",
         {"Tools", "Paint"},
         false,
         L"mspaint.exe /n",
         L"\tPaint = mspaint.exe\r\n",
         L"\tPaint = mspaint.exe /n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kFixture);
        questions.clear();
        const wxTreeItemId selected = Item(c.selected);
        ASSERT_TRUE(selected.IsOk());
        tree->SelectItem(selected);
        const ItemTexts texts = Texts(selected);
        if (c.beforeDrag)
            name->SetValue(c.text);
        Drag(Item({"Tools"}), Item({"Notepad"}));
        ASSERT_TRUE(StartsWith(Describe(), "Tools ["));
        // The same entry, in its new place, is selected and shown, with the
        // edit made before the drag still pending.
        const wxTreeItemId now = tree->GetSelection();
        ASSERT_TRUE(now.IsOk());
        EXPECT_EQ(now, Item(c.selected));
        EXPECT_EQ(Texts(now), texts);
        EXPECT_EQ(name->GetValue().ToStdWstring(), c.beforeDrag ? c.text : texts.name);
        EXPECT_EQ(target->GetValue().ToStdWstring(), texts.target);
        EXPECT_EQ(dialog->HasPendingEdits(), c.beforeDrag);
        if (!c.beforeDrag)
            target->SetValue(c.text);
        Click("saveEntryButton"); // Save
        Click("applyButton");     // Apply
        EXPECT_TRUE(questions.empty());

        // The Tools block first, with the one edited line.
        TString expected = FixtureSavedWithToolsFirst();
        const size_t line = expected.find(c.line);
        ASSERT_NE(line, TString::npos);
        expected.replace(line, wcslen(c.line), c.newLine);
        EXPECT_EQ(Saved(), expected);
        dialog.reset();
    }
}

// A move copies every entry of a submenu and deletes the original: the copy
// shows what the original showed and holds its texts, whatever kind each entry
// is, also for an image that changed after loading.
TEST_F(EditorDialog, AMovedSubmenuLooksAndHoldsWhatTheOriginalDid) {
    Open(kFixture);
    Drag(Item({"----------------"}), Item({"Tools", "*.txt"}));
    Drag(Item({"*Computer*"}), Item({"Tools", "*.txt"}));
    Drag(Item({"Calc"}), Item({"Tools", "Deep", "Note Taker"}));
    // Paint becomes a title, which shows no image.
    tree->SelectItem(Item({"Tools", "Paint"}));
    const int paintImage = tree->GetItemImage(Item({"Tools", "Paint"}));
    target->SetValue("");
    Click("saveEntryButton");
    ASSERT_NE(tree->GetItemImage(Item({"Tools", "Paint"})), paintImage);
    tree->SelectItem(Item({"notebook"}));
    tree->Expand(Item({"Tools"}));
    const std::vector<Shown> before = ShownFrom(Item({"Tools"}));
    ASSERT_EQ(before.size(), 8u);

    const char* const moved = "Tools [Paint, Deep [Calc, Note Taker], ----------------, "
                              "*Computer*, *.txt], Notepad, Title, notebook";
    // Dragged with the selection elsewhere.
    Drag(Item({"Tools"}), Item({"Notepad"}));
    EXPECT_EQ(Describe(), moved);
    EXPECT_EQ(ShownFrom(Item({"Tools"})), before);
    // Moved again, by its button while it is selected.
    Drag(Item({"Notepad"}), Item({"Tools"}));
    tree->SelectItem(Item({"Tools"}));
    Click("upButton");
    EXPECT_EQ(Describe(), moved);
    EXPECT_EQ(ShownFrom(Item({"Tools"})), before);
    Click("applyButton");
    EXPECT_EQ(Saved(), L"\xFEFF"
                       L">\tTools = shell32.dll,4\r\n"
                       L"\tPaint = \r\n"
                       L"\t>\tDeep = \r\n"
                       L"\t\tCalc = calc.exe|||C:\\icons\\a.ico,2\r\n"
                       L"\t\tNote Taker = notepad.exe\r\n"
                       L"\t<\r\n"
                       L"\r\n"
                       L"\t = \\\\**\r\n"
                       L"\t*.txt = C:\\Docs\\*\r\n"
                       L"<\r\n"
                       L"Notepad = notepad.exe\r\n"
                       L"Title = \r\n"
                       L"notebook = \"C:\\Program Files\\nb.exe\" -x\r\n");
}

// Every kind of change made through the window is undone and redone by the
// buttons and by Ctrl+Z and Ctrl+Y: the tree shows what it showed before (an
// open submenu open again, every image as it was), the entry the change was
// about is selected with its texts in the fields, and undoing back to the
// saved tree clears the modified mark.
TEST_F(EditorDialog, UndoAndRedoGoBackAndForthThroughEveryChange) {
    Open(kFixture);
    tree->Expand(Item({"Tools"}));
    tree->Expand(Item({"Tools", "Deep"}));
    const std::vector<Shown> original = ShownFrom(tree->GetRootItem());
    const std::string title = Title();
    EXPECT_FALSE(Find<wxButton>(dialog.get(), "undoButton")->IsEnabled());
    EXPECT_FALSE(Find<wxButton>(dialog.get(), "redoButton")->IsEnabled());

    // A change of each kind, noting what the tree showed after each.
    std::vector<std::vector<Shown>> states{original};
    std::vector<std::string> described{Describe()};
    const std::function<void()> changes[] = {
        [&] { Drag(Item({"Tools"}), Item({"Notepad"})); },
        [&] {
            tree->SelectItem(Item({"Tools", "Paint"}));
            target->SetValue("");
            Click("saveEntryButton");
        },
        [&] {
            tree->SelectItem(Item({"Calc"}));
            Click("newSubmenuButton");
        },
        [&] {
            tree->SelectItem(Item({"Tools", "Deep"}));
            answers = {wxYES};
            Click("deleteButton");
        },
        [&] {
            tree->SelectItem(Item({"notebook"}));
            Click("upButton");
        },
    };
    for (const auto& change : changes) {
        change();
        states.push_back(ShownFrom(tree->GetRootItem()));
        described.push_back(Describe());
        ASSERT_FALSE(states.back() == states[states.size() - 2]);
    }
    EXPECT_EQ(described.back(), "Tools [Paint, *.txt], Notepad, [Display Name] [[Display "
                                "Name]], Calc, ----------------, Title, notebook, *Computer*");
    EXPECT_TRUE(dialog->IsModified());

    // Back, alternating the button and the key.
    for (size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE("undoing change " + std::to_string(i));
        if (i % 2)
            Click("undoButton");
        else
            CtrlKey('Z');
        EXPECT_EQ(Describe(), described[i - 1]);
        EXPECT_EQ(ShownFrom(tree->GetRootItem()), states[i - 1]);
        const wxTreeItemId selection = tree->GetSelection();
        ASSERT_TRUE(selection.IsOk());
        EXPECT_EQ(target->GetValue().ToStdWstring(), Texts(selection).target);
        EXPECT_EQ(name->GetValue().ToStdWstring(), Texts(selection).name);
    }
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(Title(), title);
    EXPECT_FALSE(Find<wxButton>(dialog.get(), "undoButton")->IsEnabled());
    // The undone deletion asked nothing more: one question, for the delete.
    EXPECT_EQ(questions.size(), 1u);

    // And forward again.
    for (size_t i = 1; i < states.size(); ++i) {
        SCOPED_TRACE("redoing change " + std::to_string(i));
        if (i % 2)
            Click("redoButton");
        else
            CtrlKey('Y');
        EXPECT_EQ(Describe(), described[i]);
        EXPECT_EQ(ShownFrom(tree->GetRootItem()), states[i]);
    }
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_FALSE(Find<wxButton>(dialog.get(), "redoButton")->IsEnabled());
}

// The saved tree is unmodified, however it is reached; edits not yet saved
// into the entry are what Ctrl+Z takes back first.
TEST_F(EditorDialog, UndoFollowsTheSavePointAndTakesBackPendingEditsFirst) {
    Open(kFixture);
    Drag(Item({"Calc"}), Item({"Notepad"}));
    Click("applyButton");
    EXPECT_FALSE(dialog->IsModified());
    const TString saved = Saved();
    // Undone after the save: modified again, and saved again it is the file
    // as it was before the move.
    CtrlKey('Z');
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_TRUE(StartsWith(Describe(), "Notepad, Calc"));
    CtrlKey('Y');
    EXPECT_FALSE(dialog->IsModified());
    CtrlKey('Z');
    Click("applyButton");
    EXPECT_EQ(Saved(), kFixtureSaved);
    EXPECT_NE(Saved(), saved);

    // A pending edit goes first, and the tree stays; Redo waits for it.
    tree->SelectItem(Item({"Notepad"}));
    name->SetValue("Editor");
    EXPECT_TRUE(Find<wxButton>(dialog.get(), "undoButton")->IsEnabled());
    EXPECT_FALSE(Find<wxButton>(dialog.get(), "redoButton")->IsEnabled());
    CtrlKey('Y');
    EXPECT_EQ(name->GetValue(), "Editor");
    CtrlKey('Z');
    EXPECT_FALSE(dialog->HasPendingEdits());
    EXPECT_EQ(name->GetValue(), "Notepad");
    EXPECT_TRUE(StartsWith(Describe(), "Notepad, Calc"));
    EXPECT_FALSE(dialog->IsModified());
    // Redo still holds the move that was undone.
    CtrlKey('Y');
    EXPECT_TRUE(StartsWith(Describe(), "Calc, Notepad"));
    EXPECT_TRUE(questions.empty());
}

// The picture buttons show the editor's own icons at the small icon size of
// the window's scale, and each picture comes at every size it was drawn at,
// exactly as drawn: none is a smaller one enlarged.
TEST_F(EditorDialog, PictureButtonsShowIconsDrawnForEachScale) {
    Open(kFixture);
    for (const char* name :
         {"upButton", "downButton", "newSubmenuButton", "newEntryButton", "undoButton",
          "redoButton", "deleteButton", "browseTargetButton", "browseIconButton"}) {
        auto* button = Find<wxBitmapButton>(dialog.get(), name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(button->GetBitmapLabel().GetSize(), dialog->FromDIP(wxSize(16, 16))) << name;
    }
    const auto pixels = [](const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        std::string bytes(reinterpret_cast<const char*>(image.GetData()),
                          image.GetWidth() * image.GetHeight() * 3);
        if (image.HasAlpha())
            bytes.append(reinterpret_cast<const char*>(image.GetAlpha()),
                         image.GetWidth() * image.GetHeight());
        return bytes;
    };
    for (const char* icon :
         {"IDI_BTN_UP", "IDI_BTN_DOWN", "IDI_BTN_NEW_SUBMENU", "IDI_BTN_NEW_ENTRY",
          "IDI_BTN_DELETE", "IDI_BTN_UNDO", "IDI_BTN_REDO", "IDI_FOLDER_OPEN"}) {
        const wxBitmapBundle picture = ButtonPicture(icon);
        for (int size : kPictureSizes) {
            SCOPED_TRACE(std::string(icon) + " at " + std::to_string(size));
            wxBitmap drawn;
            ASSERT_TRUE(drawn.CopyFromIcon(wxIcon(icon, wxBITMAP_TYPE_ICO_RESOURCE, size, size)));
            const wxBitmap shown = picture.GetBitmap(wxSize(size, size));
            ASSERT_EQ(shown.GetSize(), wxSize(size, size));
            EXPECT_TRUE(pixels(shown) == pixels(drawn))
                << "a picture that was not drawn at this size";
        }
    }
}

TEST_F(EditorDialog, NewEntriesSubmenusAndDeleting) {
    Open(kFixture);
    tree->SelectItem(Item({"Calc"}));
    Click("newEntryButton"); // new entry, before the selection
    EXPECT_TRUE(StartsWith(Describe(), "Notepad, [Display Name], Calc"));
    EXPECT_EQ(tree->GetSelection(), Item({"[Display Name]"}));
    EXPECT_EQ(target->GetValue(), "[Path To Target]");
    Click("newSubmenuButton"); // new submenu, never empty
    EXPECT_TRUE(StartsWith(Describe(), "Notepad, [Display Name] [[Display Name]], [Display "
                                       "Name], Calc"));
    EXPECT_TRUE(Checked("submenuMark"));

    // The only entry of a submenu cannot go.
    tree->SelectItem(Item({"Tools", "Deep", "Note Taker"}));
    Click("deleteButton");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.back(), L"Can't delete the only child!");
    EXPECT_TRUE(Item({"Tools", "Deep", "Note Taker"}).IsOk());
    // A submenu goes only when the user says yes.
    tree->SelectItem(Item({"Tools", "Deep"}));
    answers = {wxNO};
    Click("deleteButton");
    EXPECT_EQ(questions.back(), L"Delete the menu and all its sub items?");
    EXPECT_TRUE(Item({"Tools", "Deep"}).IsOk());
    answers = {wxYES};
    Click("deleteButton");
    EXPECT_FALSE(Item({"Tools", "Deep"}).IsOk());
    EXPECT_EQ(Describe().substr(Describe().find("Tools")),
              "Tools [Paint, *.txt], *Computer*, notebook");
    // The fields show the entry selected after the deletion.
    const wxTreeItemId selection = tree->GetSelection();
    ASSERT_TRUE(selection.IsOk());
    EXPECT_EQ(name->GetValue().ToStdWstring(), Texts(selection).name);
}

TEST_F(EditorDialog, SearchSelectsMatchesAndEnterWalksThemWithWrap) {
    Open(kFixture);
    Search("NOTE");
    EXPECT_EQ(tree->GetSelection(), Item({"Notepad"}));
    std::vector<std::string> walked;
    for (int i = 0; i < 4; ++i) {
        SearchEnter();
        walked.push_back(tree->GetItemText(tree->GetSelection()).ToStdString());
    }
    EXPECT_EQ(walked,
              (std::vector<std::string>{"Note Taker", "notebook", "Notepad", "Note Taker"}));
    // Typing keeps a selection that still matches, though it is not the first.
    Search("notE");
    EXPECT_EQ(tree->GetSelection(), Item({"Tools", "Deep", "Note Taker"}));
    Search("nothing like it");
    EXPECT_EQ(tree->GetSelection(), Item({"Tools", "Deep", "Note Taker"}));
}

TEST_F(EditorDialog, FieldRulesBrowsingAndDroppedFiles) {
    Open(kFixture);
    // Structure characters never reach a name; what is left counts as an edit.
    name->ChangeValue("");
    Paste(name, L"A<B");
    EXPECT_EQ(name->GetValue(), "AB");
    EXPECT_EQ(name->GetInsertionPoint(), 1);
    EXPECT_TRUE(dialog->HasPendingEdits());

    // The icon field loses surrounding quotes and keeps the cursor at the end.
    Paste(icon, L"\" C:\\x.ico \"");
    EXPECT_EQ(icon->GetValue(), "C:\\x.ico");
    EXPECT_EQ(icon->GetInsertionPoint(), icon->GetLastPosition());
    EXPECT_TRUE(dialog->HasPendingEdits());
    Click("reloadEntryButton");

    // A browsed target comes quoted and names the entry unless a name was typed.
    tree->SelectItem(Item({"Title"}));
    chosenFile = "C:\\Tools\\App.exe";
    Click("browseTargetButton");
    EXPECT_EQ(target->GetValue(), "\"C:\\Tools\\App.exe\"");
    EXPECT_EQ(name->GetValue(), "App");
    // A cancelled selector changes nothing.
    chosenFile.clear();
    Click("browseIconButton");
    EXPECT_EQ(icon->GetValue(), "");
    // Both selectors open one file, which need not exist yet: an entry may
    // name a program before it is installed.
    ASSERT_EQ(chooserStyles.size(), 2u);
    for (long style : chooserStyles) {
        EXPECT_TRUE(style & wxFD_OPEN);
        EXPECT_FALSE(style & (wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_SAVE));
    }

    // Dropped files: only the first counts; the target field quotes it.
    PathDropTarget onTarget(target, "\"", "\"");
    wxArrayString files;
    files.Add("C:\\a.exe");
    files.Add("C:\\b.exe");
    files.Add("C:\\c.exe");
    EXPECT_TRUE(onTarget.OnDropFiles(0, 0, files));
    EXPECT_EQ(target->GetValue(), "\"C:\\a.exe\"");
    PathDropTarget onIcon(icon, "", "");
    EXPECT_FALSE(onIcon.OnDropFiles(0, 0, wxArrayString()));
    EXPECT_TRUE(onIcon.OnDropFiles(0, 0, files));
    EXPECT_EQ(icon->GetValue(), "C:\\a.exe");
}

// A name cleaned of '<', '>' and '=' is the entry's new name: leaving the
// entry asks about it, Save applies it and Apply writes it.
TEST_F(EditorDialog, ANameCleanedOnEntryIsAnEdit) {
    const struct Case {
        const char* name;
        bool typed; // over the whole name, key by key; else pasted into an empty field
        const wchar_t* text;
        const wchar_t* line;
    } cases[] = {
        {"pasted", false, L"A<B", L"AB = notepad.exe\r\n"},
        {"typed", true, L"=", L" = notepad.exe\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kFixture);
        questions.clear();
        if (c.typed) {
            name->SelectAll();
            for (const wchar_t* key = c.text; *key; ++key)
                SendMessageW(static_cast<HWND>(name->GetHWND()), WM_CHAR, *key, 1);
        } else {
            name->ChangeValue("");
            Paste(name, c.text);
        }
        EXPECT_TRUE(dialog->HasPendingEdits());
        EXPECT_TRUE(Bold(name));
        answers = {wxCANCEL};
        tree->SelectItem(Item({"Calc"}));
        EXPECT_EQ(questions, std::vector<TString>{L"Save the change for this command?"});
        EXPECT_EQ(tree->GetSelection(), Item({"Notepad"}));
        Click("saveEntryButton");
        Click("applyButton");
        EXPECT_EQ(Saved().substr(0, wcslen(c.line) + 1), TString(L"\xFEFF") + c.line);
        dialog.reset();
    }
}

TEST_F(EditorDialog, IconChooserListsTheIconsOfTheFileAndWritesTheChoice) {
    const TString dll = ProgramDir() + L"\\nbtest_icons.dll";
    Open(L"Colours = notepad.exe|||" + dll + L"\r\nOther = calc.exe\r\n");
    wxBitmapComboBox* chooser = Find<wxBitmapComboBox>(dialog.get(), "iconChooser");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->GetCount(), 3u);
    EXPECT_TRUE(chooser->IsEnabled());
    EXPECT_EQ(chooser->GetSelection(), 0);
    // Choosing the third icon writes its index; the first the bare path.
    chooser->SetSelection(2);
    wxCommandEvent choose(wxEVT_COMBOBOX, chooser->GetId());
    choose.SetEventObject(chooser);
    chooser->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(icon->GetValue().ToStdWstring(), dll + L",2");
    EXPECT_TRUE(dialog->HasPendingEdits());
    chooser->SetSelection(0);
    chooser->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(icon->GetValue().ToStdWstring(), dll);
    // ",0" is no index: nothing is selected.
    icon->SetValue(dll + L",0");
    EXPECT_EQ(chooser->GetSelection(), wxNOT_FOUND);
    icon->SetValue(dll + L",1");
    EXPECT_EQ(chooser->GetSelection(), 1);
    // The entry's own icon shows in the tree: the red one at index 0.
    EXPECT_NE(tree->GetItemImage(Item({"Colours"})), -1);
    // A file with one icon leaves the chooser empty and off.
    icon->SetValue(ProgramDir() + L"\\folders_icons\\red.ico");
    EXPECT_EQ(chooser->GetCount(), 0u);
    EXPECT_FALSE(chooser->IsEnabled());
}

// Wine lets a file with the read-only attribute be replaced, so the failing
// writes here are a full disk (simulated in the writer) and a file that
// another program holds open without sharing.
TEST_F(EditorDialog, FailedSaveIsReportedAndKeepsTheWorkAndTheWindow) {
    enum class Failure { DiskFull, Locked };
    for (Failure failure : {Failure::DiskFull, Failure::Locked}) {
        SCOPED_TRACE(failure == Failure::DiskFull ? "disk full" : "locked");
        questions.clear();
        Open(kFixture);
        const std::vector<unsigned char> original = ReadBytes(Files().commands);
        UniqueHandle lock;
        if (failure == Failure::DiskFull)
            SetWriteFaultForTesting(10);
        else
            lock.reset(CreateFileW(Files().commands.c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        name->SetValue("Changed");
        Click("saveEntryButton");
        Click("applyButton");
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find(Files().commands), TString::npos) << Narrow(questions[0]);
        EXPECT_TRUE(dialog->IsModified());
        EXPECT_EQ(Title().substr(0, 3), " * ");
        // Closing with "save" keeps the window open while the save fails.
        answers = {wxYES};
        EXPECT_FALSE(dialog->Close(false));
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(dialog->IsModified());
        lock.reset();
        SetWriteFaultForTesting(-1);
        EXPECT_EQ(ReadBytes(Files().commands), original) << "the old file is intact";
        // Once the file can be written, the same close saves and ends.
        answers = {wxYES};
        EXPECT_TRUE(dialog->Close(false));
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_NE(Saved().find(L"Changed = notepad.exe"), TString::npos);
    }
}

TEST_F(EditorDialog, ClosingAsksOnlyWhenSomethingIsPending) {
    struct Case {
        bool edit;
        int answer;
        bool closes;
        bool written;
    } cases[] = {
        {false, wxYES, true, false},
        {true, wxCANCEL, false, false},
        {true, wxNO, true, false},
        {true, wxYES, true, true},
    };
    for (const Case& c : cases) {
        Open(kFixture);
        questions.clear();
        if (c.edit)
            name->SetValue("Edited");
        answers = {c.answer};
        EXPECT_EQ(dialog->Close(false), c.closes);
        EXPECT_EQ(questions.size(), c.edit ? 1u : 0u);
        EXPECT_EQ(dialog->IsShown(), !c.closes);
        EXPECT_EQ(Saved().find(L"Edited") != TString::npos, c.written);
        dialog.reset();
    }
}

TEST_F(EditorDialog, VeryDeepFilesOpenSearchAndSaveWithoutRecursion) {
    const int depth = 3000;
    TString text;
    for (int i = 0; i < depth; ++i)
        text += L">Level" + std::to_wstring(i) + L" = \r\n";
    text += L"Bottom = bottom.exe\r\n";
    for (int i = 0; i < depth; ++i)
        text += L"<\r\n";
    text += L"Top = top.exe\r\n";
    Open(text);
    Search("bottom");
    wxTreeItemId bottom = tree->GetSelection();
    ASSERT_TRUE(bottom.IsOk());
    EXPECT_EQ(tree->GetItemText(bottom), "Bottom");
    int levels = 0;
    for (wxTreeItemId item = tree->GetItemParent(bottom); item != tree->GetRootItem();
         item = tree->GetItemParent(item))
        ++levels;
    EXPECT_EQ(levels, depth);
    name->SetValue("Deepest");
    CtrlS();
    CtrlS();
    const TString saved = Saved();
    // Written at its depth, with the indentation capped at 64 tabs.
    EXPECT_NE(saved.find(L"\n" + TString(64, L'\t') + L"Deepest = bottom.exe\r\n"), TString::npos);
    EXPECT_NE(saved.find(L"\r\nTop = top.exe\r\n"), TString::npos);
}

TEST_F(EditorDialog, ScreenshotOfTheExampleWithTheIconChooserOpen) {
    const TString example = ReadUtf16(ProgramDir() + L"\\nbcmd.example");
    ASSERT_FALSE(example.empty());
    Open(example.substr(1));
    dialog->Raise();
    const wxTreeItemId tools = Item({"Tools"});
    ASSERT_TRUE(tools.IsOk());
    tree->Expand(tools);
    tree->Expand(Item({"Folders"}));
    const wxTreeItemId own = Item({"Tools", "Notepad With Own Icon"});
    ASSERT_TRUE(own.IsOk());
    tree->SelectItem(own);
    icon->SetValue(ProgramDir() + L"\\nbtest_icons.dll,1");
    wxBitmapComboBox* chooser = Find<wxBitmapComboBox>(dialog.get(), "iconChooser");
    ASSERT_EQ(chooser->GetCount(), 3u);
    PumpMessages(300);
    SendMessageW(static_cast<HWND>(chooser->GetHWND()), CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages(500);
    EXPECT_FALSE(SaveScreenshot(L"editor").empty());
    SendMessageW(static_cast<HWND>(chooser->GetHWND()), CB_SHOWDROPDOWN, FALSE, 0);
}

// A command file that is there but could not be read holds entries the editor
// never saw: Apply and closing with Yes leave it as it was, until the user
// chooses to replace it in a question whose default keeps it.
TEST_F(EditorDialog, AFileThatCouldNotBeReadIsReplacedOnlyWhenTheUserChooses) {
    enum class Kind { NoMark, Locked, Folder };
    const struct Case {
        const char* name;
        Kind kind;
        const wchar_t* reason; // part of the reason's text
    } cases[] = {
        {"Windows-1252 without a mark", Kind::NoMark, L"UNICODE"},
        {"locked without sharing", Kind::Locked, L"does not share"},
        {"a folder", Kind::Folder, L"folder"},
    };
    const TString path = Files().commands;
    const TString inside = path + L"\\inside.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        styles.clear();
        dialog.reset();
        ResetCommandFile();
        DeleteFileW(path.c_str());
        UniqueHandle lock;
        if (c.kind == Kind::NoMark) {
            ASSERT_TRUE(WriteBytes(path, std::string("Caf\xE9 = notepad.exe\r\nTools =\r\n")));
        } else if (c.kind == Kind::Locked) {
            ASSERT_TRUE(WriteUtf16(path, kFixture));
        } else {
            ASSERT_TRUE(MakeDirs(path));
            ASSERT_TRUE(WriteUtf16(inside, L"kept"));
        }
        const std::vector<unsigned char> before = ReadBytes(c.kind == Kind::Folder ? inside : path);
        ASSERT_FALSE(before.empty());
        if (c.kind == Kind::Locked) {
            lock.reset(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(lock);
        }
        auto unchanged = [&] {
            if (c.kind == Kind::Folder)
                return (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) &&
                       ReadBytes(inside) == before;
            return ReadBytes(path) == before;
        };

        // Said once at start, with the file and the reason.
        OpenAsIs();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find(path), TString::npos) << Narrow(questions[0]);
        EXPECT_NE(questions[0].find(c.reason), TString::npos) << Narrow(questions[0]);
        EXPECT_EQ(Describe(), "[Display Name]");
        // The other program lets go of the file: it still holds what the
        // editor never saw.
        lock.reset();

        // Apply asks, naming the file; the default and No keep it.
        name->SetValue("Mine");
        Click("saveEntryButton");
        answers = {wxNO};
        Click("applyButton");
        EXPECT_TRUE(unchanged()) << "Apply";
        EXPECT_EQ(questions.size(), 2u);
        EXPECT_NE(questions.back().find(path), TString::npos) << Narrow(questions.back());
        EXPECT_TRUE(styles.back() & wxNO_DEFAULT);
        EXPECT_TRUE(dialog->IsModified());
        // Closing with Yes, then keeping the file, writes nothing and keeps the work.
        answers = {wxYES, wxNO};
        EXPECT_FALSE(dialog->Close(false));
        EXPECT_TRUE(unchanged()) << "closing with Yes";
        EXPECT_EQ(questions.size(), 4u);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(dialog->IsModified());
        // Ctrl+S asks as well.
        answers = {wxNO};
        CtrlS();
        EXPECT_TRUE(unchanged()) << "Ctrl+S";
        EXPECT_EQ(questions.size(), 5u);

        // The confirmed replace writes the tree; a folder cannot be replaced,
        // which is reported as a failed save.
        answers = {wxYES};
        Click("applyButton");
        if (c.kind == Kind::Folder) {
            ASSERT_EQ(questions.size(), 7u);
            EXPECT_NE(questions[6].find(L"Can not open or create"), TString::npos);
            EXPECT_TRUE(unchanged());
            EXPECT_TRUE(dialog->IsModified());
            continue;
        }
        EXPECT_EQ(Saved(), L"\xFEFFMine = [Path To Target]\r\n");
        EXPECT_FALSE(dialog->IsModified());
        // Once replaced, it is the editor's file: later saves do not ask.
        name->SetValue("Mine again");
        CtrlS();
        CtrlS();
        EXPECT_EQ(questions.size(), 6u);
        EXPECT_EQ(Saved(), L"\xFEFFMine again = [Path To Target]\r\n");
    }
}
