#pragma once
// The slow drive of a test started through scripts/with-slowdrive.sh: a drive
// (S:, also the folder C:\slowdrive) whose every file-system call first waits
// the delay the test sets, and a log of the calls that reached it.
//
//     SlowDrive slow;
//     ASSERT_TRUE(slow.Ready()) << slow.Problem();
//     slow.MakeFile(L"share\\a.txt", "text");      // at once, whatever the delay
//     slow.SetDelay(3000);                         // a dead share from now on
//     size_t mark = slow.Mark();
//     ... open a menu on slow.OnDrive(L"share") ...
//     EXPECT_TRUE(slow.Touched(mark, L"share\\a.txt"));
#include <cstddef>
#include <string>
#include <vector>
#include <windows.h>

#include "TString.h"

namespace nbtest {

// One call that reached the drive: when (monotonic ms of the Linux side, only
// to compare with each other), what ("getattr", "open", "readdir", ...) and
// on which path ("/share/a.txt"; "/" is the drive's root; a rename's is
// "/from -> /to").
struct SlowCall {
    long long ms = 0;
    std::string op;
    std::string path;
};

class SlowDrive {
public:
    // Reads the wrapper's variables; Ready() tells whether they were there.
    SlowDrive();
    // Sets the delay back to 0, so that the next test and the clean-up are quick.
    ~SlowDrive();
    SlowDrive(const SlowDrive&) = delete;
    SlowDrive& operator=(const SlowDrive&) = delete;

    bool Ready() const { return m_problem.empty(); }
    // Why the drive is not there (the program not started through the wrapper).
    const std::string& Problem() const { return m_problem; }

    const TString& Drive() const { return m_drive; }   // L"S:"
    const TString& Folder() const { return m_folder; } // L"C:\\slowdrive"
    // A name on the drive or in the folder: OnDrive(L"a\\b") is L"S:\\a\\b".
    TString OnDrive(const TString& relative) const { return m_drive + L"\\" + relative; }
    TString InFolder(const TString& relative) const { return m_folder + L"\\" + relative; }

    // Sets the delay of every call from now on, and of the calls waiting now,
    // and returns once the drive has taken it (false when it did not within 5 s).
    // With `only` ("readdir", "getattr,open") just those calls wait: under
    // Wine an open on the drive holds the wineserver and with it every thread
    // of every program, while a folder's entries are read by the thread that
    // lists it, so a drive slow to list ("readdir") shows what Windows shows
    // for any slow call: the thread that asked waits, the others go on.
    bool SetDelay(DWORD ms, const char* only = nullptr);
    // As SetDelay for every call, but asking for the attributes of the
    // drive's root does not wait: Wine asks for them many times as each
    // process starts (Windows does not), which would otherwise stand for the
    // program's own start-up.
    bool SetDelayQuickRoot(DWORD ms);

    // Makes files and folders behind the drive directly, never slowed down nor
    // logged; parent folders are made as needed.
    bool MakeFile(const TString& relative, const std::string& bytes = std::string());
    bool MakeFolder(const TString& relative);
    // The mirrored folder itself (not slow), e.g. to check what a write left.
    TString Backing(const TString& relative) const { return m_backing + L"\\" + relative; }

    // A point in the log; CallsSince gives the calls logged after it.
    size_t Mark() const;
    std::vector<SlowCall> CallsSince(size_t mark) const;
    // Whether any call (of `op`, when given) reached `relative` ("a\\b") after `mark`.
    bool Touched(size_t mark, const TString& relative, const char* op = nullptr) const;
    // The drive's name for `relative`: L"a\\b" is "/a/b", L"" is "/".
    static std::string FsPath(const TString& relative);

private:
    bool Apply(DWORD ms, const char* only, bool quickRoot);

    std::string m_problem;
    TString m_drive, m_folder, m_backing, m_control, m_log;
    unsigned m_sets = 0;
};

} // namespace nbtest
