// nbfuzz: long fuzz runs of the readers, outside the test suite.
//   nbfuzz run <reader|all> <count> [seed] [first] [keepDir]
//   nbfuzz check <reader> <file>              exit 0: holds, 1: fails
//   nbfuzz minimise <reader> <file> <out>     each try in a process of its own,
//                                             for inputs that hang or crash
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include <shellapi.h>

#include "FuzzRun.h"
#include "LauncherHarness.h"
#include "TestSupport.h"

using namespace nbfuzz;

namespace {

std::vector<TString> Arguments() {
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<TString> args(list, list + count);
    LocalFree(list);
    return args;
}

int Usage() {
    fprintf(stderr, "usage: nbfuzz run <reader|all> <count> [seed] [first] [keepDir]\n"
                    "       nbfuzz check <reader> <file>\n"
                    "       nbfuzz minimise <reader> <file> <out>\n"
                    "readers: commands, settings, language\n");
    return 2;
}

Bytes ReadInput(const TString& path) {
    std::vector<unsigned char> bytes = nbtest::ReadBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

int Run(const std::vector<TString>& args) {
    std::vector<Reader> readers;
    Reader reader;
    if (args[2] == L"all")
        readers = {Reader::Commands, Reader::Settings, Reader::Language};
    else if (ParseReader(nbtest::Narrow(args[2]), reader))
        readers = {reader};
    else
        return Usage();
    RunOptions options;
    options.count = std::stoull(args[3]);
    options.seed = args.size() > 4 ? std::stoull(args[4]) : 1;
    options.first = args.size() > 5 ? std::stoull(args[5]) : 0;
    options.keepDir = args.size() > 6 ? args[6] : nbtest::BuildDir() + L"\\fuzz";
    int status = 0;
    for (Reader r : readers) {
        ScratchDir work;
        options.reader = r;
        options.workDir = work.Path();
        RunResult result = RunFuzz(options);
        printf("%s\n", Summary(r, result).c_str());
        for (size_t i = 0; i < result.failures.size() && i < 10; ++i) {
            const Failure& failure = result.failures[i];
            printf("  #%llu: %s\n    minimised: %s\n",
                   static_cast<unsigned long long>(failure.index), failure.what.c_str(),
                   Describe(failure.minimised).c_str());
        }
        fflush(stdout);
        if (result.failures.size() + result.failuresNotKept > 0)
            status = 1;
    }
    return status;
}

// A crash ends the process at once with its own exit code (under Wine an
// unhandled exception would otherwise start the debugger and wait).
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS*) {
    TerminateProcess(GetCurrentProcess(), kExitCrash);
    return EXCEPTION_EXECUTE_HANDLER;
}

int Check(Reader reader, const TString& file) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(EndOnCrash);
    ScratchDir work;
    Verdict verdict = CheckInput(reader, ReadInput(file), work.Path());
    if (!verdict.ok)
        printf("%s\n", verdict.what.c_str());
    return verdict.ok ? 0 : 1;
}

// Whether `check` of the input fails in a process of its own (exit code not
// 0, a crash, or no end within the time).
bool FailsApart(Reader reader, const Bytes& input, const TString& dir) {
    const TString file = dir + L"\\candidate.bin";
    nbtest::WriteBytes(file, std::vector<unsigned char>(input.begin(), input.end()));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::string name = ReaderName(reader);
    TString line = L"\"" + TString(self) + L"\" check " + TString(name.begin(), name.end()) +
                   L" \"" + file + L"\"";
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    nbtest::ChildProcess check; // ended, if still running, when it goes
    if (!check.Launch(line, folder)) {
        fprintf(stderr, "cannot start %s (%lu)\n", nbtest::Narrow(line).c_str(), GetLastError());
        return false;
    }
    DWORD code = 0;
    if (!check.WaitForExit(15000, &code)) {
        TerminateProcess(check.Handle(), kExitHang);
        check.WaitForExit(10000);
        code = kExitHang;
    }
    return code != 0;
}

int MinimiseApart(Reader reader, const TString& in, const TString& out) {
    ScratchDir work;
    const Bytes input = ReadInput(in);
    if (!FailsApart(reader, input, work.Path())) {
        fprintf(stderr, "the input does not fail\n");
        return 1;
    }
    Bytes smallest = Minimise(
        input, [&](const Bytes& candidate) { return FailsApart(reader, candidate, work.Path()); },
        300);
    nbtest::WriteBytes(out, std::vector<unsigned char>(smallest.begin(), smallest.end()));
    printf("minimised from %zu to %zu bytes: %s\n", input.size(), smallest.size(),
           Describe(smallest).c_str());
    return 0;
}

} // namespace

int main() {
    std::vector<TString> args = Arguments();
    if (args.size() < 3)
        return Usage();
    Reader reader;
    if (args[1] == L"run" && args.size() >= 4)
        return Run(args);
    if (!ParseReader(nbtest::Narrow(args[2]), reader))
        return Usage();
    if (args[1] == L"check" && args.size() == 4)
        return Check(reader, args[3]);
    if (args[1] == L"minimise" && args.size() == 5)
        return MinimiseApart(reader, args[3], args[4]);
    return Usage();
}
