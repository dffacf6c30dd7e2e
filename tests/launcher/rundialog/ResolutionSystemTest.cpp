// Command resolution and path completion on the running system: a fixture
// folder, the test prefix's registry (App Paths, a registered debugger, a
// document type), a PATH of several folders and a main menu from a command file.
#include <algorithm>
#include <string>
#include <gtest/gtest.h>

#include "CommandResolution.h"
#include "Completion.h"
#include "FileStrFnc.h"
#include "Launch.h"
#include "FolderMatches.h"
#include "LookupSnapshot.h"
#include "MenuWithIcon.h"
#include "SystemLookups.h"
#include "TestSupport.h"

using namespace nbtest;

namespace {

// A key (under HKEY_LOCAL_MACHINE unless another hive is given) with one
// string value, removed with the guard.
class RegistryValue {
public:
    RegistryValue(const TString& key, const wchar_t* name, const TString& value,
                  DWORD type = REG_SZ, HKEY hive = HKEY_LOCAL_MACHINE)
        : m_hive(hive), m_key(key) {
        HKEY opened = nullptr;
        m_ok = RegCreateKeyExW(hive, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened,
                               nullptr) == ERROR_SUCCESS;
        if (!m_ok)
            return;
        m_ok = RegSetValueExW(opened, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
               ERROR_SUCCESS;
        RegCloseKey(opened);
    }
    ~RegistryValue() { RegDeleteTreeW(m_hive, m_key.c_str()); }
    bool Ok() const { return m_ok; }

private:
    HKEY m_hive;
    TString m_key;
    bool m_ok = false;
};

class EnvironmentValue {
public:
    EnvironmentValue(const wchar_t* name, const TString& value) : m_name(name) {
        wchar_t old[32768] = {};
        m_had = GetEnvironmentVariableW(name, old, 32768) != 0;
        m_old = old;
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~EnvironmentValue() { SetEnvironmentVariableW(m_name, m_had ? m_old.c_str() : nullptr); }

private:
    const wchar_t* m_name;
    TString m_old;
    bool m_had = false;
};

bool CopyHelper(const TString& to) {
    return CopyFileW((ProgramDir() + L"\\recordargs.exe").c_str(), to.c_str(), FALSE) != FALSE;
}

struct Fixture {
    TempDir dir;
    TString helper = dir / L"tools\\x.exe";
    Fixture() {
        for (const wchar_t* folder : {L"tools", L"p1", L"p2", L"p3", L"word", L"dbg"})
            MakeDirs(dir / folder);
        CopyHelper(helper);
        CopyHelper(dir / L"p2\\nbcalc.exe");
        CopyHelper(dir / L"p3\\nbcalc.exe");
        CopyHelper(dir / L"word\\nbword.exe");
        CopyHelper(dir / L"dbg\\dbg.exe");
        WriteBytes(dir / L"p1\\nbtool.bat", std::string("@echo off\r\n"));
        WriteBytes(dir / L"report.txt", std::string("report"));
        WriteBytes(dir / L"sample.nbtdoc", std::string("sample"));
        WriteUtf16(dir / L"NBCmd.txt", L"Record = \"" + helper + L"\" fixed\r\n");
    }
};

TString Quoted(const TString& text) {
    return L"\"" + text + L"\"";
}

} // namespace

TEST(ResolutionOnTheSystem, MenuRegistryPathAndFiles) {
    Fixture fx;
    CurrentDir inFixture(fx.dir.Path());
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    ASSERT_EQ(menu.LoadCommands(fx.dir / L"NBCmd.txt", 3500), 1);
    RegistryValue appPath(TString(kAppPathsKey) + L"nbtestword.exe", nullptr,
                          fx.dir / L"word\\nbword.exe");
    ASSERT_TRUE(appPath.Ok());
    // App Paths values of both types in both hives; the user's hive comes first.
    EnvironmentValue fixtureVariable(L"NBTESTDIR", fx.dir.Path());
    const TString app = TString(kAppPathsKey);
    RegistryValue expanding(app + L"nbexpand.exe", nullptr, L"%NBTESTDIR%\\word\\nbword.exe",
                            REG_EXPAND_SZ);
    RegistryValue user(app + L"nbuser.exe", nullptr, fx.dir / L"p3\\nbcalc.exe", REG_SZ,
                       HKEY_CURRENT_USER);
    RegistryValue userExpanding(app + L"nbuserx.exe", nullptr, L"%NBTESTDIR%\\tools\\x.exe",
                                REG_EXPAND_SZ, HKEY_CURRENT_USER);
    RegistryValue bothMachine(app + L"nbboth.exe", nullptr, fx.dir / L"word\\nbword.exe");
    RegistryValue bothUser(app + L"nbboth.exe", nullptr, fx.dir / L"p3\\nbcalc.exe", REG_SZ,
                           HKEY_CURRENT_USER);
    RegistryValue binary(app + L"nbbinary.exe", nullptr, fx.dir / L"word\\nbword.exe", REG_BINARY);
    ASSERT_TRUE(expanding.Ok() && user.Ok() && userExpanding.Ok() && bothMachine.Ok() &&
                bothUser.Ok() && binary.Ok());
    EnvironmentValue path(L"PATH", fx.dir / L"p1;;" + fx.dir / L"p2\\;" + fx.dir / L"p3");
    // A document type whose program is the helper.
    RegistryValue docType(L"Software\\Classes\\.nbtdoc", nullptr, L"NbtDoc");
    RegistryValue docOpen(L"Software\\Classes\\NbtDoc\\shell\\open\\command", nullptr,
                          Quoted(fx.dir / L"word\\nbword.exe") + L" \"%1\"");
    ASSERT_TRUE(docType.Ok() && docOpen.Ok());
    TString viewer;
    ASSERT_TRUE(GetAssociatedExecutable(L"sample.nbtdoc", viewer)) << "the type is known";

    struct Row {
        TString typed;
        TString command;
        const char* why;
    } rows[] = {
        {L"record", Quoted(fx.helper) + L" fixed", "a menu entry"},
        {L"RECORD more words", Quoted(fx.helper) + L" fixed more words", "entry and arguments"},
        {L"nbtestword", Quoted(fx.dir / L"word\\nbword.exe"), "App Paths"},
        {L"nbtestword.exe /x", Quoted(fx.dir / L"word\\nbword.exe") + L" /x",
         "App Paths, typed with '.exe'"},
        {L"nbexpand", Quoted(fx.dir / L"word\\nbword.exe"), "App Paths, REG_EXPAND_SZ"},
        {L"nbuser", Quoted(fx.dir / L"p3\\nbcalc.exe"), "App Paths of the user"},
        {L"nbuserx -q", Quoted(fx.helper) + L" -q", "App Paths of the user, REG_EXPAND_SZ"},
        {L"nbboth", Quoted(fx.dir / L"p3\\nbcalc.exe"),
         "the user's App Paths before the machine's"},
        {L"nbbinary", L"\"nbbinary\"", "an App Paths value that is no string is not used"},
        {L"nbcalc", Quoted(fx.dir / L"p2\\nbcalc.exe"), "the first PATH folder holding it"},
        {L"nbcalc.exe 1", Quoted(fx.dir / L"p2\\nbcalc.exe") + L" 1", "no second '.exe'"},
        {fx.dir / L"report.txt", Quoted(fx.dir / L"report.txt"), "a document by its path"},
        {L".\\tools\\x.exe -v", Quoted(fx.helper) + L" -v", "a path relative to the launcher"},
        {L"sample.nbtdoc", L"\"sample.nbtdoc\"", "a document here stays itself"},
    };
    // The run box reads PATH listings and registered names once when it opens;
    // its answers are the system's.
    const std::unique_ptr<LookupSnapshot> snapshot = LookupSnapshot::Take();
    for (const Row& row : rows) {
        SystemLookups lookups(&menu);
        EXPECT_EQ(ResolveTypedCommand(row.typed, lookups), row.command) << row.why;
        SystemLookups kept(&menu, snapshot.get());
        EXPECT_EQ(ResolveTypedCommand(row.typed, kept), row.command) << row.why << ", read once";
    }
    // The icons: the entry's target, the registered program, the document.
    for (const TString& typed :
         {TString(L"record"), TString(L"nbtestword"), fx.dir / L"report.txt"}) {
        SystemLookups lookups(&menu);
        ResolveTypedCommand(typed, lookups);
        EXPECT_TRUE(lookups.TakeIcon()) << Narrow(typed);
    }
    // GetBinaryTypeW takes programs only: a batch file on the PATH is not one.
    SystemLookups lookups(&menu);
    EXPECT_TRUE(lookups.IsBinary(fx.dir / L"p2\\nbcalc.exe"));
    EXPECT_FALSE(lookups.IsBinary(fx.dir / L"p1\\nbtool.bat"));
    EXPECT_NE(ResolveTypedCommand(L"nbtool.bat", lookups), Quoted(fx.dir / L"p1\\nbtool.bat.exe"));
}

TEST(ResolutionOnTheSystem, ARegisteredDebuggerReplacesTheProgram) {
    Fixture fx;
    EnvironmentValue path(L"PATH", fx.dir / L"p2");
    SystemLookups lookups(nullptr);
    EXPECT_EQ(ResolveTypedCommand(L"nbcalc a b", lookups),
              Quoted(fx.dir / L"p2\\nbcalc.exe") + L" a b");
    const std::unique_ptr<LookupSnapshot> before = LookupSnapshot::Take();
    RegistryValue debugger(TString(kImageOptionsKey) + L"nbcalc.exe", L"Debugger",
                           fx.dir / L"dbg\\dbg.exe");
    ASSERT_TRUE(debugger.Ok());
    EXPECT_EQ(ResolveTypedCommand(L"nbcalc a b", lookups),
              Quoted(fx.dir / L"dbg\\dbg.exe") + L" a b");
    // Also for a program typed with its path.
    EXPECT_EQ(ResolveTypedCommand(fx.dir / L"p3\\nbcalc.exe", lookups),
              Quoted(fx.dir / L"dbg\\dbg.exe"));
    // What the run box read when it opened stays as it was; the next opening
    // sees what appeared meanwhile.
    CopyHelper(fx.dir / L"p2\\nbnew.exe");
    const std::unique_ptr<LookupSnapshot> after = LookupSnapshot::Take();
    const TString debuggerKey = TString(kImageOptionsKey) + L"NBCALC.exe";
    EXPECT_FALSE(before->MayBeRegistered(debuggerKey));
    EXPECT_TRUE(after->MayBeRegistered(debuggerKey));
    EXPECT_FALSE(before->MayExist(fx.dir / L"P2\\nbnew.exe"));
    EXPECT_TRUE(after->MayExist(fx.dir / L"P2\\nbnew.exe"));
    EXPECT_TRUE(before->MayExist(fx.dir / L"p2\\NBCALC.EXE"));
    EXPECT_TRUE(before->MayExist(fx.dir / L"p3\\nbnew.exe")) << "p3 is not on the PATH";
    SystemLookups kept(nullptr, before.get()), reopened(nullptr, after.get());
    EXPECT_EQ(ResolveTypedCommand(L"nbcalc a b", kept),
              Quoted(fx.dir / L"p2\\nbcalc.exe") + L" a b");
    EXPECT_EQ(ResolveTypedCommand(L"nbcalc a b", reopened),
              Quoted(fx.dir / L"dbg\\dbg.exe") + L" a b");
    EXPECT_EQ(ResolveTypedCommand(L"nbnew", kept), L"\"nbnew\"") << "installed after the opening";
    EXPECT_EQ(ResolveTypedCommand(L"nbnew", reopened), Quoted(fx.dir / L"p2\\nbnew.exe"));
    {
        // The system's own search for a name also looks in the current folder,
        // off the PATH. The run box asks it once while it is open, however
        // many arguments are typed after the name, and not at all for a name
        // that none of the folders it searches held when the box opened.
        CurrentDir inTools(fx.dir / L"tools");
        CopyHelper(fx.dir / L"tools\\nbhere.exe");
        const std::unique_ptr<LookupSnapshot> opened = LookupSnapshot::Take();
        SystemLookups atOpening(nullptr, opened.get()), direct(nullptr);
        const TString found = Quoted(fx.dir / L"tools\\nbhere.exe");
        EXPECT_EQ(ResolveTypedCommand(L"nbhere", atOpening), found);
        ASSERT_TRUE(DeleteFileW((fx.dir / L"tools\\nbhere.exe").c_str()));
        EXPECT_EQ(ResolveTypedCommand(L"NBHERE a", atOpening), found + L" a");
        EXPECT_EQ(ResolveTypedCommand(L"nbhere a", direct), L"\"nbhere a\"");
        CopyHelper(fx.dir / L"tools\\nblate.exe");
        EXPECT_EQ(ResolveTypedCommand(L"nblate", direct), Quoted(fx.dir / L"tools\\nblate.exe"))
            << "found by the system's own search";
        EXPECT_EQ(ResolveTypedCommand(L"nblate", atOpening), L"\"nblate\"")
            << "not there when the box opened";
    }
    {
        // Whether a found file is a program is asked of the system once while
        // the box is open: typing arguments after its name asks again at
        // every key.
        const TString program = fx.dir / L"p2\\nbbin.exe";
        CopyHelper(program);
        const std::unique_ptr<LookupSnapshot> opened = LookupSnapshot::Take();
        SystemLookups atOpening(nullptr, opened.get()), direct(nullptr);
        EXPECT_TRUE(atOpening.IsBinary(program));
        ASSERT_TRUE(nbtest::WriteBytes(program, std::string("not a program")));
        EXPECT_TRUE(atOpening.IsBinary(fx.dir / L"P2\\NBBIN.EXE")) << "the answer of the first ask";
        EXPECT_FALSE(direct.IsBinary(program));
        EXPECT_TRUE(DeleteFileW(program.c_str()));
    }
    // A debugger registered with variables in its path.
    EnvironmentValue fixtureVariable(L"NBTESTDIR", fx.dir.Path());
    RegistryValue expanding(TString(kImageOptionsKey) + L"nbcalc.exe", L"Debugger",
                            L"%NBTESTDIR%\\tools\\x.exe", REG_EXPAND_SZ);
    ASSERT_TRUE(expanding.Ok());
    EXPECT_EQ(ResolveTypedCommand(L"nbcalc a b", lookups), Quoted(fx.helper) + L" a b");
}

// --- Path completion on a real tree --------------------------------------------------

namespace {

struct Tree {
    TempDir dir;
    Tree() {
        MakeDirs(dir / L"Program Files");
        MakeDirs(dir / L"ProgramData");
        MakeDirs(dir / L"other");
        for (const wchar_t* file : {L"prog.txt", L"Proj.doc", L"zeta.txt", L"ProHidden.txt"})
            WriteBytes(dir / file, std::string("x"));
        SetFileAttributesW((dir / L"ProHidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
};

} // namespace

TEST(PathCompletion, MatchesInNameOrderWithTheTypedFolderKept) {
    Tree tree;
    const TString root = tree.dir.Path() + L"\\";
    std::vector<TString> out;
    EXPECT_EQ(CompletePath(root + L"pro", out, true, false), 4);
    EXPECT_EQ(out, (std::vector<TString>{root + L"prog.txt", root + L"Program Files",
                                         root + L"ProgramData", root + L"Proj.doc"}));
    out.clear();
    EXPECT_EQ(CompletePath(root + L"Pro", out, true, true), 5) << "hidden ones on request";
    EXPECT_NE(std::find(out.begin(), out.end(), root + L"ProHidden.txt"), out.end());

    // The quote stays; a relative folder and a variable stay as typed.
    out.clear();
    CompletePath(L"\"" + root + L"ProgramD", out, true, false);
    EXPECT_EQ(out, (std::vector<TString>{L"\"" + root + L"ProgramData"}));
    {
        CurrentDir here(tree.dir.Path());
        out.clear();
        CompletePath(L".\\ze", out, true, false);
        EXPECT_EQ(out, (std::vector<TString>{L".\\zeta.txt"}));
    }
    EnvironmentValue variable(L"NBTREE", tree.dir.Path());
    out.clear();
    CompletePath(L"%NBTREE%\\oth", out, true, false);
    EXPECT_EQ(out, (std::vector<TString>{L"%NBTREE%\\other"}));

    // Without add-all a name already listed is not added again.
    out = {root + L"zeta.txt"};
    EXPECT_EQ(CompletePath(root + L"z", out, false, false), 1);
    EXPECT_EQ(out.size(), 1u);
}

TEST(PathCompletion, OnlyDrivePathsAreSearched) {
    Tree tree;
    std::vector<TString> out;
    for (const TString& typed : {TString(L"\\\\server\\share\\"), TString(L"pro"),
                                 tree.dir.Path() + L"\\*", tree.dir.Path() + L"\\nothing"}) {
        EXPECT_EQ(CompletePath(typed, out, true, true), 0) << Narrow(typed);
    }
    EXPECT_TRUE(out.empty());
    std::vector<TString> names;
    EXPECT_EQ(ListFolderMatches(tree.dir.Path() + L"\\*", names, MATCH_FOLDERS), 3);
    EXPECT_EQ(names, (std::vector<TString>{L"other", L"Program Files", L"ProgramData"}));
}
