#pragma once
// The editor's only window: the command tree on the left, the fields of the
// selected entry on the right. The document with its history
// (EditorDocument.h), loading and saving it (CommandTree.h), the tree control
// that mirrors it (TreeMirror.h), the images (ItemImages.h) and the tree rules
// (ItemTexts.h, IconText.h, NameRule.h, TreeWalk.h) live below it; this class
// routes the toolkit's events to them and shows their results.
#include <functional>
#include <memory>
#include <vector>

#include <wx/bmpcbox.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "CommandFileCheck.h"
#include "EditorDocument.h"
#include "ItemImages.h"
#include "TreeMirror.h"
#include "TString.h"

class NBMenuCfgDialog : public wxDialog {
public:
    // Asks the user; returns wxYES, wxNO, wxCANCEL or wxOK.
    using AskFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;
    // Lets the user choose a file with the toolkit's file selector styles
    // (wxFD_...); empty when cancelled.
    using ChooseFileFunction = std::function<wxString(const wxString& title, long style)>;

    NBMenuCfgDialog(wxWindow* parent, wxWindowID id);
    ~NBMenuCfgDialog() override;
    // Routes the disk workers' message (the entries' icons found) to
    // OnItemIconsFound; everything else to the toolkit.
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

    // Message boxes and file selectors go through these, so that tests can
    // answer them.
    void SetAskFunction(AskFunction ask) { m_ask = std::move(ask); }
    void SetChooseFileFunction(ChooseFileFunction choose) { m_chooseFile = std::move(choose); }

    // The command file and the selected entry.
    void LoadCommandFile();
    void RefreshItem(const wxTreeItemId& item);
    // Whether entries' icons are still being looked up (tests wait for them).
    bool ImagesPending() const { return m_images.LookupsPending(); }
    bool SaveCommandFile();
    bool LoadItemInfo();
    bool ApplyItemInfo();
    bool AskSaveItemInfo();
    bool HasPendingEdits() const { return m_pendingEdits; }
    void SetPendingEdits(bool flag);
    bool IsModified() const { return m_modified; }
    void UpdateControls();
    // The tree and its history; the tree control shows it.
    const EditorDocument& Document() const { return m_doc; }

    // Structure.
    void NewItem();
    void NewMenu();
    void DeleteSelected();
    // Moves `src` beside `target`; a selection inside it goes along with its
    // pending edits.
    bool MoveWithEdits(const wxTreeItemId& src, const wxTreeItemId& target, Place place);
    // Edits not yet saved into the entry are the newest change: Undo drops
    // them first, and Redo waits until they are saved or dropped. Otherwise
    // each undoes or redoes one change of the document and selects the entry
    // it was about.
    void Undo();
    void Redo();

    void FillIconChoices();

private:
    // The controls and their layout, in the order the window shows them.
    void CreateControls();
    void CreateTreeControls();
    void CreateFieldControls();
    void CreateButtons();
    wxSizer* TreeColumn();
    wxSizer* FieldColumn();
    void BindEvents();
    void ApplyLanguageTexts();
    void SetupImages();
    // Shows the icons the disk workers found on the entries waiting for them.
    void OnItemIconsFound();
    void AttachDropTargets();

    // The texts of the node an item shows; null for an item without one.
    const ItemTexts* TextsOf(const wxTreeItemId& item) const;
    // The modified mark and the history buttons as the document stands.
    void ShowHistory();
    // After an undo or redo about `node`: that entry selected and shown.
    void ShowChangeOf(NodeId node);
    void SetModified(bool flag);
    void SetCheck(wxCheckBox* check, bool value);
    int Ask(int textId, int captionId, long style);
    void ShowSaveFailure();
    void ReportUnreadFile();
    bool MaySaveOverFile();

    void MarkFieldChanged(wxTextCtrl* field);
    void DeriveNameFromTarget();
    std::vector<wxTreeItemId> FindSearchMatches();

    // Event handlers.
    void OnInitDialog(wxInitDialogEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnSelChanging(wxTreeEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnNewMenu(wxCommandEvent& event);
    void OnNewItem(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnTargetText(wxCommandEvent& event);
    void OnBrowseTarget(wxCommandEvent& event);
    void OnNameText(wxCommandEvent& event);
    void OnIconText(wxCommandEvent& event);
    void OnIconChoice(wxCommandEvent& event);
    void OnBrowseIcon(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnReload(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnSaveKey(wxCommandEvent& event);

    // Controls, in layout order.
    wxStaticText* m_lblMenu = nullptr;
    wxSearchCtrl* m_searchCtrl = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxBitmapButton* m_btnUp = nullptr;
    wxBitmapButton* m_btnDown = nullptr;
    wxBitmapButton* m_btnNewMenu = nullptr;
    wxBitmapButton* m_btnNewItem = nullptr;
    wxBitmapButton* m_btnUndo = nullptr;
    wxBitmapButton* m_btnRedo = nullptr;
    wxBitmapButton* m_btnDelete = nullptr;
    wxCheckBox* m_chkSubMenu = nullptr;
    wxCheckBox* m_chkSeparator = nullptr;
    wxStaticText* m_lblTarget = nullptr;
    wxCheckBox* m_chkWildCard = nullptr;
    wxTextCtrl* m_txtTarget = nullptr;
    wxBitmapButton* m_btnBrowseTarget = nullptr;
    wxStaticText* m_lblName = nullptr;
    wxCheckBox* m_chkTitle = nullptr;
    wxTextCtrl* m_txtName = nullptr;
    wxStaticText* m_lblIcon = nullptr;
    wxTextCtrl* m_txtIcon = nullptr;
    wxBitmapComboBox* m_cmbIcon = nullptr;
    wxBitmapButton* m_btnBrowseIcon = nullptr;
    wxButton* m_btnSave = nullptr;
    wxButton* m_btnReload = nullptr;
    wxButton* m_btnClose = nullptr;
    wxButton* m_btnApply = nullptr;

    bool m_pendingEdits = false;
    bool m_targetChanged = false;
    bool m_nameChanged = false;
    bool m_iconChanged = false;
    bool m_modified = false;
    ItemImages m_images;
    // The mirror goes before the document it watches.
    EditorDocument m_doc;
    std::unique_ptr<TreeMirror> m_mirror;
    wxTreeItemId m_dragSrc;
    TString m_cmdFile;
    // What was found at m_cmdFile when it was loaded. A file that is there but
    // was not read is written over only when the user chooses to replace it.
    CommandFileState m_cmdFileState = CommandFileState::Readable;
    TString m_lastIconFile;

    AskFunction m_ask;
    ChooseFileFunction m_chooseFile;
};
