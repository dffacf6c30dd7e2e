// Times the run box's work per keystroke: resolving a typed text against a
// 10,000-entry command file and a PATH of 30 folders, the real dialog's work
// for a keystroke (and, for information, until its preview text and icon
// show) beside a bare SetWindowTextW of that text, a key typed into a path
// whose folder the slow drive takes seconds to list beside the same key in a
// local folder, the dialog's opening beside a bare dialog of the same
// template, and completing a path in a folder of 5,000 files next to a bare
// enumeration of the same folder, and offering the menu's suggestions over
// 100,000 names beside a bare case-insensitive substring scan of them, with
// the names index's heap per entry. scripts/bench.sh runs it through the slow
// drive's wrapper; by hand:
//   scripts/with-slowdrive.sh $PWD/build/x64/bin/runbox_bench.exe
// (without the wrapper the slow-drive row is left out).
#include <algorithm>
#include <cstdio>
#include <vector>
#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "BenchSupport.h"
#include "CommandResolution.h"
#include "FileText.h"
#include "LookupSnapshot.h"
#include "LauncherState.h"
#include "MainMenu.h"
#include "RunDialogLink.h"
#include "RunDialogState.h"
#include "SlowDrive.h"
#include "resource.h"
#include "Completion.h"
#include "FolderMatches.h"
#include "HeapBytes.h"
#include "CommandEntry.h"
#include "MenuSuggestions.h"
#include "NameIndex.h"
#include "RunUse.h"
#include "MenuWithIcon.h"
#include "SystemLookups.h"
#include "TestSupport.h"
#include "WinHandles.h"

namespace {

using namespace nbbench;

void Report(const char* what, Timing t) {
    std::printf("%-52s best %8.3f ms  median %8.3f ms\n", what, t.best, t.median);
}

double Percentile(std::vector<double> times, double share) {
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    size_t at = static_cast<size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
    return times[std::min(at, times.size() - 1)];
}

INT_PTR CALLBACK BareDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

HICON ShownIcon(HWND dialog) {
    return reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, IDC_RUN_ICON, STM_GETICON, 0, 0));
}

void Pump(double ms) {
    const double until = Now() + ms;
    MSG message;
    while (Now() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
}

// Puts `typed` into the dialog's combo box, the caret at its end; its edit
// field.
HWND PutText(HWND dialog, const TString& typed) {
    HWND combo = GetDlgItem(dialog, IDC_RUN_COMBO);
    SetWindowTextW(combo, typed.c_str());
    SendMessageW(combo, CB_SETEDITSEL, 0,
                 MAKELPARAM(static_cast<WORD>(typed.size()), static_cast<WORD>(typed.size())));
    return FindWindowExW(combo, nullptr, L"Edit", nullptr);
}

// A key typed into the box, as the user's key reaches it: the character into
// the edit field (with the completion it starts) and the preview's update the
// change posts. `typed` is in the box before, the caret at its end.
double TimedKey(HWND dialog, const TString& typed, wchar_t key) {
    HWND edit = PutText(dialog, typed);
    RunState().m_lastTyped = typed;
    RunState().m_completionCount = -1;
    const double t0 = Now();
    SendMessageW(edit, WM_CHAR, key, 1);
    SendMessageW(dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
    return Now() - t0;
}

// The same key typed into a bare dialog of the same template: the edit
// field's and the combo box's own work.
double BareKey(HWND bare, const TString& typed, wchar_t key) {
    HWND edit = PutText(bare, typed);
    const double t0 = Now();
    SendMessageW(edit, WM_CHAR, key, 1);
    return Now() - t0;
}

// A backslash typed after a folder's name, which asks for that folder's
// listing: in folders of a local disk (listed by a worker meanwhile, which
// shares the machine with the box), and in folders of the slow drive that take
// 2 s to list, beside the same key typed into a bare dialog of the same
// template. Each key starts in a folder not listed before.
void PathKeystrokes(HWND dialog, const TString& dir) {
    const int kKeys = 41;
    HWND bare = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(IDD_RUN_DIALOG), nullptr,
                                   BareDialogProc, 0);
    auto row = [&](const char* what, const TString& root, const char* goal) {
        std::vector<double> ours, plain;
        int waiting = 0;
        for (int i = 0; i < kKeys; ++i) {
            const TString typed = root + L"\\d" + std::to_wstring(i);
            ours.push_back(TimedKey(dialog, typed, L'\\'));
            waiting += RunState().m_listings.Busy() ? 1 : 0;
            plain.push_back(BareKey(bare, typed, L'\\'));
            Pump(5);
        }
        Row(what, MedianOf(ours), MedianOf(plain), goal);
        std::printf("    (%d of %d keys left their folder's listing under way)\n", waiting, kKeys);
    };
    const TString local = dir + L"\\keys";
    for (int i = 0; i < kKeys; ++i)
        MakeFiles(local + L"\\d" + std::to_wstring(i), 20);
    std::printf("\n");
    Header();
    row("a run box keystroke on a local path", local, "");
    nbtest::SlowDrive slow;
    if (!slow.Ready()) {
        std::printf("(%s)\n", slow.Problem().c_str());
        DestroyWindow(bare);
        return;
    }
    for (int i = 0; i < kKeys; ++i)
        for (int f = 0; f < 20; ++f)
            slow.MakeFile(L"keys\\d" + std::to_wstring(i) + L"\\f" + std::to_wstring(f) + L".txt");
    // Slow to list only: under Wine an open on the drive would hold every
    // thread of the process, whichever asked (see tests/support/SlowDrive.h).
    slow.SetDelay(2000, "readdir");
    row("a run box keystroke on a slow path", slow.OnDrive(L"keys"), "<= 2 ms");
    slow.SetDelay(0);
    DestroyWindow(bare);
}

// The real run dialog of this process with the main menu loaded: per typed
// text, the keystroke's work (the update the edit change posts, up to the
// preview text shown) beside a bare SetWindowTextW of the same text into the
// preview; then the time until the icon is shown, for information.
void KeystrokeTable(const TString& commandFile, const TString& dir) {
    g_hInstance = GetModuleHandleW(nullptr);
    CreateMainMenu();
    FileText text;
    if (!text.Read(commandFile) || LoadMainMenuCommands(std::move(text)) <= 0) {
        std::printf("the main menu did not load\n");
        return;
    }
    HKEY appPath = nullptr;
    const TString appKey = TString(kAppPathsKey) + L"nbbenchapp.exe";
    const TString program = dir + L"\\path29\\nbbench.exe";
    if (RegCreateKeyExW(HKEY_CURRENT_USER, appKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &appPath, nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(appPath, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                       static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(appPath);
    }
    const TString document = dir + L"\\notes.txt";
    nbtest::WriteUtf16(document, L"notes");

    // Opening: the real dialog (its thread, the preview of the text kept from
    // before) beside a bare dialog of the same template.
    const int kOpenings = 41;
    std::vector<double> opened, bare;
    for (int i = 0; i < kOpenings; ++i) {
        double t0 = Now();
        HWND dialog = CreateRunDialog();
        double t1 = Now();
        DestroyWindow(dialog);
        double t2 = Now();
        HWND plain = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(IDD_RUN_DIALOG), nullptr,
                                        BareDialogProc, 0);
        double t3 = Now();
        DestroyWindow(plain);
        opened.push_back(t1 - t0);
        bare.push_back(t3 - t2);
        Pump(5);
    }
    Header();
    Row("open the run box (30 PATH folders)", MedianOf(opened), MedianOf(bare), "<= 1.5x");

    HWND dialog = CreateRunDialog();
    HWND combo = GetDlgItem(dialog, IDC_RUN_COMBO);
    HWND preview = GetDlgItem(dialog, IDC_RUN_PREVIEW);
    Pump(300); // the look-ups read once arrive
    // A word found nowhere is a new word at every key (nothing the box
    // remembers helps); arguments after it repeat the word.
    struct Case {
        const char* what;
        TString typed;
        bool newWord;
    } cases[] = {
        {"keystroke: a menu entry", L"tool5000", false},
        {"keystroke: App Paths", L"nbbenchapp", false},
        {"keystroke: the 30th of 30 PATH folders", L"nbbench", false},
        {"keystroke: a document", document, false},
        {"keystroke: a word found nowhere", L"nbnothing", true},
        {"keystroke: arguments after a word found nowhere", L"nbnothing -a", false},
    };
    const int kKeys = 101;
    // The keystroke's own work on the box's thread (the update the edit
    // change posts: the main menu's answers read, the preview's thread asked)
    // beside the bare text; then, for information, until the preview shows
    // the resolved text and its icon.
    std::printf("\n%-50s %8s %8s %8s %8s %10s %10s\n", "per typed text (ms)", "median", "p95",
                "bare med", "bare p95", "text shown", "icon shown");
    for (const Case& c : cases) {
        std::vector<double> ours, plain, text, icon;
        for (int i = 0; i < kKeys; ++i) {
            SetWindowTextW(combo, L"");
            SendMessageW(dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
            Pump(2);
            const HICON before = ShownIcon(dialog);
            const TString typed = c.newWord ? c.typed + std::to_wstring(i) : c.typed;
            SetWindowTextW(combo, typed.c_str());
            double t0 = Now();
            SendMessageW(dialog, WM_RUN_UPDATE_PREVIEW, 0, 0);
            double t1 = Now();
            SetWindowTextW(preview, typed.c_str());
            double t2 = Now();
            ours.push_back(t1 - t0);
            plain.push_back(t2 - t1);
            MSG message;
            while (!PreviewIsCurrent() && Now() - t0 < 2000) {
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&message);
            }
            text.push_back(Now() - t0);
            // Until the icon changes (a text without one keeps the standard).
            while (ShownIcon(dialog) == before && Now() - t0 < 200) {
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&message);
            }
            icon.push_back(Now() - t0);
        }
        const double iconShown = MedianOf(icon);
        std::printf("%-50s %8.3f %8.3f %8.3f %8.3f %10.3f ", c.what, MedianOf(ours),
                    Percentile(ours, 0.95), MedianOf(plain), Percentile(plain, 0.95),
                    MedianOf(text));
        if (iconShown < 200)
            std::printf("%10.3f\n", iconShown);
        else
            std::printf("%10s\n", "(none)");
    }
    PathKeystrokes(dialog, dir);
    DestroyWindow(dialog);
    RegDeleteTreeW(HKEY_CURRENT_USER, appKey.c_str());
    DestroyMainMenu();
}

// A bare case-insensitive substring scan: each name compared, unit by unit
// in lower case, at every place; the number of names holding the text.
size_t BareScan(const std::vector<TString>& names, const TString& typed) {
    TString part = typed;
    for (wchar_t& c : part)
        c = towlower(c);
    size_t found = 0;
    for (const TString& name : names) {
        const auto at = std::search(name.begin(), name.end(), part.begin(), part.end(),
                                    [](wchar_t a, wchar_t b) { return towlower(a) == b; });
        found += at != name.end();
    }
    return found;
}

// Offering suggestions at one keystroke over 100,000 names: a flat command
// file of 100,000 entries and a folder entry listing 20,000 files, with 500
// entries used, beside a bare case-insensitive substring scan of the same
// names; then the names index's heap per entry.
void SearchTable(const TString& dir) {
    const TString listed = dir + L"\\Listed";
    MakeFiles(listed, 20000);
    const wchar_t* const words[] = {L"Visual", L"Studio", L"Code",  L"Note", L"Pad",
                                    L"Paint",  L"Word",   L"Excel", L"Tool", L"Player"};
    TString commands;
    std::vector<TString> names;
    for (int i = 0; i < 100000; ++i) {
        names.push_back(TString(words[i % 10]) + words[(i / 10) % 10] + L" " + std::to_wstring(i));
        commands += names.back() + L" = \"C:\\Apps\\app" + std::to_wstring(i) + L".exe\"\r\n";
    }
    commands += L"Listed = " + listed + L"\\*.*\r\n";
    for (int i = 0; i < 20000; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"file %05d.txt", i);
        names.push_back(name);
    }
    nbtest::WriteUtf16(dir + L"\\Search.txt", commands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    CMenuWithIcon::WaitBudgets patient;
    patient.load = 60000;
    menu.SetWaitBudgets(patient);
    const int loaded = menu.LoadCommands(dir + L"\\Search.txt", 3500);
    std::printf("\nsearch: %d entries loaded, %zu names in the baseline\n", loaded, names.size());
    for (int i = 0; i < 500; ++i)
        CountEntryRun(NameKey(names[static_cast<size_t>(i) * 197]));

    // As the run box asks: the scores taken at each search.
    CompletionSources sources;
    sources.menuNames = [&menu](const TString& typed, std::vector<TString>& out) {
        const ScoresById scores = UseScoresOf(menu);
        std::vector<TString> found = MenuSuggestions(menu, typed, &scores);
        out.insert(out.end(), found.begin(), found.end());
    };
    struct Case {
        const char* what;
        const wchar_t* typed;
    } cases[] = {
        {"one letter ('t')", L"t"},       {"contiguous ('pad')", L"pad"},
        {"initials ('vn')", L"vn"},       {"letters in order ('vsdo5')", L"vsdo5"},
        {"a number ('12345')", L"12345"}, {"a file ('file 1999')", L"file 1999"},
        {"nothing ('zq')", L"zq"},
    };
    std::printf("%-36s %8s %8s %8s %8s %7s %9s\n", "offering suggestions (ms)", "median", "p95",
                "bare med", "bare p95", "ratio", "offered");
    for (const Case& c : cases) {
        std::vector<double> ours, bare;
        size_t offered = 0, scanned = 0;
        for (int key = 0; key < 101; ++key) {
            CompletionInput input;
            input.typed = c.typed;
            input.lastTyped = input.typed.substr(0, input.typed.size() - 1);
            const double t0 = Now();
            const CompletionPlan plan = PlanCompletions(input, sources);
            const double t1 = Now();
            scanned = BareScan(names, c.typed);
            const double t2 = Now();
            offered = plan.list.size();
            ours.push_back(t1 - t0);
            bare.push_back(t2 - t1);
        }
        std::printf("%-36s %8.3f %8.3f %8.3f %8.3f %6.2fx %5zu/%zu\n", c.what, MedianOf(ours),
                    Percentile(ours, 0.95), MedianOf(bare), Percentile(bare, 0.95),
                    MedianOf(ours) / MedianOf(bare), offered, scanned);
    }

    // The names index alone, made again from the same names as a load makes
    // it: its heap per entry, beside the names' own characters.
    const ULONGLONG before = nbtest::HeapBytesInUse();
    size_t characters = 0;
    {
        NameIndex index;
        index.Reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            index.Add(NameKey(names[i]), static_cast<UINT>(i + 1), NameKeyCaseStarts(names[i]));
            characters += names[i].size();
        }
        index.Finish();
        const ULONGLONG after = nbtest::HeapBytesInUse();
        std::printf("names index: %.1f bytes per entry, of which %.1f the names' characters "
                    "(%zu entries)\n",
                    static_cast<double>(after - before) / static_cast<double>(names.size()),
                    2.0 * static_cast<double>(characters) / static_cast<double>(names.size()),
                    names.size());
    }
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ComApartment com; // as the launcher's GUI thread has it
    nbtest::TempDir dir;

    // A command file of 10,000 entries and a PATH of 30 folders, the program
    // in the last one.
    TString commands;
    for (int i = 0; i < 10000; ++i)
        commands += L"Tool" + std::to_wstring(i) + L" = \"C:\\Tools\\tool" + std::to_wstring(i) +
                    L".exe\" -x\r\n";
    nbtest::WriteUtf16(dir / L"NBCmd.txt", commands);
    CMenuWithIcon menu(nullptr, nullptr, nullptr);
    std::printf("menu entries loaded: %d\n", menu.LoadCommands(dir / L"NBCmd.txt", 3500));
    TString path;
    for (int i = 0; i < 30; ++i) {
        TString folder = dir / (L"path" + std::to_wstring(i));
        nbtest::MakeDirs(folder);
        path += (i ? L";" : L"") + folder;
    }
    CopyFileW((nbtest::ProgramDir() + L"\\recordargs.exe").c_str(),
              (dir / L"path29\\nbbench.exe").c_str(), FALSE);
    SetEnvironmentVariableW(L"PATH", path.c_str());

    const int kRuns = 41;
    struct Case {
        const char* what;
        const wchar_t* typed;
    } cases[] = {
        {"resolve a menu entry ('tool5000')", L"tool5000"},
        {"resolve an entry with arguments ('tool5000 a.txt')", L"tool5000 a.txt"},
        {"resolve a program in the 30th PATH folder", L"nbbench"},
        {"resolve a word found nowhere ('nbnothing')", L"nbnothing"},
    };
    {
        TString executable;
        Report("  one GetBinaryTypeW of a missing file", Measure(kRuns, [&] {
                   SystemLookups lookups(&menu);
                   lookups.IsBinary(dir / L"path3\\nbbench.exe");
               }));
        Report("  one large icon of a missing name", Measure(kRuns, [&] {
                   SystemLookups lookups(&menu);
                   lookups.HasLargeIcon(L"nbnothing");
               }));
        Report("  one large icon of a program", Measure(kRuns, [&] {
                   SystemLookups lookups(&menu);
                   lookups.HasLargeIcon(dir / L"path29\\nbbench.exe");
               }));
        Report("  its AssocQueryStringW by program name", Measure(kRuns, [&] {
                   wchar_t found[MAX_PATH];
                   DWORD size = MAX_PATH;
                   AssocQueryStringW(ASSOCF_INIT_BYEXENAME, ASSOCSTR_EXECUTABLE, L"nbnothing",
                                     nullptr, found, &size);
               }));
        Report("  its FindExecutableW", Measure(kRuns, [&] {
                   wchar_t found[MAX_PATH] = {};
                   FindExecutableW(L"nbnothing", nullptr, found);
               }));
        Report("  one associated-program look-up of a missing name", Measure(kRuns, [&] {
                   SystemLookups lookups(&menu);
                   lookups.AssociatedExecutable(L"nbnothing", executable);
               }));
    }
    for (const Case& c : cases) {
        TString command;
        Timing t = Measure(kRuns, [&] {
            SystemLookups lookups(&menu);
            command = ResolveTypedCommand(c.typed, lookups);
        });
        std::printf("%-52s best %8.3f ms  median %8.3f ms  (text only)\n", c.what, t.best,
                    t.median);
    }
    const std::unique_ptr<LookupSnapshot> snapshot = LookupSnapshot::Take();
    for (const Case& c : cases) {
        TString command;
        Timing t = Measure(kRuns, [&] {
            SystemLookups lookups(&menu, snapshot.get());
            command = ResolveTypedCommand(c.typed, lookups);
        });
        std::printf("%-52s best %8.3f ms  median %8.3f ms  (look-ups read once; a name's "
                    "registered program remembered)\n",
                    c.what, t.best, t.median);
    }
    for (const Case& c : cases) {
        TString command;
        Timing t = Measure(kRuns, [&] {
            SystemLookups lookups(&menu);
            command = ResolveTypedCommand(c.typed, lookups);
            lookups.TakeIcon();
        });
        Report(c.what, t);
        std::printf("    -> %ls\n", command.c_str());
    }

    KeystrokeTable(dir / L"NBCmd.txt", dir.Path());
    SearchTable(dir.Path());
    std::printf("\n");

    // Completion in a folder of 5,000 files.
    const TString big = dir / L"Big";
    MakeFiles(big, 5000);
    // The three are timed in turn within each round, so that all see the same
    // load of the machine; the ratios are the medians of the rounds' ratios.
    CompletionSources sources;
    sources.completePath = [](const TString& typed, std::vector<TString>& names) {
        CompletePath(typed, names, true, false);
    };
    sources.menuNames = [&menu](const TString& typed, std::vector<TString>& names) {
        menu.FindMatchingNames(typed, names, false);
    };
    const int kRounds = 15;
    std::vector<double> bare, complete, planned, completeRatio, planRatio;
    int found = 0;
    std::vector<TString> out;
    CompletionPlan plan;
    for (int round = 0; round < kRounds; ++round) {
        double t0 = Now();
        found = CountFound(big + L"\\*");
        double t1 = Now();
        out.clear();
        CompletePath(big + L"\\", out, true, false);
        double t2 = Now();
        CompletionInput input;
        input.lastTyped = big;
        input.typed = big + L"\\";
        plan = PlanCompletions(input, sources);
        double t3 = Now();
        bare.push_back(t1 - t0);
        complete.push_back(t2 - t1);
        planned.push_back(t3 - t2);
        completeRatio.push_back((t2 - t1) / (t1 - t0));
        planRatio.push_back((t3 - t2) / (t1 - t0));
    }
    auto median = [](const std::vector<double>& v) { return MedianOf(v); };
    std::printf("bare FindFirstFileW enumeration of 5,000 files   median %8.3f ms (%d entries)\n",
                median(bare), found);
    std::printf("CompletePath of the folder                       median %8.3f ms (%zu names), "
                "%.2f times the bare enumeration\n",
                median(complete), out.size(), median(completeRatio));
    std::printf("the whole suggestion plan for the folder         median %8.3f ms (%zu entries), "
                "%.2f times the bare enumeration\n",
                median(planned), plan.list.size(), median(planRatio));
    return 0;
}
