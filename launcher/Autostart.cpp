/*
 * Reads, writes or deletes one value of the current user's Run key, from which Windows starts
 * programs at logon. Autostart passes the running module's path to AutostartFor, which opens the
 * key first and then acts on the value. A query goes on through QueryValue and SamePath, which
 * ignore differences of quoting and case.
 */
#include "Autostart.h"

#include <windows.h>
#include "FileStrFnc.h"
#include "ProgramFolder.h"
#include "WinHandles.h"

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kValueName = L"Nimbar";

// The stored value as text; false when it is absent, not a string, or too long.
bool QueryValue(HKEY key, TString& value) {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD type = 0;
    // One character less than the buffer holds, so the terminator added below stays inside: a full
    // 520 bytes puts it at index 260, the last one. Longer data makes the query fail, and the
    // caller then answers Absent.
    DWORD bytes = MAX_PATH * sizeof(wchar_t);
    if (RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &bytes) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // The stored data need not end with a terminator.
    buffer[bytes / sizeof(wchar_t)] = L'\0';
    value = buffer;
    return true;
}

// Without the double quotes around it, if it has them.
TString Unquoted(const TString& text) {
    // The size test keeps a lone quote from counting as both the opening and the closing one,
    // where size() - 2 would wrap around.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

bool SamePath(const TString& stored, const TString& programPath) {
    // File names compare as the file system does: without regard to case.
    const TString a = Unquoted(stored), b = Unquoted(programPath);
    // An empty program path matches nothing; without this test it would equal an empty stored
    // value.
    return !b.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

AutostartAnswer AutostartFor(AutostartAction action, const TString& programPath) {
    // Only the right the action needs is asked for, so a key that may be read but not written can
    // still be queried.
    REGSAM rights = action == AutostartAction::Query ? KEY_QUERY_VALUE : KEY_SET_VALUE;
    UniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, rights, key.put()) != ERROR_SUCCESS)
        return AutostartAnswer::Refused;
    switch (action) {
    case AutostartAction::Remove: {
        LSTATUS result = RegDeleteValueW(key.get(), kValueName);
        // A value that was never there counts as removed, so removing twice gives Done both times.
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? AutostartAnswer::Done
                                                                         : AutostartAnswer::Refused;
    }
    case AutostartAction::Query: {
        TString stored;
        if (!QueryValue(key.get(), stored))
            return AutostartAnswer::Absent;
        return SamePath(stored, programPath) ? AutostartAnswer::ThisProgram
                                             : AutostartAnswer::OtherProgram;
    }
    case AutostartAction::Set: {
        if (programPath.empty())
            return AutostartAnswer::Failed;
        TString quoted = QuoteText(programPath);
        // The registry wants the size in bytes with the terminator: 12 characters give 26.
        DWORD bytes = static_cast<DWORD>((quoted.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(key.get(), kValueName, 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(quoted.c_str()), bytes) == ERROR_SUCCESS
                   ? AutostartAnswer::Done
                   : AutostartAnswer::Failed;
    }
    }
    return AutostartAnswer::Failed;
}

AutostartAnswer Autostart(AutostartAction action) {
    return AutostartFor(action, ModulePath());
}
