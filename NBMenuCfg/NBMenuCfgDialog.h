#pragma once
// The editor's only window: the command tree on the left, the fields of the
// selected entry on the right. The tree rules live in plain functions
// (ItemTexts.h, IconText.h, NameRule.h, TreeWalk.h); this class routes the
// toolkit's events to them.
#include <functional>
#include <map>
#include <memory>

#include <wx/bmpcbox.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "CommandFileCheck.h"
#include "MenuData.h"
#include "MenuItemData.h"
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

    // Message boxes and file selectors go through these, so that tests can
    // answer them.
    void SetAskFunction(AskFunction ask) { m_ask = std::move(ask); }
    void SetChooseFileFunction(ChooseFileFunction choose) { m_chooseFile = std::move(choose); }

    // Tree model.
    void LoadCommandFile();
    void RefreshItem(const wxTreeItemId& item);
    bool SaveCommandFile();
    bool LoadItemInfo();
    bool ApplyItemInfo();
    bool AskSaveItemInfo();
    bool InfoChgFlg() const { return m_infoChanged; }
    void SetInfoChgFlg(bool flag);
    void SetModified(bool flag);
    bool IsModified() const { return m_modified; }
    void UpdateControls();

    // Structure.
    void NewItem();
    void NewMenu();
    void DeleteSelected();
    wxTreeItemId InsertSibling(const wxTreeItemId& item, bool before, const wxString& text);
    wxTreeItemId CopySubtree(const wxTreeItemId& src, const wxTreeItemId& target, bool before);
    wxTreeItemId MoveItem(const wxTreeItemId& src, const wxTreeItemId& target, bool before);
    bool MoveWithEdits(const wxTreeItemId& src, const wxTreeItemId& target, bool after);

    // Icons.
    wxIcon LoadItemIcon(const TString& text, int depth, int width, int height);
    // The image slot showing the icon LoadItemIcon finds; -1 when none is found.
    int ItemIconSlot(const TString& text, int depth, int width, int height);
    static wxIcon ExtractIconAt(const TString& file, int index, bool small);
    void FillIconChoices();

    const TString& CommandFile() const { return m_cmdFile; }

private:
    void CreateControls();
    void BindEvents();
    void ApplyLanguageTexts();
    void SetupImages();
    void AttachDropTargets();

    void AddMenuToTree(const CMenuData& menu, const wxTreeItemId& item);
    // Appends `entry` under `parent` with its label, image and payload.
    void AddItemToTree(const CItem& entry, const wxTreeItemId& parent);
    // The image of an item with these texts: its icon's slot or a fallback.
    int ImageOf(const ItemTexts& texts, bool hasChildren);
    void TreeToMenu(const wxTreeItemId& item, CMenuData& menu);
    MenuItemData* Payload(const wxTreeItemId& item) const;
    void DeleteItem(const wxTreeItemId& item);
    void TakeApartDeepSubtree(const wxTreeItemId& item);
    void SetCheck(wxCheckBox* check, bool value);
    int Ask(int textId, int captionId, long style);
    void ShowSaveFailure();
    void ReportUnreadFile();
    bool MaySaveOverFile();
    wxIcon FindItemIcon(const TString& text, int depth, int width, int height, int expansions);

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
    wxTreeCtrl* m_TreeMenu = nullptr;
    wxBitmapButton* m_btnUp = nullptr;
    wxBitmapButton* m_btnDown = nullptr;
    wxBitmapButton* m_btnNewMenu = nullptr;
    wxBitmapButton* m_btnNewItem = nullptr;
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

    bool m_infoChanged = false;
    bool m_targetChanged = false;
    bool m_nameChanged = false;
    bool m_iconChanged = false;
    bool m_modified = false;
    std::unique_ptr<CMenuData> m_menuData;
    std::unique_ptr<wxImageList> m_imageList;
    int m_imgUnknown = -1;
    int m_imgFolder = -1;
    int m_imgFolderOpen = -1;
    int m_imgSeparator = -1;
    int m_imgTitle = -1;
    int m_imgWildcard = -1;
    wxTreeItemId m_dragSrc;
    TString m_cmdFile;
    // What was found at m_cmdFile when it was loaded. A file that is there but
    // was not read is written over only when the user chooses to replace it.
    CommandFileState m_cmdFileState = CommandFileState::Readable;
    TString m_lastIconFile;

    // Image slots per lookup text, depth and size (-1: no icon found). A
    // command file names the same programs many times; every lookup asks the
    // file system and the registry several times, and every slot added makes
    // the image list copy itself.
    std::map<TString, int> m_iconSlots;

    AskFunction m_ask;
    ChooseFileFunction m_chooseFile;
};
