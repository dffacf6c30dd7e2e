#pragma once
// What the benchmark programs share: the clock, medians, the rows of the
// printed table, the generated command files and folders of files.
#include <functional>
#include <vector>

#include "TString.h"

namespace nbbench {

// Milliseconds on the performance counter.
double Now();

// The launcher's tray icon and how long a benchmark waits for a program.
constexpr unsigned kTrayId = 10;
constexpr double kTimeoutMs = 120000;

// Whether `window`'s tray icon is there: only an icon that is there can be
// modified.
bool TrayIconThere(void* window);
// Polls `condition` every millisecond: the time since `start` when it held,
// or -1 when kTimeoutMs passed or `process` (when one is given) ended.
double TimeUntil(double start, const std::function<bool()>& condition, void* process = nullptr);

// Best and median of several timings, in milliseconds.
struct Timing {
    double best, median;
};
// Times `work` `runs` times; `prepare` runs untimed before each run.
Timing Measure(int runs, const std::function<void()>& work,
               const std::function<void()>& prepare = nullptr);
// The best and the median of some timings (0 when there are none).
Timing Summarise(std::vector<double> times);

// Median of `runs` timings of `work`, in milliseconds; `prepare` runs untimed
// before each.
double Median(int runs, const std::function<void()>& work,
              const std::function<void()>& prepare = nullptr);
// The median of some values (0 when there are none).
double MedianOf(std::vector<double> values);

// Medians of two works timed in turn, `runs` times each, so that a change in
// the machine's load falls on both alike; each work's `prepare` (if any) runs
// untimed just before it.
struct MedianPair {
    double first, second;
};
MedianPair MediansInTurn(int runs, const std::function<void()>& first,
                         const std::function<void()>& second,
                         const std::function<void()>& prepareFirst = nullptr,
                         const std::function<void()>& prepareSecond = nullptr);

// The table's header, and one row: our figure, the baseline's, their ratio.
void Header();
void Row(const char* measure, double ours, double baseline, const char* goal,
         const char* unit = "ms");

// Reads a UTF-16 file in one block and splits it into lines (CR LF, LF, CR).
std::vector<TString> ReadLines(const TString& path);

// Targets as a real command file has them: programs, documents of a few types
// (in `docs`), a folder, a bare program name and missing paths.
TString Target(const TString& docs, int i);
// `groups` submenus of 100 entries each.
TString NestedFile(const TString& docs, int groups);
// `count` entries in one menu.
TString FlatFile(const TString& docs, int count);
// Makes `docs` with the documents that Target names.
void MakeDocuments(const TString& docs);

// Makes `folder` (and the folders above it) with `count` empty files, created
// out of name order.
void MakeFiles(const TString& folder, int count);
// How many entries a bare FindFirstFileW loop finds for `pattern`.
int CountFound(const TString& pattern);

} // namespace nbbench
