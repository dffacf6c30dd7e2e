#include "InternalMenu.h"

#include <algorithm>
#include <memory>
#include <shellapi.h>

#include "AboutBox.h"
#include "Autostart.h"
#include "CommandFile.h"
#include "HookLibrary.h"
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
#include "Settings.h"
#include "TextStore.h"
#include "WinHandles.h"
#include "resource.h"

namespace {

constexpr int kSideWidth = 6;

std::unique_ptr<COwnerDrawMenu> g_menu;
// The check icon is drawn by the menu but not owned by it.
UniqueIcon g_checkIcon;
HMENU g_skinSubmenu = nullptr;
HMENU g_languageSubmenu = nullptr;
std::vector<NamedCommand> g_skinNames;
std::vector<NamedCommand> g_languageNames;
// The skin's icon folder the menu icons come from, and the size they have.
TString g_iconFolder;
int g_menuIconSize = 0;
// The menu's own icons are loaded when it is next shown, so that a menu that
// may never be opened holds none; true while they are still to be loaded.
bool g_iconsPending = false;

int MenuIconSize() {
    if (g_menuIconSize == 0)
        g_menuIconSize = MenuIconSizeForDpi(SystemDpi());
    return g_menuIconSize;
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
    TString hotkey;
    GetSettings().Get(kHotkeySection, L"RunDialog", hotkey);
    return RunEntryText(GetText(MENU_Run), hotkey);
}

bool ShellOpened(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void ToggleStartWithWindows() {
    UINT state = GetMenuState(g_menu->Handle(), IDM_START_WITH_OS, MF_BYCOMMAND);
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

// The popup held for a submenu row.
HMENU& SubmenuOf(InternalRow kind) {
    return kind == InternalRow::SkinSubmenu ? g_skinSubmenu : g_languageSubmenu;
}

// Lists the skins or the language files and builds the submenu that offers them.
HMENU BuildSubmenu(InternalRow kind) {
    if (kind == InternalRow::SkinSubmenu) {
        g_skinNames =
            NumberNames(ListNames(L".\\skin\\*", IsSkinFolderEntry), IDM_SKIN_FIRST, IDM_SKIN_LAST);
        return BuildChoiceSubmenu(IDM_SKIN_INTERNAL, g_skinNames, LiteralMenuText);
    }
    g_languageNames = NumberNames(
        ListNames(L".\\Lng\\*.lng", [](const TString&, bool isDirectory) { return !isDirectory; }),
        IDM_LANGUAGE_FIRST, IDM_LANGUAGE_LAST);
    return BuildChoiceSubmenu(IDM_LANGUAGE_INTERNAL, g_languageNames, LanguageEntry);
}

// A row's text in the current language; the Run entry also shows its hotkey
// (from the settings, so only once the language is applied: start-up does that
// right after building).
TString EntryText(const InternalMenuEntry& entry) {
    return entry.command == IDM_RUN ? RunText() : GetText(entry.textId);
}

} // namespace

void BuildInternalMenu(HWND mainWindow) {
    (void)mainWindow;
    DestroyInternalMenu();
    g_menu = std::make_unique<COwnerDrawMenu>(nullptr, kSideWidth);
    g_menu->m_useIconSize = true;
    g_iconsPending = true;

    for (const InternalMenuEntry& entry : kInternalMenuEntries) {
        switch (entry.kind) {
        case InternalRow::Command:
            g_menu->InsertItem(entry.command, GetText(entry.textId));
            break;
        case InternalRow::Separator:
            g_menu->InsertSeparator();
            break;
        case InternalRow::SkinSubmenu:
        case InternalRow::LanguageSubmenu: {
            // A popup that cannot be created leaves its row out.
            HMENU submenu = BuildSubmenu(entry.kind);
            SubmenuOf(entry.kind) = submenu;
            if (submenu)
                g_menu->InsertSubmenu(submenu, GetText(entry.textId), -1, nullptr);
            break;
        }
        }
    }
}

void DestroyInternalMenu() {
    g_menu.reset();
    g_checkIcon.reset();
    g_skinSubmenu = nullptr;
    g_languageSubmenu = nullptr;
}

COwnerDrawMenu* InternalMenu() {
    return g_menu.get();
}

const std::vector<NamedCommand>& SkinNames() {
    return g_skinNames;
}

const std::vector<NamedCommand>& LanguageNames() {
    return g_languageNames;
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
    if (!g_menu)
        return;
    for (const InternalMenuEntry& entry : kInternalMenuEntries) {
        if (entry.kind == InternalRow::Command)
            g_menu->SetItemText(entry.command, EntryText(entry));
        else if (entry.kind != InternalRow::Separator && SubmenuOf(entry.kind))
            g_menu->SetSubmenuText(SubmenuOf(entry.kind), EntryText(entry));
    }
    g_menu->SetItemText(IDM_LANGUAGE_INTERNAL, GetText(MENU_Internal));
    g_menu->SetItemText(IDM_SKIN_INTERNAL, GetText(MENU_Internal));
    g_menu->RecreateOwnerDrawn();
    // The mark follows the name asked for, also when it failed to load.
    CheckOnlyPosition(g_languageSubmenu, CheckedPosition(g_languageNames, name));
}

void FitMenuIconsTo(POINT at) {
    const int size = MenuIconSizeForDpi(MonitorDpiAt(at));
    if (size == MenuIconSize())
        return;
    g_menuIconSize = size;
    SetInternalMenuIcons(g_iconFolder);
}

void SetInternalMenuIcons(const TString& iconFolder) {
    g_iconFolder = iconFolder;
    g_iconsPending = true;
    if (CMenuWithIcon* mainMenu = MainMenu())
        mainMenu->SetStateIconSource(LoadStateIcon);
}

HICON LoadStateIcon(StateIcon which) {
    switch (which) {
    case StateIcon::Open:
        return LoadMenuIcon(g_iconFolder, L"open.ico", IDI_FOLDER_OPEN);
    case StateIcon::Closed:
        return LoadMenuIcon(g_iconFolder, L"close.ico", IDI_FOLDER_CLOSED);
    case StateIcon::Generic:
        break;
    }
    return LoadMenuIcon(g_iconFolder, L"unknown.ico", IDI_GENERIC);
}

void LoadPendingInternalMenuIcons() {
    if (!g_iconsPending || !g_menu)
        return;
    g_iconsPending = false;
    // The menu draws the check icon without owning it: the new one first.
    UniqueIcon check(LoadResourceIcon(IDI_MENU_CHECK, MenuIconSize()));
    g_menu->SetCheckIcon(check.get());
    g_checkIcon = std::move(check);
    for (const InternalMenuEntry& entry : kInternalMenuEntries) {
        if (entry.kind == InternalRow::Separator)
            continue;
        UniqueIcon icon(LoadMenuIcon(g_iconFolder, entry.iconFile, entry.iconResource));
        // Set by command or submenu rather than by position, so that a
        // missing submenu does not shift the icons; the menu takes the icon.
        if (entry.kind == InternalRow::Command)
            g_menu->SetItemIcon(entry.command, icon.release());
        else if (HMENU submenu = SubmenuOf(entry.kind))
            g_menu->SetSubmenuIcon(submenu, icon.release());
    }
}

bool CheckSkinEntry(const TString& name) {
    int position = CheckedPosition(g_skinNames, name);
    CheckOnlyPosition(g_skinSubmenu, position);
    return position > 0;
}

void CheckInternalMenuEntry(UINT command, bool checked) {
    if (g_menu)
        CheckMenuItem(g_menu->Handle(), command,
                      MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void ShowInternalMenu(HWND mainWindow, const POINT* point, const InternalMenuActions& actions) {
    if (g_busy || !g_menu || LauncherMenuOpen())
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
    ApplyMenuTheme(*g_menu);
    LoadPendingInternalMenuIcons();
    int chosen = 0;
    {
        MenuOpenScope open;
        chosen = g_menu->Show(at.x, at.y, nullptr, 0);
    }
    RunInternalCommand(mainWindow, chosen > 0 ? static_cast<UINT>(chosen) : 0, actions);
}

UINT RunInternalCommand(HWND mainWindow, UINT command, const InternalMenuActions& actions) {
    if (g_busy || command < IDM_INTERNAL_FIRST || command > IDM_INTERNAL_LAST || !g_menu)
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
        if (command >= IDM_SKIN_FIRST && command <= IDM_SKIN_LAST) {
            const TString* name = NameOfCommand(g_skinNames, command);
            if (name && !name->empty() && actions.applySkin)
                actions.applySkin(TString(*name));
        } else if (command >= IDM_LANGUAGE_FIRST && command <= IDM_LANGUAGE_LAST) {
            const TString* name = NameOfCommand(g_languageNames, command);
            if (name && !name->empty())
                ApplyLanguage(TString(*name));
        }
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
