// The command editor with entries whose icons lie on the slow drive S:, whose
// reads take seconds: the file opens with those entries showing their fallback
// image, the editor answers throughout, and the images follow once the drive
// answers.
//
// The drive is slow to read only ("read"): under Wine an open on it would hold
// the wineserver, and with it every thread, whoever asked (README: Known
// limits); a slow read holds the thread that reads, as any slow call does on
// Windows.
#include <cstdio>
#include <windows.h>
#include <wx/treectrl.h>
#include <gtest/gtest.h>

#include "NBMenuCfgDialog.h"
#include "Options.h"
#include "ResponsivenessProbe.h"
#include "SlowDrive.h"
#include "TestSupport.h"

using namespace nbtest;

namespace {

const DWORD kReadMs = 2500;

class SlowEditor : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(slow.Ready()) << slow.Problem();
        WriteUtf16(ini, L"[general]\r\ncommand = " + commands + L"\r\n");
        Options()[L"ini"] = ini;
        // An icon file of the program's, copied behind the drive twice.
        const std::vector<unsigned char> icon = ReadBytes(ProgramDir() + L"\\NBRun.ico");
        ASSERT_FALSE(icon.empty());
        for (const wchar_t* name : {L"icons\\one.ico", L"icons\\two.ico"})
            ASSERT_TRUE(slow.MakeFile(name, std::string(icon.begin(), icon.end())));
        // The first entry, which the editor selects and whose icon file it
        // reads for the icon chooser, is a local one (see the README: the
        // chooser reads the selected entry's icon file on the editor's thread).
        WriteUtf16(commands, L"Local = notepad.exe\r\n"
                             L"One = a.exe ||| S:\\icons\\one.ico\r\n"
                             L"Two = b.exe ||| S:\\icons\\two.ico\r\n"
                             L"Again = c.exe ||| S:\\icons\\one.ico\r\n");
    }

    // The dialog on the command file, initialised as when it is shown; the
    // milliseconds that took.
    DWORD Open() {
        dialog.reset(); // one editor at a time, as the program has
        dialog.reset(new NBMenuCfgDialog(nullptr, wxID_ANY));
        const ULONGLONG start = GetTickCount64();
        dialog->Show();
        const DWORD ms = static_cast<DWORD>(GetTickCount64() - start);
        tree = dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("commandTree", dialog.get()));
        return ms;
    }
    std::vector<int> Images() const {
        std::vector<int> images;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextSibling(item))
            images.push_back(tree->GetItemImage(item));
        images.erase(images.begin()); // the local entry
        return images;
    }

    SlowDrive slow;
    TempDir dir;
    TString ini = dir / L"NB.ini";
    TString commands = dir / L"NBCmd.txt";
    std::unique_ptr<NBMenuCfgDialog> dialog;
    wxTreeCtrl* tree = nullptr;
};

TEST_F(SlowEditor, OpensWithEntriesOnAStuckDriveAndTheirImagesFollow) {
    // For comparison, the same file while the drive answers at once.
    const DWORD quickMs = Open();
    const ULONGLONG until = GetTickCount64() + 30000;
    while (dialog->ImagesPending() && GetTickCount64() < until)
        PumpMessages(5);
    const std::vector<int> withIcons = Images();

    ASSERT_TRUE(slow.SetDelay(kReadMs, "read"));
    const DWORD stuckMs = Open();
    ASSERT_TRUE(tree);
    const std::vector<int> atOnce = Images();
    ASSERT_EQ(atOnce.size(), 3u);
    // Nothing read yet: every entry shows the fallback image, one and the same.
    EXPECT_TRUE(dialog->ImagesPending());
    EXPECT_EQ(atOnce[0], atOnce[1]);
    EXPECT_EQ(atOnce[0], atOnce[2]);
    ResponsivenessProbe probe(static_cast<HWND>(dialog->GetHWND()));
    const ULONGLONG start = GetTickCount64();
    while (dialog->ImagesPending() && GetTickCount64() - start < 30000)
        PumpMessages(5);
    const DWORD followedMs = static_cast<DWORD>(GetTickCount64() - start);
    probe.Stop();
    std::printf("opened in %lu ms (%lu ms with the drive quick); images followed %lu ms later; "
                "longest ping %.1f ms over %u pings\n",
                static_cast<unsigned long>(stuckMs), static_cast<unsigned long>(quickMs),
                static_cast<unsigned long>(followedMs), probe.LongestMs(), probe.Pings());
    EXPECT_FALSE(dialog->ImagesPending());
    EXPECT_LT(probe.LongestMs(), 50.0) << probe.Pings() << " pings";
    EXPECT_EQ(probe.Unanswered(), 0u);
    // The icons came: as with the quick drive, each entry has an image of its
    // own text, and the two naming the same file share one.
    const std::vector<int> followed = Images();
    EXPECT_EQ(followed.size(), withIcons.size());
    EXPECT_NE(followed[0], atOnce[0]);
    EXPECT_NE(followed[1], atOnce[1]);
    EXPECT_NE(followed[0], followed[1]);
    EXPECT_EQ(followed[0], followed[2]);
    EXPECT_EQ(withIcons[0], withIcons[2]);
    EXPECT_NE(withIcons[0], atOnce[0]);
    dialog.reset();
}

} // namespace
