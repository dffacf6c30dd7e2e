#pragma once
// Replacing a file safely: the new contents go to a temporary file in the same
// folder, every write is checked, and the original is replaced only after the
// temporary is complete. On any failure the original stays byte-for-byte intact.
//
// The temporaries are named "~NBsave-<process id>-<number>.tmp", both parts as
// eight hexadecimal digits. A save that is cut short (the process killed, the
// machine off) leaves its temporary behind; the programs remove such left-overs
// from the folders they write to when they start (RemoveLeftOverTemporaries).
#include <cstddef>
#include <windows.h>

#include "TString.h"

bool WriteFileAtomically(const TString& path, const void* data, size_t bytes);

// UTF-16 LE text: the units are written as they are (the caller adds the byte
// order mark).
bool WriteTextFileAtomically(const TString& path, const TString& text);

// Creates `path` with the contents of the file `from`, complete or not at all;
// false, and nothing changed, when `path` exists already.
bool CopyToNewFileAtomically(const TString& from, const TString& path);

// The name of a save's temporary file.
TString SaveTemporaryName(DWORD processId, DWORD number);
// Whether `name` (a file name without a folder) is a save's temporary; the
// process that made it in `processId`.
bool IsSaveTemporaryName(const TString& name, DWORD& processId);

// Deletes the temporaries left behind in the folder of `path` by saves that
// did not finish; those of a process that still runs (it may be saving now)
// stay. Returns how many were deleted.
size_t RemoveLeftOverTemporaries(const TString& path);

// Test seam: the write that would go past `bytes` bytes fails, as a full disk
// would. A negative value switches the fault off.
void SetWriteFaultForTesting(long long bytes);
