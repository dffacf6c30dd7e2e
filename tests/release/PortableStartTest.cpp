// The portable zip of this build, unpacked into an empty folder (by the
// portable_zip test before this one): it holds exactly what ships, and the
// launcher starts from there as on a first start.
#include <set>
#include <windows.h>
#include <gtest/gtest.h>

#include "LauncherHarness.h"

using namespace nbtest;

namespace {

// Collects the direct entries of a folder, files and subfolders alike, without the two dot
// entries. A folder that cannot be opened gives an empty set, so a missing one shows up as a
// failed comparison. The set sorts the names, so the order of the enumeration does not matter.
std::set<TString> Names(const TString& folder) {
    std::set<TString> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        TString name = data.cFileName;
        if (name != L"." && name != L"..")
            names.insert(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

} // namespace

TEST(PortableRelease, TheZipStartsFromAnEmptyFolder) {
    const TString folder = BuildDir() + L"\\portable\\unpacked";
    std::set<TString> expected = {L"Nimbar.exe",
                                  L"NB.dll",
                                  L"nbcmd.example",
                                  L"NBTray.ico",
                                  L"NBRun.ico",
                                  L"NBLogo.bmp",
                                  L"Lng",
                                  L"skin",
                                  L"readme.txt",
                                  L"LICENSE.txt",
                                  L"THIRD-PARTY-NOTICES.txt"};
#ifdef NIMBAR_SHIPS_EDITOR
    expected.insert(L"NBMenuCfg.exe");
#endif
    // This must run before the launcher does: the start below puts NBCmd.txt and NB.ini into the
    // same folder. Run again over a folder that was not unpacked afresh, the test stops here.
    ASSERT_EQ(Names(folder), expected) << "exactly what ships: no settings, no command file";
    EXPECT_EQ(Names(folder + L"\\Lng"), (std::set<TString>{L"de.lng", L"fr.lng"}));
    EXPECT_EQ(Names(folder + L"\\skin"),
              (std::set<TString>{L"Daylight", L"Graphite", L"Midnight"}));

    LauncherProcess launcher(folder, L"--sid=portable");
    HWND window = launcher.WaitForMainWindow(); // a tray click opened its menu
    ASSERT_TRUE(window);
    EXPECT_TRUE(TrayIconShown(window, L"Nimbar")) << "the tray icon is there";
    EXPECT_EQ(ReadBytes(folder + L"\\NBCmd.txt"), ReadBytes(folder + L"\\nbcmd.example"))
        << "the first start copies the example";
    EndSession(launcher, window);
    // NB.ini is read only once the session has ended. The listing above proved that the folder
    // held no such file, so both values come from this run.
    EXPECT_EQ(SettingValue(folder + L"\\NB.ini", L"general", L"command"), L".\\NBCmd.txt");
    EXPECT_EQ(SettingValue(folder + L"\\NB.ini", L"hotkey", L"ShowMenu"), L"Alt + LWin");
}
