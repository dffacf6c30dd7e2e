#include "IniFile.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "AtomicFile.h"
#include "FileStrFnc.h"
#include "FileText.h"
#include "WinHandles.h"

namespace {

const wchar_t* const kCrLf = L"\r\n";

// Creates a file holding only the byte order mark; never touches a file that
// already exists (one that is merely locked or unreadable keeps its contents).
void CreateEmptyIniFile(const TString& path) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    const unsigned char bom[] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(file.get(), bom, sizeof bom, &written, nullptr);
}

bool HasLineBreak(const TString& text) {
    return text.find_first_of(L"\r\n") != TString::npos;
}

// A section name that reads back as itself from "[name]".
bool CanHoldSectionName(const TString& name) {
    return name.find(L']') == TString::npos && !HasLineBreak(name) && Trim(name) == name;
}

// A key that reads back as itself from "key = value".
bool CanHoldKey(const TString& key) {
    return !key.empty() && key[0] != L'[' && key.find(L'=') == TString::npos &&
           !HasLineBreak(key) && Trim(key) == key;
}

// The value as it reads back: a line break inside it would end the line and
// turn the rest into a line of its own (perhaps a section header or another
// key), so line breaks are written as blanks; the reader trims the ends.
TString WritableValue(const TString& value) {
    if (!HasLineBreak(value))
        return Trim(value);
    TString flat = value;
    for (wchar_t& c : flat) {
        if (c == L'\r' || c == L'\n')
            c = L' ';
    }
    return Trim(flat);
}

// Whether something is at the path, readable or not; only a clear "not found"
// counts as absent.
bool PathExists(const TString& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// A file of zero bytes (not a folder).
bool IsEmptyFile(const TString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeHigh == 0 &&
           data.nFileSizeLow == 0;
}

} // namespace

CIniFile::CIniFile(const TString& path, bool createIfMissing) : m_path(path) {
    if (UniqueFile(_wfopen(path.c_str(), L"rb"))) {
        Reload();
    } else if (PathExists(path)) {
        m_readFailed = true;
    } else if (createIfMissing) {
        CreateEmptyIniFile(path);
    }
}

CIniFile::~CIniFile() {
    SaveIfModified();
}

bool CIniFile::Reload() {
    m_sections.assign(1, Section());
    m_changes.clear();
    m_seen = Seen();
    TString text;
    if (!ReadTextFile(m_path, text)) {
        // Nothing at the path, or an empty file, holds nothing a save could lose.
        m_readFailed = PathExists(m_path) && !IsEmptyFile(m_path);
        return false;
    }
    m_readFailed = false;
    m_sections = Parse(text);
    m_seen = SeenText(text);
    return true;
}

std::vector<CIniFile::Section> CIniFile::Parse(const TString& text) {
    // Blank lines at the end of a section only separate it from the next one.
    const auto dropTrailingBlankLines = [](std::vector<Line>& lines) {
        while (!lines.empty() && !lines.back().isKey && lines.back().text.empty())
            lines.pop_back();
    };
    std::vector<Section> sections(1);
    TString raw;
    size_t pos = 0;
    for (;;) {
        bool more = ReadLine(text, pos, raw);
        // A last line without a line break is read like any other.
        TString line = Trim(raw);
        size_t close = line.empty() || line[0] != L'[' ? TString::npos : line.find(L']');
        size_t eq = line.find(L'=');
        if (close != TString::npos) {
            dropTrailingBlankLines(sections.back().lines);
            Section section;
            section.name = Trim(line.substr(1, close - 1));
            sections.push_back(std::move(section));
        } else if (!line.empty() && line[0] != L'[' && eq != TString::npos && eq != 0) {
            PutKey(sections.back(), Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), true);
        } else {
            // A comment, a blank line or anything else the format does not
            // know stays as it is (a blank one without its white space).
            sections.back().lines.push_back({false, line.empty() ? TString() : raw});
        }
        if (!more)
            break;
    }
    dropTrailingBlankLines(sections.back().lines);
    return sections;
}

void CIniFile::PutKey(Section& section, const TString& key, const TString& value, bool overwrite) {
    auto pair = section.keys.find(key);
    if (pair != section.keys.end()) {
        if (overwrite)
            pair->second = value;
        return;
    }
    section.keys.emplace(key, value);
    section.lines.push_back({true, key});
}

void CIniFile::ClearKeys(Section& section) {
    section.keys.clear();
    auto& lines = section.lines;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& l) { return l.isKey; }),
                lines.end());
}

CIniFile::Seen CIniFile::SeenText(TStringView text) {
    Seen seen;
    seen.known = true;
    seen.length = text.size();
    seen.hash = std::hash<TStringView>()(text);
    return seen;
}

void CIniFile::Record(Change change) {
    using Kind = Change::Kind;
    const bool isKey = change.kind == Kind::SetValue || change.kind == Kind::AddValue;
    for (auto it = m_changes.begin(); it != m_changes.end();) {
        const bool sameSection = it->section == change.section;
        const bool itIsKey = it->kind == Kind::SetValue || it->kind == Kind::AddValue;
        const bool voided =
            sameSection &&
            ((isKey && itIsKey && it->key == change.key) ||
             (change.kind == Kind::ClearSection && (itIsKey || it->kind == Kind::ClearSection)) ||
             (change.kind == Kind::AddSection && it->kind == Kind::AddSection));
        it = voided ? m_changes.erase(it) : it + 1;
    }
    m_changes.push_back(std::move(change));
}

void CIniFile::Apply(std::vector<Section>& sections, const Change& change) {
    using Kind = Change::Kind;
    Section* found = nullptr;
    for (Section& section : sections) {
        if (section.name == change.section) {
            found = &section;
            break;
        }
    }
    if (change.kind == Kind::ClearSection) {
        if (found)
            ClearKeys(*found);
        return;
    }
    if (!found) {
        Section section;
        section.name = change.section;
        sections.push_back(std::move(section));
        found = &sections.back();
    }
    if (change.kind == Kind::SetValue || change.kind == Kind::AddValue)
        PutKey(*found, change.key, change.value, change.kind == Kind::SetValue);
}

bool CIniFile::TakeInChangesOnDisk() {
    TString text;
    if (!ReadTextFile(m_path, text)) {
        // Gone, or emptied: nothing there to keep. Anything else that cannot
        // be read is never written over.
        return !PathExists(m_path) || IsEmptyFile(m_path);
    }
    if (m_seen.known && m_seen.length == text.size() &&
        m_seen.hash == std::hash<TStringView>()(text))
        return true;
    std::vector<Section> sections = Parse(text);
    for (const Change& change : m_changes)
        Apply(sections, change);
    m_sections = std::move(sections);
    return true;
}

TString CIniFile::Serialize() const {
    TString text(1, kByteOrderMark);
    // The file always starts with the nameless section (a reader creates one
    // in any case); when there is none, an empty one stands in for it, so that
    // what is read back is written the same way again.
    if (m_sections.empty() || !m_sections[0].name.empty())
        text += kCrLf;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        // A later section without a name keeps its header, or its keys would
        // join the section before it.
        if (i > 0 || !section.name.empty())
            text += L"[" + section.name + L"]" + kCrLf;
        // Up to its last line that is not blank, then one blank line: blank
        // lines left before keys that were cleared are not written either.
        size_t end = text.size();
        for (const Line& line : section.lines) {
            if (line.isKey) {
                auto pair = section.keys.find(line.text);
                if (pair == section.keys.end())
                    continue;
                text += pair->first + L" = " + WritableValue(pair->second);
            } else {
                text += line.text;
            }
            text += kCrLf;
            if (!line.text.empty())
                end = text.size();
        }
        text.resize(end);
        text += kCrLf;
    }
    return text;
}

bool CIniFile::Save(const TString& path) {
    const TString text = Serialize();
    if (!WriteTextFileAtomically(path, text))
        return false;
    m_path = path;
    m_modified = false;
    m_changes.clear();
    m_seen = SeenText(TStringView(text).substr(1));
    return true;
}

bool CIniFile::SaveIfModified() {
    return m_modified && !m_readFailed && TakeInChangesOnDisk() && Save(m_path);
}

CIniFile::Section* CIniFile::FindSection(const TString& name) {
    for (Section& section : m_sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

const CIniFile::Section* CIniFile::FindSection(const TString& name) const {
    return const_cast<CIniFile*>(this)->FindSection(name);
}

bool CIniFile::Get(const TString& section, const TString& key, TString& value) const {
    value.clear();
    const Section* found = FindSection(section);
    if (!found)
        return false;
    auto pair = found->keys.find(key);
    if (pair == found->keys.end())
        return false;
    value = pair->second;
    return true;
}

bool CIniFile::Set(const TString& section, const TString& key, const TString& value,
                   bool addIfMissing) {
    Section* found = FindSection(section);
    if (!found || !CanHoldKey(key))
        return false;
    auto pair = found->keys.find(key);
    if (pair == found->keys.end()) {
        if (!addIfMissing)
            return false;
        // Added with an empty value, it is not counted as a change.
        PutKey(*found, key, value, false);
        Record({Change::Kind::AddValue, section, key, value});
        if (!value.empty())
            m_modified = true;
        return true;
    }
    if (addIfMissing && pair->second == value)
        return true;
    pair->second = value;
    Record({Change::Kind::SetValue, section, key, value});
    m_modified = true;
    return true;
}

bool CIniFile::AddSection(const TString& name) {
    if (FindSection(name) || !CanHoldSectionName(name))
        return false;
    Section section;
    section.name = name;
    m_sections.push_back(std::move(section));
    Record({Change::Kind::AddSection, name, TString(), TString()});
    m_modified = true;
    return true;
}

bool CIniFile::ClearSection(const TString& name) {
    Section* found = FindSection(name);
    if (!found)
        return false;
    ClearKeys(*found);
    Record({Change::Kind::ClearSection, name, TString(), TString()});
    m_modified = true;
    return true;
}

size_t CIniFile::GetSectionEntries(const TString& section, std::vector<TString>& keys,
                                   std::vector<TString>& values) const {
    keys.clear();
    values.clear();
    const Section* found = FindSection(section);
    if (!found)
        return 0;
    for (const auto& pair : found->keys) {
        keys.push_back(pair.first);
        values.push_back(pair.second);
    }
    return keys.size();
}
