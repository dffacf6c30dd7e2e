/*
 * Feeds numbered inputs to one reader, times them, and shrinks and keeps those that fail. RunFuzz
 * makes each input from the seed and its number, notes it in g_progress and calls CheckInput; a
 * bad verdict leads to Minimise and KeepInput. A hang or a crash returns no verdict, so a second
 * thread and an exception handler read g_progress, copy the input file and end the process. There
 * is one g_progress for the whole process, so runs must follow one another and not overlap.
 */
#include "FuzzRun.h"

#include <cstdio>

#include "TestSupport.h"
#include "WinHandles.h"

namespace nbfuzz {

namespace {

// What the watch needs to know about the input in progress. Written by the
// run's thread, read by the watch thread and the exception handler.
struct Progress {
    // Nonzero only while RunFuzz is inside its own call of CheckInput; the watch and the handler
    // leave everything alone while it is 0.
    volatile LONG busy = 0;
    volatile ULONGLONG started = 0;
    uint64_t index = 0;
    uint64_t seed = 0;
    Reader reader = Reader::Commands;
    TString inputPath;
    TString keepDir;
    DWORD hangMs = 0;
};
Progress g_progress;

// Seed and number are in the name, so the input can be made again from it: reader commands, seed
// 1, input 42 and "-hang" give "commands-1-42-hang".
TString KeepName(const char* suffix) {
    wchar_t name[128];
    swprintf(name, 128, L"%hs-%llu-%llu%hs", ReaderName(g_progress.reader),
             static_cast<unsigned long long>(g_progress.seed),
             static_cast<unsigned long long>(g_progress.index), suffix);
    return name;
}

// Keeps the input in progress (it is still in its file) and ends the process.
void KeepInProgressAndEnd(const char* kind, UINT exitCode) {
    if (!g_progress.keepDir.empty()) {
        CreateDirectoryW(g_progress.keepDir.c_str(), nullptr);
        const TString name = KeepName(kind);
        // FALSE lets the copy replace one from an earlier run with the same seed and number.
        CopyFileW(g_progress.inputPath.c_str(),
                  (g_progress.keepDir + L"\\" + name + L".bin").c_str(), FALSE);
        // One fixed name, rewritten at each stop, with a line such as "commands 42 hang", from
        // which a caller can learn where to go on.
        FILE* note = _wfopen((g_progress.keepDir + L"\\last-stop.txt").c_str(), L"w");
        if (note) {
            fprintf(note, "%s %llu %s\n", ReaderName(g_progress.reader),
                    static_cast<unsigned long long>(g_progress.index), kind + 1);
            fclose(note);
        }
    }
    fprintf(stderr, "%s: input %llu %s\n", ReaderName(g_progress.reader),
            static_cast<unsigned long long>(g_progress.index), kind + 1);
    fflush(stderr);
    // Ends the process without running destructors or exit handlers, which could block or fail in
    // the state it is in. That is why the note is closed and stderr flushed before.
    TerminateProcess(GetCurrentProcess(), exitCode);
}

DWORD WINAPI Watch(void*) {
    for (;;) {
        // Looks twice a second, so an input may run up to about half a second past hangMs before
        // it is stopped.
        Sleep(500);
        if (g_progress.busy && GetTickCount64() - g_progress.started > g_progress.hangMs)
            KeepInProgressAndEnd("-hang", kExitHang);
    }
}

// A vectored handler is called before any __except block, so the listed codes end the process
// during an input even if some frame would have handled them. Other codes, C++ exceptions among
// them, are passed on.
LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    switch (info->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_PRIV_INSTRUCTION:
    case STATUS_HEAP_CORRUPTION:
    case 0xC0000409: // stack buffer overrun, also raised by abort()
        if (g_progress.busy)
            KeepInProgressAndEnd("-crash", kExitCrash);
        break;
    default:
        break;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void StartWatch() {
    // RunFuzz comes here on every run; without this flag each run would add another handler and
    // another thread.
    static bool started = false;
    if (started)
        return;
    started = true;
    AddVectoredExceptionHandler(1, OnException);
    // The watch runs for the life of the process; its handle is closed at once.
    UniqueHandle watch(CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr));
}

} // namespace

ScratchDir::ScratchDir() {
    const TString memory = L"Z:\\dev\\shm";
    DWORD attributes = GetFileAttributesW(memory.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        static unsigned counter = 0;
        wchar_t name[64];
        // The process id keeps processes apart, the counter several folders of one process. If the
        // folder cannot be made, the code goes on to the temporary folder.
        swprintf(name, 64, L"\\nbfuzz-%lu-%u", GetCurrentProcessId(), ++counter);
        if (CreateDirectoryW((memory + name).c_str(), nullptr)) {
            m_path = memory + name;
            return;
        }
    }
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, base);
    // CreateDirectoryW fails for a name that exists, so a folder is taken only if it was made
    // here. No backslash is added, as GetTempPathW ends its path with one.
    for (unsigned n = 0; n < 1000 && m_path.empty(); ++n) {
        wchar_t name[64];
        swprintf(name, 64, L"nbfuzz-%lu-%u", GetCurrentProcessId(), n);
        if (CreateDirectoryW((TString(base) + name).c_str(), nullptr))
            m_path = TString(base) + name;
    }
}

ScratchDir::~ScratchDir() {
    // The path is empty when no folder could be made, and an empty path must not reach DeleteTree.
    if (!m_path.empty())
        nbtest::DeleteTree(m_path);
}

bool KeepInput(const TString& dir, const TString& name, const Bytes& input,
               const std::string& description) {
    if (dir.empty())
        return false;
    CreateDirectoryW(dir.c_str(), nullptr);
    bool ok = nbtest::WriteBytes(dir + L"\\" + name + L".bin", input);
    FILE* note = _wfopen((dir + L"\\" + name + L".txt").c_str(), L"w");
    if (!note)
        return false;
    fputs(description.c_str(), note);
    fputc('\n', note);
    // fclose stands first so that the note is closed even when the .bin failed; it also reports
    // text that could not be written out of the buffer.
    return fclose(note) == 0 && ok;
}

RunResult RunFuzz(const RunOptions& options) {
    // Can start before the fields below are filled in, because busy is still 0.
    StartWatch();
    RunResult result;
    const Corpus corpus = ReaderCorpus(options.reader);
    g_progress.reader = options.reader;
    g_progress.seed = options.seed;
    g_progress.inputPath = options.workDir + L"\\input.txt";
    g_progress.keepDir = options.keepDir;
    g_progress.hangMs = options.hangMs;

    LARGE_INTEGER frequency, runStart, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&runStart);
    // Each input depends only on the seed and its number, so first = 42 with count = 1 repeats
    // input 42 without the 42 before it.
    for (uint64_t index = options.first; index < options.first + options.count; ++index) {
        Random random = InputRandom(options.seed, index);
        const Bytes input = Mutate(corpus, random);
        if (input.size() > result.largestBytes)
            result.largestBytes = input.size();

        LARGE_INTEGER inputStart;
        QueryPerformanceCounter(&inputStart);
        g_progress.index = index;
        // Number and start time must be set before busy, or the watch could measure from the start
        // of an earlier input.
        g_progress.started = GetTickCount64();
        g_progress.busy = 1;
        Verdict verdict = CheckInput(options.reader, input, options.workDir);
        g_progress.busy = 0;
        QueryPerformanceCounter(&now);
        // Ticks divided by ticks per second, in milliseconds: 50,000 ticks at 10,000,000 a second
        // are 5 ms.
        double ms = 1000.0 * (now.QuadPart - inputStart.QuadPart) / frequency.QuadPart;
        if (ms > result.slowestMs) {
            result.slowestMs = ms;
            result.slowestIndex = index;
        }
        ++result.inputs;
        if (verdict.ok)
            continue;
        // With keepAtMost = 5 and seven failures, five are stored and two only counted; Summary
        // adds them up to 7.
        if (result.failures.size() >= options.keepAtMost) {
            ++result.failuresNotKept;
            continue;
        }

        Failure failure;
        failure.index = index;
        failure.what = verdict.what;
        failure.input = input;
        // Any failure will do for a candidate, so the small input may fail in another way than
        // `what` says. These checks overwrite input.txt and run with busy at 0, so the watch does
        // not time them.
        failure.minimised = Minimise(input, [&](const Bytes& candidate) {
            return !CheckInput(options.reader, candidate, options.workDir).ok;
        });
        wchar_t name[128];
        swprintf(name, 128, L"%hs-%llu-%llu", ReaderName(options.reader),
                 static_cast<unsigned long long>(options.seed),
                 static_cast<unsigned long long>(index));
        KeepInput(options.keepDir, name, failure.minimised,
                  failure.what + "\nminimised from " + std::to_string(input.size()) +
                      " bytes to: " + Describe(failure.minimised));
        result.failures.push_back(std::move(failure));
    }
    QueryPerformanceCounter(&now);
    result.seconds = static_cast<double>(now.QuadPart - runStart.QuadPart) / frequency.QuadPart;
    return result;
}

std::string Summary(Reader reader, const RunResult& result) {
    char line[256];
    snprintf(line, sizeof line,
             "%s: %llu inputs, %zu failing, %.1f s (%.2f ms each), slowest %.0f ms (#%llu), "
             "largest %zu bytes",
             ReaderName(reader), static_cast<unsigned long long>(result.inputs),
             result.failures.size() + result.failuresNotKept, result.seconds,
             result.inputs ? 1000.0 * result.seconds / static_cast<double>(result.inputs) : 0.0,
             result.slowestMs, static_cast<unsigned long long>(result.slowestIndex),
             result.largestBytes);
    return line;
}

Bytes Minimise(const Bytes& input, const std::function<bool(const Bytes&)>& fails, size_t budget) {
    // Whole units first; an odd last byte rides along at the end.
    TString units = ToUnits(input);
    // Five bytes are two units and one odd byte. The byte is added to every candidate, since the
    // failure may depend on the odd size.
    Bytes odd = input.size() % 2 ? input.substr(input.size() - 1) : Bytes();
    size_t calls = 0;
    auto stillFails = [&](const TString& candidate) {
        ++calls;
        return fails(ToBytes(candidate) + odd);
    };
    // Eight units are tried in chunks of 4, 2 and 1; halving 1 gives 0, which ends the loop.
    // `units` changes only when a candidate failed, so the result fails if the input did.
    for (size_t chunk = units.size() / 2; chunk >= 1 && calls < budget; chunk /= 2) {
        bool progress = true;
        // Goes over the text again after a pass that removed something, as this can make an
        // earlier chunk removable.
        while (progress && calls < budget) {
            progress = false;
            for (size_t at = 0; at < units.size() && calls < budget;) {
                TString candidate = units;
                candidate.erase(at, chunk);
                if (stillFails(candidate)) {
                    // `at` stays where it is, because the units behind the gap have moved down to
                    // it.
                    units.swap(candidate);
                    progress = true;
                } else {
                    at += chunk;
                }
            }
        }
    }
    // This call is not counted, but it is made only while calls is below budget, so the limit
    // holds.
    if (!odd.empty() && calls < budget && fails(ToBytes(units)))
        odd.clear();
    return ToBytes(units) + odd;
}

} // namespace nbfuzz
