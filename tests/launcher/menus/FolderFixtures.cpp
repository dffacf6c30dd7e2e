/*
 * Builds real files, folders and shortcuts on disk for the tests to list, and reduces icons to
 * values that are easy to compare. The makers report failure through their result, so a test can
 * assert on each step. For icons, the colour read from the middle of a drawn icon goes through
 * HueOf, whose coarse classes absorb small drawing differences. Environment variables last as long
 * as the object that sets them.
 */
#include "FolderFixtures.h"

#include <objbase.h>
#include <shlobj.h>

#include "TestSupport.h"
#include "WinHandles.h"

namespace folderfix {

namespace {
// "C:\a\b.txt" gives "C:\a"; a path without a backslash gives an empty text, for which MakeFile
// makes no folder.
TString ParentOf(const TString& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == TString::npos ? TString() : path.substr(0, slash);
}
} // namespace

bool MakeFile(const TString& path, bool hidden) {
    TString parent = ParentOf(path);
    if (!parent.empty())
        nbtest::MakeDirs(parent);
    // A parent folder that could not be made shows up here as a failed write. The file holds one
    // byte.
    if (!nbtest::WriteBytes(path, std::string("x")))
        return false;
    return !hidden || SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool MakeFolder(const TString& path, bool hidden) {
    if (!nbtest::MakeDirs(path))
        return false;
    return !hidden || SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool MakeShortcut(const TString& linkPath, const TString& target, const TString& iconPath,
                  int iconIndex) {
    // S_FALSE, for COM already started on this thread, counts as success and needs its own
    // CoUninitialize. If the thread has another COM mode the call fails, but the shortcut is still
    // tried and nothing is undone at the end.
    bool comHere = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    bool ok = false;
    {
        // The inner block ends both pointers before CoUninitialize runs.
        ComPtr<IShellLinkW> link;
        ComPtr<IPersistFile> file;
        if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IShellLinkW, reinterpret_cast<void**>(link.put()))) &&
            SUCCEEDED(link->SetPath(target.c_str())) &&
            (iconPath.empty() || SUCCEEDED(link->SetIconLocation(iconPath.c_str(), iconIndex))) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))))
            ok = SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
    }
    if (comHere)
        CoUninitialize();
    return ok;
}

TString IconDllPath() {
    return nbtest::ProgramDir() + L"\\nbtest_icons.dll";
}

TString IconFilePath(const TString& name) {
    return nbtest::ProgramDir() + L"\\folders_icons\\" + name;
}

COLORREF IconCentreColor(HICON icon) {
    if (!icon)
        return CLR_INVALID;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 16;
    // A negative height makes the rows run from top to bottom.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dib || !dc)
        return CLR_INVALID;
    // Declared last, so it is destroyed first, ahead of the DC and the bitmap it refers to.
    SelectGuard select(dc.get(), dib.get());
    RECT all = {0, 0, 16, 16};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc.get(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    GdiFlush();
    return GetPixel(dc.get(), 8, 8);
}

int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bm = {};
    // An icon without a colour bitmap has only a mask, which is equally wide. GetIconInfo hands
    // out copies of both, so they are deleted below.
    HBITMAP shown = info.hbmColor ? info.hbmColor : info.hbmMask;
    GetObjectW(shown, sizeof bm, &bm);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

Hue HueOf(COLORREF color) {
    // Without this check CLR_INVALID would read as 255 in each channel and become Other.
    if (color == CLR_INVALID)
        return Hue::None;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (r > 150 && g < 90 && b < 90)
        return Hue::Red;
    if (g > 150 && r < 90 && b < 90)
        return Hue::Green;
    if (b > 150 && r < 90 && g < 90)
        return Hue::Blue;
    return Hue::Other;
}

const char* HueName(Hue hue) {
    switch (hue) {
    case Hue::None:
        return "none";
    case Hue::Red:
        return "red";
    case Hue::Green:
        return "green";
    case Hue::Blue:
        return "blue";
    // Other leaves the switch and shares the final return.
    case Hue::Other:
        break;
    }
    return "other";
}

ScopedEnv::ScopedEnv(const TString& name, const TString& value) : m_name(name) {
    SetEnvironmentVariableW(name.c_str(), value.c_str());
}

ScopedEnv::~ScopedEnv() {
    // A null value removes the variable; an earlier value does not come back, so tests use names
    // of their own.
    SetEnvironmentVariableW(m_name.c_str(), nullptr);
}

} // namespace folderfix
