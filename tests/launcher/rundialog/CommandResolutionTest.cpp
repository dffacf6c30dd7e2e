// The order of the command resolution, over made-up look-ups.
#include <algorithm>
#include <map>
#include <set>
#include <gtest/gtest.h>

#include "CommandResolution.h"
#include "FileStrFnc.h"
#include "Launch.h"
#include "TestSupport.h"

namespace {

// Look-ups made of tables. Paths compare without regard to case, like the
// file system. `icon` records which source gave the preview's icon.
class TableLookups : public ResolveLookups {
public:
    struct Entry {
        UINT id;
        TString command;
    };
    std::map<TString, Entry> entries;        // lower-case name
    std::set<TString> binaries;              // lower-case paths GetBinaryTypeW accepts
    std::set<TString> documents;             // lower-case paths of existing documents
    std::set<TString> withIcons;             // lower-case paths that have an icon
    std::map<TString, TString> registry;     // key + "|" + value name
    std::map<TString, TString> associations; // lower-case name
    TString pathVariable;
    bool hasPath = true;
    TString icon;
    std::vector<TString> menuAsked; // the names FindCommand was asked for

    UINT FindCommand(const TString& name, TString& command) override {
        menuAsked.push_back(name);
        auto found = entries.find(Lower(name));
        if (found == entries.end())
            return 0;
        command = found->second.command;
        return found->second.id;
    }
    bool MakeFullPath(TString& path) override {
        if (path.compare(0, 2, L".\\") == 0)
            path = L"C:\\NB\\" + path.substr(2);
        else if (path.compare(0, 3, L"..\\") == 0)
            path = L"C:\\" + path.substr(3);
        else
            return false;
        return true;
    }
    bool IsBinary(const TString& path) override { return binaries.count(Lower(path)) != 0; }
    bool ReadRegisteredString(const TString& key, const TString& valueName,
                              TString& value) override {
        auto found = registry.find(Lower(key) + L"|" + valueName);
        if (found == registry.end())
            return false;
        value = found->second;
        return true;
    }
    bool ReadPathVariable(TString& value) override {
        value = pathVariable;
        return hasPath;
    }
    bool AssociatedExecutable(const TString& name, TString& executable) override {
        auto found = associations.find(Lower(name));
        if (found == associations.end())
            return false;
        executable = found->second;
        return true;
    }
    bool IsDocument(const TString& path) override { return documents.count(Lower(path)) != 0; }
    // The icon the preview would show: the first source that has one (an
    // entry always has).
    void ChooseIcon(IconChoice choice) override {
        icon.clear();
        for (const IconSource& source : choice) {
            if (source.kind == IconSource::Kind::Entry) {
                icon = L"entry " + std::to_wstring(source.id);
                return;
            }
            if (HasLargeIcon(source.path)) {
                icon =
                    (source.kind == IconSource::Kind::Large ? L"large " : L"path ") + source.path;
                return;
            }
        }
    }
    bool HasLargeIcon(const TString& path) override { return withIcons.count(Lower(path)) != 0; }

    static TString Lower(TString text) { return ToLower(text); }
};

TString AppPaths(const TString& name) {
    return TableLookups::Lower(TString(kAppPathsKey) + name) + L"|";
}

TString Debugger(const TString& name) {
    return TableLookups::Lower(TString(kImageOptionsKey) + name) + L"|Debugger";
}

// A small world: a menu, App Paths, a PATH of three folders (one empty piece),
// a registered debugger and a document type.
TableLookups World() {
    TableLookups world;
    world.entries[L"notes"] = {3500, L"\"C:\\Tools\\np.exe\" -x"};
    world.entries[L"winword"] = {3501, L"\"C:\\Menu\\word.exe\""};
    world.registry[AppPaths(L"winword.exe")] = L"C:\\Office\\WINWORD.EXE";
    world.registry[AppPaths(L"excel.exe")] = L"C:\\Office\\EXCEL.EXE";
    world.registry[Debugger(L"notepad.exe")] = L"C:\\Dbg\\dbg.exe";
    world.registry[Debugger(L"lonely.exe")] = L"C:\\Dbg\\never.exe";
    world.registry[Debugger(L"gadget.exe")] = L"C:\\Dbg\\dbg.exe";
    world.pathVariable = L"C:\\A;;C:\\W\\;C:\\S";
    world.binaries = {L"c:\\w\\calc.exe",      L"c:\\s\\calc.exe",     L"c:\\s\\notepad.exe",
                      L"c:\\nb\\tools\\x.exe", L"c:\\my tools\\x.exe", L"c:\\a\\mytool.bat"};
    world.documents = {L"c:\\data\\report.pdf", L"readme.txt"};
    world.withIcons = {L"c:\\office\\excel.exe",
                       L"c:\\w\\calc.exe",
                       L"c:\\data\\report.pdf",
                       L"readme.txt",
                       L"c:\\dbg\\dbg.exe",
                       L"c:\\viewer\\view.exe",
                       L"gadget"};
    world.associations[L"readme.txt"] = L"C:\\Windows\\notepad.exe";
    world.associations[L"viewer"] = L"C:\\Viewer\\view.exe";
    return world;
}

} // namespace

TEST(CommandResolutionOrder, EveryStepInItsPlace) {
    struct Row {
        const wchar_t* typed;
        const wchar_t* command;
        const wchar_t* icon;
        const char* why;
    } rows[] = {
        {L"", L"", L"", "nothing typed"},
        {L"notes", L"\"C:\\Tools\\np.exe\" -x", L"entry 3500", "menu entry"},
        {L"NOTES", L"\"C:\\Tools\\np.exe\" -x", L"entry 3500", "names ignore case"},
        {L"notes a.txt", L"\"C:\\Tools\\np.exe\" -x a.txt", L"entry 3500",
         "menu entry with typed arguments"},
        {L"winword", L"\"C:\\Menu\\word.exe\"", L"entry 3501", "the menu before App Paths"},
        {L"excel /safe", L"\"C:\\Office\\EXCEL.EXE\" /safe", L"path C:\\Office\\EXCEL.EXE",
         "App Paths, '.exe' added for the key"},
        {L"excel.exe", L"\"C:\\Office\\EXCEL.EXE\"", L"path C:\\Office\\EXCEL.EXE",
         "App Paths without a second '.exe'"},
        {L"calc", L"\"C:\\W\\calc.exe\"", L"large C:\\W\\calc.exe",
         "PATH: first folder holding it, empty pieces skipped"},
        {L"calc.exe 1+1", L"\"C:\\W\\calc.exe\" 1+1", L"large C:\\W\\calc.exe",
         "PATH without a second '.exe'"},
        {L"mytool.bat", L"\"mytool.bat\"", L"", "the PATH search looks for programs only"},
        {L"C:\\Data\\report.pdf", L"\"C:\\Data\\report.pdf\"", L"large C:\\Data\\report.pdf",
         "a document by its path"},
        {L".\\tools\\x.exe", L"\"C:\\NB\\tools\\x.exe\"", L"", "relative to the launcher"},
        {L"\"C:\\My Tools\\x.exe\" -v", L"\"C:\\My Tools\\x.exe\" -v", L"",
         "a quoted program with arguments"},
        {L"notepad readme.txt", L"\"C:\\Dbg\\dbg.exe\" readme.txt", L"path C:\\Dbg\\dbg.exe",
         "the debugger replaces the program found on the PATH"},
        {L"viewer", L"\"C:\\Viewer\\view.exe\"", L"large C:\\Viewer\\view.exe",
         "a name the system has registered"},
        {L"readme.txt", L"\"readme.txt\"", L"large readme.txt",
         "an existing document stays itself rather than its bare program"},
        {L"lonely", L"\"lonely\"", L"", "nothing found: no debugger either"},
        {L"gadget", L"\"C:\\Dbg\\dbg.exe\"", L"path C:\\Dbg\\dbg.exe",
         "a text the shell knows gets its debugger"},
        {L"\"half", L"\"half", L"", "a text starting with a quote is not quoted again"},
        {L"\"\"", L"", L"", "an empty program"},
    };
    for (const Row& row : rows) {
        TableLookups lookups = World();
        EXPECT_EQ(ResolveTypedCommand(row.typed, lookups), row.command) << row.why;
        EXPECT_EQ(lookups.icon, row.icon) << row.why;
        // The menu's answers are read before the resolution, on the menu's
        // thread: every name it asks for is among those read.
        const std::vector<TString> read = MenuNamesAsked(
            row.typed, [&lookups](TString& path) { return lookups.MakeFullPath(path); });
        for (const TString& name : lookups.menuAsked)
            EXPECT_TRUE(std::find(read.begin(), read.end(), name) != read.end())
                << row.why << ": " << nbtest::Narrow(name);
    }
}

TEST(CommandResolutionOrder, WithoutPathTheSearchEndsQuietly) {
    TableLookups lookups = World();
    lookups.hasPath = false;
    EXPECT_EQ(ResolveTypedCommand(L"calc", lookups), L"\"calc\"");
}

TEST(CommandResolutionRules, TypedPathsAndPathCandidates) {
    auto fake = [](TString& path) {
        path = L"C:\\NB\\" + path.substr(path[1] == L'.' ? 3 : 2);
        return true;
    };
    struct Row {
        const wchar_t* typed;
        const wchar_t* result;
        bool changed;
    } rows[] = {
        {L".\\x.exe", L"C:\\NB\\x.exe", true},
        {L"..\\x.exe -a", L"C:\\NB\\x.exe -a", true},
        {L"\".\\my x.exe\" -a \"b\"", L"\"C:\\NB\\my x.exe\" -a \"b\"", true},
        {L".", L".", false},
        {L"x.exe", L"x.exe", false},
        {L"C:\\.\\x.exe", L"C:\\.\\x.exe", false},
    };
    for (const Row& row : rows) {
        TString text = row.typed;
        EXPECT_EQ(MakeTypedPathAbsolute(text, fake), row.changed) << nbtest::Narrow(row.typed);
        EXPECT_EQ(text, row.result);
    }
    EXPECT_EQ(PathCandidates(L"C:\\A;;C:\\B\\;", L"calc"),
              (std::vector<TString>{L"C:\\A\\calc.exe", L"C:\\B\\calc.exe"}));
    EXPECT_EQ(PathCandidates(L"C:\\A", L"tool.EXE"), (std::vector<TString>{L"C:\\A\\tool.EXE"}));
    EXPECT_EQ(QuoteText(L"a b"), L"\"a b\"");
    EXPECT_EQ(QuoteText(L"\"a b"), L"\"a b\"");
    EXPECT_EQ(QuoteText(L"\""), L"\"\"");
}
