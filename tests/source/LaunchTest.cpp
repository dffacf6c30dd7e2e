// Starting targets: the pure rules as tables, and real launches of the
// recordargs helper under Wine (command line, working folder, documents,
// environment expansion, App Paths retry, RunEntry and its failure box).
#include <gtest/gtest.h>

#include "Launch.h"
#include <shellapi.h>
#include "MessageBoxCloser.h"
#include "TableTest.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "WinHandles.h"

using nbtest::CurrentDir;
using nbtest::MessageBoxCloser;
using nbtest::Record;
using nbtest::TempDir;
using nbtest::WaitForRecord;

namespace {

// The folder of `to` must exist already, since CopyFileW creates none. FALSE as its last argument
// lets the copy replace a file of the same name.
bool CopyHelper(const TString& to) {
    return CopyFileW((nbtest::ProgramDir() + L"\\recordargs.exe").c_str(), to.c_str(), FALSE) !=
           FALSE;
}

// A scratch folder with the helper copied in (also under a name with a blank),
// and the record file announced to the helper through the environment.
class LaunchTest : public ::testing::Test {
protected:
    // The folders come first because the copies go into them. A failed ASSERT here makes gtest
    // skip the test body, so no test runs against a half-built folder.
    void SetUp() override {
        ASSERT_TRUE(nbtest::MakeDirs(m_dir / L"tools"));
        ASSERT_TRUE(nbtest::MakeDirs(m_dir / L"sub"));
        ASSERT_TRUE(nbtest::MakeDirs(m_dir / L"with blank"));
        m_helper = m_dir / L"tools\\rec.exe";
        ASSERT_TRUE(CopyHelper(m_helper));
        ASSERT_TRUE(CopyHelper(m_dir / L"with blank\\rec.exe"));
        m_record = m_dir / L"record.txt";
        // A child process inherits the environment as it stands when it is started, so this must
        // be set before the first launch.
        SetEnvironmentVariableW(L"NB_RECORD_FILE", m_record.c_str());
    }
    // gtest calls this before the fixture's members are destroyed, so the pause comes ahead of
    // m_dir's destructor. Passing nullptr removes the variable from this process.
    void TearDown() override {
        SetEnvironmentVariableW(L"NB_RECORD_FILE", nullptr);
        // Let the helper end before its folder goes away.
        Sleep(100);
    }
    // Waits for the record and then deletes it, so that a second launch in the same test cannot be
    // mistaken for the first: a record found later must come from a later launch. Call it once
    // after each launch that is expected to run.
    Record Take() {
        Record record = WaitForRecord(m_record);
        DeleteFileW(m_record.c_str());
        return record;
    }

    // Declared before the two paths that point into it; SetUp fills those in.
    TempDir m_dir;
    TString m_helper;
    TString m_record;
};

// Adds the quotes without looking for any in the text. That is enough for paths, as a Windows file
// name cannot contain a quote.
TString Quoted(const TString& text) {
    return L"\"" + text + L"\"";
}

// The size test must come first: with a shorter text the unsigned subtraction would wrap to a huge
// position and compare would throw. Case counts here.
bool EndsWithText(const TString& text, const TString& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// --- Pure rules ----------------------------------------------------------------

TEST(SplitCommandLine, Cases) {
    // The command line, then its program and its arguments.
    const nbtest::TwoPartRow rows[] = {
        {L"\"C:\\Program Files\\App\\app.exe\" -a", L"C:\\Program Files\\App\\app.exe", L"-a"},
        {L"notepad.exe  readme.txt", L"notepad.exe", L"readme.txt"},
        {L"C:\\My Tools\\x.exe", L"C:\\My", L"Tools\\x.exe"},
        {L"\"C:\\a b", L"C:\\a b", L""},
        {L"\"", L"", L""},
        {L"\"\"", L"", L""},
        {L"", L"", L""},
        {L"   ", L"", L""},
        {L"  x.exe  ", L"x.exe", L""},
        {L"a\tb c", L"a\tb", L"c"},
        {L"\"a b\"c d", L"a b", L"c d"},
        {L"\" a \" x \"y\" ", L"a", L"x \"y\""},
    };
    // Both outputs start as "stale", so a row that expects an empty part also proves that the
    // function overwrites it. The rows fix that only a blank ends an unquoted program (a tab stays
    // inside it) and that a closing quote ends a quoted one even with no blank after it: "a b"c d
    // gives a b and c d.
    nbtest::ExpectTwoParts(rows, [](const TString& command) {
        TString program = L"stale", arguments = L"stale";
        SplitCommandLine(command, program, arguments);
        return std::make_pair(program, arguments);
    });
}

// These rules work on text alone; none of the files named here is created by the test.
TEST(LaunchRules, ExecutablesQuotingFoldersAndCommands) {
    for (const wchar_t* yes : {L"SETUP.EXE", L"a.exe", L"b.Cmd", L"c.bat", L"d.pif", L"e.scr",
                               L"f.com", L"g.scf", L"C:\\x y\\z.exe"})
        EXPECT_TRUE(IsExecutableFile(yes)) << nbtest::Narrow(yes);
    // The extension has to be the very end of the name, so a trailing blank, a trailing backslash
    // or a further suffix each turn the answer to false, and so does a bare "exe" without its dot.
    for (const wchar_t* no : {L"readme.exe.txt", L"exe", L"a.exe ", L"C:\\dir.exe\\", L""})
        EXPECT_FALSE(IsExecutableFile(no)) << nbtest::Narrow(no);

    // The folder is what stands before the last backslash, without that backslash: C:\x.exe gives
    // "C:", not "C:\". A bare name has no folder and gives an empty text.
    EXPECT_EQ(WorkingFolderOf(L"C:\\a\\b\\x.exe"), L"C:\\a\\b");
    EXPECT_EQ(WorkingFolderOf(L"C:\\x.exe"), L"C:");
    EXPECT_EQ(WorkingFolderOf(L"x.exe"), L"");

    // The program is quoted whether or not it contains a blank. Arguments follow after one blank
    // exactly as given, their own quotes included, and empty arguments leave no trailing blank.
    EXPECT_EQ(BuildEntryCommand(L"C:\\a b\\x.exe", L""), L"\"C:\\a b\\x.exe\"");
    EXPECT_EQ(BuildEntryCommand(L"C:\\x.exe", L"-a \"b\""), L"\"C:\\x.exe\" -a \"b\"");
}

// The verb is "runas" only when all three conditions meet: Ctrl held, an executable target, and
// major version 6 or higher. Dropping any one of them gives a null verb, as the rows show one by
// one.
TEST(LaunchRules, EntryVerb) {
    struct Case {
        bool ctrl, executable;
        DWORD major;
        const wchar_t* verb;
    };
    const Case cases[] = {
        {true, true, 5, nullptr},   {true, true, 6, L"runas"},  {true, true, 10, L"runas"},
        {true, true, 11, L"runas"}, {false, true, 10, nullptr}, {true, false, 10, nullptr},
        {false, false, 6, nullptr},
    };
    for (const Case& c : cases) {
        const wchar_t* verb = ChooseEntryVerb(c.ctrl, c.executable, c.major);
        // A null verb is swapped for a marker text first, because building a string from a null
        // pointer is undefined.
        EXPECT_EQ(TString(verb ? verb : L"<none>"), TString(c.verb ? c.verb : L"<none>"))
            << c.ctrl << c.executable << " major " << c.major;
    }
    EXPECT_FALSE(VersionSupportsElevation(5));
    EXPECT_TRUE(VersionSupportsElevation(6));
    EXPECT_TRUE(VersionSupportsElevation(10));
    // The real version depends on the machine that runs the test, so only a lower bound can be
    // checked.
    EXPECT_GE(GetOsMajorVersion(), 5u);
}

TEST(LaunchRules, MakeFullPath) {
    TempDir dir;
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"sub"));
    CurrentDir cd(dir / L"sub");
    struct Case {
        TString path;
        bool changed;
        TString expected;
    };
    // 300 characters push the full path beyond MAX_PATH (260), so a result cut to a buffer of that
    // size would fail the comparison.
    TString longName(300, L'n');
    const Case cases[] = {
        {L".\\tools\\x.exe", true, dir / L"sub\\tools\\x.exe"},
        {L"..\\x.exe", true, dir / L"x.exe"},
        {L".\\" + longName, true, dir / (L"sub\\" + longName)},
        {L"tools\\x.exe", false, L"tools\\x.exe"},
        {L"C:\\x.exe", false, L"C:\\x.exe"},
        {L"./x.exe", false, L"./x.exe"},
    };
    for (const Case& c : cases) {
        // A working copy, since the call changes its argument while c.path is still needed for the
        // failure messages.
        TString path = c.path;
        EXPECT_EQ(MakeFullPath(path), c.changed) << nbtest::Narrow(c.path);
        EXPECT_EQ(path, c.expected) << nbtest::Narrow(c.path);
    }
}

// The value has 1,503 units and the result 1,505 with its angle brackets. END sits at the far end,
// so a cut at any length shows up.
TEST(LaunchRules, ExpansionIsNeverTruncated) {
    TString value(1500, L'v');
    value += L"END";
    SetEnvironmentVariableW(L"NB_LONG_VALUE", value.c_str());
    TString expanded;
    ASSERT_TRUE(ExpandEnvironment(L"<%NB_LONG_VALUE%>", expanded));
    EXPECT_EQ(expanded, L"<" + value + L">");
    // The same output string is used again: a text without variables still counts as success and
    // must replace the long result from before.
    ASSERT_TRUE(ExpandEnvironment(L"no variables", expanded));
    EXPECT_EQ(expanded, L"no variables");
    SetEnvironmentVariableW(L"NB_LONG_VALUE", nullptr);
}

// --- Real launches -------------------------------------------------------------

TEST_F(LaunchTest, QuotedArgumentsReachTheProgramAsWritten) {
    // What a program sees: the arguments as its C runtime and
    // CommandLineToArgvW split them. Quotes group words as on a command line.
    using Args = std::vector<TString>;
    struct Case {
        TString arguments;
        Args expected;
    };
    // In the fifth row the program receives backslash-quote pairs, which both splitters turn into
    // literal quotes: say \"hi\" becomes say and "hi". The fourth row shows that an empty quoted
    // argument survives as an argument of its own.
    const Case cases[] = {
        {L"a \"b c\" d", {L"a", L"b c", L"d"}},
        {L"\"two words\" x", {L"two words", L"x"}},
        {L"\"C:\\My Docs\\a.txt\" -n", {L"C:\\My Docs\\a.txt", L"-n"}},
        {L"\"\" empty", {L"", L"empty"}},
        {L"say \\\"hi\\\"", {L"say", L"\"hi\""}},
        {L"plain", {L"plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nbtest::Narrow(c.arguments));
        // The arguments are appended raw, without further quoting, so what the helper records is
        // the effect of LaunchTarget alone.
        ASSERT_TRUE(LaunchTarget(Quoted(m_helper) + L" " + c.arguments, nullptr, false));
        Record record = Take();
        ASSERT_TRUE(record.ran);
        EXPECT_EQ(record.crtArgs, c.expected) << nbtest::Narrow(record.commandLine);
        EXPECT_EQ(record.shellArgs, c.expected) << nbtest::Narrow(record.commandLine);
        // No working folder is named in the call; the helper still has to start in the folder of
        // its own file.
        EXPECT_EQ(record.folder, m_dir / L"tools");
    }

    // A program under a folder with a blank, quoted.
    ASSERT_TRUE(Launch(Quoted(m_dir / L"with blank\\rec.exe") + L" x", nullptr, nullptr, true));
    Record record = Take();
    ASSERT_TRUE(record.ran);
    EXPECT_EQ(record.shellArgs, Args{L"x"}) << nbtest::Narrow(record.commandLine);
    EXPECT_EQ(record.folder, m_dir / L"with blank");
}

// Registers a private file type that opens with the helper, then launches a document of that type
// with extra arguments. The launch must succeed and the arguments must be missing from the
// recorded command line.
TEST_F(LaunchTest, DocumentsGetNoParameters) {
    // An association whose command passes on every parameter it receives.
    const TString ext = L".nbtdoc" + std::to_wstring(GetCurrentProcessId());
    const TString progId = L"NimbarTest.Doc" + std::to_wstring(GetCurrentProcessId());
    const TString classes; // under HKEY_CLASSES_ROOT
    // In the registered command %1 stands for the document and %* for the remaining parameters, so
    // anything handed to the shell would turn up in the record.
    TString command = Quoted(m_helper) + L" \"%1\" %*";
    // The extension's default value names the progId, whose open command is set next. For REG_SZ
    // the size is in bytes and includes the terminating null, hence the + 1 before multiplying.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, (classes + ext).c_str(), nullptr, REG_SZ,
                              progId.c_str(), DWORD((progId.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeyValueW(
                  HKEY_CLASSES_ROOT, (classes + progId + L"\\shell\\open\\command").c_str(),
                  nullptr, REG_SZ, command.c_str(), DWORD((command.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    TString doc = m_dir / (L"doc" + ext);
    ASSERT_TRUE(nbtest::WriteUtf16(doc, L"text"));

    // Control: the association does pass parameters when the shell gets some,
    // so their absence below is a real result.
    SHELLEXECUTEINFOW info = {};
    // The shell checks cbSize, so it has to be filled in. The mask suppresses error boxes, which
    // would otherwise hold up an unattended run.
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpFile = doc.c_str();
    info.lpParameters = L"controlarg";
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExW(&info));
    Record control = Take();
    ASSERT_TRUE(control.ran);
    EXPECT_NE(control.commandLine.find(L"controlarg"), TString::npos)
        << nbtest::Narrow(control.commandLine);

    EXPECT_TRUE(LaunchTarget(Quoted(doc) + L" droppedarg \"x\"", nullptr, false));
    Record record = Take();
    ASSERT_TRUE(record.ran);
    // Finding the document's name first shows that this record belongs to the document launch,
    // which gives the missing argument below its meaning.
    EXPECT_NE(record.commandLine.find(L"doc" + ext), TString::npos)
        << nbtest::Narrow(record.commandLine);
    EXPECT_EQ(record.commandLine.find(L"droppedarg"), TString::npos)
        << nbtest::Narrow(record.commandLine);

    // These keys are outside m_dir and would outlast the test. The progId has nested subkeys, so a
    // tree delete is needed.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (classes + ext).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (classes + progId).c_str());
}

TEST_F(LaunchTest, RelativeProgramsRunFromTheirOwnFolder) {
    struct Case {
        const wchar_t* current;
        const wchar_t* target;
    };
    const Case cases[] = {{L"", L".\\tools\\rec.exe one"}, {L"sub", L"..\\tools\\rec.exe one"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nbtest::Narrow(c.target));
        // An empty entry selects the scratch folder itself. The object lives for one pass of the
        // loop, so each row sets its own current folder.
        CurrentDir cd(*c.current ? m_dir / c.current : m_dir.Path());
        ASSERT_TRUE(LaunchTarget(c.target, nullptr, true));
        Record record = Take();
        ASSERT_TRUE(record.ran);
        EXPECT_EQ(record.folder, m_dir / L"tools");
        // The full helper path in the command line shows that the relative target was resolved
        // before the launch. The folder checked above is the program's, not the current one.
        EXPECT_NE(record.commandLine.find(m_helper), TString::npos)
            << nbtest::Narrow(record.commandLine);
        EXPECT_TRUE(EndsWithText(record.commandLine, L" one"));
    }
}

TEST_F(LaunchTest, EnvironmentExpansionOnAndOff) {
    SetEnvironmentVariableW(L"NB_TOOLS", (m_dir / L"tools").c_str());
    SetEnvironmentVariableW(L"NB_WORD", L"expanded");

    // Switched off, the text reaches the shell unchanged.
    ASSERT_TRUE(LaunchTarget(Quoted(m_helper) + L" %NB_WORD%", nullptr, false));
    Record record = Take();
    ASSERT_TRUE(record.ran);
    EXPECT_TRUE(EndsWithText(record.commandLine, L" %NB_WORD%"))
        << nbtest::Narrow(record.commandLine);

    // Both halves of the line hold a variable here, so this covers the program as well as its
    // arguments.
    ASSERT_TRUE(LaunchTarget(L"%NB_TOOLS%\\rec.exe %NB_WORD%", nullptr, true));
    record = Take();
    ASSERT_TRUE(record.ran);
    EXPECT_TRUE(EndsWithText(record.commandLine, L" expanded"))
        << nbtest::Narrow(record.commandLine);
    EXPECT_EQ(record.folder, m_dir / L"tools");

    // An expansion far longer than 512 units reaches the program complete.
    TString longValue(700, L'L');
    longValue += L"TAIL";
    SetEnvironmentVariableW(L"NB_LONG", longValue.c_str());
    ASSERT_TRUE(LaunchTarget(L"\"%NB_TOOLS%\\rec.exe\" %NB_LONG%", nullptr, true));
    record = Take();
    ASSERT_TRUE(record.ran);
    EXPECT_TRUE(EndsWithText(record.commandLine, L" " + longValue))
        << nbtest::Narrow(record.commandLine);

    // The variables belong to the test process, so later tests would inherit them if they stayed.
    for (const wchar_t* name : {L"NB_TOOLS", L"NB_WORD", L"NB_LONG"})
        SetEnvironmentVariableW(name, nullptr);
}

// Runs the same bare name twice, before and after registering it, so the success can only come
// from the App Paths key.
TEST_F(LaunchTest, BareNameFoundThroughAppPaths) {
    const TString name = L"nbrecord" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    const TString key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name;
    TString unchanged = L"unchanged";
    // On failure the output argument keeps its former value.
    EXPECT_FALSE(GetAssociatedExecutable(name, unchanged));
    EXPECT_EQ(unchanged, L"unchanged");
    EXPECT_FALSE(LaunchTarget(name + L" viaapppaths", nullptr, false));

    // The null value name writes the key's default value, which is where App Paths holds the
    // program's full path.
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, m_helper.c_str(),
                              DWORD((m_helper.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    TString executable;
    EXPECT_TRUE(GetAssociatedExecutable(name, executable));
    // A copy for ToLower to work on. Paths are compared without regard to case, as Windows treats
    // them.
    TString helper = m_helper;
    EXPECT_EQ(ToLower(executable), ToLower(helper));

    EXPECT_TRUE(LaunchTarget(name + L" viaapppaths", nullptr, false));
    Record record = Take();
    ASSERT_TRUE(record.ran);
    EXPECT_TRUE(EndsWithText(record.commandLine, L" viaapppaths"))
        << nbtest::Narrow(record.commandLine);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
}

TEST_F(LaunchTest, RunEntryQuotesTheTarget) {
    ASSERT_TRUE(LoadLanguage(L""));
    MessageBoxCloser boxes;
    // The target is passed bare although its folder contains a blank. Without quoting it the
    // command would split at "with", and neither the arguments nor the folder below would match.
    EXPECT_TRUE(RunEntry(m_dir / L"with blank\\rec.exe", L"-a \"b c\""));
    Record record = Take();
    ASSERT_TRUE(record.ran);
    const std::vector<TString> expected = {L"-a", L"b c"};
    EXPECT_EQ(record.crtArgs, expected) << nbtest::Narrow(record.commandLine);
    EXPECT_EQ(record.shellArgs, expected) << nbtest::Narrow(record.commandLine);
    EXPECT_EQ(record.folder, m_dir / L"with blank");

    SetEnvironmentVariableW(L"NB_TOOLS", (m_dir / L"tools").c_str());
    // RunEntry has no switch for expansion: a variable in the target is resolved without being
    // asked for.
    EXPECT_TRUE(RunEntry(L"%NB_TOOLS%\\rec.exe", L""));
    EXPECT_TRUE(Take().ran);
    SetEnvironmentVariableW(L"NB_TOOLS", nullptr);
    EXPECT_EQ(boxes.Seen(), L"") << "no failure box on success";
}

TEST_F(LaunchTest, RunEntryReportsFailureToItsCallerWithoutABox) {
    ASSERT_TRUE(LoadLanguage(L""));
    const TString missing = m_dir / L"missing.exe";
    MessageBoxCloser boxes;
    EXPECT_FALSE(RunEntry(missing, L"arg"));
    // A box would need a moment to appear, so the check waits before concluding that there is
    // none.
    Sleep(300);
    EXPECT_EQ(boxes.Seen(), L"") << "the menu that ran the entry shows the box";
    EXPECT_FALSE(WaitForRecord(m_record, 200).ran);
}
