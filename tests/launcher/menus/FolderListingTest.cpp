// Folder entry grammar, filter lists and the listing of real folder trees.
#include <gtest/gtest.h>

#include "FolderFixtures.h"
#include "DriveTypes.h"
#include "FolderListing.h"
#include "TestSupport.h"

using folderfix::MakeFile;
using folderfix::MakeFolder;

namespace {

// Keeps the order of the listing, so one comparison checks both the texts and the sorting.
std::vector<TString> Names(const std::vector<FolderEntry>& entries) {
    std::vector<TString> names;
    for (const FolderEntry& e : entries)
        names.push_back(e.name);
    return names;
}

// Without a backslash, npos + 1 wraps to 0 and the whole text is returned.
TString FileNameOf(const TString& path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

// Each accepted suffix is reduced to a plain "\*" pattern, and the mode alone carries the
// difference. Slashes become backslashes and leading blanks go, while the case of the path stays.
// The wildcard must follow a backslash directly, so "C:\Tools*" and "C:\Tools\a*" are both
// refused.
TEST(WildcardTarget, SuffixChoosesModeAndPattern) {
    struct Case {
        const wchar_t* target;
        bool accepted;
        const wchar_t* pattern;
        ExpandMode mode;
    };
    const Case cases[] = {
        {L"C:\\Tools\\**", true, L"C:\\Tools\\*", EXPAND_BROWSE},
        {L"C:\\Tools\\*+*", true, L"C:\\Tools\\*", EXPAND_TREE},
        {L"C:\\Tools\\*.*", true, L"C:\\Tools\\*", EXPAND_FILES},
        {L"C:\\Tools\\*", true, L"C:\\Tools\\*", EXPAND_FLAT},
        {L"C:/Tools/*.*", true, L"C:\\Tools\\*", EXPAND_FILES},
        {L"c:\\x\\*+*", true, L"c:\\x\\*", EXPAND_TREE},
        {L"  \t D:\\a b\\**", true, L"D:\\a b\\*", EXPAND_BROWSE},
        {L"\\\\**", true, L"\\\\*", EXPAND_BROWSE},
        {L"C:\\Tools*", false, L"", EXPAND_FILES},
        {L"C:\\Tools\\a*", false, L"", EXPAND_FILES},
        {L"", false, L"", EXPAND_FILES},
    };
    for (const Case& c : cases) {
        WildcardTarget parsed;
        bool accepted = ParseWildcardTarget(c.target, parsed);
        EXPECT_EQ(accepted, c.accepted) << nbtest::Narrow(c.target);
        // The pattern and mode of a refused row are only fillers and are not compared.
        if (accepted && c.accepted) {
            EXPECT_EQ(parsed.pattern, c.pattern) << nbtest::Narrow(c.target);
            EXPECT_EQ(parsed.mode, c.mode) << nbtest::Narrow(c.target);
        }
    }
}

// An empty list means every file, but an empty part beside others stays an empty filter: "*.txt|"
// gives "" and "*.txt", with "" sorted first.
TEST(FilterList, SplitSortedAndDeduplicated) {
    EXPECT_EQ(SplitFilterList(L""), std::vector<TString>{L"*"});
    EXPECT_EQ(SplitFilterList(L"*.txt|"), (std::vector<TString>{L"", L"*.txt"}));
    EXPECT_EQ(SplitFilterList(L"*.txt|*.txt"), std::vector<TString>{L"*.txt"});
    EXPECT_EQ(SplitFilterList(L"*.lnk|*.exe|*.lnk"), (std::vector<TString>{L"*.exe", L"*.lnk"}));
}

// The shortcut suffix goes whatever its case, and each ampersand is doubled so that a menu shows
// it literally: "R&&D.lnk" becomes "R" with four ampersands and "D". A file named just ".lnk"
// keeps its name, which would otherwise be empty.
TEST(FileDisplayName, ShortcutSuffixAndAmpersands) {
    EXPECT_EQ(FileDisplayName(L"Notes.LNK"), L"Notes");
    EXPECT_EQ(FileDisplayName(L"a&b.txt"), L"a&&b.txt");
    EXPECT_EQ(FileDisplayName(L"R&&D.lnk"), L"R&&&&D");
    EXPECT_EQ(FileDisplayName(L".lnk"), L".lnk");
    EXPECT_EQ(FileDisplayName(L"lnk"), L"lnk");
}

// Each test gets a fresh tree. Names are created out of order and in mixed case so that sorting
// shows, and one file and one folder are hidden.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeFile(dir / L"Tools\\b.txt"));
        ASSERT_TRUE(MakeFile(dir / L"Tools\\A.exe"));
        ASSERT_TRUE(MakeFile(dir / L"Tools\\c.LNK"));
        ASSERT_TRUE(MakeFile(dir / L"Tools\\a&b.txt"));
        ASSERT_TRUE(MakeFile(dir / L"Tools\\secret.txt", true));
        ASSERT_TRUE(MakeFolder(dir / L"Tools\\zeta"));
        ASSERT_TRUE(MakeFolder(dir / L"Tools\\Beta"));
        ASSERT_TRUE(MakeFolder(dir / L"Tools\\a&co"));
        ASSERT_TRUE(MakeFolder(dir / L"Tools\\.cache", true));
        // The attribute is read back because a file system may accept it without keeping it; tests
        // that rely on hidden entries assert this first.
        hiddenWorks =
            (GetFileAttributesW((dir / L"Tools\\secret.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    }
    // The same form that ParseWildcardTarget puts into its pattern.
    TString Pattern() const { return dir / L"Tools\\*"; }

    nbtest::TempDir dir;
    bool hiddenWorks = false;
};

TEST_F(FolderTree, FilesSortedByLowerCaseDisplayName) {
    ASSERT_TRUE(hiddenWorks) << "the file system keeps no hidden attribute";
    // The last two arguments ask for folders among the files and for hidden entries.
    auto files = ListFiles(Pattern(), SplitFilterList(L""), false, false);
    // Ordinal order of the lower-case names: '&' sorts before '.'.
    EXPECT_EQ(Names(files), (std::vector<TString>{L"a&&b.txt", L"A.exe", L"b.txt", L"c"}));
    ASSERT_EQ(files.size(), 4u);
    // The path keeps the real name, ".lnk" included.
    EXPECT_EQ(files[3].path, dir / L"Tools\\c.LNK");
    EXPECT_EQ(files[0].path, dir / L"Tools\\a&b.txt");
}

TEST_F(FolderTree, FiltersSelectAndOverlappingFiltersListOnce) {
    // "*.lnk" finds c.LNK, so filters are matched against the real name and without regard to
    // case, not against the displayed "c".
    auto files = ListFiles(Pattern(), SplitFilterList(L"*.exe|*.lnk"), false, false);
    EXPECT_EQ(Names(files), (std::vector<TString>{L"A.exe", L"c"}));
    // b.txt matches both "*.txt" and "b*" but is listed once. The folder Beta also matches "b*"
    // and stays out because folders are not asked for, and the empty filter after the last bar
    // adds nothing.
    files = ListFiles(Pattern(), SplitFilterList(L"*.txt|b*|*.txt|"), false, false);
    EXPECT_EQ(Names(files), (std::vector<TString>{L"a&&b.txt", L"b.txt"}));
    files = ListFiles(Pattern(), SplitFilterList(L"*.none"), false, false);
    EXPECT_TRUE(files.empty());
}

// Hidden entries are sorted in among the others: ".cache" comes first because '.' sorts before the
// letters.
TEST_F(FolderTree, HiddenEntriesOnlyWhenAsked) {
    ASSERT_TRUE(hiddenWorks);
    auto files = ListFiles(Pattern(), SplitFilterList(L"*.txt"), false, true);
    EXPECT_EQ(Names(files), (std::vector<TString>{L"a&&b.txt", L"b.txt", L"secret.txt"}));
    EXPECT_EQ(Names(MenuSubfolders(Pattern(), true)),
              (std::vector<TString>{L".cache", L"a&&co", L"Beta", L"zeta"}));
}

// Files and folders form one sorted list rather than two groups: "b.txt" precedes "Beta" because
// '.' sorts before 'e'.
TEST_F(FolderTree, FlatModeListsFoldersAmongFiles) {
    auto all = ListFiles(Pattern(), SplitFilterList(L""), true, false);
    EXPECT_EQ(Names(all), (std::vector<TString>{L"a&&b.txt", L"a&&co", L"A.exe", L"b.txt", L"Beta",
                                                L"c", L"zeta"}));
}

TEST_F(FolderTree, SubfoldersSortedWithoutCaseAndVisibleOnly) {
    auto folders = MenuSubfolders(Pattern(), false);
    EXPECT_EQ(Names(folders), (std::vector<TString>{L"a&&co", L"Beta", L"zeta"}));
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].path, dir / L"Tools\\a&co");

    std::vector<FolderEntry> raw;
    // The result is the number of folders found, without the hidden one. The names here are raw;
    // MenuSubfolders is what returns them doubled and sorted.
    EXPECT_EQ(ListSubfolders(Pattern(), false, raw), 3);
    for (const FolderEntry& e : raw)
        EXPECT_EQ(FileNameOf(e.path), e.name); // found names, '&' not doubled
}

// Without its suffix the shortcut is displayed as "Notes", which equals "notes" when case is
// ignored, so the two collapse into one item.
TEST(FolderListing, ShortcutAndPlainFileWithOneNameGiveOneItem) {
    nbtest::TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"Notes.lnk"));
    ASSERT_TRUE(MakeFile(dir / L"notes"));
    auto files = ListFiles(dir / L"*", SplitFilterList(L""), false, false);
    ASSERT_EQ(files.size(), 1u);
    // Whichever the search returned first; both spellings name the same item.
    EXPECT_TRUE(files[0].name == L"Notes" || files[0].name == L"notes");
    EXPECT_TRUE(files[0].path == dir / L"Notes.lnk" || files[0].path == dir / L"notes");

    // The shortcut alone is still listed, so the single item above comes from the shared name and
    // not from shortcuts being left out.
    nbtest::TempDir alone;
    ASSERT_TRUE(MakeFile(alone / L"Notes.lnk"));
    files = ListFiles(alone / L"*", SplitFilterList(L""), false, false);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, L"Notes");
    EXPECT_EQ(files[0].path, alone / L"Notes.lnk");
}

TEST(FolderListing, MissingFolderAndOverlongSearchPathGiveNothing) {
    nbtest::TempDir dir;
    // Folders and hidden entries are both asked for, so an empty result cannot be due to either
    // being filtered out.
    EXPECT_TRUE(ListFiles(dir / L"nope\\*", SplitFilterList(L""), true, true).empty());
    EXPECT_TRUE(MenuSubfolders(dir / L"nope\\*", true).empty());
    // 3 + 1100 + 2 = 1105 characters, far beyond MAX_PATH (260).
    TString longPrefix = L"C:\\" + TString(1100, L'a') + L"\\*";
    EXPECT_TRUE(ListFiles(longPrefix, SplitFilterList(L""), true, true).empty());
}

// A variable that is not set stays in the text as written, percent signs included.
TEST(PatternVariables, ExpandedWhenPresentEvenWhenLong) {
    nbtest::TempDir dir;
    folderfix::ScopedEnv var(L"NB_FOLDER_TEST", dir.Path());
    EXPECT_EQ(ExpandPatternVariables(L"%NB_FOLDER_TEST%\\*"), dir.Path() + L"\\*");
    EXPECT_EQ(ExpandPatternVariables(L"C:\\plain\\*"), L"C:\\plain\\*");
    EXPECT_EQ(ExpandPatternVariables(L"%NB_NOT_SET_ANYWHERE%\\*"), L"%NB_NOT_SET_ANYWHERE%\\*");

    // A value longer than the 260 extra characters is not cut off.
    TString longValue = L"C:\\" + TString(700, L'v');
    // The value has 703 characters, and the expanded pattern 705.
    folderfix::ScopedEnv big(L"NB_FOLDER_LONG", longValue);
    EXPECT_EQ(ExpandPatternVariables(L"%NB_FOLDER_LONG%\\*"), longValue + L"\\*");
}

TEST(PatternVariables, ListingThroughAVariable) {
    nbtest::TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"one.txt"));
    folderfix::ScopedEnv var(L"NB_FOLDER_TEST", dir.Path());
    // The variable is expanded before the call, so ListFiles gets a real path.
    auto files = ListFiles(ExpandPatternVariables(L"%NB_FOLDER_TEST%\\*"), SplitFilterList(L""),
                           false, false);
    EXPECT_EQ(Names(files), std::vector<TString>{L"one.txt"});
}

TEST(DriveList, LettersFromCUpwards) {
    // Bit 0 stands for A and bit 25 for Z, as in the mask of GetLogicalDrives. A and B are left
    // out even when their bits are set.
    const DWORD a = 1, b = 2, c = 4, d = 8, z = 1u << 25;
    EXPECT_EQ(DriveLettersFromMask(a | b | c | d | z), (std::vector<wchar_t>{L'C', L'D', L'Z'}));
    EXPECT_TRUE(DriveLettersFromMask(a | b).empty());
    EXPECT_TRUE(DriveLettersFromMask(0).empty());
}

// The device name is compared without case, as the "\DEVICE\MUP" row shows, and what follows the
// known part does not matter. "\Device\Harddisk" without "Volume" is not enough to call a drive
// fixed.
TEST(DriveList, TypesGuessedFromTheLettersDevice) {
    struct Case {
        const wchar_t* device;
        UINT type;
    };
    const Case cases[] = {
        {L"\\Device\\HarddiskVolume3", DRIVE_FIXED},
        {L"\\Device\\CdRom0", DRIVE_CDROM},
        {L"\\Device\\Floppy0", DRIVE_REMOVABLE},
        {L"\\Device\\LanmanRedirector\\;S:0000000000012345\\server\\share", DRIVE_REMOTE},
        {L"\\DEVICE\\MUP\\server\\share", DRIVE_REMOTE},
        {L"\\Device\\WebDavRedirector\\host\\dav", DRIVE_REMOTE},
        // A drive made of a folder, or a name nothing is known of: the drive
        // itself is asked.
        {L"\\??\\C:\\Projects", DRIVE_UNKNOWN},
        {L"\\Device\\Harddisk", DRIVE_UNKNOWN},
        {L"", DRIVE_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveTypeOfDevice(c.device), c.type) << c.device;
}

// Only the first "(C:)" gets the mark, and a label without its letter has it appended with no
// blank between. Ampersands of the name are doubled while the one before the letter stays single,
// so the letter alone becomes the menu's access key.
TEST(DriveList, LabelsMarkTheLetter) {
    struct Case {
        const wchar_t* shell;
        wchar_t letter;
        const wchar_t* label;
    };
    const Case cases[] = {
        {L"Data (D:)", L'D', L"Data (&D:)"}, {L"System (C:)", L'C', L"System (&C:)"},
        {L"R&D (E:)", L'E', L"R&&D (&E:)"},  {L"(C:) or (C:)", L'C', L"(&C:) or (C:)"},
        {L"Network", L'Z', L"Network(&Z:)"}, {L"", L'C', L"(&C:)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveLabel(c.shell, c.letter), c.label) << nbtest::Narrow(c.shell);
}

TEST(ErrorMode, CriticalErrorsSuppressedOnThisThreadWhileReadingOnly) {
    DWORD before = 0;
    // Starting from a mode with another flag set shows whether the scope adds its own flag or
    // replaces what was there.
    ASSERT_TRUE(SetThreadErrorMode(SEM_NOGPFAULTERRORBOX, &before));
    {
        // The inner block ends the scope object, so the check after it sees the mode that its
        // destructor left.
        CriticalErrorModeScope scope;
        EXPECT_EQ(GetThreadErrorMode(),
                  static_cast<DWORD>(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS))
            << "added to the thread's mode, which is kept";
    }
    EXPECT_EQ(GetThreadErrorMode(), static_cast<DWORD>(SEM_NOGPFAULTERRORBOX));
    // Gives the thread back its first mode, since later tests may run on the same thread.
    SetThreadErrorMode(before, nullptr);
}

} // namespace
