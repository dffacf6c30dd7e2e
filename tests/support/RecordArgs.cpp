// Test helper: records how it was started, in the file named by NB_RECORD_FILE
// (or recordargs.out beside itself), one item per line:
//   its raw command line,
//   its current folder,
//   "crt <n>" and the n arguments its C runtime parsed (__wargv, program first),
//   "shell <n>" and the n arguments CommandLineToArgvW gives (program first).
// Programs see their arguments through one of the two parsers, so tests assert
// on those rather than on the raw line. The file appears complete or not at all,
// so tests can poll for it.
#include <cstdlib>
#include <string>
#include <windows.h>
#include <shellapi.h>

namespace {

void AppendArguments(std::wstring& text, const wchar_t* label, int count,
                     const wchar_t* const* arguments) {
    text += L"\n";
    text += label;
    text += L" " + std::to_wstring(arguments ? count : 0);
    for (int i = 0; arguments && i < count; ++i) {
        text += L"\n";
        text += arguments[i];
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t target[MAX_PATH * 2] = {};
    if (!GetEnvironmentVariableW(L"NB_RECORD_FILE", target, MAX_PATH * 2)) {
        GetModuleFileNameW(nullptr, target, MAX_PATH);
        std::wstring self = target;
        self = self.substr(0, self.rfind(L'\\') + 1) + L"recordargs.out";
        wcscpy(target, self.c_str());
    }
    wchar_t folder[MAX_PATH * 2] = {};
    GetCurrentDirectoryW(MAX_PATH * 2, folder);
    std::wstring text = GetCommandLineW();
    text += L"\n";
    text += folder;
    AppendArguments(text, L"crt", __argc, __wargv);
    int shellCount = 0;
    LPWSTR* shellArguments = CommandLineToArgvW(GetCommandLineW(), &shellCount);
    AppendArguments(text, L"shell", shellCount, shellArguments);
    LocalFree(shellArguments);

    std::wstring temp = std::wstring(target) + L".part";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    BOOL ok = WriteFile(file, text.data(), bytes, &written, nullptr) && written == bytes;
    CloseHandle(file);
    if (!ok || !MoveFileExW(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
