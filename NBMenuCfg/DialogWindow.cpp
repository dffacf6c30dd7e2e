// The editor's dialog: its controls and layout, the binding of every event,
// the texts from the language table, and opening and closing.
#include "NBMenuCfgDialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <initializer_list>
#include <iterator>

#include "ButtonPictures.h"
#include "EditorSettings.h"
#include "PathDropTarget.h"
#include "TextStore.h"
#include "TreeEdits.h"
#include "TreeMirror.h"

namespace {

// The controls' ids, taken once in layout order.
struct ControlIds {
    // Members are initialised in the order they are declared, so moving a line changes which id a
    // control gets.
    wxWindowID lblMenu = wxNewId();
    wxWindowID searchCtrl = wxNewId();
    wxWindowID treeMenu = wxNewId();
    wxWindowID btnUp = wxNewId();
    wxWindowID btnDown = wxNewId();
    wxWindowID btnNewMenu = wxNewId();
    wxWindowID btnNewItem = wxNewId();
    wxWindowID btnUndo = wxNewId();
    wxWindowID btnRedo = wxNewId();
    wxWindowID btnDelete = wxNewId();
    wxWindowID chkSubMenu = wxNewId();
    wxWindowID chkSeparator = wxNewId();
    wxWindowID lblTarget = wxNewId();
    wxWindowID chkWildCard = wxNewId();
    wxWindowID txtTarget = wxNewId();
    wxWindowID btnBrowseTarget = wxNewId();
    wxWindowID lblName = wxNewId();
    wxWindowID chkTitle = wxNewId();
    wxWindowID txtName = wxNewId();
    wxWindowID lblIcon = wxNewId();
    wxWindowID txtIcon = wxNewId();
    wxWindowID cmbIcon = wxNewId();
    wxWindowID btnBrowseIcon = wxNewId();
    wxWindowID btnSave = wxNewId();
    wxWindowID btnReload = wxNewId();
    wxWindowID btnClose = wxNewId();
    wxWindowID btnApply = wxNewId();
    // These three belong to no control. The accelerator table sends them as menu commands, and
    // BindEvents catches them as wxEVT_MENU.
    wxWindowID saveKey = wxNewId();
    wxWindowID undoKey = wxNewId();
    wxWindowID redoKey = wxNewId();
};

const ControlIds& Ids() {
    // Made at the first call and kept, so the controls, the event bindings and the accelerator
    // table all use the same ids.
    static const ControlIds ids;
    return ids;
}

wxString Text(int id) {
    return wxString(GetText(id));
}

// A button showing the icon resource `icon` at the size drawn for the window's
// scale (ButtonPictures.h).
wxBitmapButton* PictureButton(wxWindow* parent, wxWindowID id, const wxString& icon,
                              const wxString& name) {
    return new wxBitmapButton(parent, id, ButtonPicture(icon), wxDefaultPosition, wxDefaultSize,
                              wxBU_AUTODRAW, wxDefaultValidator, name);
}

// A check box that shows the selected entry's kind; only the program sets it.
wxCheckBox* KindMark(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name) {
    auto* check = new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, name);
    check->SetValue(false);
    // A disabled box takes no clicks or keys, but SetCheck can still change its value.
    check->Disable();
    return check;
}

// An edit field, empty until an entry is selected, holding at most `maxLength`.
wxTextCtrl* Field(wxWindow* parent, wxWindowID id, const wxSize& size, unsigned long maxLength,
                  const wxString& name) {
    auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, 0,
                                 wxDefaultValidator, name);
    // The limit holds for what the user enters.
    field->SetMaxLength(maxLength);
    return field;
}

// One field's block: a head line of `heads` (a label and its kind mark), then
// the line of the field (stretched by `proportion`), the optional `chooser` and
// the optional `browse` button. `lineFlag` is how that line stands.
struct FieldLine {
    wxWindow* field;
    int proportion;
    wxWindow* chooser;
    wxWindow* browse;
    int lineFlag;
};
// Only arranges windows that exist already. The sizer returned belongs to the one it is added to.
wxSizer* FieldBlock(std::initializer_list<wxWindow*> heads, const FieldLine& fieldLine) {
    const int centre = wxALIGN_CENTER;
    auto* block = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    // Equal proportions share the line evenly: a label and its mark get half each, while the icon
    // block's single label gets the whole width.
    for (wxWindow* window : heads)
        head->Add(window, 1, centre | wxALL, 5);
    block->Add(head, 0, wxEXPAND, 5);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(fieldLine.field, fieldLine.proportion, centre | wxALL, 5);
    // A null window leaves its place out; the name's line has neither a chooser nor a browse
    // button.
    if (fieldLine.chooser)
        line->Add(fieldLine.chooser, 0, centre | wxRIGHT | wxTOP | wxBOTTOM, 5);
    if (fieldLine.browse)
        line->Add(fieldLine.browse, 0, centre | wxLEFT | wxRIGHT, 5);
    block->Add(line, 1, fieldLine.lineFlag, 5);
    return block;
}

} // namespace

// Builds the window, but leaves the command file alone until OnInitDialog. The order counts: the
// events are bound once the controls exist, and the language is loaded before the title and the
// labels ask for their texts.
NBMenuCfgDialog::NBMenuCfgDialog(wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, "Nimbar Command Editor", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "wxID_ANY") {
    // Questions and file choosing go through these two functions, so assigning others replaces the
    // windows without a change to the handlers.
    m_ask = [](const wxString& message, const wxString& caption, long style) {
        return wxMessageBox(message, caption, style, nullptr);
    };
    m_chooseFile = [](const wxString& title, long style) {
        // Cancelling gives an empty path, which both Browse handlers take as "leave the field
        // alone".
        return wxFileSelector(title, wxEmptyString, wxEmptyString, wxEmptyString, "*.*", style,
                              nullptr);
    };
    CreateControls();
    BindEvents();

    LoadEditorLanguage();
    // Needed by the title on the next line, and later by loading and saving.
    m_cmdFile = CommandFileFrom(GetSettings());
    SetTitle(EditorTitle(GetText(STR_DlgTitle), m_cmdFile));
    ApplyLanguageTexts();

    // Ctrl+Z and Ctrl+Y undo and redo the tree's changes also while a field
    // has the focus (see Undo in NBMenuCfgDialog.h).
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'S', Ids().saveKey},
                                 {wxACCEL_CTRL, 'Z', Ids().undoKey},
                                 {wxACCEL_CTRL, 'Y', Ids().redoKey}};
    // The table sends each key's command to this dialog, whichever control inside it has the
    // focus.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

NBMenuCfgDialog::~NBMenuCfgDialog() {
    if (!m_tree)
        return;
    // Nothing is asked or loaded while the tree goes, and a deep tree is taken
    // apart without deep recursion.
    m_doc.SetObserver(nullptr);
    // Set directly, because SetPendingEdits would also update buttons and fonts. With the flag
    // off, OnSelChanging asks nothing when the selection is taken away below.
    m_pendingEdits = false;
    m_tree->Unselect();
    const wxTreeItemId root = m_tree->GetRootItem();
    if (root.IsOk())
        TakeApartDeepSubtree(*m_tree, root);
    // The tree must not draw with the image list once it is gone.
    m_tree->SetImageList(nullptr);
}

void NBMenuCfgDialog::CreateControls() {
    // Sizes are given for 100 % and grow with the window's scale.
    SetClientSize(FromDIP(wxSize(693, 416)));
    // The controls have to exist before TreeColumn and FieldColumn place them. The order of
    // creation is also the order in which Tab visits them.
    CreateTreeControls();
    CreateFieldControls();
    CreateButtons();
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(TreeColumn(), 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    row->Add(FieldColumn(), 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 5);
    mainSizer->Add(row, 1, wxEXPAND, 5);
    SetSizer(mainSizer);
    // Fit gives the window the size its contents need, and SetSizeHints makes that the smallest
    // size allowed.
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);
    Centre(wxBOTH);
}

void NBMenuCfgDialog::CreateTreeControls() {
    const ControlIds& ids = Ids();
    m_lblMenu = new wxStaticText(this, ids.lblMenu, "Menu", wxDefaultPosition, wxDefaultSize, 0,
                                 "menuLabel");
    // With wxTE_PROCESS_ENTER the box gets the Enter key itself instead of the default button.
    m_searchCtrl = new wxSearchCtrl(this, ids.searchCtrl, wxEmptyString, wxDefaultPosition,
                                    FromDIP(wxSize(85, 22)), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                    "searchBox");
    // The root is hidden, so its children look like the top level; wxTR_LINES_AT_ROOT gives them
    // their connecting lines.
    m_tree = new wxTreeCtrl(this, ids.treeMenu, wxDefaultPosition, FromDIP(wxSize(198, 372)),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT,
                            wxDefaultValidator, "commandTree");
    m_btnUp = PictureButton(this, ids.btnUp, "IDI_BTN_UP", "upButton");
    m_btnDown = PictureButton(this, ids.btnDown, "IDI_BTN_DOWN", "downButton");
    m_btnNewMenu = PictureButton(this, ids.btnNewMenu, "IDI_BTN_NEW_SUBMENU", "newSubmenuButton");
    m_btnNewItem = PictureButton(this, ids.btnNewItem, "IDI_BTN_NEW_ENTRY", "newEntryButton");
    m_btnUndo = PictureButton(this, ids.btnUndo, "IDI_BTN_UNDO", "undoButton");
    m_btnRedo = PictureButton(this, ids.btnRedo, "IDI_BTN_REDO", "redoButton");
    m_btnDelete = PictureButton(this, ids.btnDelete, "IDI_BTN_DELETE", "deleteButton");
    // There is no history yet. ShowHistory enables the two buttons as soon as there is something
    // to undo or redo.
    m_btnUndo->Disable();
    m_btnRedo->Disable();
    // The first function gives a node's label and image, the second brings an existing item up to
    // date.
    m_mirror = std::make_unique<TreeMirror>(
        *m_tree, m_doc,
        [this](NodeId node) {
            const ItemTexts& texts = *m_doc.Texts(node);
            // The image is asked for as if the node had no children; RefreshItem looks at the
            // item's real children and sets the image that fits.
            return ItemLook{EntryLabel(texts), m_images.ImageOf(texts, false)};
        },
        [this](const wxTreeItemId& item) { RefreshItem(item); });
    // From here on the document reports its changes to the mirror. The dialog owns the mirror, so
    // the destructor has to take this pointer back.
    m_doc.SetObserver(m_mirror.get());
}

void NBMenuCfgDialog::CreateFieldControls() {
    const ControlIds& ids = Ids();
    // The labels are the language's, set once the language is loaded.
    m_chkSubMenu = KindMark(this, ids.chkSubMenu, "Submenu", "submenuMark");
    m_chkSeparator = KindMark(this, ids.chkSeparator, "Separator", "separatorMark");
    m_lblTarget = new wxStaticText(this, ids.lblTarget, "Target", wxDefaultPosition, wxDefaultSize,
                                   0, "targetLabel");
    m_chkWildCard = KindMark(this, ids.chkWildCard, "Folder entry", "folderEntryMark");
    m_txtTarget = Field(this, ids.txtTarget, FromDIP(wxSize(456, 24)), 512, "targetField");
    m_btnBrowseTarget =
        PictureButton(this, ids.btnBrowseTarget, "IDI_FOLDER_OPEN", "browseTargetButton");
    m_lblName = new wxStaticText(this, ids.lblName, "Name", wxDefaultPosition, wxDefaultSize, 0,
                                 "nameLabel");
    m_chkTitle = KindMark(this, ids.chkTitle, "Title", "titleMark");
    m_txtName = Field(this, ids.txtName, wxDefaultSize, 128, "nameField");
    m_lblIcon = new wxStaticText(this, ids.lblIcon, "Icon", wxDefaultPosition, wxDefaultSize, 0,
                                 "iconLabel");
    m_txtIcon = Field(this, ids.txtIcon, wxDefaultSize, 256, "iconField");
    // Starts without choices; FillIconChoices fills it from the icon field. Being read-only, it
    // lets the user pick but not type.
    m_cmbIcon = new wxBitmapComboBox(this, ids.cmbIcon, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(47, 23)), 0, nullptr, wxCB_READONLY,
                                     wxDefaultValidator, "iconChooser");
    m_btnBrowseIcon = PictureButton(this, ids.btnBrowseIcon, "IDI_FOLDER_OPEN", "browseIconButton");
}

void NBMenuCfgDialog::CreateButtons() {
    const ControlIds& ids = Ids();
    // Save and Reload deal with the fields and the selected entry, Close and Apply with the window
    // and the file. Save puts the fields into the tree, while Apply is the one that writes the
    // command file.
    m_btnSave = new wxButton(this, ids.btnSave, "Save", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "saveEntryButton");
    m_btnReload = new wxButton(this, ids.btnReload, "Reload", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "reloadEntryButton");
    m_btnClose = new wxButton(this, ids.btnClose, "Close", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "closeButton");
    m_btnApply = new wxButton(this, ids.btnApply, "Apply", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "applyButton");
    // Matches a tree without changes; SetModified enables the button when the first change comes.
    m_btnApply->Disable();
    // The last of these stays the default button: Enter in a field that does not
    // take it browses for a target.
    for (wxButton* button :
         {static_cast<wxButton*>(m_btnDown), static_cast<wxButton*>(m_btnNewMenu),
          static_cast<wxButton*>(m_btnNewItem), static_cast<wxButton*>(m_btnDelete),
          static_cast<wxButton*>(m_btnBrowseTarget)})
        button->SetDefault();
}

wxSizer* NBMenuCfgDialog::TreeColumn() {
    const int centre = wxALIGN_CENTER;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* searchLine = new wxBoxSizer(wxHORIZONTAL);
    // The label and the search box both have proportion 1 and share the width evenly.
    searchLine->Add(m_lblMenu, 1, centre | wxLEFT, 5);
    searchLine->Add(m_searchCtrl, 1, centre, 5);
    column->Add(searchLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* treeLine = new wxBoxSizer(wxHORIZONTAL);
    treeLine->Add(m_tree, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* button : {m_btnUp, m_btnDown, m_btnNewMenu, m_btnNewItem, m_btnUndo, m_btnRedo})
        buttons->Add(button, 0, centre | wxALL, 5);
    // The spacer is the one stretching part of this column, so it takes all the spare height and
    // keeps the delete button at the bottom, apart from the others.
    buttons->Add(20, 23, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    buttons->Add(m_btnDelete, 0, centre | wxALL, 5);
    treeLine->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    column->Add(treeLine, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    return column;
}

wxSizer* NBMenuCfgDialog::FieldColumn() {
    const int centre = wxALIGN_CENTER;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    kinds->Add(m_chkSubMenu, 1, centre | wxALL, 5);
    kinds->Add(m_chkSeparator, 1, centre | wxALL, 5);
    column->Add(kinds, 0, wxEXPAND | wxALL, 5);
    column->Add(FieldBlock({m_lblTarget, m_chkWildCard},
                           FieldLine{m_txtTarget, 1, nullptr, m_btnBrowseTarget, centre}),
                0, wxEXPAND | wxALL, 5);
    column->Add(
        FieldBlock({m_lblName, m_chkTitle}, FieldLine{m_txtName, 1, nullptr, nullptr, wxEXPAND}), 0,
        wxEXPAND | wxALL, 5);
    // Only the field has a proportion above 0, so it takes all the spare width, while the chooser
    // and the button keep their own. The 3 therefore works just as a 1 would.
    column->Add(
        FieldBlock({m_lblIcon}, FieldLine{m_txtIcon, 3, m_cmbIcon, m_btnBrowseIcon, wxEXPAND}), 0,
        wxEXPAND | wxALL, 5);
    auto* edits = new wxBoxSizer(wxHORIZONTAL);
    edits->Add(m_btnSave, 0, centre | wxALL, 5);
    edits->Add(m_btnReload, 0, centre | wxALL, 5);
    column->Add(edits, 0, wxEXPAND | wxALL, 5);
    // An empty stretching space, which pushes the closing buttons to the bottom.
    column->Add(0, 0, 1, wxEXPAND | wxALL, 5);
    auto* closing = new wxBoxSizer(wxHORIZONTAL);
    closing->Add(m_btnClose, 1, centre | wxALL, 4);
    closing->Add(m_btnApply, 1, centre | wxALL, 5);
    column->Add(closing, 0, wxALIGN_RIGHT | wxBOTTOM, 5);
    return column;
}

// The handlers are bound on the dialog, not on the controls: command events rise from a control to
// its parent, where the id tells them apart. A new control needs its id in ControlIds, used both
// when it is created and here.
void NBMenuCfgDialog::BindEvents() {
    const ControlIds& ids = Ids();
    Bind(wxEVT_TEXT, &NBMenuCfgDialog::OnSearchText, this, ids.searchCtrl);
    // The search box reports Enter as its search event.
    Bind(wxEVT_SEARCH, &NBMenuCfgDialog::OnSearchEnter, this, ids.searchCtrl);
    Bind(wxEVT_TREE_BEGIN_DRAG, &NBMenuCfgDialog::OnBeginDrag, this, ids.treeMenu);
    Bind(wxEVT_TREE_END_DRAG, &NBMenuCfgDialog::OnEndDrag, this, ids.treeMenu);
    Bind(wxEVT_TREE_SEL_CHANGED, &NBMenuCfgDialog::OnSelChanged, this, ids.treeMenu);
    // This event comes before the selection changes and can be vetoed, which is how cancelling the
    // question keeps the user on the edited entry. OnSelChanged comes afterwards and loads the new
    // one.
    Bind(wxEVT_TREE_SEL_CHANGING, &NBMenuCfgDialog::OnSelChanging, this, ids.treeMenu);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnMoveUp, this, ids.btnUp);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnMoveDown, this, ids.btnDown);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnNewMenu, this, ids.btnNewMenu);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnNewItem, this, ids.btnNewItem);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnDelete, this, ids.btnDelete);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnUndo, this, ids.btnUndo);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnRedo, this, ids.btnRedo);
    Bind(wxEVT_TEXT, &NBMenuCfgDialog::OnTargetText, this, ids.txtTarget);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnBrowseTarget, this, ids.btnBrowseTarget);
    Bind(wxEVT_TEXT, &NBMenuCfgDialog::OnNameText, this, ids.txtName);
    Bind(wxEVT_TEXT, &NBMenuCfgDialog::OnIconText, this, ids.txtIcon);
    Bind(wxEVT_COMBOBOX, &NBMenuCfgDialog::OnIconChoice, this, ids.cmbIcon);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnBrowseIcon, this, ids.btnBrowseIcon);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnSave, this, ids.btnSave);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnReload, this, ids.btnReload);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnCloseButton, this, ids.btnClose);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnApply, this, ids.btnApply);
    Bind(wxEVT_INIT_DIALOG, &NBMenuCfgDialog::OnInitDialog, this);
    Bind(wxEVT_CLOSE_WINDOW, &NBMenuCfgDialog::OnCloseWindow, this);
    Bind(wxEVT_MENU, &NBMenuCfgDialog::OnSaveKey, this, ids.saveKey);
    // The keys have ids of their own, so a disabled Undo or Redo button does not hold them back:
    // the handlers also run when the history is empty.
    Bind(wxEVT_MENU, &NBMenuCfgDialog::OnUndo, this, ids.undoKey);
    Bind(wxEVT_MENU, &NBMenuCfgDialog::OnRedo, this, ids.redoKey);
}

// Needs the controls and the loaded language, so the constructor calls it after both.
void NBMenuCfgDialog::ApplyLanguageTexts() {
    m_lblMenu->SetLabel(Text(STC_Menu));
    m_btnClose->SetLabel(Text(BTN_Close));
    m_btnApply->SetLabel(Text(BTN_Apply));
    m_btnSave->SetLabel(Text(BTN_Save));
    m_btnReload->SetLabel(Text(BTN_Reload));
    m_chkSubMenu->SetLabel(Text(BTN_IsMenu));
    m_chkSeparator->SetLabel(Text(BTN_IsSep));
    m_chkTitle->SetLabel(Text(BTN_IsTitle));
    m_chkWildCard->SetLabel(Text(BTN_IsWildCard));
    m_lblTarget->SetLabel(Text(STC_Target));
    // This is the label for ordinary entries; UpdateControls swaps it for the filter label when
    // the target is a wildcard.
    m_lblName->SetLabel(Text(STC_DispName));
    m_lblIcon->SetLabel(Text(STC_IconPath));
    // The text OnNameText pops up when it has to clean a name.
    m_txtName->SetHelpText(Text(STR_Invalid_NameOrFilter));
    // The texts differ in length from the creation labels.
    Layout();
}

void NBMenuCfgDialog::AttachDropTargets() {
    // The window takes ownership of its drop target, so neither object is deleted here. The target
    // field's gets quotes for both ends, matching what OnBrowseTarget puts around a chosen path.
    m_txtTarget->SetDropTarget(new PathDropTarget(m_txtTarget, "\"", "\""));
    m_txtIcon->SetDropTarget(new PathDropTarget(m_txtIcon, wxEmptyString, wxEmptyString));
}

// Has to run before the command file is loaded: RefreshItem sets no images while the tree has no
// image list.
void NBMenuCfgDialog::SetupImages() {
    SetIcon(wxIcon("IDI_APP_MAIN", wxBITMAP_TYPE_ICO_RESOURCE));
    // The images are made at the small icon size of the window's monitor (16
    // pixels at 100 %, 32 at 200 %), so icons are loaded at the size they show.
    m_images.Setup(FromDIP(16), SkinNameFrom(GetSettings()), GetHWND());
    // SetImageList, unlike AssignImageList, leaves the list with its owner, m_images. That is why
    // the destructor takes it away from the tree.
    m_tree->SetImageList(m_images.List());
}

// Catches the message that icons were found. A window procedure runs in the thread that created
// the window, so the tree is changed in its own thread. Other messages have to be passed on, or
// the dialog stops reacting to them.
WXLRESULT NBMenuCfgDialog::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) {
    if (message == kItemIconsFound) {
        OnItemIconsFound();
        return 0;
    }
    return wxDialog::MSWWindowProc(message, wParam, lParam);
}

int NBMenuCfgDialog::Ask(int textId, int captionId, long style) {
    return m_ask(Text(textId), Text(captionId), style);
}

// The order matters: the images come first so that the loaded items can show them, and the report
// comes last because it needs the state that LoadCommandFile stored.
void NBMenuCfgDialog::OnInitDialog(wxInitDialogEvent&) {
    SetupImages();
    LoadCommandFile();
    AttachDropTargets();
    ReportUnreadFile();
}

void NBMenuCfgDialog::OnCloseWindow(wxCloseEvent& event) {
    // A close that cannot be vetoed asks nothing and saves nothing. Otherwise Cancel keeps the
    // window open, No lets it close without the changes, and Yes saves them first.
    if (event.CanVeto() && (HasPendingEdits() || m_modified)) {
        const int answer = Ask(STR_Exit_Ask_Save, STR_Confirm, wxYES_NO | wxCANCEL);
        if (answer == wxCANCEL) {
            event.Veto();
            return;
        }
        if (answer == wxYES) {
            // The fields go into the tree first, so that the file written next includes them.
            // Applying may also be what sets m_modified, so that flag is tested afterwards; if it
            // is still off, there is nothing to write and the window closes.
            if (HasPendingEdits())
                ApplyItemInfo();
            // A save that failed, or that the user would not let replace the
            // file, keeps the window open with the work in it.
            if (m_modified && !SaveCommandFile()) {
                event.Veto();
                return;
            }
        }
    }
    // A modal dialog has to leave its own event loop through EndModal. One shown without it is
    // just hidden, and the object lives on until its owner destroys it.
    if (IsModal())
        EndModal(0);
    else
        Hide();
}

void NBMenuCfgDialog::OnCloseButton(wxCommandEvent&) {
    // False leaves the close open to a veto, so the button leads to the same questions in
    // OnCloseWindow as the window's own close box.
    Close(false);
}

void NBMenuCfgDialog::OnApply(wxCommandEvent&) {
    // Writes the tree as it stands; edits still in the fields are not part of it and stay pending.
    // The result is not needed, since a failed write shows its own message.
    SaveCommandFile();
}

void NBMenuCfgDialog::OnSave(wxCommandEvent&) {
    // ApplyItemInfo expects pending edits and asserts that there are some, hence the test.
    if (HasPendingEdits())
        ApplyItemInfo();
}

void NBMenuCfgDialog::OnReload(wxCommandEvent&) {
    // Puts the stored texts back into the fields, which throws the typed ones away without asking.
    if (HasPendingEdits())
        LoadItemInfo();
}

void NBMenuCfgDialog::OnSaveKey(wxCommandEvent&) {
    // One press does one step: with edits in the fields, the first Ctrl+S puts them into the tree
    // and the second writes the file.
    if (HasPendingEdits())
        ApplyItemInfo();
    else if (m_modified)
        SaveCommandFile();
}
