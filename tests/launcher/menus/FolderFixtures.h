#pragma once
// Folder trees, shortcuts and icon probes for the folder, icon and skin tests.
#include <memory>
#include <vector>
#include <windows.h>

#include "Canvas.h"
#include "TString.h"
#include "WinHandles.h"

namespace folderfix {

// Creates an empty file (and its folders); hidden when asked.
bool MakeFile(const TString& path, bool hidden = false);
bool MakeFolder(const TString& path, bool hidden = false);

// Saves a shortcut to `target`; with an icon path, that icon location is stored.
bool MakeShortcut(const TString& linkPath, const TString& target, const TString& iconPath = L"",
                  int iconIndex = 0);

// The test library with icons 0, 1 and 2 (red, green, blue) and the single icons.
TString IconDllPath();
TString IconFilePath(const TString& name); // "red.ico", "green.ico", "blue.ico"

// The colour at the centre of an icon drawn on white; CLR_INVALID for no icon.
COLORREF IconCentreColor(HICON icon);
// Width of an icon's image in pixels (0 for no icon).
int IconWidth(HICON icon);

enum class Hue { None, Red, Green, Blue, Other };
Hue HueOf(COLORREF color);
const char* HueName(Hue hue);

// The shared drawing fixtures, under the names these tests use.
using nbtest::Canvas;
using nbtest::IconAlive;
// A 16 x 16 icon in one opaque colour, owned by the caller.
inline HICON SolidIcon(COLORREF color) {
    return nbtest::MakeSolidIcon(color);
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const TString& name, const TString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    TString m_name;
};

} // namespace folderfix
