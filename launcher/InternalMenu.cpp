#include "InternalMenu.h"

#include "Settings.h"
#include "TextStore.h"

void BuildInternalMenu(HWND mainWindow) {
    // Will hold: the COwnerDrawMenu with check icon 117, its entries, and the
    // skin (.\skin\*) and language (.\Lng\*.lng) submenus. Not built yet.
    (void)mainWindow;
}

void DestroyInternalMenu() {
    // Will hold: deleting the internal menu. Nothing is built yet.
}

void ApplyLanguage(const TString& name) {
    bool loaded = LoadLanguage(name);
    GetSettings().Set(kGeneralSection, L"language", loaded ? name : TString(), true);
    // Will hold: relabelling the internal menu entries and the language check mark.
}

void CheckInternalMenuEntry(UINT command, bool checked) {
    // Will hold: CheckMenuItem on the internal menu entry. No menu yet.
    (void)command;
    (void)checked;
}

void ShowInternalMenu(HWND mainWindow, const POINT* point) {
    // Will hold: the g_busy and "nosysmenu" tests (InternalMenuSuppressed),
    // showing the menu and running the chosen command. No menu yet: nothing opens.
    (void)mainWindow;
    (void)point;
}

void ToggleRunDialog() {
    // Will hold: CheckCommandFile(false), then creating, showing or hiding the
    // run dialog (resource 130). No run dialog yet: nothing opens.
}
