// Test helper: records how it was started, in the file named by NB_RECORD_FILE
// (or recordargs.out beside itself), one item per line:
//   its raw command line,
//   its current folder,
//   "crt <n>" and the n arguments its C runtime parsed (__wargv, program first),
//   "shell <n>" and the n arguments CommandLineToArgvW gives (program first),
//   "env <n>" and NAME=value for each of the n variables NB_RECORD_ENV names
//   (separated by ';'; "NAME" alone when the program has no such variable).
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

std::wstring Variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return std::wstring(name);
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, &value[0], size));
    return std::wstring(name) + L"=" + value;
}

void AppendEnvironment(std::wstring& text) {
    std::wstring names = Variable(L"NB_RECORD_ENV");
    const size_t equals = names.find(L'=');
    names = equals == std::wstring::npos ? std::wstring() : names.substr(equals + 1);
    std::wstring lines;
    int count = 0;
    for (size_t start = 0; start < names.size();) {
        size_t end = names.find(L';', start);
        if (end == std::wstring::npos)
            end = names.size();
        if (end > start) {
            lines += L"\n" + Variable(names.substr(start, end - start).c_str());
            ++count;
        }
        start = end + 1;
    }
    text += L"\nenv " + std::to_wstring(count) + lines;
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
    AppendEnvironment(text);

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
