/*
 * Answers look-ups from memory, with certainty on one side only: a false from MayExist,
 * MayBeRegistered or MayBeFoundBySearch spares the question to the system, while a true means that
 * it must be asked. Take reads the PATH, the search folders and the registry keys once, and the
 * queries compare lower-case text with those sets. Associations and program checks are not read
 * here; the caller hands them in through the Remember methods as it learns them. Nothing here
 * takes a lock, so an object must not be used by two threads at once.
 */
#include "LookupSnapshot.h"

#include "CommandResolution.h"
#include "FileStrFnc.h"
#include "WinHandles.h"

namespace {

// Answers remembered while the box is open, of each kind; past that many the
// memory starts again.
constexpr size_t kMaxRemembered = 256;

TString WithoutTrailingBackslash(TString folder) {
    while (folder.size() > 1 && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

// The names in a folder, of files and subfolders (a search for a name finds
// both), long and short, lower-case. False when the folder exists but cannot
// be listed: its files may still be reachable by name.
bool ListFiles(const TString& folder, std::set<TString>& names) {
    WIN32_FIND_DATAW data;
    // The standard information level is needed for the short names: the basic level leaves
    // cAlternateFileName empty.
    HANDLE found = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoStandard, &data,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (found == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder that is not there counts as listed with no names, so files in it are ruled out.
        // After another error, such as denied access, the caller must store no list, or files that
        // exist would be ruled out as well.
        return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
               error == ERROR_INVALID_NAME;
    }
    UniqueFindHandle guard(found);
    do {
        names.insert(LowerCopy(data.cFileName));
        if (data.cAlternateFileName[0])
            names.insert(LowerCopy(data.cAlternateFileName));
    } while (FindNextFileW(found, &data));
    return true;
}

// The subkeys of `prefix` (which ends with a backslash) in a hive, as full
// lower-case keys.
void AddSubkeys(HKEY hive, const TString& prefix, std::set<TString>& keys) {
    UniqueKey guard;
    if (RegOpenKeyExW(hive, WithoutTrailingBackslash(prefix).c_str(), 0, KEY_READ, guard.put()) !=
        ERROR_SUCCESS)
        return;
    const TString lowerPrefix = LowerCopy(prefix);
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // The call overwrites length with the length of the name, so it must be set to the buffer
        // size again for each key. A key name has at most 255 characters, which leaves room for
        // the null.
        DWORD length = 256;
        LONG result =
            RegEnumKeyExW(guard.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            keys.insert(lowerPrefix + LowerCopy(TString(name, length)));
    }
}

// The folders that the system searches for a bare name before the PATH.
std::vector<TString> SystemSearchFolders() {
    std::vector<TString> folders;
    wchar_t buffer[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH + 1);
    // A path cut to fit returns the whole buffer size, MAX_PATH + 1, and fails this test. The
    // calls below return the size they would need, which fails it too.
    if (length > 0 && length <= MAX_PATH) {
        const TString program(buffer, length);
        folders.push_back(program.substr(0, program.rfind(L'\\') + 1));
    }
    length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    if (length > 0 && length <= MAX_PATH)
        folders.emplace_back(buffer, length);
    length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH)
        folders.emplace_back(buffer, length);
    length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH)
        folders.emplace_back(buffer, length);
    return folders;
}

// The text must be in lower case already; only the prefix is lowered here. A text shorter than the
// prefix does not match.
bool StartsWithLowered(const TString& lowered, const wchar_t* prefix) {
    const TString lowerPrefix = LowerCopy(prefix);
    return lowered.compare(0, lowerPrefix.size(), lowerPrefix) == 0;
}

} // namespace

std::unique_ptr<LookupSnapshot> LookupSnapshot::Take() {
    auto snapshot = std::make_unique<LookupSnapshot>();
    DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size > 0) {
        TString buffer(size, L'\0');
        DWORD length = GetEnvironmentVariableW(L"PATH", &buffer[0], size);
        // The first call counted the terminating null and this one does not, so a complete value
        // is shorter than size. An empty PATH gives 0 and counts as none.
        if (length > 0 && length < size) {
            buffer.resize(length);
            snapshot->m_pathValue = std::move(buffer);
            snapshot->m_hasPath = true;
        }
    }
    std::vector<TString> folders = SystemSearchFolders();
    if (snapshot->m_hasPath) {
        // The file name only serves to get candidates, whose folders are then cut out again:
        // C:\Tools\x.exe gives C:\Tools\. The folders listed are thus the ones PathCandidates
        // itself produces.
        for (const TString& candidate : PathCandidates(snapshot->m_pathValue, L"x.exe"))
            folders.push_back(candidate.substr(0, candidate.rfind(L'\\') + 1));
    }
    for (const TString& each : folders) {
        const TString folder = LowerCopy(WithoutTrailingBackslash(each));
        std::set<TString> names;
        // A folder listed before is not read again. One that cannot be listed gets no entry in
        // m_folders but still joins the search folders, and that gap makes MayBeFoundBySearch
        // answer true.
        if (!snapshot->m_folders.count(folder) && ListFiles(folder, names))
            snapshot->m_folders[folder] = std::move(names);
        snapshot->m_searchFolders.push_back(folder);
    }
    // Both hives go into one set without a mark of the hive, so a program registered in either of
    // them counts as registered.
    AddSubkeys(HKEY_CURRENT_USER, kAppPathsKey, snapshot->m_registeredKeys);
    AddSubkeys(HKEY_LOCAL_MACHINE, kAppPathsKey, snapshot->m_registeredKeys);
    AddSubkeys(HKEY_LOCAL_MACHINE, kImageOptionsKey, snapshot->m_registeredKeys);
    return snapshot;
}

std::unique_ptr<LookupSnapshot>
LookupSnapshot::Make(const TString* pathValue, const std::map<TString, std::set<TString>>& folders,
                     const std::set<TString>& registeredKeys) {
    auto snapshot = std::make_unique<LookupSnapshot>();
    if (pathValue) {
        snapshot->m_hasPath = true;
        snapshot->m_pathValue = *pathValue;
    }
    for (const auto& folder : folders) {
        const TString lowered = LowerCopy(WithoutTrailingBackslash(folder.first));
        // These come in the map's key order, not in PATH order; that does no harm, as the search
        // only asks whether some folder has the name.
        snapshot->m_searchFolders.push_back(lowered);
        std::set<TString>& names = snapshot->m_folders[lowered];
        for (const TString& name : folder.second)
            names.insert(LowerCopy(name));
    }
    for (const TString& key : registeredKeys)
        snapshot->m_registeredKeys.insert(LowerCopy(key));
    return snapshot;
}

bool LookupSnapshot::PathVariable(TString& value) const {
    // Without a PATH the caller's value is left as it was.
    if (m_hasPath)
        value = m_pathValue;
    return m_hasPath;
}

bool LookupSnapshot::MayExist(const TString& path) const {
    const size_t slash = path.rfind(L'\\');
    if (slash == TString::npos)
        return true;
    // C:\Tools\App.EXE is looked up as app.exe under c:\tools. A folder without a listing, or
    // spelled differently from the search folders, is not found here and gives true.
    auto folder = m_folders.find(LowerCopy(WithoutTrailingBackslash(path.substr(0, slash + 1))));
    return folder == m_folders.end() ||
           folder->second.count(LowerCopy(path.substr(slash + 1))) != 0;
}

bool LookupSnapshot::MayBeRegistered(const TString& key) const {
    const TString lowered = LowerCopy(key);
    // Only keys under these two prefixes were read, so the set says nothing about other keys.
    if (!StartsWithLowered(lowered, kAppPathsKey) && !StartsWithLowered(lowered, kImageOptionsKey))
        return true;
    return m_registeredKeys.count(lowered) != 0;
}

bool LookupSnapshot::MayBeFoundBySearch(const TString& name) const {
    // A path or a pattern is the system's to interpret.
    if (name.empty() || name.find_first_of(L"\\/:*?\"") != TString::npos)
        return true;
    const TString file = LowerCopy(name);
    const TString program = file + L".exe";
    for (const TString& folder : m_searchFolders) {
        // For the name tool, a folder that holds tool or tool.exe gives true. So does a folder
        // without a listing, since what it holds is unknown.
        auto listed = m_folders.find(folder);
        if (listed == m_folders.end() || listed->second.count(file) ||
            listed->second.count(program))
            return true;
    }
    return false;
}

bool LookupSnapshot::KnownAssociation(const TString& name, bool& found, TString& executable) const {
    auto known = m_associations.find(LowerCopy(name));
    if (known == m_associations.end())
        return false;
    // The return value tells whether the name was asked before, and found whether that answer was
    // a program.
    found = !known->second.empty();
    executable = known->second;
    return true;
}

void LookupSnapshot::RememberAssociation(const TString& name, bool found,
                                         const TString& executable) {
    // Checked before the insert, so the map never grows past the limit. Forgetting costs no more
    // than asking the system again.
    if (m_associations.size() >= kMaxRemembered)
        m_associations.clear();
    // The empty text stands for a name that was asked and has no program, which differs from a
    // name with no entry at all.
    m_associations[LowerCopy(name)] = found ? executable : TString();
}

bool LookupSnapshot::KnownBinary(const TString& path, bool& binary) const {
    auto known = m_binaries.find(LowerCopy(path));
    // On a miss the caller's flag is left untouched, so it must not be read after a false.
    if (known == m_binaries.end())
        return false;
    binary = known->second;
    return true;
}

void LookupSnapshot::RememberBinary(const TString& path, bool binary) {
    if (m_binaries.size() >= kMaxRemembered)
        m_binaries.clear();
    m_binaries[LowerCopy(path)] = binary;
}
