#pragma once
// A run of many inputs through one reader, with a watch for hangs and crashes,
// and the shrinking of a failing input to a small one that still fails.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

#include "FuzzReaders.h"

namespace nbfuzz {

struct RunOptions {
    Reader reader = Reader::Commands;
    uint64_t seed = 1;
    uint64_t first = 0; // number of the first input
    uint64_t count = 1000;
    // Scratch folder; the input being tried is its file "input.txt".
    TString workDir;
    // Where failing inputs are kept, minimised (none kept when empty). An input
    // that hangs or crashes the process is kept there, as it is, by the watch,
    // as "<reader>-<seed>-<index>.hang" or ".crash" with a ".txt" beside it.
    TString keepDir;
    // An input that takes longer counts as a hang and ends the process.
    DWORD hangMs = 60000;
    // Failures past this many are counted but not minimised or kept.
    size_t keepAtMost = 20;
};

struct Failure {
    uint64_t index = 0;
    std::string what;
    Bytes input;     // as generated
    Bytes minimised; // the smallest input found that still fails
};

struct RunResult {
    uint64_t inputs = 0;
    std::vector<Failure> failures;
    size_t failuresNotKept = 0;
    double seconds = 0;
    double slowestMs = 0;
    uint64_t slowestIndex = 0;
    size_t largestBytes = 0;
};

// A scratch folder for the inputs, deleted with its contents. Every save
// flushes its file to the disk, so the folder is in memory where the machine
// has such a folder (Wine shows /dev/shm as Z:\dev\shm); elsewhere it is an
// ordinary temporary folder.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const TString& Path() const { return m_path; }

private:
    TString m_path;
};

// Exit codes of a process ended by the watch.
constexpr UINT kExitHang = 3;
constexpr UINT kExitCrash = 4;

RunResult RunFuzz(const RunOptions& options);

// One line for a run: inputs, failures, time, the slowest and the largest input.
std::string Summary(Reader reader, const RunResult& result);

// Shrinks `input` while `fails` holds: removes ever smaller runs of units, then
// an odd last byte. At most `budget` calls of `fails`.
Bytes Minimise(const Bytes& input, const std::function<bool(const Bytes&)>& fails,
               size_t budget = 3000);

// Saves a failing input and its description as <dir>\<name>.bin and .txt.
bool KeepInput(const TString& dir, const TString& name, const Bytes& input,
               const std::string& description);

} // namespace nbfuzz
