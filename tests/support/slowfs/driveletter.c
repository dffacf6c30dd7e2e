/* Lists a drive letter among the logical drives of every process of the Wine
 * prefix, or takes it off again; run by scripts/with-slowdrive.sh.
 *
 *   driveletter add S: Z:\path\of\mount   (the drive itself is the prefix's
 *   driveletter remove S:                  dosdevices\s: link, made before)
 *
 * Wine reads its dosdevices folder for the logical drives only when its
 * server starts; a letter linked later is reachable by path but not listed
 * until it is defined here. */
#include <windows.h>
#include <stdio.h>

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && lstrcmpW(argv[1], L"add") == 0) {
        wchar_t target[MAX_PATH + 8];
        _snwprintf(target, MAX_PATH + 8, L"\\??\\%ls", argv[3]);
        target[MAX_PATH + 7] = 0;
        /* One left by a run that was killed goes first. */
        DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION, argv[2], NULL);
        if (DefineDosDeviceW(DDD_RAW_TARGET_PATH, argv[2], target))
            return 0;
    } else if (argc == 3 && lstrcmpW(argv[1], L"remove") == 0) {
        DWORD bit = 1u << (((unsigned)argv[2][0] | 0x20) - L'a');
        if (DefineDosDeviceW(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION, argv[2], NULL) ||
            !(GetLogicalDrives() & bit))
            return 0;
    } else {
        fprintf(stderr, "usage: driveletter add X: TARGET | remove X:\n");
        return 2;
    }
    fprintf(stderr, "driveletter: %ls %ls failed (error %lu)\n", argv[1], argv[2], GetLastError());
    return 1;
}
