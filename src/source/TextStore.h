#pragma once
// The process-wide text store: every text the programs show to the user is
// looked up by a text identifier. The store starts with the built-in English
// texts (after LoadLanguage) and can be overlaid by a language file from
// ".\Lng\".
//
// Identifier numbers: the identifiers of kTexts are registered in table order
// when the store is created, so MENU_Exit is 10001 and STR_Err_Del_Only_Child is
// 10049 (the launcher's later texts follow it), and the constants can be passed to GetText
// directly:
//     MessageBoxW(nullptr, target.c_str(), GetText(STR_Failed).c_str(), MB_ICONERROR);
#include <cstddef>
#include <iterator>

#include "TString.h"

enum TextId : int {
    MENU_Exit = 10001,
    MENU_Edit_Cmd,
    MENU_Refresh,
    MENU_Start_With_OS,
    MENU_About,
    MENU_Select_Skin,
    MENU_Internal,
    MENU_Language,
    MENU_Option,
    MENU_Use_MClick,
    MENU_Run,
    STR_Run,
    STR_Failed,
    STR_Exit_Ask,
    STR_Confirm,
    STR_Failed_To_Exec,
    STR_Single_Instance_Only,
    STR_lng_file_not_UNICODE,
    STR_cmd_file_not_UNICODE,
    STR_Failed_open_create_cmd_file,
    STR_Empty,
    STR_Settings,
    STR_Refreshing,
    STR_DlgTitle,
    BTN_OK,
    BTN_Cancel,
    BTN_Apply,
    BTN_Close,
    BTN_Save,
    BTN_Reload,
    BTN_IsMenu,
    BTN_IsSep,
    BTN_IsTitle,
    BTN_IsWildCard,
    STC_Menu,
    STC_Target,
    STC_DispName,
    STC_Filter,
    STC_IconPath,
    STR_MyComputer,
    STR_DisplayName,
    STR_PathToTarget,
    STR_Choose_Target,
    STR_Choose_Icon,
    STR_Ask_Save_Item_Info,
    STR_Exit_Ask_Save,
    STR_Ask_Delete_Menu,
    STR_Invalid_NameOrFilter,
    STR_Err_Del_Only_Child, // 10049
    STR_Settings_not_read,
    STR_Cmd_File_Not_Read,
    STR_Cmd_File_Is_Folder,
    STR_Cmd_File_In_Use,
    STR_Cmd_File_No_Access,
    STR_Cmd_File_Not_Opened,
    STR_Ask_Replace_Cmd_File,
    STR_More,
    STR_Waiting_For,
};

constexpr int kFirstTextId = MENU_Exit;

// One text of the programs: its identifier, the identifier's name as language
// files write it, and the built-in English text.
struct TextRecord {
    TextId id;
    const wchar_t* name;
    const wchar_t* text;
};

// Every identifier, in the order of their numbers. Language files rely on the
// names: they never change.
inline constexpr TextRecord kTexts[] = {
    {MENU_Exit, L"MENU_Exit", L"E&xit"},
    {MENU_Edit_Cmd, L"MENU_Edit_Cmd", L"&Edit Command"},
    {MENU_Refresh, L"MENU_Refresh", L"&Refresh"},
    {MENU_Start_With_OS, L"MENU_Start_With_OS", L"Start With &Windows"},
    {MENU_About, L"MENU_About", L"&About"},
    {MENU_Select_Skin, L"MENU_Select_Skin", L"Select &Skin"},
    {MENU_Internal, L"MENU_Internal", L"Internal"},
    {MENU_Language, L"MENU_Language", L"&Language"},
    {MENU_Option, L"MENU_Option", L"&Option"},
    {MENU_Use_MClick, L"MENU_Use_MClick", L"Use &Mid Click"},
    {MENU_Run, L"MENU_Run", L"&Run"},
    {STR_Run, L"STR_Run", L"Run"},
    {STR_Failed, L"STR_Failed", L"Failed:"},
    {STR_Exit_Ask, L"STR_Exit_Ask", L"Exit Nimbar ?"},
    {STR_Confirm, L"STR_Confirm", L"Confirm:"},
    {STR_Failed_To_Exec, L"STR_Failed_To_Exec", L"Failed To Execute:"},
    {STR_Single_Instance_Only, L"STR_Single_Instance_Only", L"Only One Instance Can Run."},
    {STR_lng_file_not_UNICODE, L"STR_lng_file_not_UNICODE",
     L"The language file is not saved in UNICODE(LE)! Please save it in UNICODE."},
    {STR_cmd_file_not_UNICODE, L"STR_cmd_file_not_UNICODE",
     L"The command file is not saved in UNICODE(LE)! Please save it in UNICODE."},
    {STR_Failed_open_create_cmd_file, L"STR_Failed_open_create_cmd_file",
     L"Can not open or create the command file!"},
    {STR_Empty, L"STR_Empty", L"Empty"},
    {STR_Settings, L"STR_Settings", L"Settings"},
    {STR_Refreshing, L"STR_Refreshing", L"Refreshing..."},
    {STR_DlgTitle, L"STR_DlgTitle", L"Nimbar Command Editor"},
    {BTN_OK, L"BTN_OK", L"OK"},
    {BTN_Cancel, L"BTN_Cancel", L"Cancel"},
    {BTN_Apply, L"BTN_Apply", L"Apply"},
    {BTN_Close, L"BTN_Close", L"Close"},
    {BTN_Save, L"BTN_Save", L"Save"},
    {BTN_Reload, L"BTN_Reload", L"Reload"},
    {BTN_IsMenu, L"BTN_IsMenu", L"Is Submenu"},
    {BTN_IsSep, L"BTN_IsSep", L"As Separator"},
    {BTN_IsTitle, L"BTN_IsTitle", L"As Title"},
    {BTN_IsWildCard, L"BTN_IsWildCard", L"Wildcard mode"},
    {STC_Menu, L"STC_Menu", L"Commands:"},
    {STC_Target, L"STC_Target", L"Target Path:"},
    {STC_DispName, L"STC_DispName", L"Display Name:"},
    {STC_Filter, L"STC_Filter", L"Filter:"},
    {STC_IconPath, L"STC_IconPath", L"Use a custom icon:"},
    {STR_MyComputer, L"STR_MyComputer", L"*Computer*"},
    {STR_DisplayName, L"STR_DisplayName", L"[Display Name]"},
    {STR_PathToTarget, L"STR_PathToTarget", L"[Path To Target]"},
    {STR_Choose_Target, L"STR_Choose_Target", L"Choose The Target"},
    {STR_Choose_Icon, L"STR_Choose_Icon", L"Choose The Icon"},
    {STR_Ask_Save_Item_Info, L"STR_Ask_Save_Item_Info", L"Save the change for this command?"},
    {STR_Exit_Ask_Save, L"STR_Exit_Ask_Save", L"Save the change(s) before exit?"},
    {STR_Ask_Delete_Menu, L"STR_Ask_Delete_Menu", L"Delete the menu and all its sub items?"},
    {STR_Invalid_NameOrFilter, L"STR_Invalid_NameOrFilter",
     L"Invalide input: '<', '>' and '=' are not allowed!"},
    {STR_Err_Del_Only_Child, L"STR_Err_Del_Only_Child", L"Can't delete the only child!"},
    {STR_Settings_not_read, L"STR_Settings_not_read",
     L"The settings file could not be read. Nimbar runs with its default settings "
     L"this time and leaves the file as it is until it can be read at a later start:"},
    {STR_Cmd_File_Not_Read, L"STR_Cmd_File_Not_Read",
     L"The command file could not be read. The editor shows an empty tree and does not "
     L"save it over the file unless you choose to replace the file:"},
    {STR_Cmd_File_Is_Folder, L"STR_Cmd_File_Is_Folder", L"It is a folder."},
    {STR_Cmd_File_In_Use, L"STR_Cmd_File_In_Use",
     L"Another program has it open and does not share it."},
    {STR_Cmd_File_No_Access, L"STR_Cmd_File_No_Access", L"Access to it is denied."},
    {STR_Cmd_File_Not_Opened, L"STR_Cmd_File_Not_Opened", L"It cannot be opened."},
    {STR_Ask_Replace_Cmd_File, L"STR_Ask_Replace_Cmd_File",
     L"The command file could not be read when the editor started. Replace everything in "
     L"it with the tree shown here?"},
    {STR_More, L"STR_More", L"More"},
    // %1 stands for the folder's path.
    {STR_Waiting_For, L"STR_Waiting_For", L"Waiting for %1..."},
};
constexpr size_t kTextIdCount = std::size(kTexts);

namespace textstore_detail {
constexpr bool NumberedInTableOrder() {
    for (size_t i = 0; i < kTextIdCount; ++i)
        if (kTexts[i].id != kFirstTextId + static_cast<int>(i))
            return false;
    return true;
}
} // namespace textstore_detail
static_assert(textstore_detail::NumberedInTableOrder(),
              "kTexts lists the TextId constants in order");
static_assert(kTextIdCount == STR_Waiting_For - kFirstTextId + 1, "kTexts lists every TextId constant");

// One entry of a text table for SetTexts: identifier number and its text.
struct TextPair {
    int id;
    const wchar_t* text;
};

// The number of an identifier name; an unknown name gets the next free number
// and is remembered.
int RegisterTextId(const TString& name);

// Registers the identifiers in table order (idempotent: the store already
// does it when it is created). Returns true when every identifier has the
// number of its TextId constant.
bool RegisterTextIds();

// The current text of an identifier; an empty text when it has none. The
// reference stays valid only until the next SetTexts or LoadLanguage: copy it
// to keep it longer.
const TString& GetText(int id);

// Removes all texts, then sets the text of every identifier of the table.
void SetTexts(const TextPair* table, size_t count);

// Restores the English texts, then overlays the language file (none when
// `file` is empty). A name that does not open as given and has no backslash is
// looked for in ".\Lng\". False when the file is missing or not UTF-16 LE with
// the byte order mark; the English texts then stay in force.
bool LoadLanguage(const TString& file);

// Reads "identifier <separator> text" lines into the store. Lines that start
// with `commentPrefix` (first column) are skipped; unknown identifiers are
// ignored. False when the file cannot be read or has no byte order mark, when
// the separator is empty or the comment prefix starts with white space.
bool ParseLanguageFile(const TString& path, const TString& separator, const TString& commentPrefix);

// The value of the header line ";<property>: value" of a language file (found
// as LoadLanguage finds it); empty when there is none.
TString GetLanguageFileProperty(const TString& file, const TString& property);

// The path LoadLanguage reads for a language setting: `file` itself when it
// opens for reading or contains a backslash, else ".\Lng\" + file.
TString FindLanguageFile(const TString& file);
