#include "CommandFile.h"

#include <cstdio>
#include <dbt.h>
#include "AtomicFile.h"
#include "FileStrFnc.h"
#include "FileText.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "MenuGate.h"
#include "Settings.h"
#include "TextStore.h"
#include "TrayIcon.h"
#include "WinHandles.h"

namespace {

TString g_commandFile = L".\\NBCmd.txt";
// What the last load saw of the file; all zero before the first.
FileStamp g_loaded;

void TrayRefreshNote(bool refreshing) {
    SetTrayIcon(g_hMainWnd, NIM_MODIFY, TrayIconHandle(),
                refreshing ? GetText(STR_Refreshing) : TString());
}

RefreshNote g_refreshNote = TrayRefreshNote;

} // namespace

const TString& CommandFilePath() {
    return g_commandFile;
}

void InitCommandFilePath() {
    TString path;
    if (ReadDefaultedSetting(GetSettings(), L"command", L".\\NBCmd.txt", path)) {
        g_commandFile = path;
        return;
    }
    g_commandFile = path;
    // Complete or not there at all, also when the launcher is ended meanwhile.
    CopyToNewFileAtomically(L".\\nbcmd.example", g_commandFile);
}

namespace {

// Reloads the main menu when the command file changed since the last load, or
// always when `force` is set. `announce` shows "refreshing" in the tray tip
// meanwhile: a reload after start, not the first load, which runs before the
// user has seen anything.
void LoadWhenChanged(bool force, bool announce) {
    FileStamp current;
    const FileStamp previous = g_loaded;
    const bool seen = GetFileStamp(g_commandFile, current);
    if (seen) {
        if (!force && !StampsDiffer(g_loaded, current))
            return;
        // Stored before loading, so a file that cannot be loaded is reported
        // once per change, not before every menu.
        g_loaded = current;
    } else if (!force) {
        return;
    }
    if (announce)
        g_refreshNote(true);
    // A file that another program holds so that it cannot be opened now, or is
    // still writing, is loaded at the next check after it was let go.
    if (ReloadMainMenu(g_commandFile, seen ? &current : nullptr) < 0)
        g_loaded = previous;
    if (announce)
        g_refreshNote(false);
}

} // namespace

void CheckCommandFile(bool force) {
    // Never under an open menu: the reload would replace the popup the user is
    // choosing from. It runs when the menu has closed.
    if (LauncherMenuOpen()) {
        DeferLauncherReload(force, CheckCommandFile);
        return;
    }
    LoadWhenChanged(force, true);
}

void LoadCommandFileAtStart() {
    LoadWhenChanged(false, false);
}

void SetRefreshNote(RefreshNote note) {
    g_refreshNote = note ? note : TrayRefreshNote;
}

TextFileKind ClassifyTextFile(const TString& path) {
    UniqueFile file(_wfopen(path.c_str(), L"rb"));
    if (!file)
        return TextFileKind::CannotOpen;
    file.reset();
    FileText text;
    return text.Read(path) ? TextFileKind::Unicode : TextFileKind::NotUnicode;
}

int ReloadMainMenu(const TString& path, const FileStamp* seen) {
    FileText text;
    SteadyRead result = SteadyRead::Failed;
    if (seen)
        result = ReadUnchangedSince(path, *seen, text);
    else if (text.Read(path))
        result = SteadyRead::Read;
    switch (result) {
    case SteadyRead::Read:
        return LoadMainMenuCommands(std::move(text));
    case SteadyRead::Changed:
        // Written meanwhile: the old menu stays until the writer is done.
        return -1;
    case SteadyRead::Failed:
        break;
    }
    if (ClassifyTextFile(path) != TextFileKind::NotUnicode)
        return -1;
    MessageBoxW(nullptr, GetText(STR_cmd_file_not_UNICODE).c_str(), nullptr, MB_OK);
    return 0;
}

bool IsMediaChange(WPARAM event, LPARAM data) {
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE)
        return false;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return false;
    const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(data);
    return (volume->dbcv_flags & DBTF_MEDIA) != 0;
}

LRESULT OnDeviceChange(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    if (IsMediaChange(wParam, lParam))
        PostMessageW(window, WM_MEDIA_CHANGED, 0, 0);
    return 0;
}

LRESULT OnMediaChanged(HWND, UINT, WPARAM, LPARAM) {
    if (MainMenuListsDrives())
        CheckCommandFile(true);
    return 0;
}
