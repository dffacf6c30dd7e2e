// Nimbar: the launcher's entry point.
#include <windows.h>

#include "MainWindow.h"
#include "Options.h"
#include "Priority.h"
#include "ProgramFolder.h"
#include "RunDialogLink.h"
#include "Settings.h"
#include "SingleInstance.h"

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
    EnterProgramFolder();
    ParseCommandLine();
    LoadStartupLanguage();
    if (SingleInstanceWanted(Options()))
        EnsureSingleInstance(InstanceName(Options()));
    RegisterMainWindowClass(instance);
    if (!CreateMainWindow(instance))
        return 0;
    ApplyPriority();
    return RunMessageLoop();
}
