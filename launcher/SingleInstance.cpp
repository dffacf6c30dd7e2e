/*
 * Allows one launcher per instance name by means of a named mutex. The process that creates the
 * mutex keeps its handle and goes on; a later one notifies the running window, or shows a message
 * when it finds none, and returns false.
 */
#include "SingleInstance.h"

#include <windows.h>
#include "LauncherState.h"
#include "TextStore.h"
#include "WinHandles.h"

TString InstanceName(const OptionTable& options) {
    auto it = options.find(L"sid");
    return it == options.end() || it->second.empty() ? TString(L"Nimbar") : it->second;
}

bool SingleInstanceWanted(const OptionTable& options) {
    auto it = options.find(L"single-instance");
    return it == options.end() || it->second != L"false";
}

TString InstanceMutexName(const TString& name) {
    TString mutexName = L"Nimbar_TestIfFirstInstance_" + name;
    // The prefix takes 27 characters, so 232 of the name remain; names that differ only after that
    // share one mutex.
    if (mutexName.size() > MAX_PATH - 1)
        mutexName.resize(MAX_PATH - 1);
    return mutexName;
}

bool EnsureSingleInstance(const TString& name) {
    // Held open for the life of the process; process exit releases it.
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, InstanceMutexName(name).c_str()));
    // CreateMutexW returns a valid handle for an existing mutex too, so only the last error tells
    // the first launcher from a later one.
    if (mutex && GetLastError() != ERROR_ALREADY_EXISTS) {
        mutex.release();
        return true;
    }
    mutex.reset();
    // The running launcher's window title is its "sid" option exactly.
    HWND running = FindWindowW(kMainWindowClass, Option(L"sid").c_str());
    if (running) {
        SetForegroundWindow(running);
        // Returns without waiting for the other process to handle the message.
        SendNotifyMessageW(running, WM_SHOW_INSTANCE, 0, 0);
        SetForegroundWindow(running);
    } else {
        MessageBoxW(nullptr, GetText(STR_Single_Instance_Only).c_str(), name.c_str(), MB_ICONERROR);
    }
    return false;
}
