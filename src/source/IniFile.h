#pragma once
// The settings file (NB.ini): UTF-16 LE with byte order mark, sections of
// "key = value" lines. Read whole into memory, changed in memory, written whole.
//
// A user may edit the file by hand while a program holds it. So every change
// made here is also remembered until it is saved, and SaveIfModified first
// checks whether the file changed on disk since it was last read or written:
// if it did, the file is read again and only the changes made here since are
// applied on top of it. Hand edits to any other key or section are kept:
//  - a key whose value was set here gets that value (also over a hand edit of
//    the same key);
//  - a key added here (it was not there when set) is added only when the file
//    still lacks it, so a value written by hand wins over a default;
//  - a section cleared here is cleared there (keys added to it by hand go with
//    the cleared ones), then gets the keys set here since;
//  - a section added here is added when the file lacks it.
// Every other line (a comment such as "; note" or "# note", a blank line, any
// line without '=') is kept where it stands in its section, and the keys that
// were read stay in the order of the file; a key added here follows the last
// line of its section. Blank lines at the end of a section are
// not kept: each section is written with one blank line after it.
#include <map>
#include <vector>
#include "TString.h"

class CIniFile {
public:
    // Reads the file when it opens; otherwise, when createIfMissing, creates a
    // file holding only the byte order mark (an existing file is never
    // overwritten here). In both latter cases the section list stays empty.
    CIniFile(const TString& path, bool createIfMissing);
    // Saves pending changes.
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Rebuilds the sections from the file; the list always starts with the
    // nameless section. False when the file does not open or has no byte order
    // mark. Unsaved changes are discarded; the modified flag is kept.
    bool Reload();

    // Writes all sections to `path`, replacing the file only when the complete
    // text was written. On success stores the path and clears the modified flag;
    // on failure the old file and the modified flag stay as they were.
    bool Save(const TString& path);
    // Save to the current path when there are unsaved changes; false otherwise,
    // and false without writing when the file could not be read (ReadFailed).
    // A file changed on disk since it was last read or written is read again
    // first and the changes made here are applied on top of it (see above); one
    // that is there but cannot be read now is not written either.
    bool SaveIfModified();

    // Empties `value`, then copies the key's value from the first section with
    // that name. False when the section or the key is missing.
    bool Get(const TString& section, const TString& key, TString& value) const;
    // Stores a value in the first section with that name (never creates the
    // section). With addIfMissing a missing key is added; storing the value it
    // already has then does not count as a change. Without addIfMissing a missing
    // key gives false. A key that the file cannot hold (empty, with '=' or a
    // line break, starting with '[', or with white space at either end) gives
    // false. A value is written with its line breaks as blanks and without
    // white space at its ends, as it reads back.
    bool Set(const TString& section, const TString& key, const TString& value, bool addIfMissing);
    // Appends an empty section; false when one with that name exists or the
    // file cannot hold the name (with ']' or a line break, or with white space
    // at either end).
    bool AddSection(const TString& name);
    // Removes all keys of the first section with that name; false if none.
    bool ClearSection(const TString& name);
    // The keys of a section and their values in key order; returns their number
    // (0 when the section is missing).
    size_t GetSectionEntries(const TString& section, std::vector<TString>& keys,
                             std::vector<TString>& values) const;

    bool IsModified() const { return m_modified; }
    // True when the file exists but could not be read: it did not open (held
    // by another program, no access, a folder) or has no byte order mark. Such
    // a file is never replaced by SaveIfModified (and so not by the destructor):
    // the settings in it would be lost. A later successful Reload clears it.
    bool ReadFailed() const { return m_readFailed; }
    const TString& Path() const { return m_path; }

private:
    // One line of a section as it was read: a key (its value is in the
    // section's map) or any other line, written back as it was.
    struct Line {
        bool isKey;
        TString text; // the key, or the whole line
    };
    // Keys are ordered by UTF-16 code unit, case-sensitive.
    struct Section {
        TString name;
        std::map<TString, TString> keys;
        std::vector<Line> lines; // after the header, in file order; one per key
    };

    // A change made here since the file was last read or written.
    struct Change {
        enum class Kind { SetValue, AddValue, AddSection, ClearSection };
        Kind kind;
        TString section, key, value;
    };
    // What the file held when it was last read or written, as its text after
    // the byte order mark; `known` is false when nothing was read or written.
    struct Seen {
        bool known = false;
        size_t length = 0;
        size_t hash = 0;
    };

    Section* FindSection(const TString& name);
    const Section* FindSection(const TString& name) const;
    TString Serialize() const;
    // A key's value, added with its line when the key is new; without
    // `overwrite` an existing key keeps its value.
    static void PutKey(Section& section, const TString& key, const TString& value, bool overwrite);
    // Removes the keys and their lines; the other lines stay.
    static void ClearKeys(Section& section);
    static std::vector<Section> Parse(const TString& text);
    static Seen SeenText(TStringView text);
    // Remembers a change; an earlier one that it makes void is dropped.
    void Record(Change change);
    static void Apply(std::vector<Section>& sections, const Change& change);
    // Before a save: takes in the file as it is on disk now when it changed
    // (see above). False when it is there but cannot be read.
    bool TakeInChangesOnDisk();

    std::vector<Section> m_sections;
    std::vector<Change> m_changes;
    Seen m_seen;
    bool m_modified = false;
    bool m_readFailed = false;
    TString m_path;
};
