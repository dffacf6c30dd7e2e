// Nimbar: the launcher's entry point.
#include <windows.h>

#include "MainWindow.h"
#include "Options.h"
#include "Priority.h"
#include "ProgramFolder.h"
#include "RunDialogLink.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "SystemDlls.h"
#include "TextStore.h"
#include "WinHandles.h"

namespace {

// Runs until WM_QUIT; keyboard input of the run dialog goes through
// IsDialogMessageW. The dialog comes and goes, so its handle is read afresh
// for every message.
int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        HWND runDialog = RunDialogWindow();
        if (runDialog && IsDialogMessageW(runDialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything is loaded by name: no DLL of the program folder stands
    // in for one of Windows.
    LoadDllsFromSystem32Only();
    // COM on the GUI thread until exit; the menus only use it. Starting it
    // costs as much as the rest of start-up, so the main window starts it once
    // its tray icon is shown.
    ComApartment com(ComApartment::kDeferred);
    EnterProgramFolder();
    ParseCommandLine();
    // The single-instance message needs the language; the settings object is
    // opened only once this launcher is the one that runs, so that one that
    // hands over never writes the settings file.
    const TString language = ReadStartupLanguage();
    LoadLanguage(language);
    const TString name = InstanceName(Options());
    if (SingleInstanceWanted(Options()) && !EnsureSingleInstance(name))
        return 0;
    LoadStartupLanguage(language);
    RegisterMainWindowClass(instance);
    if (!CreateMainWindow(instance, com))
        return 0;
    ReportUnreadableSettings(name);
    ApplyPriority();
    return RunMessageLoop();
}
