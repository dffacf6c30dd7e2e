#pragma once
// What the run dialog takes from the launcher, handed in when the launcher
// creates it and kept until it creates the next one. The dialog calls nothing
// of the launcher's core directly.
#include <windows.h>

class CIniFile;
class CMenuWithIcon;

struct RunDialogHost {
    // The program: the dialog template, the tooltip, the generic icon.
    HINSTANCE instance = nullptr;
    // The launcher's window, which the "exit" input destroys.
    HWND mainWindow = nullptr;
    // The settings file the history is saved in.
    CIniFile* settings = nullptr;
    // Whether path completion lists hidden files (read at each completion).
    bool (*showHidden)() = nullptr;
    // The main menu as it is now (the launcher replaces it on a reload); null
    // when there is none.
    CMenuWithIcon* (*mainMenu)() = nullptr;
    // The launcher's run icon, or null; the launcher keeps it.
    HICON (*runIcon)() = nullptr;
    // Icon resource `id` of the program at `size` pixels; the caller owns it.
    HICON (*resourceIcon)(int id, int size) = nullptr;
    // Gives memory back once the dialog is done.
    void (*trimWorkingSet)() = nullptr;
    // The launcher's dialog theme: whether dialogs are dark, the answer to a
    // WM_CTLCOLOR* message, and the title bar's colour.
    bool (*darkDialogs)() = nullptr;
    INT_PTR (*colorMessage)(UINT message, HDC dc) = nullptr;
    bool (*setDarkTitleBar)(HWND window, bool dark) = nullptr;
};
