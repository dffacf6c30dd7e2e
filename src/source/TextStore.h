#pragma once
// The process-wide text store: every text the programs show to the user is
// looked up by a text identifier. The store starts with the built-in English
// texts (after LoadLanguage) and can be overlaid by a language file from
// ".\Lng\".
//
// Identifier numbers: the identifiers below are registered in table order
// when the store is created, so MENU_Exit is 10001 and STR_Err_Del_Only_Child is
// 10049 (the launcher's later texts follow it), and the constants can be passed to GetText
// directly:
//     MessageBoxW(nullptr, target.c_str(), GetText(STR_Failed).c_str(), MB_ICONERROR);
#include <cstddef>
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
};

constexpr int kFirstTextId = MENU_Exit;
constexpr size_t kTextIdCount = 57;

// One entry of a text table: identifier number and its text.
struct TextPair {
    int id;
    const wchar_t* text;
};

// The identifier names in table order ("MENU_Exit", ...), and the built-in
// English texts in the same order.
extern const wchar_t* const kTextIdNames[kTextIdCount];
extern const TextPair kDefaultTexts[kTextIdCount];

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
