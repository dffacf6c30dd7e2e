/*
 * Finds a drive's type from the name of the device behind its letter, and the stock icon for a
 * type. GuessDriveType asks Windows for the device name and DriveTypeOfDevice looks it up in a
 * table of prefixes. DriveTypeIcon works from the type alone and hands the icon to the caller.
 */
#include "DriveTypes.h"

#include <shellapi.h>

#include "FileStrFnc.h"

namespace {

struct DeviceType {
    // Only the device name is lowered before the comparison, so a capital here would never match.
    const wchar_t* prefix; // lower case
    UINT type;
};

// The devices behind drive letters, by the start of their names.
const DeviceType kDeviceTypes[] = {
    {L"\\device\\lanmanredirector", DRIVE_REMOTE},
    {L"\\device\\mup", DRIVE_REMOTE},
    {L"\\device\\webdavredirector", DRIVE_REMOTE},
    {L"\\device\\rdpdr", DRIVE_REMOTE},
    {L"\\device\\cdrom", DRIVE_CDROM},
    {L"\\device\\floppy", DRIVE_REMOVABLE},
    {L"\\device\\ramdisk", DRIVE_RAMDISK},
    {L"\\device\\harddiskvolume", DRIVE_FIXED},
};

// DRIVE_UNKNOWN also gets the fixed drive's icon.
SHSTOCKICONID StockIconOf(UINT type) {
    switch (type) {
    case DRIVE_REMOTE:
        return SIID_DRIVENET;
    case DRIVE_CDROM:
        return SIID_DRIVECD;
    case DRIVE_REMOVABLE:
        return SIID_DRIVEREMOVE;
    case DRIVE_RAMDISK:
        return SIID_DRIVERAM;
    default:
        return SIID_DRIVEFIXED;
    }
}

} // namespace

UINT DriveTypeOfDevice(const TString& device) {
    const TString name = LowerCopy(device);
    // A match must begin at position 0: "\Device\HarddiskVolume3" is DRIVE_FIXED whatever its
    // number.
    for (const DeviceType& known : kDeviceTypes)
        if (name.rfind(known.prefix, 0) == 0)
            return known.type;
    return DRIVE_UNKNOWN;
}

UINT GuessDriveType(wchar_t letter) {
    const wchar_t name[] = {letter, L':', L'\0'};
    wchar_t device[MAX_PATH] = {};
    // The buffer can hold several names, each ended by a null; only the first, the current
    // mapping, is read.
    if (!QueryDosDeviceW(name, device, MAX_PATH))
        return DRIVE_UNKNOWN;
    return DriveTypeOfDevice(device);
}

UniqueIcon DriveTypeIcon(UINT type, int size) {
    SHSTOCKICONINFO info = {};
    info.cbSize = sizeof info;
    const UINT form = size <= 16 ? SHGSI_SMALLICON : SHGSI_LARGEICON;
    if (FAILED(SHGetStockIconInfo(StockIconOf(type), SHGSI_ICON | form, &info)) || !info.hIcon)
        return UniqueIcon();
    // The caller of SHGetStockIconInfo must destroy the icon, so it gets an owner before any
    // return.
    UniqueIcon icon(info.hIcon);
    if (size == 16 || size == 32)
        return icon;
    // Drawn at the menu's size: a copy made at that size draws sharper than
    // one stretched while drawing.
    HICON scaled = static_cast<HICON>(CopyImage(icon.get(), IMAGE_ICON, size, size, 0));
    // Size 24, for example, loads the large form and returns a copy of 24 pixels; if copying
    // fails, the stock icon is returned at its own size.
    return scaled ? UniqueIcon(scaled) : std::move(icon);
}
