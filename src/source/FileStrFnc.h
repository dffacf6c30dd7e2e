#pragma once
// Small text and file helpers shared by the launcher and the editor. Starting
// targets through the shell is declared in Launch.h.
#include <cstdio>
#include <windows.h>
#include "TString.h"

// --- Lines, trimming, suffixes -------------------------------------------------

// Text files are read in one block and split into lines in memory.

// Reads a whole UTF-16 LE text file: `text` receives the code units after the
// byte order mark. False when the file does not open, does not start with the
// mark, or cannot be read to its end. An odd last byte is not a code unit and is
// dropped.
bool ReadTextFile(const TString& path, TString& text);

// Reads everything from the current position of a file opened in binary mode
// to its end, as UTF-16 code units. False on a read error.
bool ReadRemainingUnits(FILE* file, TString& units);

// Reads the line of `text` that starts at `pos` (without its line break) and
// moves `pos` past the line break. CR LF, LF and CR end a line; every other
// code unit, U+FFFF among them, is text. Returns false when the end of the text
// was reached while reading this line; `line` may then still hold a last line
// that has no line break (or ends in a lone CR).
bool ReadLine(const TString& text, size_t& pos, TString& line);
// The same without a copy: the line is text[begin, end).
bool NextLine(TStringView text, size_t& pos, size_t& begin, size_t& end);

TString& ToLower(TString& text);
// One code unit in lower case, by the same rule.
wchar_t ToLowerChar(wchar_t c);
// A lower-case copy.
TString LowerCopy(TString text);
bool IsWhiteSpace(wchar_t c);
TString Trim(const TString& text);
bool TrimChars(TString& text, const TString& set);
TString& DoubleChar(TString& text, wchar_t c);
bool EndsWith(const TString& text, const TString& suffix, bool caseSensitive);
// Whether the text begins with the prefix, case and all.
bool StartsWith(const TString& text, TStringView prefix);
// Puts `quote` around a non-empty text, at each end where it is not already
// there. An empty text becomes two quotes when `quoteEmpty`, else stays empty.
TString QuoteText(const TString& text, wchar_t quote = L'"', bool quoteEmpty = false);
// The text, then a blank and the arguments when there are any.
TString WithArguments(const TString& text, const TString& arguments);
// Expands the environment variables of a text. The result may be at most
// `maxLength` code units long (no limit by default); false when it would be
// longer or the system cannot expand the text.
bool ExpandEnvironment(const TString& text, TString& expanded, size_t maxLength = TString::npos);
// The value of a hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(wchar_t c);
// The times of an existing file (not a folder); any pointer may be null. Read
// without opening the file, so that no other program is kept from writing it.
bool GetFileTimes(const TString& path, FILETIME* creation, FILETIME* lastAccess,
                  FILETIME* lastWrite);

// What a look at a file tells of its content without reading it: its size
// and its creation and last-write times.
struct FileStamp {
    FILETIME creation = {0, 0};
    FILETIME lastWrite = {0, 0};
    unsigned long long size = 0;
};
// The stamp of an existing file (not a folder), read like GetFileTimes.
bool GetFileStamp(const TString& path, FileStamp& stamp);
// Whether two stamps tell of different contents.
bool StampsDiffer(const FileStamp& a, const FileStamp& b);
