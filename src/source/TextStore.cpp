#include "TextStore.h"

#include <cstdio>
#include <map>

#include "FileStrFnc.h"
#include "WinHandles.h"

namespace {

const wchar_t* const kTrimSet = L" \t\r\n";

struct TextStore {
    std::map<TString, int> ids;
    std::map<int, TString> texts;
    int lastId = kFirstTextId - 1;

    // The table's identifiers get their numbers before anything else can
    // register a name, so the TextId constants always match.
    TextStore() {
        for (const TextRecord& record : kTexts)
            Register(record.name);
    }

    int Register(const TString& name) {
        auto found = ids.find(name);
        if (found != ids.end())
            return found->second;
        ids.emplace(name, ++lastId);
        return lastId;
    }
};

TextStore& Store() {
    static TextStore store;
    return store;
}

// Calls `handle` for every line of a UTF-16 LE file with byte order mark,
// including a last line that has no line break, until it returns false. False
// when the file cannot be read or has no byte order mark.
template <typename Handler> bool ForEachLine(const TString& path, Handler handle) {
    TString text;
    if (!ReadTextFile(path, text))
        return false;
    TString line;
    size_t pos = 0;
    for (;;) {
        bool more = ReadLine(text, pos, line);
        if (more || !line.empty()) {
            if (!handle(line))
                return true;
        }
        if (!more)
            return true;
    }
}

// Removes all texts, then sets the text of every entry (a TextPair or a
// TextRecord).
template <typename Entry> void ReplaceTexts(const Entry* table, size_t count) {
    auto& texts = Store().texts;
    texts.clear();
    for (size_t i = 0; i < count; ++i)
        texts[table[i].id] = table[i].text ? table[i].text : L"";
}

} // namespace

int RegisterTextId(const TString& name) {
    return Store().Register(name);
}

bool RegisterTextIds() {
    bool allMatch = true;
    for (size_t i = 0; i < kTextIdCount; ++i)
        allMatch = RegisterTextId(kTexts[i].name) == kFirstTextId + static_cast<int>(i) && allMatch;
    return allMatch;
}

const TString& GetText(int id) {
    static const TString empty;
    const auto& texts = Store().texts;
    auto found = texts.find(id);
    return found == texts.end() ? empty : found->second;
}

void SetTexts(const TextPair* table, size_t count) {
    ReplaceTexts(table, count);
}

TString FindLanguageFile(const TString& file) {
    if (file.find(L'\\') != TString::npos)
        return file;
    if (UniqueFile(_wfopen(file.c_str(), L"rb")))
        return file;
    return L".\\Lng\\" + file;
}

bool LoadLanguage(const TString& file) {
    ReplaceTexts(kTexts, kTextIdCount);
    if (file.empty())
        return true;
    return ParseLanguageFile(FindLanguageFile(file), L"==>", L";");
}

bool ParseLanguageFile(const TString& path, const TString& separator,
                       const TString& commentPrefix) {
    if (separator.empty() || (!commentPrefix.empty() && IsWhiteSpace(commentPrefix[0])))
        return false;
    TextStore& store = Store();
    return ForEachLine(path, [&](const TString& line) {
        if (!commentPrefix.empty() && line.compare(0, commentPrefix.size(), commentPrefix) == 0)
            return true;
        size_t sep = line.find(separator);
        if (sep == TString::npos)
            return true;
        TString name = line.substr(0, sep);
        TString text = line.substr(sep + separator.size());
        TrimChars(name, kTrimSet);
        TrimChars(text, kTrimSet);
        auto id = store.ids.find(name);
        if (id != store.ids.end())
            store.texts[id->second] = text;
        return true;
    });
}

TString GetLanguageFileProperty(const TString& file, const TString& property) {
    TString result;
    const TString wanted = L";" + property;
    ForEachLine(FindLanguageFile(file), [&](const TString& line) {
        size_t colon = line.find(L':');
        if (colon == TString::npos)
            return true;
        TString name = line.substr(0, colon);
        TrimChars(name, kTrimSet);
        if (name != wanted)
            return true;
        result = line.substr(colon + 1);
        TrimChars(result, kTrimSet);
        return false;
    });
    return result;
}
