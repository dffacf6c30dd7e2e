// The run dialog's pure rules: the history, what Execute makes of the text,
// the order of the command resolution over made-up look-ups, and the plan of
// the suggestion list.
#include <map>
#include <set>
#include <gtest/gtest.h>

#include "CommandResolution.h"
#include "Completion.h"
#include "FileStrFnc.h"
#include "Launch.h"
#include "IniFile.h"
#include "RunHistory.h"
#include "RunInput.h"
#include "TestSupport.h"

namespace {

// Both ends are included: Numbered(1, 3) gives cmd1, cmd2, cmd3. With from above to the result is
// empty.
std::vector<TString> Numbered(int from, int to) {
    std::vector<TString> texts;
    for (int i = from; i <= to; ++i)
        texts.push_back(L"cmd" + std::to_wstring(i));
    return texts;
}

} // namespace

// --- History ---------------------------------------------------------------------

TEST(RunHistory, NewTextsGoFirstAndRepeatsMoveUpWithoutDuplicates) {
    std::vector<TString> list;
    AddToHistory(list, L"notepad", RUN_HISTORY_MAX);
    AddToHistory(list, L"calc", RUN_HISTORY_MAX);
    EXPECT_EQ(list, (std::vector<TString>{L"calc", L"notepad"}));
    // The list is calc, notepad at this point, so the repeat takes notepad from the second place
    // to the first and the size stays 2.
    AddToHistory(list, L"notepad", RUN_HISTORY_MAX);
    EXPECT_EQ(list, (std::vector<TString>{L"notepad", L"calc"}));
    // Equal means equal: another case is another entry.
    AddToHistory(list, L"Notepad", RUN_HISTORY_MAX);
    EXPECT_EQ(list, (std::vector<TString>{L"Notepad", L"notepad", L"calc"}));
}

TEST(RunHistory, TheNewestOfAFullListReplacesTheOldest) {
    std::vector<TString> list;
    // Texts are added oldest first, so the last one added, cmd50, ends up in front. The literal 50
    // here also pins RUN_HISTORY_MAX: with another limit the size check below would fail.
    for (const TString& text : Numbered(1, 50))
        AddToHistory(list, text, RUN_HISTORY_MAX);
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front(), L"cmd50");
    EXPECT_EQ(list.back(), L"cmd1");
    // One text more than fits: cmd51 goes in front and cmd1 drops off the end, which leaves cmd51,
    // cmd50 and so on down to cmd2.
    AddToHistory(list, L"cmd51", RUN_HISTORY_MAX);
    EXPECT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front(), L"cmd51");
    EXPECT_EQ(list.back(), L"cmd2") << "the oldest went";
    EXPECT_EQ(list[1], L"cmd50");
    // A repeat in a full list only moves.
    AddToHistory(list, L"cmd2", RUN_HISTORY_MAX);
    EXPECT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front(), L"cmd2");
    EXPECT_EQ(list.back(), L"cmd3");
}

TEST(RunHistory, StoredHistoryIsTakenInItsOrderAndSavedWithTwoDigitKeys) {
    // The history is a global shared by the whole test program, so it is cleared here and again at
    // the end. Otherwise texts of another test would mix with these, or these would leak into a
    // later one.
    g_runHistory.clear();
    // A stored list is already newest first, so a repeat is dropped and the earlier place counts:
    // the second "second" changes nothing. AddToHistory treats a repeat the other way round and
    // moves it to the front.
    AddAllToHistory({L"first", L"second", L"third", L"second"});
    EXPECT_EQ(g_runHistory, (std::vector<TString>{L"first", L"second", L"third"}));

    EXPECT_EQ(HistoryKey(1), L"01");
    EXPECT_EQ(HistoryKey(9), L"09");
    EXPECT_EQ(HistoryKey(10), L"10");
    EXPECT_EQ(HistoryKey(50), L"50");

    nbtest::TempDir dir;
    CIniFile ini(dir / L"NB.ini", true);
    ini.AddSection(L"history");
    // Fills the section with more keys than the 12 texts saved next. SaveHistory has to remove the
    // surplus as well as overwrite 01 to 12, or old texts would come back with the next load.
    for (int i = 1; i <= 60; ++i)
        ini.Set(L"history", HistoryKey(i), L"old", true);
    std::vector<TString> list = Numbered(1, 12);
    SaveHistory(ini, list);
    std::vector<TString> keys, values;
    ASSERT_EQ(ini.GetSectionEntries(L"history", keys, values), 12u) << "older keys are gone";
    // The number in the key carries the order: the first text of the list is stored under 01 and
    // the twelfth under 12, and reading the section gives them back in that order.
    EXPECT_EQ(keys.front(), L"01");
    EXPECT_EQ(keys.back(), L"12");
    EXPECT_EQ(values, list);
    // An empty list is a valid save and leaves no entries behind, which is how a cleared history
    // reaches the file.
    SaveHistory(ini, {});
    EXPECT_EQ(ini.GetSectionEntries(L"history", keys, values), 0u);
    g_runHistory.clear();
}

TEST(RunHistory, FailedTextsLeaveTheList) {
    std::vector<TString> list = {L"a", L"b", L"a"};
    // Every equal text goes, not just the first one found: of a, b, a only b is left.
    RemoveFromHistory(list, L"a");
    EXPECT_EQ(list, (std::vector<TString>{L"b"}));
}

TEST(RunInputRules, SpecialTextsAndDroppedFiles) {
    // Special texts match exactly: ":Exit" with a capital and " -clear" with a leading space are
    // ordinary commands. The kind does not decide about properties by itself, since ":exit" is
    // special and still has them, while the empty text and both clear forms have none.
    struct Row {
        const wchar_t* text;
        RunInput kind;
        bool properties;
    } rows[] = {
        {L"", RunInput::Close, false},         {L"-clear", RunInput::Clear, false},
        {L":clear", RunInput::Clear, false},   {L":exit", RunInput::Exit, true},
        {L":Exit", RunInput::Command, true},   {L" -clear", RunInput::Command, true},
        {L"notepad", RunInput::Command, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ClassifyRunInput(row.text), row.kind) << nbtest::Narrow(row.text);
        EXPECT_EQ(HasProperties(row.text), row.properties) << nbtest::Narrow(row.text);
    }
    // A dropped path gets quotes so that its spaces do not split it into a program and arguments.
    // A path that already has them is left as it is and not quoted twice.
    EXPECT_EQ(DroppedFileText(L"C:\\My Files\\a.txt"), L"\"C:\\My Files\\a.txt\"");
    EXPECT_EQ(DroppedFileText(L"\"C:\\a.txt\""), L"\"C:\\a.txt\"");
}

TEST(RunInputRules, CtrlElevatesProgramsFromVersionSixOn) {
    // Three conditions must hold together for elevation: Ctrl is down, the major version is at
    // least 6, and the command names a program or script rather than a document. Each row with
    // false misses exactly one of them.
    struct Row {
        const wchar_t* command;
        bool ctrl;
        unsigned long major;
        bool elevated;
    } rows[] = {
        {L"\"C:\\Tools\\x.exe\" -a", true, 10, true}, // Windows 10 and 11 report 10
        {L"\"C:\\Tools\\x.exe\" -a", true, 6, true},
        {L"\"C:\\Tools\\x.exe\" -a", true, 5, false},
        {L"\"C:\\Tools\\x.exe\" -a", false, 10, false},
        {L"\"C:\\Tools\\run.cmd\"", true, 10, true},
        {L"\"C:\\Data\\report.pdf\"", true, 10, false}, // a document: the default verb
    };
    for (const Row& row : rows) {
        const wchar_t* verb = RunVerb(row.command, row.ctrl, row.major);
        // RunVerb may return null, and building a TString from a null pointer is undefined, so the
        // pointer is tested first. Null and any verb other than runas both count as not elevated.
        EXPECT_EQ(verb != nullptr && TString(verb) == L"runas", row.elevated)
            << nbtest::Narrow(row.command) << " " << row.major;
    }
}

// --- Resolution order --------------------------------------------------------------

namespace {

// Look-ups made of tables. Paths compare without regard to case, like the
// file system. `icon` records which source gave the preview's icon.
class TableLookups : public ResolveLookups {
public:
    // The id must not be 0, because FindCommand returns 0 to say that no entry has the name.
    struct Entry {
        UINT id;
        TString command;
    };
    // Only the name being looked up is lowered, never the keys of the table. A key written here
    // with a capital letter could not be found; the same holds for the other tables keyed by
    // lower-case text.
    std::map<TString, Entry> entries;        // lower-case name
    std::set<TString> binaries;              // lower-case paths GetBinaryTypeW accepts
    std::set<TString> documents;             // lower-case paths of existing documents
    std::set<TString> withIcons;             // lower-case paths that have an icon
    // Only the key part is lower-case. The value name after the bar keeps its case and must match
    // the one asked for exactly.
    std::map<TString, TString> registry;     // key + "|" + value name
    std::map<TString, TString> associations; // lower-case name
    TString pathVariable;
    // Kept apart from pathVariable so that a failed read can be played while the variable still
    // has text in it.
    bool hasPath = true;
    TString icon;

    // Returns the entry's id and fills in its command. When the name is unknown the result is 0
    // and the command stays untouched.
    UINT FindCommand(const TString& name, TString& command) override {
        auto found = entries.find(Lower(name));
        if (found == entries.end())
            return 0;
        command = found->second.command;
        return found->second.id;
    }
    // Plays a launcher that lives in C:\NB: ".\tools\x.exe" becomes "C:\NB\tools\x.exe" and
    // "..\x.exe" becomes "C:\x.exe". A path without such a beginning is left alone and reported as
    // false.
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
        // The value is handed over even when the result is false, so a resolver that ignored the
        // result would go on to search these folders.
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
        // Clearing first means that an empty icon after the call says no source had one, and not
        // that an earlier choice is still standing.
        icon.clear();
        for (const IconSource& source : choice) {
            // An entry ends the search without a look at withIcons, so sources listed after it are
            // never reached.
            if (source.kind == IconSource::Kind::Entry) {
                icon = L"entry " + std::to_wstring(source.id);
                return;
            }
            // Both path kinds go through the same icon table; the prefix "large " or "path "
            // records which kind was asked for, so the expected texts can tell them apart.
            if (HasLargeIcon(source.path)) {
                icon =
                    (source.kind == IconSource::Kind::Large ? L"large " : L"path ") + source.path;
                return;
            }
        }
    }
    bool HasLargeIcon(const TString& path) override { return withIcons.count(Lower(path)) != 0; }

    // The text is taken by value, so ToLower works on a copy and the caller's string keeps its
    // case.
    static TString Lower(TString text) { return ToLower(text); }
};

// Builds the table key for a look-up with an empty value name, which is why nothing follows the
// bar. It has to have the same form as the key ReadRegisteredString puts together, or the entry is
// never found.
TString AppPaths(const TString& name) {
    return TableLookups::Lower(TString(kAppPathsKey) + name) + L"|";
}

// The value name is added after the lowering, so it keeps its capital D as the look-up needs.
TString Debugger(const TString& name) {
    return TableLookups::Lower(TString(kImageOptionsKey) + name) + L"|Debugger";
}

// A small world: a menu, App Paths, a PATH of three folders (one empty piece),
// a registered debugger and a document type.
TableLookups World() {
    TableLookups world;
    world.entries[L"notes"] = {3500, L"\"C:\\Tools\\np.exe\" -x"};
    // This name is in the menu and also in App Paths below, with different programs, so the result
    // shows which of the two was asked first.
    world.entries[L"winword"] = {3501, L"\"C:\\Menu\\word.exe\""};
    world.registry[AppPaths(L"winword.exe")] = L"C:\\Office\\WINWORD.EXE";
    world.registry[AppPaths(L"excel.exe")] = L"C:\\Office\\EXCEL.EXE";
    world.registry[Debugger(L"notepad.exe")] = L"C:\\Dbg\\dbg.exe";
    // A debugger is registered for lonely.exe, but no other table knows that name. Resolving
    // "lonely" must therefore not end at never.exe. The name gadget differs in having an icon of
    // its own, and that is enough for its debugger to be used.
    world.registry[Debugger(L"lonely.exe")] = L"C:\\Dbg\\never.exe";
    world.registry[Debugger(L"gadget.exe")] = L"C:\\Dbg\\dbg.exe";
    // The third piece ends in a backslash and the others do not, so joining a folder and a name
    // must cope with both. calc.exe exists in C:\W and in C:\S, and the earlier folder has to win;
    // notepad.exe is only in the last one.
    world.pathVariable = L"C:\\A;;C:\\W\\;C:\\S";
    world.binaries = {L"c:\\w\\calc.exe",      L"c:\\s\\calc.exe",     L"c:\\s\\notepad.exe",
                      L"c:\\nb\\tools\\x.exe", L"c:\\my tools\\x.exe", L"c:\\a\\mytool.bat"};
    // The name readme.txt is a document here and also has an associated program below. Its row
    // checks that the document itself is the result and not that program.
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
    // The rows depend on the tables of World. For example "notepad readme.txt" is split after the
    // first word, notepad is found as C:\S\notepad.exe, the debugger registered for notepad.exe
    // takes its place, and the typed argument is kept behind it.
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
        // Each row gets its own tables, because the icon is stored in them. With shared ones, an
        // icon left by one row could satisfy the next.
        TableLookups lookups = World();
        EXPECT_EQ(ResolveTypedCommand(row.typed, lookups), row.command) << row.why;
        EXPECT_EQ(lookups.icon, row.icon) << row.why;
    }
}

TEST(CommandResolutionOrder, WithoutPathTheSearchEndsQuietly) {
    TableLookups lookups = World();
    // The variable still lists C:\W, where calc.exe exists, so only a resolver that heeds the
    // failed read comes back with the quoted text.
    lookups.hasPath = false;
    EXPECT_EQ(ResolveTypedCommand(L"calc", lookups), L"\"calc\"");
}

TEST(CommandResolutionRules, TypedPathsAndPathCandidates) {
    // Stands in for the full path function and never refuses, so every false in the table is the
    // decision of MakeTypedPathAbsolute itself. It must not be called for ".": that text is
    // shorter than the two characters cut off, and substr would throw. Unlike TableLookups, it
    // maps "..\" to C:\NB as well.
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
    // The text is changed in place, so both the result and the text are checked. In the quoted row
    // the quotes and the arguments after them must survive the change.
    for (const Row& row : rows) {
        TString text = row.typed;
        EXPECT_EQ(MakeTypedPathAbsolute(text, fake), row.changed) << nbtest::Narrow(row.typed);
        EXPECT_EQ(text, row.result);
    }
    EXPECT_EQ(PathCandidates(L"C:\\A;;C:\\B\\;", L"calc"),
              (std::vector<TString>{L"C:\\A\\calc.exe", L"C:\\B\\calc.exe"}));
    // The extension is recognised in any case, so ".EXE" does not get a second ".exe" behind it.
    EXPECT_EQ(PathCandidates(L"C:\\A", L"tool.EXE"), (std::vector<TString>{L"C:\\A\\tool.EXE"}));
    // A missing opening quote is added and an existing one is kept, while the closing quote is
    // added in all three cases. A lone quote thus becomes an empty quoted text.
    EXPECT_EQ(QuoteText(L"a b"), L"\"a b\"");
    EXPECT_EQ(QuoteText(L"\"a b"), L"\"a b\"");
    EXPECT_EQ(QuoteText(L"\""), L"\"\"");
}

// --- Completion plan ----------------------------------------------------------------

namespace {

// Describes one step of typing, from the text before to the text now. A count of 0 means the last
// search found nothing and a positive one means a list is active; the default -1 is neither, so a
// search is allowed. The selection and caret flags keep their defaults, with which forward typing
// is accepted.
CompletionInput Typing(const TString& last, const TString& typed, int count = -1) {
    CompletionInput input;
    input.lastTyped = last;
    input.typed = typed;
    input.completionCount = count;
    return input;
}

// Fixed answers for the two suggestion sources. The functions ignore the text they are given and
// append whatever the vectors hold, so any sorting or dropping seen in a plan was done by
// PlanCompletions.
struct Sources {
    std::vector<TString> paths;
    std::vector<TString> names;
    // Counts path searches only; asking for menu names does not change it.
    int searches = 0;
    CompletionSources Get() {
        CompletionSources sources;
        // The functions hold a pointer to this object, so it must outlive the CompletionSources it
        // returns, and later changes to its vectors take effect.
        sources.completePath = [this](const TString&, std::vector<TString>& out) {
            ++searches;
            out.insert(out.end(), paths.begin(), paths.end());
        };
        sources.menuNames = [this](const TString&, std::vector<TString>& out) {
            out.insert(out.end(), names.begin(), names.end());
        };
        return sources;
    }
};

} // namespace

TEST(CompletionPlan, SuggestionsBeginningWithTheTextComeFirstThenHistory) {
    Sources sources;
    sources.names = {L"Reader", L"My reader", L"readme.txt"};
    CompletionInput input = Typing(L"rea", L"read");
    input.history = {L"notepad readme.txt", L"calc", L"README.TXT"};
    CompletionPlan plan = PlanCompletions(input, sources.Get());
    ASSERT_EQ(plan.action, CompletionPlan::Offer);
    // History entries containing the text, then menu names not offered yet;
    // those beginning with the text first, the order kept within both groups.
    EXPECT_EQ(plan.list, (std::vector<TString>{L"README.TXT", L"Reader", L"notepad readme.txt",
                                               L"My reader", L"calc"}));
    // Only four of the five entries count as suggestions: calc does not contain "read" and merely
    // follows as the rest of the history. The menu's readme.txt is missing because README.TXT was
    // already offered and case is ignored.
    EXPECT_EQ(plan.count, 4);
    // Two entries begin with the typed text, README.TXT and Reader; the other two suggestions only
    // contain it.
    EXPECT_EQ(plan.inlineChoice, 2);
    EXPECT_TRUE(plan.openList);
}

TEST(CompletionPlan, InlineChoiceAndOpenList) {
    // In each row the inline choice equals the number of paths that begin with "C:\Pro". The list
    // stays closed when there is nothing to show or when a single path begins with the text; a
    // single path that does not begin with it opens the list.
    struct Row {
        std::vector<TString> paths;
        int inlineChoice;
        bool open;
    } rows[] = {
        {{L"C:\\Program Files"}, 1, false},
        {{L"C:\\Program Files", L"C:\\ProgramData"}, 2, true},
        {{L"C:\\Program Files", L"C:\\x\\Pro"}, 1, true},
        {{L"C:\\x\\Pro"}, 0, true},
        {{}, 0, false},
    };
    for (const Row& row : rows) {
        Sources sources;
        sources.paths = row.paths;
        CompletionPlan plan = PlanCompletions(Typing(L"C:\\Pr", L"C:\\Pro"), sources.Get());
        // Finding nothing is still an offer, with a count of 0. That count is what later keeps the
        // same miss from being searched again.
        ASSERT_EQ(plan.action, CompletionPlan::Offer);
        EXPECT_EQ(plan.inlineChoice, row.inlineChoice) << row.paths.size();
        EXPECT_EQ(plan.openList, row.open) << row.paths.size();
        EXPECT_EQ(plan.count, static_cast<int>(row.paths.size()));
    }
}

TEST(CompletionPlan, OnlyForwardTypingSearches) {
    Sources sources;
    sources.paths = {L"C:\\Program Files"};
    // A search needs the new text to be the old one plus at least one character, compared without
    // regard to case. Everything else resets the completion, except an empty text, which asks for
    // nothing at all.
    struct Row {
        CompletionInput input;
        CompletionPlan::Action action;
        const char* why;
    } rows[] = {
        {Typing(L"C:\\Pro", L"C:\\Pr"), CompletionPlan::Reset, "a character deleted"},
        {Typing(L"C:\\Pro", L"C:\\Pro"), CompletionPlan::Reset, "nothing new"},
        {Typing(L"D:\\", L"C:\\P"), CompletionPlan::Reset, "another text"},
        {Typing(L"c:\\pr", L"C:\\Pro"), CompletionPlan::Offer, "case does not matter"},
        {Typing(L"", L""), CompletionPlan::Nothing, "empty"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlanCompletions(row.input, sources.Get()).action, row.action) << row.why;
    // The same step from "C:\Pr" to "C:\Pro" is accepted with the default flags. A selection, or
    // below it a caret that is not at the end, is enough alone to turn it into a reset.
    CompletionInput selected = Typing(L"C:\\Pr", L"C:\\Pro");
    selected.nothingSelected = false;
    EXPECT_EQ(PlanCompletions(selected, sources.Get()).action, CompletionPlan::Reset);
    CompletionInput inside = Typing(L"C:\\Pr", L"C:\\Pro");
    inside.caretAtEnd = false;
    EXPECT_EQ(PlanCompletions(inside, sources.Get()).action, CompletionPlan::Reset);
}

TEST(CompletionPlan, AMissIsNotSearchedAgainUntilANewFolderLevel) {
    Sources sources;
    // Each row starts from a count of 0, a search that found nothing. Longer text cannot match
    // more in the same folder, so it is left alone, but a backslash at the end opens another
    // folder whose entries were not looked at yet.
    struct Row {
        const wchar_t* last;
        const wchar_t* typed;
        bool searches;
    } rows[] = {
        {L"xyzq", L"xyzqw", false},
        {L"C:\\nothin", L"C:\\nothing", false},
        {L"C:\\nothing", L"C:\\nothing\\", true},
        {L"xy", L"xyz", true}, // at most three characters
    };
    for (const Row& row : rows) {
        // The rows share one object, so the counter goes back to 0 before each of them.
        sources.searches = 0;
        CompletionPlan plan = PlanCompletions(Typing(row.last, row.typed, 0), sources.Get());
        EXPECT_EQ(plan.action == CompletionPlan::Offer, row.searches) << nbtest::Narrow(row.typed);
        EXPECT_EQ(sources.searches, row.searches ? 1 : 0);
        EXPECT_EQ(plan.count, 0);
    }
}

TEST(CompletionPlan, AnActiveListNarrowsWithoutSearching) {
    Sources sources;
    CompletionInput input = Typing(L"C:\\Progr", L"C:\\Progra", 3);
    // "C:\Progr" falls out because it does not contain the longer "C:\Progra". The last entry
    // stays, since containing the text is enough, and the new count of 3 includes it.
    input.list = {L"C:\\Program Files", L"C:\\ProgramData", L"C:\\Progr", L"my C:\\Progra x"};
    CompletionPlan plan = PlanCompletions(input, sources.Get());
    EXPECT_EQ(sources.searches, 0);
    EXPECT_EQ(plan.list,
              (std::vector<TString>{L"C:\\Program Files", L"C:\\ProgramData", L"my C:\\Progra x"}));
    EXPECT_EQ(plan.count, 3);
    // A new folder level searches again.
    input = Typing(L"C:\\Program Files", L"C:\\Program Files\\", 3);
    // The added backslash leads into another folder, so the active list cannot answer and exactly
    // one search follows.
    PlanCompletions(input, sources.Get());
    EXPECT_EQ(sources.searches, 1);
}

TEST(CompletionRules, TypedPathsForTheFolderSearch) {
    // The text is cut after its last backslash, which stays with the folder; the name part may be
    // empty. No backslash, a wildcard, or a quote that closes before the end make it unfit for a
    // folder search.
    struct Row {
        const wchar_t* typed;
        bool ok;
        bool quoted;
        const wchar_t* folder;
        const wchar_t* name;
    } rows[] = {
        {L"C:\\Pro", true, false, L"C:\\", L"Pro"},
        {L"\"C:\\Program Files\\Com", true, true, L"C:\\Program Files\\", L"Com"},
        {L"C:\\Windows\\", true, false, L"C:\\Windows\\", L""},
        {L"notepad", false, false, L"", L""},
        {L"C:\\*.txt", false, false, L"", L""},
        {L"C:\\a?", false, false, L"", L""},
        {L"\"C:\\a\" b\\", false, false, L"", L""},
    };
    for (const Row& row : rows) {
        TypedPath path;
        ASSERT_EQ(SplitTypedPath(row.typed, path), row.ok) << nbtest::Narrow(row.typed);
        // For a refused text the parts are not looked at, only the refusal counts.
        if (!row.ok)
            continue;
        EXPECT_EQ(path.quoted, row.quoted);
        EXPECT_EQ(path.folder, row.folder);
        EXPECT_EQ(path.namePart, row.name);
        // An opening quote is taken off when splitting and put back in the suggestion, without a
        // closing one: typing "Com" after the quoted folder suggests the folder followed by
        // Common, with the quote in front.
        EXPECT_EQ(PathSuggestion(path, L"Common"),
                  (row.quoted ? L"\"" : L"") + TString(row.folder) + L"Common");
    }
    // Letter, colon and backslash are all needed, so a network path and a bare "C:" are refused.
    EXPECT_TRUE(IsDrivePath(L"C:\\"));
    EXPECT_FALSE(IsDrivePath(L"\\\\server\\share\\"));
    EXPECT_FALSE(IsDrivePath(L"C:"));
    // The first argument says whether the entry is a folder, the second whether it is hidden. An
    // entry needs the flag for its own kind, and a hidden one needs MATCH_HIDDEN as well.
    EXPECT_TRUE(AcceptsFolderEntry(false, false, MATCH_FILES));
    EXPECT_FALSE(AcceptsFolderEntry(true, false, MATCH_FILES));
    EXPECT_FALSE(AcceptsFolderEntry(false, true, MATCH_FILES | MATCH_FOLDERS));
    EXPECT_TRUE(AcceptsFolderEntry(true, true, MATCH_FOLDERS | MATCH_HIDDEN));
}

TEST(CompletionRules, CaseInsensitiveComparisons) {
    EXPECT_TRUE(ContainsNoCase(L"Notepad README.txt", L"readme"));
    EXPECT_FALSE(ContainsNoCase(L"notepad", L"pads"));
    EXPECT_TRUE(EqualsNoCase(L"C:\\Windows", L"c:\\WINDOWS"));
    EXPECT_FALSE(EqualsNoCase(L"C:\\Windows", L"Windows"));
    EXPECT_TRUE(StartsWithNoCase(L"Program Files", L"prog"));
    // A prefix longer than the text is simply no match.
    EXPECT_FALSE(StartsWithNoCase(L"Pro", L"prog"));
}
