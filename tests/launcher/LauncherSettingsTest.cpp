// The launcher's settings rules on a real settings file: on/off keys and their
// write-back, defaulted keys, the exit question, the run dialog position and
// the hotkey defaults.
#include <gtest/gtest.h>

#include "IniFile.h"
#include "SettingIcon.h"
#include "Settings.h"
#include "TestSupport.h"

using namespace nbtest;

namespace {

// A settings file in a scratch folder holding `text` (after the byte order mark).
class SettingsFile {
public:
    // CIniFile gets a file that already exists, so it is built in the body after the write; that
    // is why it is held by pointer.
    explicit SettingsFile(const TString& text) {
        WriteUtf16(Path(), text, true);
        m_ini = std::make_unique<CIniFile>(Path(), true);
    }
    TString Path() const { return m_dir / L"NB.ini"; }
    CIniFile& Ini() { return *m_ini; }
    // Asks the same CIniFile the code under test changed. The marker keeps a missing key apart
    // from one present with an empty value.
    TString Value(const TString& section, const TString& key) {
        TString value;
        return m_ini->Get(section, key, value) ? value : L"<absent>";
    }

private:
    // Declared before m_ini, so the folder is there first and outlives the CIniFile that points
    // into it.
    TempDir m_dir;
    std::unique_ptr<CIniFile> m_ini;
};

} // namespace

// The two "on" spellings stay as written: "true" is not turned into "1". The other values, and a
// missing key, read as off and are replaced by "0", which marks the settings as modified; a "0"
// already there is left alone.
TEST(Settings, OnOffKeysAreOnlyTrueOrOneAndOthersBecomeZero) {
    const struct {
        const wchar_t* line; // the "midclick" line, or none
        bool on;
        const wchar_t* after;
        bool modified;
    } cases[] = {
        {L"midclick = true", true, L"true", false}, {L"midclick = 1", true, L"1", false},
        {L"midclick = 0", false, L"0", false},      {L"midclick = yes", false, L"0", true},
        {L"midclick = True", false, L"0", true},    {L"midclick = TRUE", false, L"0", true},
        {L"midclick =", false, L"0", true},         {nullptr, false, L"0", true},
    };
    for (const auto& c : cases) {
        SettingsFile file(TString(L"[general]\r\n") + (c.line ? c.line : L"") + L"\r\n");
        SCOPED_TRACE(c.line ? Narrow(c.line) : "absent");
        EXPECT_EQ(ReadOnOffSetting(file.Ini(), L"midclick"), c.on);
        EXPECT_EQ(file.Value(L"general", L"midclick"), c.after);
        EXPECT_EQ(file.Ini().IsModified(), c.modified);
    }
}

// "TRUE" and "True" count here too, yet the match is not case-blind, as "tRUE" is off.
TEST(Settings, NoSysMenuAcceptsMoreSpellings) {
    for (const wchar_t* on : {L"true", L"TRUE", L"True", L"1"}) {
        EXPECT_TRUE(IsNoSysMenuValue(on)) << Narrow(on);
        SettingsFile file(TString(L"[general]\r\nnosysmenu = ") + on + L"\r\n");
        EXPECT_TRUE(InternalMenuSuppressed(file.Ini()));
    }
    for (const wchar_t* off : {L"tRUE", L"yes", L"0", L""})
        EXPECT_FALSE(IsNoSysMenuValue(off)) << Narrow(off);
    EXPECT_FALSE(IsOnValue(L"True")) << "the other on/off keys are stricter";

    SettingsFile absent(L"[general]\r\n");
    EXPECT_FALSE(InternalMenuSuppressed(absent.Ini()));
    EXPECT_EQ(absent.Value(L"general", L"nosysmenu"), L"<absent>") << "never written";
}

// The return value tells whether the key was there, and value is filled either way. On false the
// default has also been stored.
TEST(Settings, DefaultedKeysAreWrittenOnlyWhenAbsent) {
    SettingsFile file(L"[general]\r\ncommand = D:\\my cmds.txt\r\n");
    TString value;
    EXPECT_TRUE(ReadDefaultedSetting(file.Ini(), L"command", L".\\NBCmd.txt", value));
    EXPECT_EQ(value, L"D:\\my cmds.txt");
    EXPECT_FALSE(ReadDefaultedSetting(file.Ini(), L"trayicon", L".\\NBTray.ico", value));
    EXPECT_EQ(value, L".\\NBTray.ico");
    EXPECT_EQ(file.Value(L"general", L"trayicon"), L".\\NBTray.ico");
}

// Unlike midclick, an absent key means yes and is stored as "1". Values that mean no keep their
// text instead of becoming "0".
TEST(Settings, ConfirmExit) {
    const struct {
        const wchar_t* line;
        bool asks;
        const wchar_t* after;
    } cases[] = {
        {nullptr, true, L"1"},
        {L"confirm_exit = 1", true, L"1"},
        {L"confirm_exit = true", true, L"true"},
        {L"confirm_exit = no", false, L"no"},
        {L"confirm_exit = TRUE", false, L"TRUE"},
    };
    for (const auto& c : cases) {
        SettingsFile file(TString(L"[general]\r\n") + (c.line ? c.line : L"") + L"\r\n");
        EXPECT_EQ(ConfirmExitWanted(file.Ini()), c.asks) << (c.line ? Narrow(c.line) : "absent");
        EXPECT_EQ(file.Value(L"general", L"confirm_exit"), c.after);
    }
}

TEST(Settings, RunDialogPosition) {
    SettingsFile absent(L"[general]\r\n");
    POINT pos = ReadRunPosition(absent.Ini());
    EXPECT_EQ(pos.x, 300);
    EXPECT_EQ(pos.y, 400);
    EXPECT_FALSE(absent.Ini().IsModified()) << "not written until a save point";

    // The defaults 300 and 400 are for absent keys only: text that is not a number gives 0, not
    // 300, and a negative number is kept.
    SettingsFile odd(L"[general]\r\nrunposx = left\r\nrunposy = -25\r\n");
    pos = ReadRunPosition(odd.Ini());
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, -25);

    // Windows gives a monitor left of the primary one x values below 0, so the sign must survive
    // the write.
    WriteRunPosition(odd.Ini(), POINT{-1280, 1024});
    EXPECT_EQ(odd.Value(L"general", L"runposx"), L"-1280");
    EXPECT_EQ(odd.Value(L"general", L"runposy"), L"1024");
}

// The result holds id and text for the keys the file already had, ordered by id and not by place
// in the file: RunDialog stands first in the text but has id 3, so it follows ShowMenu with id 1.
// Absent keys get their defaults written and are left out of the result.
TEST(Settings, HotkeyDefaultsForAbsentKeysOnly) {
    SettingsFile file(
        L"[general]\r\n[hotkey]\r\nRunDialog = Ctrl + Alt + R\r\nShowMenu = Alt + X\r\n");
    auto present = ReadHotkeySettings(file.Ini());
    std::vector<std::pair<int, TString>> expected = {{1, L"Alt + X"}, {3, L"Ctrl + Alt + R"}};
    EXPECT_EQ(present, expected);
    EXPECT_EQ(file.Value(L"hotkey", L"ShowMenu"), L"Alt + X");
    EXPECT_EQ(file.Value(L"hotkey", L"ShowContextMenu"), L"Alt + RWin");
    EXPECT_EQ(file.Value(L"hotkey", L"ShowMenuAtMouse"), L"Shift + LWin");
    EXPECT_EQ(file.Value(L"hotkey", L"ShowContextMenu_alt"), L"Ctrl + Alt + LWin");

    SettingsFile none(L"");
    EXPECT_TRUE(ReadHotkeySettings(none.Ini()).empty());
    EXPECT_EQ(none.Value(L"hotkey", L"RunDialog"), L"Ctrl + LWin") << "section added first";
}

TEST(Settings, HistoryInKeyOrder) {
    // File order is 02, 01, 10; the result must come back as 01, 02, 10.
    SettingsFile file(L"[history]\r\n02 = calc\r\n01 = notepad readme.txt\r\n10 = cmd\r\n");
    std::vector<TString> expected = {L"notepad readme.txt", L"calc", L"cmd"};
    EXPECT_EQ(ReadHistory(file.Ini()), expected);
    SettingsFile none(L"[general]\r\n");
    EXPECT_TRUE(ReadHistory(none.Ini()).empty());
}

TEST(Settings, PathFromTheIniOption) {
    EXPECT_EQ(SettingsPath(L""), L"NB.ini");
    EXPECT_EQ(SettingsPath(L"other.ini"), L"other.ini");
    EXPECT_EQ(SettingsPath(L"C:\\My Settings\\nb.ini"), L"C:\\My Settings\\nb.ini");
}

TEST(SettingIcon, ReadsItsKeyAtOnceAndLoadsTheFileWhenFirstAsked) {
    SettingsFile file(L"[general]\r\n");
    TempDir dir;
    // Nothing exists at this path yet, so an icon loaded too early would come out null.
    const TString path = dir / L"run.ico";
    SettingIcon icon(L"runicon", path.c_str());
    icon.LoadWhenAsked(file.Ini(), 32);
    // The absent key got its default at once ...
    EXPECT_EQ(file.Value(L"general", L"runicon"), path);
    // ... while the file is read only when the icon is asked for: here it
    // appears in between.
    ASSERT_TRUE(CopyFileW((ProgramDir() + L"\\NBTray.ico").c_str(), path.c_str(), FALSE));
    EXPECT_NE(icon.get(), nullptr);

    // Load reads the file at once: gone, there is no icon.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    // The icon loaded above must not linger: a failed Load leaves null, not the earlier handle.
    icon.Load(file.Ini(), 32);
    EXPECT_EQ(icon.get(), nullptr);
}
