// The command file watch: time stamps and media changes, the byte order mark,
// and the note shown while a changed file is reloaded.
#include <windows.h>
#include <dbt.h>
#include <vector>
#include <gtest/gtest.h>

#include "CommandFile.h"
#include "MainMenu.h"
#include "TestSupport.h"

using namespace nbtest;

// Tests the watch from its parts up to a whole reload: comparing stamps and filtering device
// messages, then telling a text file's kind from its bytes, then loading and reloading a menu from
// a file on disk. The first two tests keep no state between steps that matters elsewhere. The last
// depends on its order: the file and the current directory must be ready before the menu is
// loaded, and each check compares the file with what the load before it left.
TEST(CommandFile, TimesAndMediaChanges) {
    FileStamp stored, current;
    EXPECT_FALSE(StampsDiffer(stored, current));
    current.creation.dwLowDateTime = 1;
    EXPECT_TRUE(StampsDiffer(stored, current)) << "an older copy restored from a backup";
    current = stored;
    current.lastWrite.dwHighDateTime = 7;
    EXPECT_TRUE(StampsDiffer(stored, current));
    current = stored;
    current.size = 2;
    EXPECT_TRUE(StampsDiffer(stored, current)) << "grown within one tick of the clock";

    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_flags = DBTF_MEDIA;
    LPARAM data = reinterpret_cast<LPARAM>(&volume);
    EXPECT_TRUE(IsMediaChange(DBT_DEVICEARRIVAL, data));
    EXPECT_TRUE(IsMediaChange(DBT_DEVICEREMOVECOMPLETE, data));
    EXPECT_FALSE(IsMediaChange(DBT_DEVNODES_CHANGED, data));
    volume.dbcv_flags = 0; // a USB stick: the drive itself came
    EXPECT_FALSE(IsMediaChange(DBT_DEVICEARRIVAL, data));
    volume.dbcv_flags = DBTF_MEDIA;
    volume.dbcv_devicetype = DBT_DEVTYP_PORT;
    EXPECT_FALSE(IsMediaChange(DBT_DEVICEARRIVAL, data));
    EXPECT_FALSE(IsMediaChange(DBT_DEVICEARRIVAL, 0));
}

// Both "Caf" files lack a mark, so their bytes decide. E9 opens a three-byte sequence in UTF-8 but
// a space follows, so that file is not Unicode; C3 A9 is a complete sequence, so the other is.
TEST(CommandFile, ByteOrderMarkDecidesTheKind) {
    TempDir dir;
    WriteUtf16(dir / L"unicode.txt", L"A = b\r\n", true);
    WriteBytes(dir / L"ansi.txt", std::string("Caf\xE9 = b\r\n"));
    WriteBytes(dir / L"utf8.txt", std::string("Caf\xC3\xA9 = b\r\n"));
    WriteBytes(dir / L"empty.txt", std::string());
    // The length is given because the text holds a null, at which the string would otherwise end:
    // the bytes are FE FF 00 41, a big-endian "A".
    WriteBytes(dir / L"bigendian.txt", std::string("\xFE\xFF\0A", 4));
    EXPECT_EQ(ClassifyTextFile(dir / L"unicode.txt"), TextFileKind::Unicode);
    EXPECT_EQ(ClassifyTextFile(dir / L"utf8.txt"), TextFileKind::Unicode) << "as Notepad saves";
    EXPECT_EQ(ClassifyTextFile(dir / L"ansi.txt"), TextFileKind::NotUnicode);
    EXPECT_EQ(ClassifyTextFile(dir / L"empty.txt"), TextFileKind::Unicode) << "nothing to lose";
    EXPECT_EQ(ClassifyTextFile(dir / L"bigendian.txt"), TextFileKind::NotUnicode);
    EXPECT_EQ(ClassifyTextFile(dir / L"missing.txt"), TextFileKind::CannotOpen);
    EXPECT_EQ(ReloadMainMenu(dir / L"missing.txt"), -1);
}

namespace {

// One element for each call of the note, in order: true when it is shown, false when it is taken
// away.
std::vector<bool> g_notes;
void RecordNote(bool refreshing) {
    g_notes.push_back(refreshing);
}

} // namespace

TEST(CommandFile, RefreshingIsNotedForReloadsButNotForTheFirstLoad) {
    // The first load runs before the user has seen anything. (The shell under
    // Wine shows no balloons to look for, so the note is recorded here.)
    TempDir dir;
    // Declared after dir, so destroyed before it: Windows does not remove a directory that is
    // still a process's current one.
    CurrentDir inside(dir.Path());
    WriteUtf16(dir / L"NBCmd.txt", L"A = a.exe\r\n", true);
    g_notes.clear();
    SetRefreshNote(RecordNote);
    CreateMainMenu();
    LoadCommandFileAtStart();
    EXPECT_TRUE(g_notes.empty());

    // The text grows from 11 to 22 characters, so the size differs even if both writes fall within
    // one tick of the clock.
    WriteUtf16(dir / L"NBCmd.txt", L"A = a.exe\r\nB = b.exe\r\n", true);
    CheckCommandFile(false);
    EXPECT_EQ(g_notes, (std::vector<bool>{true, false})) << "shown, then taken away";
    CheckCommandFile(false);
    EXPECT_EQ(g_notes.size(), 2u) << "nothing changed, nothing reloaded";
    DestroyMainMenu();
    // The callback outlives the test unless it is reset, and later reloads would go on adding to
    // g_notes.
    SetRefreshNote(nullptr);
}
