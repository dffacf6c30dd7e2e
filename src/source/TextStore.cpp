#include "TextStore.h"

#include <cstdio>
#include <map>

#include "FileStrFnc.h"
#include "WinHandles.h"

const wchar_t* const kTextIdNames[kTextIdCount] = {
    L"MENU_Exit",
    L"MENU_Edit_Cmd",
    L"MENU_Refresh",
    L"MENU_Start_With_OS",
    L"MENU_About",
    L"MENU_Select_Skin",
    L"MENU_Internal",
    L"MENU_Language",
    L"MENU_Option",
    L"MENU_Use_MClick",
    L"MENU_Run",
    L"STR_Run",
    L"STR_Failed",
    L"STR_Exit_Ask",
    L"STR_Confirm",
    L"STR_Failed_To_Exec",
    L"STR_Single_Instance_Only",
    L"STR_lng_file_not_UNICODE",
    L"STR_cmd_file_not_UNICODE",
    L"STR_Failed_open_create_cmd_file",
    L"STR_Empty",
    L"STR_Settings",
    L"STR_Refreshing",
    L"STR_DlgTitle",
    L"BTN_OK",
    L"BTN_Cancel",
    L"BTN_Apply",
    L"BTN_Close",
    L"BTN_Save",
    L"BTN_Reload",
    L"BTN_IsMenu",
    L"BTN_IsSep",
    L"BTN_IsTitle",
    L"BTN_IsWildCard",
    L"STC_Menu",
    L"STC_Target",
    L"STC_DispName",
    L"STC_Filter",
    L"STC_IconPath",
    L"STR_MyComputer",
    L"STR_DisplayName",
    L"STR_PathToTarget",
    L"STR_Choose_Target",
    L"STR_Choose_Icon",
    L"STR_Ask_Save_Item_Info",
    L"STR_Exit_Ask_Save",
    L"STR_Ask_Delete_Menu",
    L"STR_Invalid_NameOrFilter",
    L"STR_Err_Del_Only_Child",
    L"STR_Settings_not_read",
    L"STR_Cmd_File_Not_Read",
    L"STR_Cmd_File_Is_Folder",
    L"STR_Cmd_File_In_Use",
    L"STR_Cmd_File_No_Access",
    L"STR_Cmd_File_Not_Opened",
    L"STR_Ask_Replace_Cmd_File",
    L"STR_More",
};

const TextPair kDefaultTexts[kTextIdCount] = {
    {MENU_Exit, L"E&xit"},
    {MENU_Edit_Cmd, L"&Edit Command"},
    {MENU_Refresh, L"&Refresh"},
    {MENU_Start_With_OS, L"Start With &Windows"},
    {MENU_About, L"&About"},
    {MENU_Select_Skin, L"Select &Skin"},
    {MENU_Internal, L"Internal"},
    {MENU_Language, L"&Language"},
    {MENU_Option, L"&Option"},
    {MENU_Use_MClick, L"Use &Mid Click"},
    {MENU_Run, L"&Run"},
    {STR_Run, L"Run"},
    {STR_Failed, L"Failed:"},
    {STR_Exit_Ask, L"Exit Nimbar ?"},
    {STR_Confirm, L"Confirm:"},
    {STR_Failed_To_Exec, L"Failed To Execute:"},
    {STR_Single_Instance_Only, L"Only One Instance Can Run."},
    {STR_lng_file_not_UNICODE,
     L"The language file is not saved in UNICODE(LE)! Please save it in UNICODE."},
    {STR_cmd_file_not_UNICODE,
     L"The command file is not saved in UNICODE(LE)! Please save it in UNICODE."},
    {STR_Failed_open_create_cmd_file, L"Can not open or create the command file!"},
    {STR_Empty, L"Empty"},
    {STR_Settings, L"Settings"},
    {STR_Refreshing, L"Refreshing..."},
    {STR_DlgTitle, L"Nimbar Command Editor"},
    {BTN_OK, L"OK"},
    {BTN_Cancel, L"Cancel"},
    {BTN_Apply, L"Apply"},
    {BTN_Close, L"Close"},
    {BTN_Save, L"Save"},
    {BTN_Reload, L"Reload"},
    {BTN_IsMenu, L"Is Submenu"},
    {BTN_IsSep, L"As Separator"},
    {BTN_IsTitle, L"As Title"},
    {BTN_IsWildCard, L"Wildcard mode"},
    {STC_Menu, L"Commands:"},
    {STC_Target, L"Target Path:"},
    {STC_DispName, L"Display Name:"},
    {STC_Filter, L"Filter:"},
    {STC_IconPath, L"Use a custom icon:"},
    {STR_MyComputer, L"*Computer*"},
    {STR_DisplayName, L"[Display Name]"},
    {STR_PathToTarget, L"[Path To Target]"},
    {STR_Choose_Target, L"Choose The Target"},
    {STR_Choose_Icon, L"Choose The Icon"},
    {STR_Ask_Save_Item_Info, L"Save the change for this command?"},
    {STR_Exit_Ask_Save, L"Save the change(s) before exit?"},
    {STR_Ask_Delete_Menu, L"Delete the menu and all its sub items?"},
    {STR_Invalid_NameOrFilter, L"Invalide input: '<', '>' and '=' are not allowed!"},
    {STR_Err_Del_Only_Child, L"Can't delete the only child!"},
    {STR_Settings_not_read,
     L"The settings file could not be read. Nimbar runs with its default settings "
     L"this time and leaves the file as it is until it can be read at a later start:"},
    {STR_Cmd_File_Not_Read,
     L"The command file could not be read. The editor shows an empty tree and does not "
     L"save it over the file unless you choose to replace the file:"},
    {STR_Cmd_File_Is_Folder, L"It is a folder."},
    {STR_Cmd_File_In_Use, L"Another program has it open and does not share it."},
    {STR_Cmd_File_No_Access, L"Access to it is denied."},
    {STR_Cmd_File_Not_Opened, L"It cannot be opened."},
    {STR_Ask_Replace_Cmd_File,
     L"The command file could not be read when the editor started. Replace everything in "
     L"it with the tree shown here?"},
    {STR_More, L"More"},
};

namespace {

const wchar_t* const kTrimSet = L" \t\r\n";

struct TextStore {
    std::map<TString, int> ids;
    std::map<int, TString> texts;
    int lastId = kFirstTextId - 1;

    // The table's identifiers get their numbers before anything else can
    // register a name, so the TextId constants always match.
    TextStore() {
        for (const wchar_t* name : kTextIdNames)
            Register(name);
    }

    int Register(const TString& name) {
        auto found = ids.find(name);
        if (found != ids.end())
            return found->second;
        ids.emplace(name, ++lastId);
        return lastId;
    }
};

TextStore& Store() {
    static TextStore store;
    return store;
}

// Calls `handle` for every line of a UTF-16 LE file with byte order mark,
// including a last line that has no line break, until it returns false. False
// when the file cannot be read or has no byte order mark.
template <typename Handler> bool ForEachLine(const TString& path, Handler handle) {
    TString text;
    if (!ReadTextFile(path, text))
        return false;
    TString line;
    size_t pos = 0;
    for (;;) {
        bool more = ReadLine(text, pos, line);
        if (more || !line.empty()) {
            if (!handle(line))
                return true;
        }
        if (!more)
            return true;
    }
}

} // namespace

int RegisterTextId(const TString& name) {
    return Store().Register(name);
}

bool RegisterTextIds() {
    bool allMatch = true;
    for (size_t i = 0; i < kTextIdCount; ++i)
        allMatch =
            RegisterTextId(kTextIdNames[i]) == kFirstTextId + static_cast<int>(i) && allMatch;
    return allMatch;
}

const TString& GetText(int id) {
    static const TString empty;
    const auto& texts = Store().texts;
    auto found = texts.find(id);
    return found == texts.end() ? empty : found->second;
}

void SetTexts(const TextPair* table, size_t count) {
    auto& texts = Store().texts;
    texts.clear();
    for (size_t i = 0; i < count; ++i)
        texts[table[i].id] = table[i].text ? table[i].text : L"";
}

TString FindLanguageFile(const TString& file) {
    if (file.find(L'\\') != TString::npos)
        return file;
    if (UniqueFile(_wfopen(file.c_str(), L"rb")))
        return file;
    return L".\\Lng\\" + file;
}

bool LoadLanguage(const TString& file) {
    SetTexts(kDefaultTexts, kTextIdCount);
    if (file.empty())
        return true;
    return ParseLanguageFile(FindLanguageFile(file), L"==>", L";");
}

bool ParseLanguageFile(const TString& path, const TString& separator,
                       const TString& commentPrefix) {
    if (separator.empty() || (!commentPrefix.empty() && IsWhiteSpace(commentPrefix[0])))
        return false;
    TextStore& store = Store();
    return ForEachLine(path, [&](const TString& line) {
        if (!commentPrefix.empty() && line.compare(0, commentPrefix.size(), commentPrefix) == 0)
            return true;
        size_t sep = line.find(separator);
        if (sep == TString::npos)
            return true;
        TString name = line.substr(0, sep);
        TString text = line.substr(sep + separator.size());
        TrimChars(name, kTrimSet);
        TrimChars(text, kTrimSet);
        auto id = store.ids.find(name);
        if (id != store.ids.end())
            store.texts[id->second] = text;
        return true;
    });
}

TString GetLanguageFileProperty(const TString& file, const TString& property) {
    TString result;
    const TString wanted = L";" + property;
    ForEachLine(FindLanguageFile(file), [&](const TString& line) {
        size_t colon = line.find(L':');
        if (colon == TString::npos)
            return true;
        TString name = line.substr(0, colon);
        TrimChars(name, kTrimSet);
        if (name != wanted)
            return true;
        result = line.substr(colon + 1);
        TrimChars(result, kTrimSet);
        return false;
    });
    return result;
}
