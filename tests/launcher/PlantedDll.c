/* A DLL that does nothing, copied into a program's folder under the name of a
 * system DLL (shcore.dll, comctl32.dll) as someone planting a DLL would. Its
 * only trace is its presence among the process's modules. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
