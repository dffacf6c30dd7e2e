// savechild: a process that saves a file over and over until it is killed, so
// that a test can end it at any moment of a save.
//   savechild settings <path> <value A> <value B> <ready event>
//       [general] "value" set to B and saved, then to A and saved, and so on,
//       through the settings file's own save (SaveIfModified).
//   savechild commands <path> <name A> <name B> <ready event>
//       The first entry of the command file renamed to B and saved, then to
//       A, and so on, as the editor saves (CMenuData::Save).
//   savechild wait        runs until killed
//   savechild exit        ends at once
// The ready event is set once the loop runs.
#include <string>
#include <windows.h>

#include "IniFile.h"
#include "MenuData.h"
#include "WinHandles.h"

namespace {

void SignalReady(const wchar_t* name) {
    UniqueHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, name));
    if (ready)
        SetEvent(ready.get());
}

int SaveSettingsForever(const TString& path, const TString& a, const TString& b,
                        const wchar_t* ready) {
    CIniFile ini(path, false);
    TString value;
    if (!ini.Get(L"general", L"value", value))
        return 2;
    SignalReady(ready);
    // Each save changes the value, starting from the one the file holds.
    for (bool toB = value != b;; toB = !toB) {
        ini.Set(L"general", L"value", toB ? b : a, true);
        if (!ini.SaveIfModified())
            return 3;
    }
}

int SaveCommandsForever(const TString& path, const TString& a, const TString& b,
                        const wchar_t* ready) {
    CMenuData root(L"root", L"", L"");
    if (root.Load(path) == 0 || root.Count() == 0)
        return 2;
    SignalReady(ready);
    for (bool toB = true;; toB = !toB) {
        root.Item(0)->SetName(toB ? b : a);
        if (!root.Save(path, L'\t', 0, 1))
            return 3;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"exit")
        return 0;
    if (mode == L"wait") {
        Sleep(INFINITE);
        return 0;
    }
    if (argc != 6)
        return 1;
    if (mode == L"settings")
        return SaveSettingsForever(argv[2], argv[3], argv[4], argv[5]);
    if (mode == L"commands")
        return SaveCommandsForever(argv[2], argv[3], argv[4], argv[5]);
    return 1;
}
