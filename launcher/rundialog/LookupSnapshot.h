#pragma once
// What the command resolution asks on every keystroke and what does not change
// while the run box is open: the PATH value, the names of the files in its
// folders and the programs registered under App Paths and Image File Execution
// Options. Read once, on the preview's own thread, when the box opens; a look-up
// it can answer then costs no system call. Everything it cannot answer ("this
// file is there", a key that exists) is still asked of the system.
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <windows.h>

#include "TString.h"

class LookupSnapshot {
public:
    // Reads everything; takes about as long as listing the PATH folders.
    static std::unique_ptr<LookupSnapshot> Take();

    // The PATH value as read; false when there was none.
    bool PathVariable(TString& value) const;
    // False when `path` is a file of a PATH folder that held no file of that
    // name (any case); true when it may exist and must be asked of the system.
    bool MayExist(const TString& path) const;
    // False when `key` is an App Paths or Image File Execution Options key of a
    // program that is registered in neither hive; true otherwise.
    bool MayBeRegistered(const TString& key) const;
    // False when no folder that the system searches for a bare name (the
    // program's, the current, the system and Windows folders, then the PATH
    // folders) held `name` or `name.exe`: a search for it cannot succeed.
    bool MayBeFoundBySearch(const TString& name) const;

    // The program the system has registered for `name` as asked before while
    // the box is open: typing arguments after a name asks for it again at
    // every key. False when it was not asked yet.
    bool KnownAssociation(const TString& name, bool& found, TString& executable) const;
    void RememberAssociation(const TString& name, bool found, const TString& executable);
    // Whether `path` is a program file, as asked before while the box is open
    // (GetBinaryTypeW opens the file: half a millisecond under Wine at every
    // key, while a program's name is followed by its arguments). False when it
    // was not asked yet.
    bool KnownBinary(const TString& path, bool& binary) const;
    void RememberBinary(const TString& path, bool binary);

    // Built from given parts, for tests: `folders` maps each folder (as it
    // stands in the PATH value) to its file names; all of them are searched.
    static std::unique_ptr<LookupSnapshot> Make(const TString* pathValue,
                                                const std::map<TString, std::set<TString>>& folders,
                                                const std::set<TString>& registeredKeys);

private:
    bool m_hasPath = false;
    TString m_pathValue;
    // Lower-case folder (no trailing backslash) -> lower-case file names.
    std::map<TString, std::set<TString>> m_folders;
    // Lower-case folders that a search for a bare name looks in.
    std::vector<TString> m_searchFolders;
    // Lower-case full keys (prefix + program name) that exist.
    std::set<TString> m_registeredKeys;
    // Lower-case names -> registered program (empty: none).
    std::map<TString, TString> m_associations;
    // Lower-case paths -> whether each is a program file.
    std::map<TString, bool> m_binaries;
};
