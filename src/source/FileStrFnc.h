#pragma once
// Small text and file helpers shared by the launcher and the editor, and the
// functions that start targets through the shell.
#include <cstdio>
#include <windows.h>
#include "TString.h"

// --- Lines, trimming, suffixes -------------------------------------------------

// Reads the next line (without its line break) of a UTF-16 file opened in binary
// mode. CR LF, LF and CR end a line. Returns false when the end of the file was
// reached while reading this line; `line` may still hold a last unterminated line.
bool ReadLine(FILE* file, TString& line);

TString& ToLower(TString& text);
bool IsWhiteSpace(wchar_t c);
TString Trim(const TString& text);
bool TrimChars(TString& text, const TString& set);
TString& DoubleChar(TString& text, wchar_t c);
bool EndsWith(const TString& text, const TString& suffix, bool caseSensitive);
bool GetFileTimes(const TString& path, FILETIME* creation, FILETIME* lastAccess,
                  FILETIME* lastWrite);

// --- Starting targets ----------------------------------------------------------

void SplitCommandLine(const TString& command, TString& program, TString& arguments);
bool IsExecutableFile(const TString& path);
bool GetAssociatedExecutable(const TString& name, TString& executable);
bool MakeFullPath(TString& path);
bool Launch(const TString& target, const wchar_t* verb, HWND owner, bool expandEnvironment);
bool LaunchTarget(const TString& target, const wchar_t* verb, bool expandEnvironment);
// `expandEnvironment` false starts a name from a folder listing as it is.
bool RunEntry(const TString& target, const TString& arguments, bool expandEnvironment = true);
