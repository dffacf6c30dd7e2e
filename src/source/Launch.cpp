// Starting targets through the shell: environment expansion, program and
// argument split, working folder, parameters only for executables, and the
// retry through the registered executable of a bare program name.
#include "Launch.h"

#include <shellapi.h>
#include <shlwapi.h>
#include <vector>

namespace {

const size_t kPathUnits = 260;

bool Succeeded(const SHELLEXECUTEINFOW& info) {
    return reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
}

// One shell execution with the caller's request. Some shells refuse the
// id-list invocation when no id list is given (ERROR_INVALID_PARAMETER); the
// request is then repeated as a plain file execution. The last error of the
// final attempt is left for the caller.
bool Execute(SHELLEXECUTEINFOW& info) {
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    info.hInstApp = nullptr;
    if (ShellExecuteExW(&info) && Succeeded(info))
        return true;
    if (GetLastError() != ERROR_INVALID_PARAMETER || info.lpIDList)
        return false;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hInstApp = nullptr;
    return ShellExecuteExW(&info) && Succeeded(info);
}

} // namespace

// --- Pure rules ----------------------------------------------------------------

void SplitCommandLine(const TString& command, TString& program, TString& arguments) {
    program.clear();
    arguments.clear();
    TString text = command;
    if (!text.empty() && (IsWhiteSpace(text.front()) || IsWhiteSpace(text.back())))
        text = Trim(text);
    if (text.empty())
        return;
    if (text[0] == L'"') {
        size_t close = text.find(L'"', 1);
        if (close != TString::npos) {
            program = text.substr(1, close - 1);
            arguments = text.substr(close + 1);
        } else if (text.size() > 1) {
            program = text.substr(1);
        }
    } else {
        size_t blank = text.find(L' ');
        program = text.substr(0, blank);
        if (blank != TString::npos)
            arguments = text.substr(blank);
    }
    if (!program.empty() && (IsWhiteSpace(program.front()) || IsWhiteSpace(program.back())))
        program = Trim(program);
    if (!arguments.empty() && (IsWhiteSpace(arguments.front()) || IsWhiteSpace(arguments.back())))
        arguments = Trim(arguments);
}

bool IsExecutableFile(const TString& path) {
    static const wchar_t* const kSuffixes[] = {L".exe", L".cmd", L".bat", L".pif",
                                               L".scr", L".com", L".scf"};
    for (const wchar_t* suffix : kSuffixes) {
        if (EndsWith(path, suffix, false))
            return true;
    }
    return false;
}

TString WorkingFolderOf(const TString& program) {
    size_t slash = program.rfind(L'\\');
    return slash == TString::npos ? TString() : program.substr(0, slash);
}

TString BuildEntryCommand(const TString& target, const TString& arguments) {
    // The target in quotes as it stands.
    return WithArguments(L"\"" + target + L"\"", arguments);
}

bool VersionSupportsElevation(DWORD majorVersion) {
    return majorVersion >= 6;
}

const wchar_t* ChooseEntryVerb(bool ctrlDown, bool executable, DWORD majorVersion) {
    return ctrlDown && executable && VersionSupportsElevation(majorVersion) ? L"runas" : nullptr;
}

// --- System lookups ------------------------------------------------------------

DWORD GetOsMajorVersion() {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info))
        return 0;
    return info.dwMajorVersion;
}

bool GetExecutableByName(const TString& name, TString& executable) {
    wchar_t buffer[kPathUnits] = {};
    DWORD size = kPathUnits;
    if (FAILED(AssocQueryStringW(ASSOCF_INIT_BYEXENAME, ASSOCSTR_EXECUTABLE, name.c_str(), nullptr,
                                 buffer, &size)))
        return false;
    executable = buffer;
    return true;
}

bool GetAssociatedExecutable(const TString& name, TString& executable) {
    if (GetExecutableByName(name, executable))
        return true;
    wchar_t buffer[kPathUnits] = {};
    HINSTANCE found = FindExecutableW(name.c_str(), nullptr, buffer);
    if (reinterpret_cast<INT_PTR>(found) > 32 && buffer[0] != L'\0') {
        executable = buffer;
        return true;
    }
    return false;
}

bool MakeFullPath(TString& path) {
    if (!StartsWith(path, L".\\") && !StartsWith(path, L"..\\"))
        return false;
    std::vector<wchar_t> buffer(kPathUnits);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                        buffer.data(), nullptr);
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            path.assign(buffer.data(), length);
            return true;
        }
        buffer.assign(length, L'\0');
    }
    return false;
}

// --- Launching -----------------------------------------------------------------

bool Launch(const TString& target, const wchar_t* verb, HWND owner, bool expandEnvironment) {
    if (expandEnvironment) {
        TString expanded;
        if (ExpandEnvironment(target, expanded) && expanded != target)
            return Launch(expanded, verb, owner, false);
    }

    TString program, arguments;
    SplitCommandLine(target, program, arguments);
    MakeFullPath(program);
    TString folder = WorkingFolderOf(program);
    // The arguments go to the program as the user wrote them, so that quotes
    // group words exactly as they do on a command line.
    bool passParameters = IsExecutableFile(program);

    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = program.c_str();
    info.lpParameters = passParameters ? arguments.c_str() : nullptr;
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (Execute(info))
        return true;
    if (GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;

    // The shell did not find the program: try the executable the system has
    // registered for that name (App Paths, associations).
    TString executable;
    if (!GetAssociatedExecutable(program, executable))
        return false;
    TString executableFolder = WorkingFolderOf(executable);
    info.lpFile = executable.c_str();
    info.lpDirectory = executableFolder.empty() ? nullptr : executableFolder.c_str();
    return Execute(info);
}

bool LaunchTarget(const TString& target, const wchar_t* verb, bool expandEnvironment) {
    return Launch(target, verb, nullptr, expandEnvironment);
}

bool RunEntry(const TString& target, const TString& arguments, bool expandEnvironment) {
    bool ctrlDown = GetKeyState(VK_CONTROL) < 0;
    const wchar_t* verb = ChooseEntryVerb(ctrlDown, IsExecutableFile(target), GetOsMajorVersion());
    return LaunchTarget(BuildEntryCommand(target, arguments), verb, expandEnvironment);
}
