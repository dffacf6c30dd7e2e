// Start-up of the launcher beside a bare tray program (tray_baseline.exe),
// both started the same way in the same run: the time to the main window and
// the tray icon, the time until a tray click is answered by the open menu, and
// once started, the heap in use (HeapWalk inside the process, through
// bench_heap_probe.dll) and the live GDI objects (counted from outside in the
// process's GDI handle table). Each line prints our figure, the baseline's and
// their ratio (medians of 5, runs of both interleaved). Run by
// scripts/bench.sh; never by CTest.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "BenchSupport.h"
#include "LauncherHarness.h"
#include "ProcessCounts.h"
#include "TestSupport.h"

namespace {

using namespace nbbench;

// The launcher's tray message and icon id; the baseline uses the same.
constexpr UINT kTrayMessage = WM_USER + 1;

// One program as the benchmark starts it.
struct Program {
    TString exe;
    TString arguments;
    const wchar_t* windowClass;
    // The launcher ignores WM_CLOSE: it saves its settings at the end of the
    // session and is then ended (its tray icon removed for it).
    bool launcher;
};

// What one start gave; -1 where not measured or failed.
struct Sample {
    double window = -1;
    double ready = -1;
    double heapKb = -1;
    double gdi = -1;
};

HWND ProcessWindow(DWORD processId, const wchar_t* className, bool visibleOnly) {
    const std::vector<HWND> windows = nbtest::ProcessWindows(processId, className, visibleOnly);
    return windows.empty() ? nullptr : windows.front();
}

void RemoveTrayIcon(HWND window) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kTrayId;
    Shell_NotifyIconW(NIM_DELETE, &data);
}

// Live GDI objects of a process, counted in its GDI handle table; -1 when
// the table cannot be read.
long CountGdiObjects(HANDLE process) {
    nbsoak::ProcessCounts counts = nbsoak::CountProcess(process);
    return counts.ok ? static_cast<long>(counts.gdiObjects) : -1;
}

// Whether the count follows this process's own objects exactly.
bool GdiCountWorks() {
    long before = CountGdiObjects(GetCurrentProcess());
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 25; ++i)
        brushes.push_back(CreateSolidBrush(RGB(i, 2, 3)));
    long during = CountGdiObjects(GetCurrentProcess());
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    long after = CountGdiObjects(GetCurrentProcess());
    return before > 0 && during == before + 25 && after == before;
}

TString TempFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

// Loads the heap probe into the process and reads back what it measured.
double HeapInUseKb(HANDLE process, DWORD processId, const TString& probe) {
    const TString result = TempFolder() + L"nimbar-heap-" + std::to_wstring(processId) + L".txt";
    DeleteFileW(result.c_str());
    const SIZE_T bytes = (probe.size() + 1) * sizeof(wchar_t);
    void* remote =
        VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote)
        return -1;
    double kb = -1;
    auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    UniqueHandle thread;
    if (WriteProcessMemory(process, remote, probe.c_str(), bytes, nullptr))
        thread.reset(CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr));
    if (thread) {
        WaitForSingleObject(thread.get(), 10000);
        const double start = Now();
        std::vector<unsigned char> text;
        while (text.empty() && Now() - start < 10000) {
            text = nbtest::ReadBytes(result);
            if (text.empty())
                Sleep(5);
        }
        if (!text.empty())
            kb = std::stod(std::string(text.begin(), text.end())) / 1024.0;
        DeleteFileW(result.c_str());
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return kb;
}

// Starts the program, times the main window with its tray icon and (when
// `click`) a tray click answered by the open menu, then (when `measure`)
// closes the menu and measures the heap and GDI objects; ends the program.
Sample StartOnce(const Program& program, bool click, bool measure, const TString& probe) {
    Sample sample;
    TString commandLine = L"\"" + program.exe + L"\" " + program.arguments;
    const TString workingFolder = nbtest::ProgramDir();
    nbtest::ChildProcess child; // ended, if still running, when it goes
    const double start = Now();
    if (!child.Launch(commandLine, workingFolder))
        return sample;
    const DWORD pid = child.Id();
    const HANDLE process = child.Handle();
    HWND window = nullptr;
    sample.window = TimeUntil(
        start,
        [&] {
            if (!window)
                window = ProcessWindow(pid, program.windowClass, false);
            return window && TrayIconThere(window);
        },
        process);
    if (sample.window >= 0 && click) {
        PostMessageW(window, kTrayMessage, kTrayId, WM_LBUTTONDOWN);
        PostMessageW(window, kTrayMessage, kTrayId, WM_LBUTTONUP);
        sample.ready = TimeUntil(
            start, [&] { return ProcessWindow(pid, L"#32768", true) != nullptr; }, process);
    }
    if (sample.ready >= 0 && measure) {
        // The menu's modal loop reads the program thread's keys.
        HWND menu = ProcessWindow(pid, L"#32768", true);
        PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0);
        if (TimeUntil(
                Now(), [&] { return ProcessWindow(pid, L"#32768", true) == nullptr; }, process) >=
            0) {
            sample.gdi = static_cast<double>(CountGdiObjects(process));
            sample.heapKb = HeapInUseKb(process, pid, probe);
        }
    }
    if (window && program.launcher) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_BLOCK, 10000, &answer);
        RemoveTrayIcon(window);
    } else if (window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(process, 10000);
    }
    return sample;
}

// The medians of the figures of several starts.
struct Figures {
    std::vector<double> window, ready, heapKb, gdi;
    void Add(const Sample& s) {
        for (auto [list, value] : {std::pair{&window, s.window}, std::pair{&ready, s.ready},
                                   std::pair{&heapKb, s.heapKb}, std::pair{&gdi, s.gdi}}) {
            if (value >= 0)
                list->push_back(value);
        }
    }
    static double Of(const std::vector<double>& values) {
        return values.empty() ? -1 : MedianOf(values);
    }
};

struct Config {
    const char* name;
    Program program;
    TString commandFile; // copied to the launcher's NBCmd.txt before each start
    bool click;
    bool measure;
    Figures figures;
};

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int kRuns = 5;
    nbtest::TempDir dir;
    const TString docs = dir / L"Docs";
    MakeDocuments(docs);
    const TString small = dir / L"small200.txt";
    const TString nested10k = dir / L"nested10k.txt";
    nbtest::WriteUtf16(small, FlatFile(docs, 200));
    nbtest::WriteUtf16(nested10k, NestedFile(docs, 100));
    // Flat files, made here rather than kept: one menu of 10,000 and of
    // 100,000 entries.
    const TString flat10k = dir / L"flat10k.txt";
    const TString flat100k = dir / L"flat100k.txt";
    nbtest::WriteUtf16(flat10k, FlatFile(docs, 10000));
    nbtest::WriteUtf16(flat100k, FlatFile(docs, 100000));

    // The launcher runs from a program folder of its own, as installed.
    const TString bin = nbtest::ProgramDir();
    const TString folder = dir / L"Program";
    nbtest::MakeDirs(folder);
    for (const wchar_t* name :
         {L"Nimbar.exe", L"NB.dll", L"nbcmd.example", L"NBTray.ico", L"NBRun.ico", L"NBLogo.bmp"})
        CopyFileW((bin + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE);
    const TString probe = bin + L"\\bench_heap_probe.dll";
    const Program launcher{folder + L"\\Nimbar.exe", L"", L"Nimbar_WindowClass", true};
    const TString baselineExe = bin + L"\\tray_baseline.exe";
    auto baseline = [&](const TString& file) {
        return Program{baselineExe, file.empty() ? TString() : L"\"" + file + L"\"",
                       L"NimbarBaseline_Window", false};
    };

    const bool gdiCounted = GdiCountWorks();
    // Tray clicks are answered at the mouse.
    SetCursorPos(200, 150);

    std::vector<Config> configs = {
        {"Nimbar 200", launcher, small, true, true, {}},
        {"bare tray", baseline(L""), L"", false, false, {}},
        {"bare 200", baseline(small), L"", true, true, {}},
        {"Nimbar 10k", launcher, nested10k, true, true, {}},
        {"bare 10k", baseline(nested10k), L"", true, true, {}},
        {"Nimbar flat 10k", launcher, flat10k, true, true, {}},
        {"bare flat 10k", baseline(flat10k), L"", true, true, {}},
        {"Nimbar flat 100k", launcher, flat100k, true, true, {}},
    };
    // One start of each first, untimed, to warm the file cache and Wine; then
    // the runs of all programs interleaved, so that the machine's load falls
    // on all of them alike.
    for (int run = 0; run <= kRuns; ++run) {
        for (Config& config : configs) {
            if (!config.commandFile.empty())
                CopyFileW(config.commandFile.c_str(), (folder + L"\\NBCmd.txt").c_str(), FALSE);
            Sample sample = StartOnce(config.program, config.click, config.measure, probe);
            if (sample.window < 0 || (config.click && sample.ready < 0))
                std::printf("(%s: run %d did not finish)\n", config.name, run);
            if (run > 0)
                config.figures.Add(sample);
        }
    }

    const Figures& ours200 = configs[0].figures;
    const Figures& bare = configs[1].figures;
    const Figures& bare200 = configs[2].figures;
    const Figures& ours10k = configs[3].figures;
    const Figures& bare10k = configs[4].figures;
    const Figures& oursFlat10k = configs[5].figures;
    const Figures& bareFlat10k = configs[6].figures;
    const Figures& oursFlat100k = configs[7].figures;
    Header();
    Row("Start to main window and tray icon, 200-entry file", Figures::Of(ours200.window),
        Figures::Of(bare.window), "<= 1.2x");
    Row("Start to ready (tray click answered by open menu), 200", Figures::Of(ours200.ready),
        Figures::Of(bare200.ready), "<= 1.3x");
    Row("Start to ready, 10,000 entries (100 x 100)", Figures::Of(ours10k.ready),
        Figures::Of(bare10k.ready), "<= 1.3x");
    Row("Start to ready, flat 10,000 entries", Figures::Of(oursFlat10k.ready),
        Figures::Of(bareFlat10k.ready), "<= 1.3x");
    Row("Start to ready, flat 100,000 against flat 10,000", Figures::Of(oursFlat100k.ready),
        Figures::Of(oursFlat10k.ready), "<= 2x");
    Row("Start to ready, flat 100,000 against 10,000 (100 x 100)", Figures::Of(oursFlat100k.ready),
        Figures::Of(ours10k.ready), "<= 2x");
    Row("Heap in use after start, 200 entries (HeapWalk)", Figures::Of(ours200.heapKb),
        Figures::Of(bare200.heapKb), "<= 1.5x", "KB");
    Row("Heap in use after start, 10,000 entries (HeapWalk)", Figures::Of(ours10k.heapKb),
        Figures::Of(bare10k.heapKb), "<= 1.3x", "KB");
    if (gdiCounted) {
        Row("Live GDI objects after start, 200 entries", Figures::Of(ours200.gdi),
            Figures::Of(bare200.gdi), "", "");
        Row("Live GDI objects after start, 10,000 entries", Figures::Of(ours10k.gdi),
            Figures::Of(bare10k.gdi), "<= 1.2x", "");
    } else {
        std::printf("(GDI objects not counted: the handle table could not be read)\n");
    }
    Row("Heap in use after start, flat 100,000 against flat 10,000",
        Figures::Of(oursFlat100k.heapKb), Figures::Of(oursFlat10k.heapKb), "", "KB");
    std::printf("\nBaselines: a window and a tray icon (start to main window); the same holding\n"
                "the file as bare owner-drawn items, with one icon looked up per distinct source\n"
                "when a popup opens (the rows against bare figures); Nimbar itself on a smaller\n"
                "file (the rows against 10,000 entries: no bare program builds a popup of\n"
                "100,000 items in reasonable time). Heap and GDI objects are measured once the\n"
                "first tray click was answered and its menu closed.\n");
    return 0;
}
