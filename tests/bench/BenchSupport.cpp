/*
 * Times callbacks on the performance counter and prepares the text and folders they work on.
 * Measure and MediansInTurn turn each run into a duration in milliseconds, and both end in
 * Summarise, which sorts the durations and picks from them. NestedFile and FlatFile build command
 * text from Target, whose document paths exist only once MakeDocuments has run on the same folder.
 * Nothing is kept between calls except the counter's frequency.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "WinHandles.h"

namespace nbbench {

double Now() {
    // The frequency is fixed while the system runs, so the first call reads it and later calls
    // reuse it.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    // Multiplying by 1000.0 first moves the sum into floating point, which keeps fractions of a
    // millisecond.
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool TrayIconThere(void* window) {
    // uFlags stays 0, so the modify request changes nothing on an icon that is found. Window and
    // id together name the icon.
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = static_cast<HWND>(window);
    data.uID = kTrayId;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

double TimeUntil(double start, const std::function<bool()>& condition, void* process) {
    for (;;) {
        // The condition is tested before the process and the clock, so a program that reaches the
        // state and then ends still counts as a success.
        if (condition())
            return Now() - start;
        // A wait of 0 only looks at the handle. Any answer but WAIT_TIMEOUT, a failed wait
        // included, ends the polling.
        if (process && WaitForSingleObject(process, 0) != WAIT_TIMEOUT)
            return -1;
        // Counted from the caller's start, so time spent before this call uses up part of the
        // limit.
        if (Now() - start > kTimeoutMs)
            return -1;
        Sleep(1);
    }
}

Timing Measure(int runs, const std::function<void()>& work, const std::function<void()>& prepare) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        double start = Now();
        work();
        times.push_back(Now() - start);
    }
    return Summarise(times);
}

Timing Summarise(std::vector<double> times) {
    if (times.empty())
        return {0, 0};
    std::sort(times.begin(), times.end());
    // With an even count this is the upper of the two middle values: 1, 2, 5, 9 gives index 2, so
    // 5, not 3.5.
    return {times.front(), times[times.size() / 2]};
}

double Median(int runs, const std::function<void()>& work, const std::function<void()>& prepare) {
    return Measure(runs, work, prepare).median;
}

double MedianOf(std::vector<double> values) {
    return Summarise(std::move(values)).median;
}

MedianPair MediansInTurn(int runs, const std::function<void()>& first,
                         const std::function<void()>& second,
                         const std::function<void()>& prepareFirst,
                         const std::function<void()>& prepareSecond) {
    std::vector<double> times[2];
    // Pointers avoid copying the callables. They stay valid because the arguments outlive the
    // call.
    const std::function<void()>* works[2] = {&first, &second};
    const std::function<void()>* prepares[2] = {&prepareFirst, &prepareSecond};
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            if (*prepares[which])
                (*prepares[which])();
            const double start = Now();
            (*works[which])();
            times[which].push_back(Now() - start);
        }
    }
    return {MedianOf(times[0]), MedianOf(times[1])};
}

void Header() {
    std::printf("| %-58s | %13s | %13s | %7s | %-7s |\n", "Measure (medians of 5)", "Nimbar",
                "baseline", "ratio", "goal");
    // Each dash run is its column's width plus the two spaces around it, as in 58 + 2 = 60. A
    // width changed in Header must change here and in Row too.
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(15, '-').c_str(),
                std::string(15, '-').c_str(), std::string(9, '-').c_str(),
                std::string(9, '-').c_str());
}

void Row(const char* measure, double ours, double baseline, const char* goal, const char* unit) {
    // Number, space and unit fill 10 + 1 + 2 = 13 columns, as the header has them. A baseline of 0
    // prints a ratio of 0.00x instead of dividing by zero.
    std::printf("| %-58s | %10.1f %-2s | %10.1f %-2s | %6.2fx | %-7s |\n", measure, ours, unit,
                baseline, unit, baseline > 0 ? ours / baseline : 0.0, goal);
}

std::vector<TString> ReadLines(const TString& path) {
    std::vector<TString> lines;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    DWORD size = GetFileSize(file, nullptr);
    // The extra element keeps the buffer non-empty, so stepping past the mark is valid even for an
    // empty file, where the loop then never runs.
    std::vector<wchar_t> text(size / 2 + 1);
    DWORD read = 0;
    ReadFile(file, text.data(), size, &read, nullptr);
    CloseHandle(file);
    const wchar_t* p = text.data() + 1; // after the mark
    const wchar_t* end = text.data() + read / 2;
    while (p < end) {
        const wchar_t* q = p;
        while (q < end && *q != L'\r' && *q != L'\n')
            ++q;
        // Blank lines are kept as empty strings. A last line without a line end is still added,
        // while a closing line end adds no empty line after it.
        lines.emplace_back(p, q);
        // Steps onto the LF of a CR LF pair, so that the pair ends one line and not two.
        if (q < end && *q == L'\r' && q + 1 < end && q[1] == L'\n')
            ++q;
        p = q + 1;
    }
    return lines;
}

TString Target(const TString& docs, int i) {
    // The remainder by 8 picks the kind and a second remainder picks the name: 58 gives kind 2 and
    // doc8.txt. Document numbers stay below 50, the range MakeDocuments creates.
    switch (i % 8) {
    case 0:
        return L"C:\\windows\\notepad.exe";
    case 1:
        return L"C:\\windows\\regedit.exe";
    case 2:
        return docs + L"\\doc" + std::to_wstring(i % 50) + L".txt";
    case 3:
        return docs + L"\\page" + std::to_wstring(i % 50) + L".html";
    case 4:
        return L"\"C:\\windows\\system32\\cmd.exe\" /k echo " + std::to_wstring(i);
    case 5:
        return L"notepad.exe";
    case 6:
        return docs;
    default:
        return docs + L"\\missing\\tool" + std::to_wstring(i % 100) + L".exe";
    }
}

TString NestedFile(const TString& docs, int groups) {
    TString text;
    for (int s = 0; s < groups; ++s) {
        text += L">Group " + std::to_wstring(s) + L"\r\n";
        // Target gets the index within the group, so all groups repeat the same 100 targets:
        // "Entry 102" points to doc2.txt. In FlatFile the index runs on, and entry 102 gets the
        // docs folder itself.
        for (int i = 0; i < 100; ++i)
            text += L"\tEntry " + std::to_wstring(s * 100 + i) + L" = " + Target(docs, i) + L"\r\n";
        text += L"<\r\n";
    }
    return text;
}

TString FlatFile(const TString& docs, int count) {
    TString text;
    for (int i = 0; i < count; ++i)
        text += L"Entry " + std::to_wstring(i) + L" = " + Target(docs, i) + L"\r\n";
    return text;
}

void MakeDocuments(const TString& docs) {
    // Creates the last folder level only, so the parent must exist already.
    CreateDirectoryW(docs.c_str(), nullptr);
    for (int i = 0; i < 50; ++i) {
        for (const TString& name :
             {L"\\doc" + std::to_wstring(i) + L".txt", L"\\page" + std::to_wstring(i) + L".html"}) {
            HANDLE f = CreateFileW((docs + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (f != INVALID_HANDLE_VALUE) {
                // No terminator is stored, so sizeof writes exactly four bytes: the byte order
                // mark and one letter.
                const wchar_t text[] = {0xFEFF, L'x'};
                DWORD written = 0;
                WriteFile(f, text, sizeof text, &written, nullptr);
                CloseHandle(f);
            }
        }
    }
}

void MakeFiles(const TString& folder, int count) {
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        wchar_t name[32];
        // The names are distinct while count shares no factor with the prime 7919. For 1250 the
        // numbers run 0, 419, 838, 7. The product must also fit an int, which holds up to about
        // 271,000 files.
        swprintf(name, 32, L"\\file %05d.txt", (i * 7919) % count); // not in name order
        UniqueHandle file(CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
}

int CountFound(const TString& pattern) {
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileW(pattern.c_str(), &data));
    if (!find)
        return 0;
    int count = 0;
    // FindFirstFileW has already delivered one entry, hence the count before the next call. A "\*"
    // pattern also counts "." and "..", so 1250 files give 1252.
    do
        ++count;
    while (FindNextFileW(find.get(), &data));
    return count;
}

} // namespace nbbench
