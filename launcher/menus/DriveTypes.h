#pragma once
// The type of a drive in the drive list (fixed, removable, network, disc) and
// the shell's icon of that type. Asking the drive itself for its type may wait
// on it (a share that went away, an empty disc drive), so the list first goes
// by what the drive letter is linked to, which the system answers without
// touching the drive, and the disk workers ask the drive.
#include <windows.h>

#include "TString.h"
#include "WinHandles.h"

// The drive type (DRIVE_FIXED, DRIVE_REMOTE, ...) that the device a drive
// letter is linked to tells ("\Device\CdRom0", "\Device\LanmanRedirector\..."
// as QueryDosDevice gives it); DRIVE_UNKNOWN when it tells none.
UINT DriveTypeOfDevice(const TString& device);

// DriveTypeOfDevice of the letter's link, read without touching the drive.
UINT GuessDriveType(wchar_t letter);

// The shell's stock icon of a drive of that type, `size` pixels square (a
// small icon up to 16, else a large one scaled); null when the shell has none.
UniqueIcon DriveTypeIcon(UINT type, int size);
