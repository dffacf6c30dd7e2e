/*
 * Brings the process's environment up to date with the variables stored in the registry, so that
 * programs started afterwards can inherit them. RefreshEnvironment takes a snapshot of the
 * process's variables, lays the machine's values and then the user's over a copy of it, and writes
 * back only what differs from the snapshot. The order matters: user values replace machine values
 * of the same name, except PATH, which is joined. Until that last step the work is done on lists,
 * and a key that cannot be opened simply adds nothing.
 */
#include "EnvironmentRefresh.h"

#include <windows.h>

#include "WinHandles.h"

namespace {

const wchar_t* const kMachineKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t* const kUserKey = L"Environment";

bool SameName(const TString& a, const TString& b) {
    // Windows ignores case in variable names, so "Path" and "PATH" must be one entry here too.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The pointer leads into the list and holds only until an entry is added, as growing may move the
// entries.
TString* Find(EnvironmentList& list, const TString& name) {
    for (auto& entry : list)
        if (SameName(entry.first, name))
            return &entry.second;
    return nullptr;
}

const TString* Find(const EnvironmentList& list, const TString& name) {
    // Casting const away is harmless because the other overload only reads the list.
    return Find(const_cast<EnvironmentList&>(list), name);
}

void Set(EnvironmentList& list, const TString& name, TString value) {
    if (TString* held = Find(list, name))
        *held = std::move(value);
    else
        list.emplace_back(name, std::move(value));
}

// Plain values first, so that the expanding ones of the same key can name them.
void Apply(EnvironmentList& list, const std::vector<RegistryVariable>& scope,
           const TString* pathBefore) {
    for (bool expanding : {false, true}) {
        for (const RegistryVariable& variable : scope) {
            if (variable.expand != expanding)
                continue;
            // Expanded against the list as it stands now: an expanding value sees those set before
            // it in this loop, but for later ones still the older value.
            TString value = expanding ? ExpandWith(variable.value, list) : variable.value;
            // A machine PATH of C:\Windows and a user PATH of C:\Tools give C:\Windows;C:\Tools.
            // An empty user PATH leaves the machine's without a trailing semicolon.
            if (pathBefore && SameName(variable.name, L"PATH") && !pathBefore->empty())
                value = *pathBefore + (value.empty() ? L"" : L";" + value);
            Set(list, variable.name, std::move(value));
        }
    }
}

std::vector<RegistryVariable> ReadKey(HKEY hive, const wchar_t* path) {
    std::vector<RegistryVariable> variables;
    UniqueKey key;
    if (RegOpenKeyExW(hive, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return variables;
    DWORD longestName = 0, longestValue = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longestName, &longestValue, nullptr, nullptr) != ERROR_SUCCESS)
        return variables;
    // The longest name is reported in characters without its terminator, the longest value in
    // bytes; each buffer gets room for one more character.
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(longestValue + sizeof(wchar_t));
    for (DWORD index = 0;; ++index) {
        // RegEnumValueW overwrites both sizes with the lengths it found, so they are set anew for
        // each value. The data size leaves out the spare character kept for the terminator.
        DWORD nameSize = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size() - sizeof(wchar_t));
        DWORD type = 0;
        const LSTATUS result = RegEnumValueW(key.get(), index, name.data(), &nameSize, nullptr,
                                             &type, data.data(), &dataSize);
        if (result != ERROR_SUCCESS)
            break; // ERROR_NO_MORE_ITEMS, or a key changed while read: what was read counts
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            continue;
        // Registry text may lack its terminator. Two zero bytes make one wide character, and the
        // spare room keeps both inside the buffer even for the longest value.
        data[dataSize] = data[dataSize + 1] = 0;
        TString value(reinterpret_cast<const wchar_t*>(data.data()));
        variables.push_back(
            {TString(name.data(), nameSize), std::move(value), type == REG_EXPAND_SZ});
    }
    return variables;
}

EnvironmentList ProcessEnvironment() {
    EnvironmentList list;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block)
        return list;
    // The block is a run of terminated strings closed by an empty one.
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
        const wchar_t* equals = wcschr(entry + 1, L'=');
        // "=C:=C:\..." entries are the drives' current folders, not variables.
        if (entry[0] == L'=' || !equals)
            continue;
        list.emplace_back(TString(entry, equals), TString(equals + 1));
    }
    FreeEnvironmentStringsW(block);
    return list;
}

} // namespace

TString ExpandWith(const TString& value, const EnvironmentList& environment) {
    TString out;
    size_t at = 0;
    while (at < value.size()) {
        const size_t open = value.find(L'%', at);
        const size_t close = open == TString::npos ? TString::npos : value.find(L'%', open + 1);
        // With no closing '%' left, the rest is copied as it is.
        if (close == TString::npos) {
            out.append(value, at, TString::npos);
            break;
        }
        out.append(value, at, open - at);
        // With only B known, as x, %A%B% becomes %Ax: the '%' that failed to close A opens B.
        // Inserted values are not scanned again.
        const TString* known = Find(environment, value.substr(open + 1, close - open - 1));
        if (known) {
            out += *known;
            at = close + 1;
        } else {
            out += L'%'; // the second '%' may open a name of its own
            at = open + 1;
        }
    }
    return out;
}

EnvironmentList MergeRegistryEnvironment(const EnvironmentList& current,
                                         const std::vector<RegistryVariable>& machine,
                                         const std::vector<RegistryVariable>& user) {
    // Starting from the current list keeps variables that exist only in this process; those since
    // deleted from the registry stay as well.
    EnvironmentList merged = current;
    Apply(merged, machine, nullptr);
    // The machine's PATH as it now stands, before the user's joins it.
    bool machinePath = false;
    // Without a machine PATH, the one in merged is the process's own and may already contain the
    // user's part. Joining to it would lengthen PATH at every refresh, so the prefix stays empty
    // and the user's PATH replaces it.
    for (const RegistryVariable& variable : machine)
        machinePath |= SameName(variable.name, L"PATH");
    const TString* path = Find(merged, L"PATH");
    // A copy, because the next Apply may overwrite this entry or move the list while still needing
    // the old text.
    const TString pathBefore = machinePath && path ? *path : TString();
    Apply(merged, user, &pathBefore);
    return merged;
}

void RefreshEnvironment() {
    const EnvironmentList current = ProcessEnvironment();
    const EnvironmentList merged = MergeRegistryEnvironment(
        current, ReadKey(HKEY_LOCAL_MACHINE, kMachineKey), ReadKey(HKEY_CURRENT_USER, kUserKey));
    for (const auto& [name, value] : merged) {
        const TString* before = Find(current, name);
        if (!before || *before != value)
            SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
}
