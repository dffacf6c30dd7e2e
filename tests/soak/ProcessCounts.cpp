/*
 * Measures a process from outside through its handle. CountProcess runs the handle, GDI and thread
 * counters in turn, then asks for the memory figures, and joins their results into one ok flag.
 * Each counter reads a system-wide or per-process table and tallies matching entries. The counters
 * share no state, so calls need no order among themselves, but a failed one keeps the later ones
 * from running.
 */
#include "ProcessCounts.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>
#include <vector>

namespace nbsoak {

namespace {

// Where the process environment block names the GDI handle table, and the
// layout of one entry of that table (as the system maps it on 64-bit).
#ifdef _WIN64
const size_t kGdiTableOffset = 0xF8;
#else
const size_t kGdiTableOffset = 0x94;
#endif
const size_t kGdiHandleCount = 0x10000;

#pragma pack(push, 1)
struct GdiEntry {
    unsigned long long object;
    unsigned short processId;
    unsigned short count;
    unsigned short unique;
    unsigned char type;
    unsigned char flags;
    unsigned long long user;
};
#pragma pack(pop)
// The table is copied as raw bytes, so the fields must add up without padding: 8 + 2 + 2 + 2 + 1 +
// 1 + 8 = 24.
static_assert(sizeof(GdiEntry) == 24, "one table entry");

bool CountGdiObjects(HANDLE process, DWORD& count) {
    PROCESS_BASIC_INFORMATION basic = {};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic,
                                  nullptr) != 0)
        return false;
    // Stays null when the process has no table yet, which the check below turns into a failure
    // instead of a count of 0.
    void* table = nullptr;
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<char*>(basic.PebBaseAddress) + kGdiTableOffset,
                           &table, sizeof table, &got) ||
        !table)
        return false;
    // 65536 entries of 24 bytes, about 1.5 MB, copied in one read that fails as a whole if part of
    // the range cannot be read.
    std::vector<GdiEntry> entries(kGdiHandleCount);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(GdiEntry), &got))
        return false;
    count = 0;
    for (const GdiEntry& entry : entries)
        count += entry.type != 0;
    return true;
}

// One entry of the system's handle list, and the list.
struct HandleEntry {
    unsigned short processId;
    unsigned short backTrace;
    unsigned char type;
    unsigned char attributes;
    unsigned short value;
    void* object;
    unsigned long access;
};
const SYSTEM_INFORMATION_CLASS kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
const NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

// GetProcessHandleCount answers 0 under Wine; the system's list of every
// open handle, with its owner, holds the same.
bool CountHandles(HANDLE process, DWORD& count) {
    const DWORD pid = GetProcessId(process);
    std::vector<unsigned char> buffer(1 << 20);
    NTSTATUS status;
    // The list's size is not known beforehand and changes as handles open, so the buffer doubles
    // from 1 MB until the call stops reporting a length mismatch.
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), nullptr)) ==
           kLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return false;
    ULONG total = *reinterpret_cast<ULONG*>(buffer.data());
    // The entries hold pointers, so they start at the first pointer-aligned place after the 4-byte
    // total: offset 8 on 64-bit, 4 on 32-bit.
    const auto* entries = reinterpret_cast<const HandleEntry*>(buffer.data() + sizeof(void*));
    count = 0;
    for (ULONG i = 0; i < total; ++i)
        count += entries[i].processId == static_cast<unsigned short>(pid);
    return true;
}

bool CountThreads(HANDLE process, DWORD& count) {
    const DWORD pid = GetProcessId(process);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is filled in first.
    entry.dwSize = sizeof entry;
    count = 0;
    // A thread snapshot covers the whole system whatever process id it is given, hence the
    // comparison of owners.
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == pid;
    CloseHandle(snapshot);
    // A running process has at least one thread, so 0 means that it was not found.
    return count > 0;
}

} // namespace

ProcessCounts CountProcess(HANDLE process) {
    ProcessCounts counts;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    // The && chain stops at the first failure, leaving later counts at 0; callers must look at ok
    // before they trust a figure.
    counts.ok = CountHandles(process, counts.handles) &&
                CountGdiObjects(process, counts.gdiObjects) &&
                CountThreads(process, counts.threads) &&
                GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                     sizeof memory);
    // Wine leaves PrivateUsage at 0; the committed bytes it reports instead.
    counts.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
    counts.workingSet = memory.WorkingSetSize;
    return counts;
}

} // namespace nbsoak
