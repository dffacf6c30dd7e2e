#pragma once
// The bytes in use in every heap of the calling process, added up with
// HeapWalk: what a leak of small blocks shows in, where the process's
// committed memory moves only in whole pages.
#include <windows.h>

namespace nbtest {

inline ULONGLONG HeapBytesInUse() {
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(ARRAYSIZE(heaps), heaps);
    if (count > ARRAYSIZE(heaps))
        count = ARRAYSIZE(heaps);
    ULONGLONG total = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}

} // namespace nbtest
