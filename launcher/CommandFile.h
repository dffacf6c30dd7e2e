#pragma once
// The command file: where it is, the example copied on first use, and the
// check that reloads the main menu when the file changed. There is no polling:
// the file's size and its creation and last-write times are compared before every main
// menu and every opening of the run dialog. The check reads the disk on a disk
// worker: a trigger waits a short budget for it, and a file on a share that
// does not answer is taken in when its answer comes.
#include <windows.h>
#include "FileStrFnc.h"
#include "TString.h"

// The command file path: ".\NBCmd.txt" until the "command" setting was read.
const TString& CommandFilePath();

// Reads "command" of "general". When it is absent, writes the default path and
// copies ".\nbcmd.example" there, never over an existing file.
void InitCommandFilePath();

// Reloads the main menu when the command file's size or times changed since
// the last load, or always when `force` is set (also when the file cannot be
// read). The tray icon shows a "refreshing" balloon meanwhile.
void CheckCommandFile(bool force);
// The first load, in the creation handler: the same check without the balloon.
void LoadCommandFileAtStart();
// WM_COMMAND_FILE_CHECKED: a check that answered after its budget.
LRESULT OnCommandFileChecked(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows (true) or takes away (false) the note that the command file is being
// reloaded; the tray icon's balloon unless replaced (tests record it).
using RefreshNote = void (*)(bool refreshing);
// Replaces the note; null puts the tray icon's back.
void SetRefreshNote(RefreshNote note);

enum class TextFileKind { CannotOpen, NotUnicode, Unicode };
// Whether the file opens, and whether it is text the readers take (UTF-16 LE
// with its byte order mark, or UTF-8).
TextFileKind ClassifyTextFile(const TString& path);

// Loads the command file into the main menu: -1 when it cannot be opened or
// read, or (with `seen`, the file's stamp before the call) when it changed
// while it was read; 0 (after telling the user) when it is not text the
// readers take, keeping the old entries; otherwise the menu's load result.
int ReloadMainMenu(const TString& path, const FileStamp* seen = nullptr);

// Whether a WM_DEVICECHANGE means that a medium arrived in or left a drive
// that stays attached (a disc, not a USB stick).
bool IsMediaChange(WPARAM event, LPARAM data);

// WM_DEVICECHANGE: posts WM_MEDIA_CHANGED for media changes.
LRESULT OnDeviceChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_MEDIA_CHANGED: a forced reload when the main menu lists drives.
LRESULT OnMediaChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
