#include "CommandFile.h"

#include <cstdio>
#include <dbt.h>
#include <memory>
#include <utility>
#include "AtomicFile.h"
#include "DiskWorkers.h"
#include "FileStrFnc.h"
#include "FileText.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "MenuGate.h"
#include "Settings.h"
#include "TextStore.h"
#include "TrayIcon.h"
#include "WinHandles.h"

namespace {

TString g_commandFile = L".\\NBCmd.txt";
// What the last load saw of the file; all zero before the first.
FileStamp g_loaded;

void TrayRefreshNote(bool refreshing) {
    SetTrayIcon(g_hMainWnd, NIM_MODIFY, TrayIconHandle(),
                refreshing ? GetText(STR_Refreshing) : TString());
}

RefreshNote g_refreshNote = TrayRefreshNote;

} // namespace

const TString& CommandFilePath() {
    return g_commandFile;
}

void InitCommandFilePath() {
    TString path;
    if (ReadDefaultedSetting(GetSettings(), L"command", L".\\NBCmd.txt", path)) {
        g_commandFile = path;
        return;
    }
    g_commandFile = path;
    // Complete or not there at all, also when the launcher is ended meanwhile.
    CopyToNewFileAtomically(L".\\nbcmd.example", g_commandFile);
}

namespace {

// How long a trigger waits for the check before it goes on with the menu as it
// is: a file on a local disk answers well within it, and the menu is brought up
// to date first, as always; a file on a share that does not answer is taken in
// when its answer comes.
constexpr DWORD kCheckBudgetMs = 150;

// The check, on a disk worker: the file's stamp, and when it changed (or the
// load is forced), its text, read whole.
class CheckJob : public DiskJob {
public:
    void Run() override {
        seen = GetFileStamp(path, current);
        if (seen ? (!force && !StampsDiffer(previous, current)) : !force)
            return;
        readTried = true;
        if (seen)
            read = ReadUnchangedSince(path, current, text);
        else
            read = text.Read(path) ? SteadyRead::Read : SteadyRead::Failed;
        if (read == SteadyRead::Failed)
            kind = ClassifyTextFile(path);
    }

    // In.
    TString path;
    FileStamp previous;
    bool force = false;
    bool announce = false;
    // Out.
    bool seen = false;
    FileStamp current;
    bool readTried = false;
    SteadyRead read = SteadyRead::Failed;
    FileText text;
    TextFileKind kind = TextFileKind::CannotOpen;
};

// One check at a time: a check that has not answered is not started again on
// top of itself; what is asked meanwhile is asked once it has answered.
struct CheckState {
    std::unique_ptr<DiskWorkClient> client;
    bool underWay = false;
    bool askedAgain = false;
    bool againForced = false;
    bool againAnnounced = false;
};
CheckState g_check;

// Loads what the check read: as the menu always did, after the check.
void TakeInCheck(CheckJob& job) {
    if (!job.readTried)
        return;
    const FileStamp previous = g_loaded;
    // Stored before loading, so a file that cannot be loaded is reported once
    // per change, not before every menu.
    if (job.seen)
        g_loaded = job.current;
    if (job.announce)
        g_refreshNote(true);
    int result = -1;
    switch (job.read) {
    case SteadyRead::Read:
        result = LoadMainMenuCommands(std::move(job.text));
        break;
    case SteadyRead::Changed:
        // Written meanwhile: the old menu stays until the writer is done.
        break;
    case SteadyRead::Failed:
        if (job.kind == TextFileKind::NotUnicode) {
            MessageBoxW(nullptr, GetText(STR_cmd_file_not_UNICODE).c_str(), nullptr, MB_OK);
            result = 0;
        }
        break;
    }
    // A file that another program holds so that it cannot be opened now, or is
    // still writing, is loaded at the next check after it was let go.
    if (result < 0)
        g_loaded = previous;
    if (job.announce)
        g_refreshNote(false);
}

void TakeInChecks() {
    for (auto& done : g_check.client->TakeDone()) {
        g_check.underWay = false;
        auto& job = static_cast<CheckJob&>(*done);
        // Never under an open menu: it runs again when the menu has closed.
        if (LauncherMenuOpen() && job.readTried)
            DeferLauncherReload(job.force, CheckCommandFile);
        else
            TakeInCheck(job);
    }
}

void StartCheck(bool force, bool announce) {
    if (!g_check.client)
        g_check.client = std::make_unique<DiskWorkClient>(g_hMainWnd, WM_COMMAND_FILE_CHECKED);
    if (g_check.underWay) {
        g_check.askedAgain = true;
        g_check.againForced |= force;
        g_check.againAnnounced |= announce;
        return;
    }
    auto job = std::make_unique<CheckJob>();
    job->path = g_commandFile;
    job->previous = g_loaded;
    job->force = force;
    job->announce = announce;
    if (!DiskWorkClient::Start()) {
        // No worker: the check is made here, as it was before there were any.
        job->Run();
        TakeInCheck(*job);
        return;
    }
    g_check.underWay = g_check.client->Post(g_commandFile, std::move(job));
    g_check.client->WaitFor(
        kCheckBudgetMs, [] { return !g_check.underWay; },
        [](std::unique_ptr<DiskJob> done) {
            g_check.underWay = false;
            TakeInCheck(static_cast<CheckJob&>(*done));
        });
}

} // namespace

void CheckCommandFile(bool force) {
    // Never under an open menu: the reload would replace the popup the user is
    // choosing from. It runs when the menu has closed.
    if (LauncherMenuOpen()) {
        DeferLauncherReload(force, CheckCommandFile);
        return;
    }
    StartCheck(force, true);
}

void LoadCommandFileAtStart() {
    StartCheck(false, false);
}

LRESULT OnCommandFileChecked(HWND, UINT, WPARAM, LPARAM) {
    if (!g_check.client)
        return 0;
    TakeInChecks();
    if (g_check.askedAgain && !g_check.underWay) {
        g_check.askedAgain = false;
        const bool force = std::exchange(g_check.againForced, false);
        const bool announce = std::exchange(g_check.againAnnounced, false);
        if (LauncherMenuOpen())
            DeferLauncherReload(force, CheckCommandFile);
        else
            StartCheck(force, announce);
    }
    return 0;
}

void SetRefreshNote(RefreshNote note) {
    g_refreshNote = note ? note : TrayRefreshNote;
}

TextFileKind ClassifyTextFile(const TString& path) {
    UniqueFile file(_wfopen(path.c_str(), L"rb"));
    if (!file)
        return TextFileKind::CannotOpen;
    file.reset();
    FileText text;
    return text.Read(path) ? TextFileKind::Unicode : TextFileKind::NotUnicode;
}

int ReloadMainMenu(const TString& path, const FileStamp* seen) {
    FileText text;
    SteadyRead result = SteadyRead::Failed;
    if (seen)
        result = ReadUnchangedSince(path, *seen, text);
    else if (text.Read(path))
        result = SteadyRead::Read;
    switch (result) {
    case SteadyRead::Read:
        return LoadMainMenuCommands(std::move(text));
    case SteadyRead::Changed:
        // Written meanwhile: the old menu stays until the writer is done.
        return -1;
    case SteadyRead::Failed:
        break;
    }
    if (ClassifyTextFile(path) != TextFileKind::NotUnicode)
        return -1;
    MessageBoxW(nullptr, GetText(STR_cmd_file_not_UNICODE).c_str(), nullptr, MB_OK);
    return 0;
}

bool IsMediaChange(WPARAM event, LPARAM data) {
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE)
        return false;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return false;
    const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(data);
    return (volume->dbcv_flags & DBTF_MEDIA) != 0;
}

LRESULT OnDeviceChange(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    if (IsMediaChange(wParam, lParam))
        PostMessageW(window, WM_MEDIA_CHANGED, 0, 0);
    return 0;
}

LRESULT OnMediaChanged(HWND, UINT, WPARAM, LPARAM) {
    if (MainMenuListsDrives())
        CheckCommandFile(true);
    return 0;
}
