// Both programs take the DLLs they ask for by name from System32 only: a DLL
// planted in the program folder under such a name is never loaded, while
// NB.dll, the launcher's own library, still comes from there by its full path.
//
// Wine's builtin shell32.dll imports shcore.dll, and Wine resolves that import
// from the program's folder when the process is created, before any code of
// the program runs: a shcore.dll planted there is loaded whatever the program
// does (and, lacking shcore's functions, ends it). So the test plants
// comctl32.dll, which both programs bind by name, and a DLL of a name Wine has
// no builtin for, which the running program is made to ask for by name.
#include <string>
#include <vector>
#include <windows.h>
#include <tlhelp32.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

TString Lower(TString text) {
    CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

TString FileNameOf(const TString& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The full paths of the modules loaded in a process, in lower case.
std::vector<TString> ModulePaths(DWORD processId) {
    std::vector<TString> paths;
    UniqueHandle snapshot(
        CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
    if (!snapshot)
        return paths;
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot.get(), &entry); more;
         more = Module32NextW(snapshot.get(), &entry))
        paths.push_back(Lower(entry.szExePath));
    return paths;
}

// The file names of the process's modules that come from `folder`.
std::vector<TString> ModulesFrom(DWORD processId, const TString& folder) {
    const TString prefix = Lower(folder) + L"\\";
    std::vector<TString> names;
    for (const TString& path : ModulePaths(processId)) {
        if (path.compare(0, prefix.size(), prefix) == 0)
            names.push_back(FileNameOf(path));
    }
    return names;
}

// Where the process has a module of that file name from; empty when none.
TString ModuleNamed(DWORD processId, const TString& name) {
    for (const TString& path : ModulePaths(processId)) {
        if (FileNameOf(path) == name)
            return path;
    }
    return TString();
}

// The do-nothing DLL, copied into the folder as comctl32.dll and as
// nbplanted.dll.
void Plant(const TString& folder) {
    for (const wchar_t* name : {L"comctl32.dll", L"nbplanted.dll"}) {
        ASSERT_TRUE(CopyFileW((BuildDir() + L"\\planted\\planted.dll").c_str(),
                              (folder + L"\\" + name).c_str(), FALSE))
            << Narrow(name);
    }
}

// Has the process call LoadLibraryW with a bare file name on a thread of its
// own, as anything inside it that loads a DLL by name would; true when a
// module was loaded.
bool LoadsByName(HANDLE process, const TString& name) {
    const SIZE_T bytes = (name.size() + 1) * sizeof(wchar_t);
    void* remote =
        VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote)
        return false;
    auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    DWORD module = 0;
    UniqueHandle thread;
    if (WriteProcessMemory(process, remote, name.c_str(), bytes, nullptr))
        thread.reset(CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr));
    EXPECT_TRUE(thread);
    if (thread) {
        EXPECT_EQ(WaitForSingleObject(thread.get(), 10000), WAIT_OBJECT_0);
        GetExitCodeThread(thread.get(), &module);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return module != 0;
}

// What both programs must show once running: only their own files from their
// folder, comctl32 from the system, and no DLL of the folder for a bare name.
void ExpectOnlyOwnFilesFromTheFolder(ChildProcess& program, const TString& folder,
                                     const std::vector<TString>& ownFiles) {
    EXPECT_EQ(ModulesFrom(program.Id(), folder), ownFiles);
    const TString comctl32 = ModuleNamed(program.Id(), L"comctl32.dll");
    EXPECT_NE(comctl32, L"") << "bound by now";
    EXPECT_EQ(comctl32.find(Lower(folder)), TString::npos) << Narrow(comctl32);
    EXPECT_FALSE(LoadsByName(program.Handle(), L"nbplanted.dll"))
        << "a name asked for inside the program is not looked up in its folder";
    EXPECT_EQ(ModuleNamed(program.Id(), L"nbplanted.dll"), L"");
    EXPECT_TRUE(program.Running());
}

// A visible top-level window of the process.
BOOL CALLBACK FindVisible(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->first && IsWindowVisible(window)) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindowOf(DWORD processId) {
    std::pair<DWORD, HWND> search(processId, nullptr);
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

} // namespace

TEST(DllSearchEndToEnd, TheLauncherTakesSystemDllsFromSystem32AndNBdllFromItsFolder) {
    ProgramFolderCopy folder;
    Plant(folder.Path());
    // The hook library is loaded at start.
    ASSERT_TRUE(WriteUtf16(folder / L"NB.ini", L"[general]\r\nmidclick = 1\r\n"));
    LauncherProcess launcher(folder, L"--sid=planted");
    // A menu is opened and closed on the way: its scale comes from shcore.dll,
    // its item icons are drawn through comctl32.dll.
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);
    // The run box makes its tooltip through comctl32.dll.
    ASSERT_TRUE(ChooseInternalEntry(launcher, window, kDownToRun));
    ASSERT_TRUE(WaitUntil([&] { return !ProcessWindows(launcher.Id(), L"#32770").empty(); }, 5000));
    ExpectOnlyOwnFilesFromTheFolder(launcher, folder.Path(), {L"nimbar.exe", L"nb.dll"});
    EXPECT_NE(ModuleNamed(launcher.Id(), L"shcore.dll"), L"");
}

TEST(DllSearchEndToEnd, TheEditorTakesSystemDllsFromSystem32) {
    ProgramFolderCopy folder(false);
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\NBMenuCfg.exe").c_str(),
                          (folder / L"NBMenuCfg.exe").c_str(), FALSE));
    Plant(folder.Path());
    ASSERT_TRUE(WriteUtf16(folder / L"NBCmd.txt", L"Notepad = notepad.exe\r\n"));
    ChildProcess editor;
    ASSERT_TRUE(editor.Launch(L"\"" + (folder / L"NBMenuCfg.exe") + L"\"", folder.Path()));
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindowOf(editor.Id()) != nullptr; }, 30000));
    ExpectOnlyOwnFilesFromTheFolder(editor, folder.Path(), {L"nbmenucfg.exe"});
}
