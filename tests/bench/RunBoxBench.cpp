// Times the run box's work per keystroke: resolving a typed text against a
// 10,000-entry command file and a PATH of 30 folders, and completing a path in
// a folder of 5,000 files next to a bare enumeration of the same folder. Run
// by hand:
//   scripts/wine-run.sh $PWD/build/x64/wineprefix x86_64 build/x64/bin/runbox_bench.exe
#include <cstdio>
#include <vector>
#include <windows.h>

#include "BenchSupport.h"
#include "CommandResolution.h"
#include "Completion.h"
#include "FolderMatches.h"
#include "MenuWithIcon.h"
#include "SystemLookups.h"
#include "TestSupport.h"
#include "WinHandles.h"

namespace {

using namespace nbbench;

void Report(const char* what, Timing t) {
    std::printf("%-52s best %8.3f ms  median %8.3f ms\n", what, t.best, t.median);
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
        std::printf("%-52s best %8.3f ms  median %8.3f ms  (without the shell's icons)\n", c.what,
                    t.best, t.median);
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
