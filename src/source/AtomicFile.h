#pragma once
// Replacing a file safely: the new contents go to a temporary file in the same
// folder, every write is checked, and the original is replaced only after the
// temporary is complete. On any failure the original stays byte-for-byte intact.
#include <cstddef>
#include "TString.h"

bool WriteFileAtomically(const TString& path, const void* data, size_t bytes);

// UTF-16 LE text: the units are written as they are (the caller adds the byte
// order mark).
bool WriteTextFileAtomically(const TString& path, const TString& text);

// Test seam: the write that would go past `bytes` bytes fails, as a full disk
// would. A negative value switches the fault off.
void SetWriteFaultForTesting(long long bytes);
