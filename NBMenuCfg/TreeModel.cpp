// The editor's tree model: the command file becomes tree items and back, each
// item's label and image follow from its texts, and the fields of the selected
// item carry the pending edits. Loading and saving walk the tree without
// recursion, so a deeply nested command file cannot exhaust the stack.
#include "NBMenuCfgDialog.h"

#include <algorithm>

#include <wx/wupdlock.h>
#include <vector>

#include "EditorSettings.h"
#include "FileStrFnc.h"
#include "TextStore.h"
#include "TreeWalk.h"
#include "WxTree.h"

namespace {

// Asks the control itself, so the answer changes as soon as a first child is appended. The cookie
// is needed just for going on to further children.
bool HasChildren(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    return tree.GetFirstChild(item, cookie).IsOk();
}

TString FieldText(const wxTextCtrl* field) {
    return field->GetValue().ToStdWstring();
}

} // namespace

// The tree owns the returned object, which lives as long as its item. The cast is unchecked:
// nothing but a MenuItemData may be attached to an item of this tree.
MenuItemData* NBMenuCfgDialog::Payload(const wxTreeItemId& item) const {
    return item.IsOk() ? static_cast<MenuItemData*>(m_TreeMenu->GetItemData(item)) : nullptr;
}

// The file goes into the model, the model into the tree, and the model is emptied again. The tree
// must have no root at this point, since the control holds a single one.
void NBMenuCfgDialog::LoadCommandFile() {
    m_menuData->Load(m_cmdFile);
    // Load gives no entries for a file it could not read and for one that holds
    // none; only the first may not be written over freely.
    m_cmdFileState =
        m_menuData->Count() ? CommandFileState::Readable : InspectCommandFile(m_cmdFile);
    // One redraw for the whole tree.
    wxWindowUpdateLocker noUpdates(m_TreeMenu);
    const wxTreeItemId root = m_TreeMenu->AddRoot(TString(m_menuData->Name()));
    AddMenuToTree(*m_menuData, root);
    // An empty menu gets one entry with sample texts, so that there is something to select and
    // edit. Its payload is set before RefreshItem, which gives up on an item without one.
    if (!HasChildren(*m_TreeMenu, root)) {
        const wxTreeItemId placeholder = m_TreeMenu->AppendItem(root, wxEmptyString);
        m_TreeMenu->SetItemData(placeholder, new MenuItemData(GetText(STR_DisplayName),
                                                              GetText(STR_PathToTarget), L""));
        RefreshItem(placeholder);
    }
    // The tree is what the file holds; the model is only needed again to save.
    m_menuData->Clear();
    const wxTreeItemId first = m_TreeMenu->GetFirstVisibleItem();
    if (first.IsOk())
        m_TreeMenu->SelectItem(first);
}

// Walks the menus with a list of unfinished levels instead of recursion. For a menu holding A, a
// submenu B with C inside, and D, it appends A, B, C, refreshes B, appends D and refreshes the
// starting item last.
void NBMenuCfgDialog::AddMenuToTree(const CMenuData& menu, const wxTreeItemId& item) {
    struct Level {
        const CMenuData* menu;
        wxTreeItemId item;
        size_t next;
    };
    // Set before the loop because RefreshItem reads the payload when the level is finished. In the
    // same way, each submenu gets its payload before its level is pushed.
    m_TreeMenu->SetItemData(
        item, new MenuItemData(ItemTextsFromMenu(TString(menu.Name()), TString(menu.Target()),
                                                 TString(menu.Icon()))));
    std::vector<Level> levels{{&menu, item, 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        // A submenu without entries ends here at once and is refreshed as an item without
        // children.
        if (level.next == level.menu->Count()) {
            // After its children, so that the item counts as a submenu.
            const wxTreeItemId done = level.item;
            levels.pop_back();
            RefreshItem(done);
            continue;
        }
        // The position moves on before a submenu is pushed: the push may move the levels in
        // memory, after which `level` must not be used.
        const size_t pos = level.next++;
        const CItem* child = level.menu->Item(pos);
        // A null result marks a plain entry. For a submenu, the label given here is provisional,
        // since RefreshItem replaces it from the payload once the children are in.
        if (const CMenuData* submenu = level.menu->Menu(pos)) {
            const wxTreeItemId childItem =
                m_TreeMenu->AppendItem(level.item, TString(child->Name()));
            m_TreeMenu->SetItemData(childItem,
                                    new MenuItemData(ItemTextsFromMenu(TString(submenu->Name()),
                                                                       TString(submenu->Target()),
                                                                       TString(submenu->Icon()))));
            levels.push_back(Level{submenu, childItem, 0});
        } else {
            AddItemToTree(*child, level.item);
        }
    }
}

void NBMenuCfgDialog::AddItemToTree(const CItem& entry, const wxTreeItemId& parent) {
    // Label, image and payload go in with the item: one insertion instead of
    // an insertion and three changes, for each of thousands of entries.
    auto* data =
        new MenuItemData(ItemTextsFromEntry(TString(entry.Name()), TString(entry.Target())));
    // A copy of the texts, used for the label and image while the payload itself passes to the
    // tree, which will delete it with the item.
    const ItemTexts texts = data->Texts();
    m_TreeMenu->AppendItem(parent, ItemLabel(texts, GetText(STR_MyComputer)), ImageOf(texts, false),
                           -1, data);
}

// Picks an image in a fixed order: the wildcard image, then the icon found for the entry's texts,
// then a general image by kind of entry. Without an image list the answer is -1, which the control
// takes as no image.
int NBMenuCfgDialog::ImageOf(const ItemTexts& texts, bool hasChildren) {
    if (!m_TreeMenu->GetImageList())
        return -1;
    if (IsWildcardTarget(texts.target))
        return m_imgWildcard;
    int width = 16, height = 16;
    // A list that cannot tell its size counts as 16 by 16. Icons are asked for as squares of the
    // shorter side, so 20 by 16 gives 16.
    if (!m_imageList->GetSize(0, width, height))
        width = height = 16;
    const int size = std::min(width, height);
    // An icon text of its own wins over the target; the target is looked up just when the icon
    // text is empty.
    const bool ownIcon = !texts.icon.empty();
    // Entries that name the same icon text share its slot, so editing an entry
    // never changes another one's image and the list grows only with new texts.
    const int slot = ItemIconSlot(ownIcon ? texts.icon : texts.target, ownIcon ? 0 : 1, size, size);
    // With -1 no icon was found, and the kind of entry decides below.
    if (slot != -1)
        return slot;
    switch (FallbackImageOf(hasChildren, texts)) {
    case FallbackImage::Folder:
        return m_imgFolder;
    case FallbackImage::Unknown:
        return m_imgUnknown;
    case FallbackImage::Separator:
        return m_imgSeparator;
    case FallbackImage::Title:
        return m_imgTitle;
    }
    // Reached for a value outside the cases above, so that the method has a result on every path.
    return m_imgUnknown;
}

// Derives label and images anew from the payload, so it must follow any change to the payload or
// to whether the item has children. The label is set even when the control has no image list.
void NBMenuCfgDialog::RefreshItem(const wxTreeItemId& item) {
    const MenuItemData* data = Payload(item);
    wxCHECK_RET(data, "every tree item carries a MenuItemData (NBMenuCfgMain)");
    const ItemTexts texts = data->Texts();
    m_TreeMenu->SetItemText(item, ItemLabel(texts, GetText(STR_MyComputer)));
    if (!m_TreeMenu->GetImageList())
        return;
    const bool hasChildren = HasChildren(*m_TreeMenu, item);
    m_TreeMenu->SetItemImage(item, ImageOf(texts, hasChildren));
    // An open submenu shows the open folder, even if it has an icon of its own while closed. Other
    // items get no separate image for the expanded state.
    if (hasChildren && !IsWildcardTarget(texts.target))
        m_TreeMenu->SetItemImage(item, m_imgFolderOpen, wxTreeItemIcon_Expanded);
}

// False covers three cases: nothing to save, the user's refusal, and a failed write. In the first
// two the model and the file are not touched.
bool NBMenuCfgDialog::SaveCommandFile() {
    if (!m_modified || !MaySaveOverFile())
        return false;
    // TreeToMenu appends to what is there, so leftover entries would be saved along with the tree.
    m_menuData->Clear();
    TreeToMenu(m_TreeMenu->GetRootItem(), *m_menuData);
    const bool saved = m_menuData->Save(m_cmdFile, L'\t', 0, 1);
    m_menuData->Clear();
    if (!saved) {
        // The file on disk is untouched; the tree stays marked as not saved.
        ShowSaveFailure();
        return false;
    }
    // The file holds the tree now.
    m_cmdFileState = CommandFileState::Readable;
    SetModified(false);
    return true;
}

// Any answer other than Yes counts as a refusal, including a dialog that is simply closed.
bool NBMenuCfgDialog::MaySaveOverFile() {
    if (MayReplaceFreely(m_cmdFileState))
        return true;
    // Asked at every save until the file was replaced once; the default keeps it.
    return m_ask(ReplaceFileQuestion(m_cmdFile), GetText(STR_Confirm),
                 wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxYES;
}

void NBMenuCfgDialog::ReportUnreadFile() {
    const TString message = UnreadFileMessage(m_cmdFile, m_cmdFileState);
    // An empty message means that there is nothing to report.
    if (!message.empty())
        m_ask(message, GetText(STR_Failed), wxOK | wxICON_WARNING);
}

void NBMenuCfgDialog::ShowSaveFailure() {
    m_ask(GetText(STR_Failed_open_create_cmd_file) + L"\n" + m_cmdFile, GetText(STR_Failed),
          wxOK | wxICON_ERROR);
}

// Turns the subtree below `item` into entries of `menu`, whose own name and target come from the
// item. The last element of `menus` is the menu being filled. With A, then B holding C, then D: A
// goes into the outer menu, B is pushed, C goes into B, leaving B pops it, and D goes into the
// outer menu again.
void NBMenuCfgDialog::TreeToMenu(const wxTreeItemId& item, CMenuData& menu) {
    if (!item.IsOk())
        return;
    const MenuItemData* data = Payload(item);
    wxCHECK_RET(data, "every tree item carries a MenuItemData (NBMenuCfgMain)");
    menu.SetName(data->m_name);
    // A submenu's icon travels in its header's target field.
    menu.SetTarget(data->m_icon);
    std::vector<CMenuData*> menus{&menu};
    const WxTree tree{*m_TreeMenu};
    WalkSubtree(
        tree, item,
        [&](const wxTreeItemId& child) {
            const MenuItemData* texts = Payload(child);
            CMenuData* parent = menus.back();
            if (!texts) {
                parent->AddItem(parent->Count(), L"", L"", L"");
                return;
            }
            // Having children is what makes an item a submenu; one that lost its last child is
            // saved as a plain entry, with its target.
            if (!HasChildren(*m_TreeMenu, child)) {
                parent->AddItem(parent->Count(), texts->m_name, texts->m_target, texts->m_icon);
                return;
            }
            // The submenu is added blank at the end, fetched back from the last position and then
            // filled: if the menu held two entries, the new one is at index 2.
            parent->AddMenu(parent->Count(), L"", L"", L"");
            CMenuData* submenu = parent->Menu(parent->Count() - 1);
            wxASSERT_MSG(submenu, "IsMenu(Count()-1) (NBMenuCfgMain)");
            submenu->SetName(texts->m_name);
            submenu->SetTarget(texts->m_icon);
            menus.push_back(submenu);
        },
        [&](const wxTreeItemId& child) {
            // The same test as on entering decides whether a menu is taken off, so the tree must
            // not change during the walk.
            if (HasChildren(*m_TreeMenu, child))
                menus.pop_back();
        });
}

// Overwrites the fields and drops any pending edit in them. ChangeValue sends no text event, so
// filling a field does not look like typing. Without a selection the fields stay as they are.
bool NBMenuCfgDialog::LoadItemInfo() {
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (!selection.IsOk())
        return false;
    if (const MenuItemData* data = Payload(selection)) {
        m_txtTarget->ChangeValue(data->m_target);
        m_txtName->ChangeValue(data->m_name);
        m_txtIcon->ChangeValue(data->m_icon);
        FillIconChoices();
    } else {
        m_txtTarget->ChangeValue(wxEmptyString);
        m_txtName->ChangeValue(wxEmptyString);
        m_txtIcon->ChangeValue(wxEmptyString);
    }
    SetInfoChgFlg(false);
    return true;
}

// Moves the fields into the selected item's payload, then refreshes the item, because its label
// and image depend on those texts.
bool NBMenuCfgDialog::ApplyItemInfo() {
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    if (!selection.IsOk())
        return false;
    wxASSERT_MSG(InfoChgFlg(), "InfoChgFlg() (NBMenuCfgMain)");
    MenuItemData* data = Payload(selection);
    wxCHECK_MSG(data, false, "every tree item carries a MenuItemData (NBMenuCfgMain)");
    data->m_name = Trim(FieldText(m_txtName));
    data->m_target = Trim(FieldText(m_txtTarget));
    // Reads the check boxes as UpdateControls last set them: a submenu may have an icon, and so
    // may an entry with a target that is no wildcard.
    const bool iconAllowed =
        m_chkSubMenu->IsChecked() || (!m_chkWildCard->IsChecked() && !m_txtTarget->IsEmpty());
    wxASSERT_MSG(iconAllowed || !m_txtIcon->IsEnabled(),
                 "the icon field is off when no icon is allowed (NBMenuCfgMain)");
    // An icon text left over from before the entry became, say, a wildcard is dropped here, not
    // saved.
    data->m_icon = iconAllowed ? Trim(FieldText(m_txtIcon)) : TString();
    RefreshItem(selection);
    SetModified(true);
    // Shows the texts as stored, trimmed, and clears the pending-edit flag.
    LoadItemInfo();
    return true;
}

// True means that the caller may go on, with no question asked if nothing is pending. No puts the
// stored texts back into the fields; Cancel leaves the edits pending and returns false.
bool NBMenuCfgDialog::AskSaveItemInfo() {
    if (!InfoChgFlg())
        return true;
    switch (Ask(STR_Ask_Save_Item_Info, STR_Confirm, wxYES_NO | wxCANCEL)) {
    case wxYES:
        ApplyItemInfo();
        return true;
    case wxNO:
        LoadItemInfo();
        return true;
    default:
        return false;
    }
}

// Clearing the flag also resets the three per-field flags and the font weight. The target field's
// font is given to all three fields, so they are expected to share one.
void NBMenuCfgDialog::SetInfoChgFlg(bool flag) {
    if (m_infoChanged == flag)
        return;
    m_infoChanged = flag;
    if (flag)
        return;
    m_targetChanged = m_nameChanged = m_iconChanged = false;
    wxFont font = m_txtTarget->GetFont();
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    for (wxTextCtrl* field : {m_txtTarget, m_txtName, m_txtIcon})
        field->SetFont(font);
}

// Returning early when nothing changes keeps the title from getting a second mark, or losing one
// it does not have.
void NBMenuCfgDialog::SetModified(bool flag) {
    if (m_modified == flag)
        return;
    m_modified = flag;
    m_btnApply->Enable(flag);
    const TString title = GetTitle().ToStdWstring();
    wxASSERT_MSG(flag || title.compare(0, 3, kModifiedMark) == 0,
                 "the title begins with \" * \" (NBMenuCfgMain)");
    SetTitle(flag ? WithModifiedMark(title) : WithoutModifiedMark(title));
}

// A checked box is shown bold. The font is touched just when the value changes, as this runs on
// every update.
void NBMenuCfgDialog::SetCheck(wxCheckBox* check, bool value) {
    if (check->GetValue() == value)
        return;
    check->SetValue(value);
    wxFont font = check->GetFont();
    font.SetWeight(value ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    check->SetFont(font);
}

// Works from the texts in the fields, not from the payload, so the controls can follow edits that
// are not applied yet.
void NBMenuCfgDialog::UpdateControls() {
    const wxTreeItemId selection = m_TreeMenu->GetSelection();
    const bool isMenu = selection.IsOk() && HasChildren(*m_TreeMenu, selection);
    // Read before SetCheck overwrites it, to tell below whether the name label has to change.
    const bool wasWild = m_chkWildCard->GetValue();
    const TString target = FieldText(m_txtTarget);
    const bool wild = !isMenu && IsWildcardTarget(target);
    SetCheck(m_chkSubMenu, isMenu);
    SetCheck(m_chkWildCard, wild);
    if (isMenu) {
        SetCheck(m_chkTitle, false);
        SetCheck(m_chkSeparator, false);
    } else {
        // With no target, a name makes a title, and no name and no icon make a separator. With
        // just an icon text, neither box is checked.
        SetCheck(m_chkTitle, target.empty() && !m_txtName->IsEmpty());
        SetCheck(m_chkSeparator, target.empty() && m_txtIcon->IsEmpty() && m_txtName->IsEmpty());
    }
    // The two captions differ in length, so the dialog is laid out again, but just when the
    // caption changes.
    if (wild != wasWild) {
        m_lblName->SetLabel(GetText(wild ? STC_Filter : STC_DispName));
        Layout();
    }
    const bool iconAllowed = IconAllowed(isMenu, target);
    m_txtIcon->Enable(iconAllowed);
    m_btnBrowseIcon->Enable(iconAllowed);
    m_lblTarget->Enable(!isMenu);
    m_txtTarget->Enable(!isMenu);
    m_btnBrowseTarget->Enable(!isMenu);
}
