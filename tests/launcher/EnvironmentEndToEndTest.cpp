// The real Nimbar.exe under Wine: programs started after Windows announced a
// change of the environment see the variables as the registry now holds them.
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "FileStrFnc.h"
#include "LauncherHarness.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

// One value of the user's environment key, set for the test's lifetime and
// then put back as it was (or removed).
class UserVariable {
public:
    UserVariable(const wchar_t* name, const TString& value, DWORD type) : m_name(name) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                        nullptr, m_key.put(), nullptr);
        // The old value whatever its length: one that could not be read back
        // would be deleted at the end instead of put back.
        DWORD bytes = 0;
        m_had =
            RegQueryValueExW(m_key.get(), name, nullptr, &m_type, nullptr, &bytes) == ERROR_SUCCESS;
        m_old.resize(bytes / sizeof(wchar_t) + 1);
        m_had = m_had &&
                RegQueryValueExW(m_key.get(), name, nullptr, &m_type,
                                 reinterpret_cast<BYTE*>(m_old.data()), &bytes) == ERROR_SUCCESS;
        m_oldBytes = bytes;
        m_set = RegSetValueExW(
                    m_key.get(), name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    ~UserVariable() {
        if (m_had)
            RegSetValueExW(m_key.get(), m_name, 0, m_type,
                           reinterpret_cast<const BYTE*>(m_old.data()), m_oldBytes);
        else
            RegDeleteValueW(m_key.get(), m_name);
    }
    UserVariable(const UserVariable&) = delete;
    UserVariable& operator=(const UserVariable&) = delete;
    bool Set() const { return m_set; }

private:
    const wchar_t* m_name;
    UniqueKey m_key;
    bool m_had = false, m_set = false;
    DWORD m_type = 0, m_oldBytes = 0;
    std::vector<wchar_t> m_old;
};

TString Recorded(const Record& record, const TString& name) {
    for (const TString& line : record.environment)
        if (line.compare(0, name.size() + 1, name + L"=") == 0)
            return line.substr(name.size() + 1);
    return L"<not set>";
}

Record RunFirstEntry(LauncherProcess& launcher, HWND window, const TString& record) {
    DeleteFileW(record.c_str());
    LeftTrayClick(launcher, window, POINT{200, 200});
    HWND menu = launcher.WaitForMenu();
    if (!menu)
        return Record();
    ChooseMenuEntry(menu, 0);
    return WaitForRecord(record);
}

} // namespace

TEST(EnvironmentEndToEnd, ProgramsStartedAfterAnAnnouncedChangeSeeTheRegistrysVariables) {
    ProgramFolderCopy folder;
    const TString helper = folder / L"recordargs.exe";
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), helper.c_str(), FALSE));
    const TString record = folder / L"record.txt";
    WriteUtf16(folder / L"NBCmd.txt", L"Record = \"" + helper + L"\"\r\n");
    SetEnvironmentVariableW(L"NB_RECORD_FILE", record.c_str());
    SetEnvironmentVariableW(L"NB_RECORD_ENV", L"NB_ENV_TEST;NB_ENV_EXPANDED;PATH");
    LauncherProcess launcher(folder, L"--sid=environment");
    SetEnvironmentVariableW(L"NB_RECORD_ENV", nullptr);
    SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
    HWND window = launcher.WaitForMainWindow();
    ASSERT_TRUE(window);

    // The user changes the variables (as the system's dialog or an installer does).
    UserVariable test(L"NB_ENV_TEST", L"fresh", REG_SZ);
    UserVariable expanded(L"NB_ENV_EXPANDED", L"%NB_ENV_TEST%-expanded", REG_EXPAND_SZ);
    UserVariable path(L"PATH", L"C:\\nb-user-bin", REG_EXPAND_SZ);
    ASSERT_TRUE(test.Set() && expanded.Set() && path.Set());

    // Not announced yet: the launcher's programs get what it was given.
    Record before = RunFirstEntry(launcher, window, record);
    ASSERT_TRUE(before.ran);
    EXPECT_EQ(Recorded(before, L"NB_ENV_TEST"), L"<not set>");

    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_SETTINGCHANGE, 0,
                                    reinterpret_cast<LPARAM>(L"Environment"), SMTO_BLOCK, 10000,
                                    &answer));
    Record after = RunFirstEntry(launcher, window, record);
    ASSERT_TRUE(after.ran);
    EXPECT_EQ(Recorded(after, L"NB_ENV_TEST"), L"fresh");
    EXPECT_EQ(Recorded(after, L"NB_ENV_EXPANDED"), L"fresh-expanded");
    // The user's PATH after the machine's, which still leads.
    const TString newPath = Recorded(after, L"PATH");
    const TString tail = L";C:\\nb-user-bin";
    ASSERT_GT(newPath.size(), tail.size());
    EXPECT_EQ(newPath.substr(newPath.size() - tail.size()), tail) << Narrow(newPath);
    EXPECT_NE(LowerCopy(newPath).find(L"system32"), TString::npos) << Narrow(newPath);
    EXPECT_TRUE(launcher.Running());
}
