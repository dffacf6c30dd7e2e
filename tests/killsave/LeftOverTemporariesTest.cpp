// The temporaries of saves: their names, and the clean-up at the start of the
// launcher and of the editor, which removes those that a save cut short left
// behind in the folders they write to, and nothing else.
#include <windows.h>
#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "LauncherHarness.h"

using namespace nbtest;

namespace {

// The process id of a process that ran and has ended.
DWORD EndedProcessId() {
    ChildProcess child;
    if (!child.Launch(L"\"" + ProgramDir() + L"\\savechild.exe\" exit", ProgramDir()))
        return 0;
    const DWORD id = child.Id();
    return child.WaitForExit(20000) ? id : 0;
}

bool Exists(const TString& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// User files whose names come close to those of the temporaries.
const wchar_t* const kLookAlikes[] = {
    L"~NBsave-notes.tmp",
    L"~NBsave-00001234-000000AB.tmp.bak",
    L"~NBsave-0001234-000000AB.tmp",
    L"~NBsave-00001234_000000AB.tmp",
    L"~NBsave-0000123G-000000AB.tmp",
    L"NBsave-00001234-000000AB.tmp",
    L"~NBsave-00001234-000000AB.txt",
    L"nb1A2B.tmp",
};

// Plants, in `folder`, a left-over of an ended writer (returned) and the
// look-alikes.
TString PlantLeftOverAndLookAlikes(const TString& folder, DWORD endedWriter) {
    const TString leftOver = folder + L"\\" + SaveTemporaryName(endedWriter, 7);
    EXPECT_TRUE(WriteBytes(leftOver, std::string("half a save")));
    for (const wchar_t* name : kLookAlikes)
        EXPECT_TRUE(WriteBytes(folder + L"\\" + name, std::string("mine")));
    return leftOver;
}

void ExpectLookAlikesKept(const TString& folder) {
    for (const wchar_t* name : kLookAlikes)
        EXPECT_TRUE(Exists(folder + L"\\" + name)) << Narrow(name);
}

} // namespace

TEST(SaveTemporaries, NamesAreRecognisedExactly) {
    EXPECT_EQ(SaveTemporaryName(0x1234, 0xAB), L"~NBsave-00001234-000000AB.tmp");
    DWORD writer = 0;
    EXPECT_TRUE(IsSaveTemporaryName(SaveTemporaryName(0xFEDCBA98, 1), writer));
    EXPECT_EQ(writer, 0xFEDCBA98u);
    EXPECT_TRUE(IsSaveTemporaryName(L"~nbSAVE-0000abcd-000000ab.TMP", writer))
        << "file names are compared without case";
    EXPECT_EQ(writer, 0xABCDu);
    for (const wchar_t* name : kLookAlikes)
        EXPECT_FALSE(IsSaveTemporaryName(name, writer)) << Narrow(name);
}

TEST(SaveTemporaries, OnlyLeftOversOfWritersThatEndedGo) {
    TempDir dir;
    const DWORD ended = EndedProcessId();
    ASSERT_NE(ended, 0u);
    ChildProcess running;
    ASSERT_TRUE(running.Launch(L"\"" + ProgramDir() + L"\\savechild.exe\" wait", dir.Path()));

    const TString leftOver = PlantLeftOverAndLookAlikes(dir.Path(), ended);
    // This process cannot be saving while it starts: its id on a left-over
    // is that of an earlier process.
    const TString own = dir / SaveTemporaryName(GetCurrentProcessId(), 1);
    const TString saving = dir / SaveTemporaryName(running.Id(), 1);
    ASSERT_TRUE(MakeDirs(dir / L"sub"));
    const TString elsewhere = dir / (L"sub\\" + SaveTemporaryName(ended, 1));
    const TString folderNamedSo = dir / SaveTemporaryName(ended, 2);
    for (const TString& path : {own, saving, elsewhere})
        ASSERT_TRUE(WriteBytes(path, std::string("x")));
    ASSERT_TRUE(CreateDirectoryW(folderNamedSo.c_str(), nullptr));

    EXPECT_EQ(RemoveLeftOverTemporaries(dir / L"NB.ini"), 2u);
    EXPECT_FALSE(Exists(leftOver));
    EXPECT_FALSE(Exists(own));
    EXPECT_TRUE(Exists(saving)) << "its writer runs: it may be saving now";
    EXPECT_TRUE(Exists(elsewhere)) << "another folder";
    EXPECT_TRUE(Exists(folderNamedSo)) << "a folder";
    ExpectLookAlikesKept(dir.Path());
}

TEST(SaveTemporaries, ACopyToANewFileIsCompleteOrNotMade) {
    TempDir dir;
    const std::string bytes(100000, 'x');
    ASSERT_TRUE(WriteBytes(dir / L"from", bytes));
    ASSERT_TRUE(CopyToNewFileAtomically(dir / L"from", dir / L"to"));
    EXPECT_EQ(ReadBytes(dir / L"to"), std::vector<unsigned char>(bytes.begin(), bytes.end()));

    ASSERT_TRUE(WriteBytes(dir / L"there", std::string("keep")));
    EXPECT_FALSE(CopyToNewFileAtomically(dir / L"from", dir / L"there"));
    EXPECT_EQ(ReadBytes(dir / L"there"), std::vector<unsigned char>({'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(CopyToNewFileAtomically(dir / L"absent", dir / L"new"));
    EXPECT_FALSE(Exists(dir / L"new"));
    size_t temporaries = 0;
    WIN32_FIND_DATAW found;
    UniqueFindHandle find(FindFirstFileW((dir / L"~NBsave-*").c_str(), &found));
    for (bool more = static_cast<bool>(find); more; more = FindNextFileW(find.get(), &found))
        ++temporaries;
    EXPECT_EQ(temporaries, 0u);
}

// The launcher writes the settings file and makes the command file: it cleans
// both their folders when it starts.
TEST(SaveTemporariesEndToEnd, TheLauncherRemovesLeftOversWhenItStarts) {
    const DWORD ended = EndedProcessId();
    ASSERT_NE(ended, 0u);
    ProgramFolderCopy folder;
    TempDir commands;
    ASSERT_TRUE(WriteUtf16(folder / L"NB.ini",
                           L"[general]\r\ncommand = " + commands.Path() + L"\\NBCmd.txt\r\n"));
    ASSERT_TRUE(WriteUtf16(commands / L"NBCmd.txt", L"Notepad = notepad.exe\r\n"));
    const TString inProgramFolder = PlantLeftOverAndLookAlikes(folder.Path(), ended);
    const TString besideCommands = PlantLeftOverAndLookAlikes(commands.Path(), ended);

    LauncherProcess launcher(folder, L"--sid=leftovers");
    ASSERT_TRUE(launcher.WaitForMainWindow());
    EXPECT_FALSE(Exists(inProgramFolder));
    EXPECT_FALSE(Exists(besideCommands));
    ExpectLookAlikesKept(folder.Path());
    ExpectLookAlikesKept(commands.Path());
}

// The editor writes only the command file: it cleans that file's folder.
TEST(SaveTemporariesEndToEnd, TheEditorRemovesLeftOversWhenItStarts) {
    const DWORD ended = EndedProcessId();
    ASSERT_NE(ended, 0u);
    ProgramFolderCopy folder;
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\NBMenuCfg.exe").c_str(),
                          (folder / L"NBMenuCfg.exe").c_str(), FALSE));
    TempDir commands;
    ASSERT_TRUE(WriteUtf16(folder / L"NB.ini",
                           L"[general]\r\ncommand = " + commands.Path() + L"\\NBCmd.txt\r\n"));
    ASSERT_TRUE(WriteUtf16(commands / L"NBCmd.txt", L"Notepad = notepad.exe\r\n"));
    const TString besideCommands = PlantLeftOverAndLookAlikes(commands.Path(), ended);
    const TString notItsFolder = folder / SaveTemporaryName(ended, 9);
    ASSERT_TRUE(WriteBytes(notItsFolder, std::string("x")));

    SetEnvironmentVariableW(L"NBMENUCFG_AUTOCLOSE", L"1");
    ChildProcess editor;
    const bool started = editor.Launch(L"\"" + folder.Path() + L"\\NBMenuCfg.exe\"", folder.Path());
    SetEnvironmentVariableW(L"NBMENUCFG_AUTOCLOSE", nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(editor.WaitForExit(30000));
    EXPECT_FALSE(Exists(besideCommands));
    ExpectLookAlikesKept(commands.Path());
    EXPECT_TRUE(Exists(notItsFolder)) << "the editor never writes the settings file's folder";
}
