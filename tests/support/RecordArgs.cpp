// Test helper: writes its full command line and its current folder, one per
// line, to the file named by NB_RECORD_FILE (or recordargs.out beside itself).
// The file appears complete or not at all, so tests can poll for it.
#include <string>
#include <windows.h>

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
