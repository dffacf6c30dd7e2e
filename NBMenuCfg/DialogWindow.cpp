// The editor's dialog: its controls and layout, the binding of every event,
// the texts from the language table, and opening and closing.
#include "NBMenuCfgDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "EditorSettings.h"
#include "FileDropTarget.h"
#include "TextStore.h"
#include "TreeEdits.h"

namespace {

// The controls' ids, taken once in layout order.
struct ControlIds {
    wxWindowID lblMenu = wxNewId();
    wxWindowID searchCtrl = wxNewId();
    wxWindowID treeMenu = wxNewId();
    wxWindowID btnUp = wxNewId();
    wxWindowID btnDown = wxNewId();
    wxWindowID btnNewMenu = wxNewId();
    wxWindowID btnNewItem = wxNewId();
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
    wxWindowID saveKey = wxNewId();
};

const ControlIds& Ids() {
    static const ControlIds ids;
    return ids;
}

wxString Text(int id) {
    return wxString(GetText(id));
}

wxBitmapButton* ArtButton(wxWindow* parent, wxWindowID id, const wxArtID& art,
                          const wxString& name) {
    return new wxBitmapButton(parent, id, wxArtProvider::GetBitmap(art, wxART_BUTTON),
                              wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                              name);
}

wxCheckBox* Indicator(wxWindow* parent, wxWindowID id, const wxString& label,
                      const wxString& name) {
    auto* check = new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, name);
    check->SetValue(false);
    check->Disable();
    return check;
}

} // namespace

NBMenuCfgDialog::NBMenuCfgDialog(wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, "Nimbar Command Editor", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "wxID_ANY") {
    m_ask = [](const wxString& message, const wxString& caption, long style) {
        return wxMessageBox(message, caption, style, nullptr);
    };
    m_chooseFile = [](const wxString& title, long style) {
        return wxFileSelector(title, wxEmptyString, wxEmptyString, wxEmptyString, "*.*", style,
                              nullptr);
    };
    CreateControls();
    BindEvents();

    LoadEditorLanguage();
    m_cmdFile = CommandFileFrom(GetSettings());
    SetTitle(EditorTitle(GetText(STR_DlgTitle), m_cmdFile));
    ApplyLanguageTexts();

    wxAcceleratorEntry save(wxACCEL_CTRL, 'S', Ids().saveKey);
    SetAcceleratorTable(wxAcceleratorTable(1, &save));
}

NBMenuCfgDialog::~NBMenuCfgDialog() {
    if (!m_TreeMenu)
        return;
    // Nothing is asked or loaded while the tree goes, and a deep tree is taken
    // apart without deep recursion.
    m_infoChanged = false;
    m_TreeMenu->Unselect();
    const wxTreeItemId root = m_TreeMenu->GetRootItem();
    if (root.IsOk())
        TakeApartDeepSubtree(*m_TreeMenu, root);
    // The tree must not draw with the image list once it is gone.
    m_TreeMenu->SetImageList(nullptr);
}

void NBMenuCfgDialog::CreateControls() {
    const ControlIds& ids = Ids();
    // Sizes are given for 100 % and grow with the window's scale.
    SetClientSize(FromDIP(wxSize(693, 416)));

    m_lblMenu = new wxStaticText(this, ids.lblMenu, "\"Menu\"", wxDefaultPosition, wxDefaultSize, 0,
                                 "ID_STATICTEXT2");
    m_searchCtrl = new wxSearchCtrl(this, ids.searchCtrl, wxEmptyString, wxDefaultPosition,
                                    FromDIP(wxSize(85, 22)), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                    "ID_SEARCHCTRL1");
    m_TreeMenu = new wxTreeCtrl(this, ids.treeMenu, wxDefaultPosition, FromDIP(wxSize(198, 372)),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT,
                                wxDefaultValidator, "ID_TREECTRL_MENU");
    m_btnUp = ArtButton(this, ids.btnUp, wxART_GO_UP, "ID_BITMAPBUTTON1");
    m_btnDown = ArtButton(this, ids.btnDown, wxART_GO_DOWN, "ID_BITMAPBUTTON3");
    m_btnNewMenu = ArtButton(this, ids.btnNewMenu, wxART_NEW_DIR, "ID_BITMAPBUTTON4");
    m_btnNewItem = ArtButton(this, ids.btnNewItem, wxART_NEW, "ID_BITMAPBUTTON5");
    m_btnDelete = ArtButton(this, ids.btnDelete, wxART_DELETE, "ID_BITMAPBUTTON2");
    m_chkSubMenu = Indicator(this, ids.chkSubMenu, "IsSubMenu", "ID_CHECKBOX4");
    m_chkSeparator = Indicator(this, ids.chkSeparator, "IsSeperater", "ID_CHECKBOX5");
    m_lblTarget = new wxStaticText(this, ids.lblTarget, "Target", wxDefaultPosition, wxDefaultSize,
                                   0, "ID_STATICTEXT1");
    m_chkWildCard = Indicator(this, ids.chkWildCard, "IsWildCard (*Mode)", "ID_CHECKBOX1");
    m_txtTarget = new wxTextCtrl(this, ids.txtTarget, "Text", wxDefaultPosition,
                                 FromDIP(wxSize(456, 24)), 0, wxDefaultValidator, "ID_TEXTCTRL1");
    m_txtTarget->SetMaxLength(512);
    m_btnBrowseTarget = ArtButton(this, ids.btnBrowseTarget, wxART_FILE_OPEN, "ID_BITMAPBUTTON6");
    m_lblName = new wxStaticText(this, ids.lblName, "Name / Filter", wxDefaultPosition,
                                 wxDefaultSize, 0, "ID_STATICTEXT3");
    m_chkTitle = Indicator(this, ids.chkTitle, "IsTitle", "ID_CHECKBOX2");
    m_txtName = new wxTextCtrl(this, ids.txtName, "Text", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_TEXTCTRL2");
    m_txtName->SetMaxLength(128);
    m_lblIcon = new wxStaticText(this, ids.lblIcon, "Customize Icon", wxDefaultPosition,
                                 wxDefaultSize, 0, "ID_STATICTEXT4");
    m_txtIcon = new wxTextCtrl(this, ids.txtIcon, "Text", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_TEXTCTRL3");
    m_txtIcon->SetMaxLength(256);
    m_cmbIcon = new wxBitmapComboBox(this, ids.cmbIcon, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(47, 23)), 0, nullptr, wxCB_READONLY,
                                     wxDefaultValidator, "ID_BITMAPCOMBOBOX1");
    m_btnBrowseIcon = ArtButton(this, ids.btnBrowseIcon, wxART_FILE_OPEN, "ID_BITMAPBUTTON7");
    m_btnSave = new wxButton(this, ids.btnSave, "Save", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "ID_BUTTON3");
    m_btnReload = new wxButton(this, ids.btnReload, "Reload", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON4");
    m_btnClose = new wxButton(this, ids.btnClose, "Close", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_BUTTON2");
    m_btnApply = new wxButton(this, ids.btnApply, "Apply", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_BUTTON7");
    m_btnApply->Disable();
    // The last of these stays the default button: Enter in a field that does not
    // take it browses for a target.
    for (wxButton* button :
         {static_cast<wxButton*>(m_btnDown), static_cast<wxButton*>(m_btnNewMenu),
          static_cast<wxButton*>(m_btnNewItem), static_cast<wxButton*>(m_btnDelete),
          static_cast<wxButton*>(m_btnBrowseTarget)})
        button->SetDefault();

    const int centre = wxALIGN_CENTER;
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* searchLine = new wxBoxSizer(wxHORIZONTAL);
    searchLine->Add(m_lblMenu, 1, centre | wxLEFT, 5);
    searchLine->Add(m_searchCtrl, 1, centre, 5);
    left->Add(searchLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* treeLine = new wxBoxSizer(wxHORIZONTAL);
    treeLine->Add(m_TreeMenu, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* button : {m_btnUp, m_btnDown, m_btnNewMenu, m_btnNewItem})
        buttons->Add(button, 0, centre | wxALL, 5);
    buttons->Add(20, 23, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    buttons->Add(m_btnDelete, 0, centre | wxALL, 5);
    treeLine->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    left->Add(treeLine, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    row->Add(left, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    kinds->Add(m_chkSubMenu, 1, centre | wxALL, 5);
    kinds->Add(m_chkSeparator, 1, centre | wxALL, 5);
    right->Add(kinds, 0, wxEXPAND | wxALL, 5);

    auto* target = new wxBoxSizer(wxVERTICAL);
    auto* targetHead = new wxBoxSizer(wxHORIZONTAL);
    targetHead->Add(m_lblTarget, 1, centre | wxALL, 5);
    targetHead->Add(m_chkWildCard, 1, centre | wxALL, 5);
    target->Add(targetHead, 0, wxEXPAND, 5);
    auto* targetLine = new wxBoxSizer(wxHORIZONTAL);
    targetLine->Add(m_txtTarget, 1, centre | wxALL, 5);
    targetLine->Add(m_btnBrowseTarget, 0, centre | wxLEFT | wxRIGHT, 5);
    target->Add(targetLine, 1, centre, 5);
    right->Add(target, 0, wxEXPAND | wxALL, 5);

    auto* name = new wxBoxSizer(wxVERTICAL);
    auto* nameHead = new wxBoxSizer(wxHORIZONTAL);
    nameHead->Add(m_lblName, 1, centre | wxALL, 5);
    nameHead->Add(m_chkTitle, 1, centre | wxALL, 5);
    name->Add(nameHead, 0, wxEXPAND, 5);
    auto* nameLine = new wxBoxSizer(wxHORIZONTAL);
    nameLine->Add(m_txtName, 1, centre | wxALL, 5);
    name->Add(nameLine, 1, wxEXPAND, 5);
    right->Add(name, 0, wxEXPAND | wxALL, 5);

    auto* icon = new wxBoxSizer(wxVERTICAL);
    auto* iconHead = new wxBoxSizer(wxHORIZONTAL);
    iconHead->Add(m_lblIcon, 1, centre | wxALL, 5);
    icon->Add(iconHead, 0, wxEXPAND, 5);
    auto* iconLine = new wxBoxSizer(wxHORIZONTAL);
    iconLine->Add(m_txtIcon, 3, centre | wxALL, 5);
    iconLine->Add(m_cmbIcon, 0, centre | wxRIGHT | wxTOP | wxBOTTOM, 5);
    iconLine->Add(m_btnBrowseIcon, 0, centre | wxLEFT | wxRIGHT, 5);
    icon->Add(iconLine, 1, wxEXPAND, 5);
    right->Add(icon, 0, wxEXPAND | wxALL, 5);

    auto* edits = new wxBoxSizer(wxHORIZONTAL);
    edits->Add(m_btnSave, 0, centre | wxALL, 5);
    edits->Add(m_btnReload, 0, centre | wxALL, 5);
    right->Add(edits, 0, wxEXPAND | wxALL, 5);
    right->Add(0, 0, 1, wxEXPAND | wxALL, 5);
    auto* closing = new wxBoxSizer(wxHORIZONTAL);
    closing->Add(m_btnClose, 1, centre | wxALL, 4);
    closing->Add(m_btnApply, 1, centre | wxALL, 5);
    right->Add(closing, 0, wxALIGN_RIGHT | wxBOTTOM, 5);
    row->Add(right, 1, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 5);

    mainSizer->Add(row, 1, wxEXPAND, 5);
    SetSizer(mainSizer);
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);
    Centre(wxBOTH);
}

void NBMenuCfgDialog::BindEvents() {
    const ControlIds& ids = Ids();
    Bind(wxEVT_TEXT, &NBMenuCfgDialog::OnSearchText, this, ids.searchCtrl);
    // The search box reports Enter as its search event.
    Bind(wxEVT_SEARCH, &NBMenuCfgDialog::OnSearchEnter, this, ids.searchCtrl);
    Bind(wxEVT_TREE_BEGIN_DRAG, &NBMenuCfgDialog::OnBeginDrag, this, ids.treeMenu);
    Bind(wxEVT_TREE_END_DRAG, &NBMenuCfgDialog::OnEndDrag, this, ids.treeMenu);
    Bind(wxEVT_TREE_SEL_CHANGED, &NBMenuCfgDialog::OnSelChanged, this, ids.treeMenu);
    Bind(wxEVT_TREE_SEL_CHANGING, &NBMenuCfgDialog::OnSelChanging, this, ids.treeMenu);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnMoveUp, this, ids.btnUp);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnMoveDown, this, ids.btnDown);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnNewMenu, this, ids.btnNewMenu);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnNewItem, this, ids.btnNewItem);
    Bind(wxEVT_BUTTON, &NBMenuCfgDialog::OnDelete, this, ids.btnDelete);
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
}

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
    m_lblName->SetLabel(Text(STC_DispName));
    m_lblIcon->SetLabel(Text(STC_IconPath));
    m_txtName->SetHelpText(Text(STR_Invalid_NameOrFilter));
    // The texts differ in length from the creation labels.
    Layout();
}

void NBMenuCfgDialog::AttachDropTargets() {
    m_txtTarget->SetDropTarget(new MyFileDropTarget(m_txtTarget, "\"", "\""));
    m_txtIcon->SetDropTarget(new MyFileDropTarget(m_txtIcon, wxEmptyString, wxEmptyString));
}

void NBMenuCfgDialog::SetupImages() {
    SetIcon(wxIcon("IDI_APP_MAIN", wxBITMAP_TYPE_ICO_RESOURCE));
    // The images are made at the small icon size of the window's monitor (16
    // pixels at 100 %, 32 at 200 %), so icons are loaded at the size they show.
    m_images.Setup(FromDIP(16), SkinNameFrom(GetSettings()));
    m_TreeMenu->SetImageList(m_images.List());
}

int NBMenuCfgDialog::Ask(int textId, int captionId, long style) {
    return m_ask(Text(textId), Text(captionId), style);
}

void NBMenuCfgDialog::OnInitDialog(wxInitDialogEvent&) {
    SetupImages();
    LoadCommandFile();
    AttachDropTargets();
    ReportUnreadFile();
}

void NBMenuCfgDialog::OnCloseWindow(wxCloseEvent& event) {
    if (event.CanVeto() && (InfoChgFlg() || m_modified)) {
        const int answer = Ask(STR_Exit_Ask_Save, STR_Confirm, wxYES_NO | wxCANCEL);
        if (answer == wxCANCEL) {
            event.Veto();
            return;
        }
        if (answer == wxYES) {
            if (InfoChgFlg())
                ApplyItemInfo();
            // A save that failed, or that the user would not let replace the
            // file, keeps the window open with the work in it.
            if (m_modified && !SaveCommandFile()) {
                event.Veto();
                return;
            }
        }
    }
    if (IsModal())
        EndModal(0);
    else
        Hide();
}

void NBMenuCfgDialog::OnCloseButton(wxCommandEvent&) {
    Close(false);
}

void NBMenuCfgDialog::OnApply(wxCommandEvent&) {
    SaveCommandFile();
}

void NBMenuCfgDialog::OnSave(wxCommandEvent&) {
    if (InfoChgFlg())
        ApplyItemInfo();
}

void NBMenuCfgDialog::OnReload(wxCommandEvent&) {
    if (InfoChgFlg())
        LoadItemInfo();
}

void NBMenuCfgDialog::OnSaveKey(wxCommandEvent&) {
    if (InfoChgFlg())
        ApplyItemInfo();
    else if (m_modified)
        SaveCommandFile();
}
