#pragma once
// Helpers shared by the test programs: scratch folders, raw file access,
// locating the build tree, screenshots.
#include <string>
#include <vector>
#include <windows.h>

#include "TString.h"

namespace nbtest {

// A fresh folder under the Wine prefix's temp folder, deleted with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const TString& Path() const { return m_path; }
    // Path of a file or folder inside this folder ("a\\b" style relative name).
    TString operator/(const TString& name) const { return m_path + L"\\" + name; }

private:
    TString m_path;
};

bool DeleteTree(const TString& path);

std::vector<unsigned char> ReadBytes(const TString& path);
bool WriteBytes(const TString& path, const std::vector<unsigned char>& bytes);
bool WriteBytes(const TString& path, const std::string& bytes);
// Writes UTF-16 LE units, with the byte order mark first when `bom` is true.
bool WriteUtf16(const TString& path, const TString& text, bool bom = true);
// Reads a UTF-16 LE file; the byte order mark, if any, stays in the result.
TString ReadUtf16(const TString& path);
bool MakeDirs(const TString& path);

// Copies a folder with everything in it; false when anything failed.
bool CopyTree(const TString& from, const TString& to);

// What the recorder helper (recordargs.exe) wrote: its raw command line, its
// working folder, and the arguments as its C runtime (`crtArgs`) and
// CommandLineToArgvW (`shellArgs`) parsed them, without the program name.
// `ran` is false when no record appeared.
struct Record {
    bool ran = false;
    TString commandLine;
    TString folder;
    std::vector<TString> crtArgs;
    std::vector<TString> shellArgs;
    // NAME=value (or NAME alone: not set) of the variables NB_RECORD_ENV named.
    std::vector<TString> environment;
};
Record ReadRecord(const TString& path);
// Polls for the record file for up to `ms`, then reads it.
Record WaitForRecord(const TString& path, DWORD ms = 10000);

// Folder of the running test program (the build's bin folder).
TString ProgramDir();
// The build tree (parent of the bin folder).
TString BuildDir();

// Saves the whole screen as a 24-bit BMP under BuildDir()\screenshots\<name>.bmp
// and returns its path (empty on failure).
TString SaveScreenshot(const TString& name);

std::string Narrow(const TString& text);

// Makes a folder the current folder for the guard's lifetime.
class CurrentDir {
public:
    explicit CurrentDir(const TString& path) {
        wchar_t old[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, old);
        m_old = old;
        SetCurrentDirectoryW(path.c_str());
    }
    ~CurrentDir() { SetCurrentDirectoryW(m_old.c_str()); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    TString m_old;
};

// How many more GDI objects this process can create now, found by creating
// brushes until the system refuses (then deleting them). Every object the
// process holds lowers it by one, so two readings show a leak even where
// GetGuiResources is a stub that returns 0 (Wine).
long GdiHeadroom();

// The windows of the calling thread, hidden ones and their children included.
size_t ThreadWindowCount();

// Runs a message loop for `ms` milliseconds.
void PumpMessages(DWORD ms);

} // namespace nbtest
