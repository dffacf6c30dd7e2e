#include "InternalMenu.h"

#include <algorithm>
#include <memory>
#include <shellapi.h>

#include "AboutBox.h"
#include "Autostart.h"
#include "CommandFile.h"
#include "HookLibrary.h"
#include "HotkeyTable.h"
#include "LauncherState.h"
#include "OwnerDrawMenu.h"
#include "MainMenu.h"
#include "DialogTheme.h"
#include "MenuTheme.h"
#include "MenuGate.h"
#include "MenuScale.h"
#include "MenuWithIcon.h"
#include "MonitorDpi.h"
#include "Options.h"
#include "ProgramFolder.h"
#include "RunDialog.h"
#include "RunDialogLink.h"
#include "RunUse.h"
#include "Settings.h"
#include "TextStore.h"
#include "WinHandles.h"
#include "resource.h"

namespace {

constexpr int kSideWidth = 6;

// A submenu of choices (the skins or the languages): its popup, null when it
// could not be created, and the names it offers.
struct ChoiceSubmenu {
    HMENU popup = nullptr;
    std::vector<NamedCommand> names;
};

// What the internal menu keeps from its building to its openings and commands.
struct InternalMenuState {
    std::unique_ptr<COwnerDrawMenu> menu;
    // The check icon is drawn by the menu but not owned by it.
    UniqueIcon checkIcon;
    ChoiceSubmenu skins;
    ChoiceSubmenu languages;
    // The skin's icon folder the menu icons come from, and the size they have.
    TString iconFolder;
    int iconSize = 0;
    // The menu's own icons are loaded when it is next shown, so that a menu
    // that may never be opened holds none; true while they are still to be
    // loaded.
    bool iconsPending = false;
};
InternalMenuState g_internal;

int MenuIconSize() {
    if (g_internal.iconSize == 0)
        g_internal.iconSize = MenuIconSizeForDpi(SystemDpi());
    return g_internal.iconSize;
}

// The names in a folder listing that pass `keep`.
template <typename Keep> std::vector<TString> ListNames(const TString& pattern, Keep keep) {
    std::vector<TString> names;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW(pattern.c_str(), &data));
    if (!find)
        return names;
    do {
        if (keep(TString(data.cFileName), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0))
            names.emplace_back(data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    return names;
}

// A submenu with its built-in entry first, then one entry per name. Null when
// the popup cannot be created.
HMENU BuildChoiceSubmenu(UINT builtInCommand, const std::vector<NamedCommand>& names,
                         TString (*entryText)(const TString&)) {
    HMENU submenu = CreatePopupMenu();
    if (!submenu)
        return nullptr;
    InsertMenuW(submenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, builtInCommand,
                GetText(MENU_Internal).c_str());
    for (const NamedCommand& entry : names)
        InsertMenuW(submenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, entry.command,
                    entryText(entry.name).c_str());
    return submenu;
}

void CheckOnlyPosition(HMENU submenu, int position) {
    if (!submenu)
        return;
    int count = GetMenuItemCount(submenu);
    for (int pos = 0; pos < count; ++pos)
        CheckMenuItem(submenu, static_cast<UINT>(pos),
                      MF_BYPOSITION | (pos == position ? MF_CHECKED : MF_UNCHECKED));
}

HICON LoadMenuIcon(const TString& iconFolder, const wchar_t* file, int resource) {
    const int size = MenuIconSize();
    if (!iconFolder.empty() && file) {
        if (HICON icon = LoadIconFile(iconFolder + file, size))
            return icon;
    }
    return resource ? LoadResourceIcon(resource, size) : nullptr;
}

bool RunDialogVisible() {
    HWND dialog = RunDialogWindow();
    return dialog && IsWindow(dialog) && IsWindowVisible(dialog);
}

TString RunText() {
    // The menu is labelled before the hotkeys are registered: a first start,
    // whose settings do not hold the key yet, shows the default it registers.
    TString hotkey;
    if (!GetSettings().Get(kHotkeySection, L"RunDialog", hotkey))
        hotkey = DefaultHotkeyText(HOTKEY_RUN_DIALOG);
    return RunEntryText(GetText(MENU_Run), hotkey);
}

bool ShellOpened(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void ToggleStartWithWindows() {
    UINT state = GetMenuState(g_internal.menu->Handle(), IDM_START_WITH_OS, MF_BYCOMMAND);
    bool checked = state != static_cast<UINT>(-1) && (state & MF_CHECKED);
    Autostart(checked ? AutostartAction::Remove : AutostartAction::Set);
    // The mark shows what the registry holds now, whatever the change did; a
    // Run key that cannot be read leaves it as it was.
    const AutostartAnswer now = Autostart(AutostartAction::Query);
    if (now != AutostartAnswer::Refused)
        CheckInternalMenuEntry(IDM_START_WITH_OS, now == AutostartAnswer::ThisProgram);
}

void EditCommands() {
    GetSettings().SaveIfModified();
    SaveUseCounts(MainMenu());
    const TString editor = EditorPath(ProgramFolderPath());
    const TString parameters = EditorParameters(Option(L"ini"));
    if (ShellOpened(
            ShellExecuteW(nullptr, L"open", editor.c_str(), parameters.c_str(), nullptr, SW_SHOW)))
        return;
    const TString& commandFile = CommandFilePath();
    if (ShellOpened(
            ShellExecuteW(nullptr, nullptr, commandFile.c_str(), nullptr, nullptr, SW_SHOW)))
        return;
    // Quoted, so that a path with spaces stays one argument.
    const TString quoted = QuoteText(commandFile, L'"', true);
    if (ShellOpened(
            ShellExecuteW(nullptr, L"open", L"notepad.exe", quoted.c_str(), nullptr, SW_SHOW)))
        return;
    MessageBoxW(nullptr, GetText(STR_Failed_open_create_cmd_file).c_str(), nullptr, MB_ICONERROR);
}

void ToggleMidClick() {
    bool loaded = EnableMidClickHook(true, !EnableMidClickHook(false, false));
    CheckInternalMenuEntry(IDM_USE_MIDCLICK, loaded);
    GetSettings().Set(kGeneralSection, L"midclick", loaded ? L"1" : L"0", true);
}

void AboutCommand() {
    if (RunDialogVisible()) {
        ToggleRunDialog();
        ShowAboutBox();
        ToggleRunDialog();
    } else {
        ShowAboutBox();
    }
}

void ExitCommand(HWND mainWindow) {
    if (ConfirmExitWanted(GetSettings()) &&
        MessageBoxW(nullptr, GetText(STR_Exit_Ask).c_str(), GetText(STR_Confirm).c_str(),
                    MB_YESNO | MB_TOPMOST) != IDYES) {
        g_busy = false;
        return;
    }
    g_busy = true;
    if (HWND dialog = RunDialogWindow()) {
        DestroyWindow(dialog);
        SetRunDialogWindow(nullptr);
    }
    DestroyWindow(mainWindow);
}

TString LanguageEntry(const TString& name) {
    return DescribeLanguageFile(name);
}

// The submenu a row holds.
ChoiceSubmenu& SubmenuOf(InternalRow kind) {
    return kind == InternalRow::SkinSubmenu ? g_internal.skins : g_internal.languages;
}

// The skins (the folders in .\skin) or the language files (.\Lng\*.lng) on
// disk, numbered for their submenu.
std::vector<NamedCommand> ListChoices(InternalRow kind) {
    if (kind == InternalRow::SkinSubmenu)
        return NumberNames(ListNames(L".\\skin\\*", IsSkinFolderEntry), IDM_SKIN_FIRST,
                           IDM_SKIN_LAST);
    return NumberNames(
        ListNames(L".\\Lng\\*.lng", [](const TString&, bool isDirectory) { return !isDirectory; }),
        IDM_LANGUAGE_FIRST, IDM_LANGUAGE_LAST);
}

// Lists the skins or the language files and builds the submenu that offers them.
ChoiceSubmenu BuildSubmenu(InternalRow kind) {
    ChoiceSubmenu submenu;
    submenu.names = ListChoices(kind);
    submenu.popup = kind == InternalRow::SkinSubmenu
                        ? BuildChoiceSubmenu(IDM_SKIN_INTERNAL, submenu.names, LiteralMenuText)
                        : BuildChoiceSubmenu(IDM_LANGUAGE_INTERNAL, submenu.names, LanguageEntry);
    return submenu;
}

// Adds one row of the table to the menu; a submenu whose popup cannot be
// created leaves its row out.
void InsertRow(COwnerDrawMenu& menu, const InternalMenuEntry& entry) {
    switch (entry.kind) {
    case InternalRow::Command:
        menu.InsertItem(entry.command, GetText(entry.textId));
        break;
    case InternalRow::Separator:
        menu.InsertSeparator();
        break;
    case InternalRow::SkinSubmenu:
    case InternalRow::LanguageSubmenu: {
        ChoiceSubmenu& submenu = SubmenuOf(entry.kind);
        submenu = BuildSubmenu(entry.kind);
        if (submenu.popup)
            menu.InsertSubmenu(submenu.popup, GetText(entry.textId), -1, nullptr);
        break;
    }
    }
}

// A row's text in the current language; the Run entry also shows its hotkey
// (from the settings, so only once the language is applied: start-up does that
// right after building).
TString EntryText(const InternalMenuEntry& entry) {
    return entry.command == IDM_RUN ? RunText() : GetText(entry.textId);
}

// Gives every row its text in the current language.
void RelabelRows(COwnerDrawMenu& menu) {
    for (const InternalMenuEntry& entry : kInternalMenuEntries) {
        if (entry.kind == InternalRow::Command)
            menu.SetItemText(entry.command, EntryText(entry));
        else if (entry.kind != InternalRow::Separator && SubmenuOf(entry.kind).popup)
            menu.SetSubmenuText(SubmenuOf(entry.kind).popup, EntryText(entry));
    }
    menu.SetItemText(IDM_LANGUAGE_INTERNAL, GetText(MENU_Internal));
    menu.SetItemText(IDM_SKIN_INTERNAL, GetText(MENU_Internal));
    menu.RecreateOwnerDrawn();
}

// Loads a row's icon into the menu, which takes it. Set by command or submenu
// rather than by position, so that a missing submenu does not shift the icons.
void SetRowIcon(COwnerDrawMenu& menu, const InternalMenuEntry& entry) {
    if (entry.kind == InternalRow::Separator)
        return;
    UniqueIcon icon(LoadMenuIcon(g_internal.iconFolder, entry.iconFile, entry.iconResource));
    if (entry.kind == InternalRow::Command)
        menu.SetItemIcon(entry.command, icon.release());
    else if (HMENU submenu = SubmenuOf(entry.kind).popup)
        menu.SetSubmenuIcon(submenu, icon.release());
}

// The name a skin or language entry chose; null for another command, or an
// entry without a name.
const TString* ChosenName(const ChoiceSubmenu& submenu, UINT command) {
    const TString* name = NameOfCommand(submenu.names, command);
    return name && !name->empty() ? name : nullptr;
}

// A skin or language entry: applies what it names.
void RunChoiceCommand(UINT command, const InternalMenuActions& actions) {
    if (command >= IDM_SKIN_FIRST && command <= IDM_SKIN_LAST) {
        const TString* name = ChosenName(g_internal.skins, command);
        if (name && actions.applySkin)
            actions.applySkin(TString(*name));
    } else if (command >= IDM_LANGUAGE_FIRST && command <= IDM_LANGUAGE_LAST) {
        if (const TString* name = ChosenName(g_internal.languages, command))
            ApplyLanguage(TString(*name));
    }
}

} // namespace

void BuildInternalMenu(HWND mainWindow) {
    (void)mainWindow;
    DestroyInternalMenu();
    g_internal.menu = std::make_unique<COwnerDrawMenu>(nullptr, kSideWidth);
    g_internal.menu->m_useIconSize = true;
    g_internal.iconsPending = true;

    for (const InternalMenuEntry& entry : kInternalMenuEntries)
        InsertRow(*g_internal.menu, entry);
}

void DestroyInternalMenu() {
    g_internal.menu.reset();
    g_internal.checkIcon.reset();
    g_internal.skins.popup = nullptr;
    g_internal.languages.popup = nullptr;
}

COwnerDrawMenu* InternalMenu() {
    return g_internal.menu.get();
}

const std::vector<NamedCommand>& SkinNames() {
    return g_internal.skins.names;
}

const std::vector<NamedCommand>& LanguageNames() {
    return g_internal.languages.names;
}

TString DescribeLanguageFile(const TString& name) {
    if (name.empty())
        return TString();
    return LanguageEntryText(GetLanguageFileProperty(name, L"Language"),
                             GetLanguageFileProperty(name, L"Version"), name);
}

void ApplyLanguage(const TString& name) {
    // A file that cannot be loaded (missing for one start, an update, a sync
    // tool) gives the built-in English texts for this run; the choice itself
    // is kept for the next start.
    LoadLanguage(name);
    GetSettings().Set(kGeneralSection, L"language", name, true);
    if (!g_internal.menu)
        return;
    RelabelRows(*g_internal.menu);
    // The mark follows the name asked for, also when it failed to load.
    CheckOnlyPosition(g_internal.languages.popup,
                      CheckedPosition(g_internal.languages.names, name));
}

void FitMenuIconsTo(POINT at) {
    const int size = MenuIconSizeForDpi(MonitorDpiAt(at));
    if (size == MenuIconSize())
        return;
    g_internal.iconSize = size;
    SetInternalMenuIcons(g_internal.iconFolder);
}

void SetInternalMenuIcons(const TString& iconFolder) {
    g_internal.iconFolder = iconFolder;
    g_internal.iconsPending = true;
    if (CMenuWithIcon* mainMenu = MainMenu())
        mainMenu->SetStateIconSource(LoadStateIcon);
}

HICON LoadStateIcon(StateIcon which) {
    switch (which) {
    case StateIcon::Open:
        return LoadMenuIcon(g_internal.iconFolder, L"open.ico", IDI_FOLDER_OPEN);
    case StateIcon::Closed:
        return LoadMenuIcon(g_internal.iconFolder, L"close.ico", IDI_FOLDER_CLOSED);
    case StateIcon::Generic:
        break;
    }
    return LoadMenuIcon(g_internal.iconFolder, L"unknown.ico", IDI_GENERIC);
}

void LoadPendingInternalMenuIcons() {
    if (!g_internal.iconsPending || !g_internal.menu)
        return;
    g_internal.iconsPending = false;
    // The menu draws the check icon without owning it: the new one first.
    UniqueIcon check(LoadResourceIcon(IDI_MENU_CHECK, MenuIconSize()));
    g_internal.menu->SetCheckIcon(check.get());
    g_internal.checkIcon = std::move(check);
    for (const InternalMenuEntry& entry : kInternalMenuEntries)
        SetRowIcon(*g_internal.menu, entry);
}

bool CheckSkinEntry(const TString& name) {
    int position = CheckedPosition(g_internal.skins.names, name);
    CheckOnlyPosition(g_internal.skins.popup, position);
    return position > 0;
}

void CheckInternalMenuEntry(UINT command, bool checked) {
    if (g_internal.menu)
        CheckMenuItem(g_internal.menu->Handle(), command,
                      MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void ShowInternalMenu(HWND mainWindow, const POINT* point, const InternalMenuActions& actions) {
    if (g_busy || !g_internal.menu || LauncherMenuOpen())
        return;
    if (InternalMenuSuppressed(GetSettings()))
        return;
    POINT at = {0, 0};
    if (point)
        at = *point;
    else
        GetCursorPos(&at);
    CheckInternalMenuEntry(IDM_RUN, RunDialogVisible());
    FitMenuIconsTo(at);
    ApplyMenuTheme(*g_internal.menu);
    LoadPendingInternalMenuIcons();
    int chosen = 0;
    {
        MenuOpenScope open;
        chosen = g_internal.menu->Show(at.x, at.y, nullptr, 0);
    }
    RunInternalCommand(mainWindow, chosen > 0 ? static_cast<UINT>(chosen) : 0, actions);
}

UINT RunInternalCommand(HWND mainWindow, UINT command, const InternalMenuActions& actions) {
    if (g_busy || command < IDM_INTERNAL_FIRST || command > IDM_INTERNAL_LAST || !g_internal.menu)
        return command;
    switch (command) {
    case IDM_START_WITH_OS:
        ToggleStartWithWindows();
        break;
    case IDM_REFRESH:
        CheckCommandFile(true);
        if (actions.showMainMenuAgain)
            actions.showMainMenuAgain();
        break;
    case IDM_EDIT_COMMANDS:
        EditCommands();
        break;
    case IDM_EXIT:
        ExitCommand(mainWindow);
        return 0;
    case IDM_ABOUT:
        AboutCommand();
        break;
    case IDM_USE_MIDCLICK:
        ToggleMidClick();
        break;
    case IDM_RUN:
        ToggleRunDialog();
        break;
    case IDM_SKIN_INTERNAL:
        if (actions.applySkin)
            actions.applySkin(TString());
        break;
    case IDM_LANGUAGE_INTERNAL:
        ApplyLanguage(TString());
        break;
    default:
        RunChoiceCommand(command, actions);
        break;
    }
    TrimWorkingSet();
    return command;
}

void ToggleRunDialog() {
    if (g_busy)
        return;
    HWND dialog = RunDialogWindow();
    // The box follows the light or dark theme as it is when it shows.
    const bool dark = DarkAppsNow();
    SetDarkDialogs(dark);
    if (dialog && IsWindow(dialog)) {
        if (IsWindowVisible(dialog)) {
            ShowWindow(dialog, SW_HIDE);
        } else {
            CheckCommandFile(false);
            SetDarkTitleBar(dialog, dark);
            InvalidateRect(dialog, nullptr, TRUE);
            ShowWindow(dialog, SW_SHOW);
        }
        return;
    }
    // The dialog resolves names against the main menu: bring it up to date.
    CheckCommandFile(false);
    dialog = CreateRunDialog();
    SetRunDialogWindow(dialog);
    if (dialog)
        ShowWindow(dialog, SW_SHOWNORMAL);
}
