#pragma once
// What a process holds, read from outside it: kernel handles, GDI objects and
// memory and threads. GetGuiResources cannot be used for GDI objects (Wine answers 0), so
// the objects are counted in the process's GDI handle table, which the system
// maps into every GUI process and names in its process environment block.
#include <windows.h>

namespace nbsoak {

struct ProcessCounts {
    bool ok = false;
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    SIZE_T privateBytes = 0;
    SIZE_T workingSet = 0;
    DWORD threads = 0;
};

// `process` needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
ProcessCounts CountProcess(HANDLE process);

} // namespace nbsoak
