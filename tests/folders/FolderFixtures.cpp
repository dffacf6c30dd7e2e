/*
 * Builds files, folders, shortcuts and solid-colour icons for the folder tests, and reads back
 * what was drawn so that a test can compare it. An icon is checked by drawing it into a 16 by 16
 * bitmap, taking the centre pixel and sorting that colour into a coarse hue whose name can go into
 * a failure message. The canvas keeps its bitmap selected into its own device context, so a test
 * can draw first and then probe single pixels or count a colour over an area. Failures come back
 * as false, null, zero or CLR_INVALID rather than as test assertions, which leaves the checking to
 * the caller.
 */
#include "FolderFixtures.h"

#include <objbase.h>
#include <shlobj.h>

#include "TestSupport.h"
#include "WinHandles.h"

namespace folderfix {

namespace {
// "C:\a\b.txt" gives "C:\a"; a path without a backslash gives an empty string, for which MakeFile
// creates no folder.
TString ParentOf(const TString& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == TString::npos ? TString() : path.substr(0, slash);
}
} // namespace

bool MakeFile(const TString& path, bool hidden) {
    TString parent = ParentOf(path);
    if (!parent.empty())
        nbtest::MakeDirs(parent);
    if (!nbtest::WriteBytes(path, std::string("x")))
        return false;
    // The attribute is set last, once the file exists; a failure to hide it counts as a failure of
    // the whole call.
    return !hidden || SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool MakeFolder(const TString& path, bool hidden) {
    if (!nbtest::MakeDirs(path))
        return false;
    return !hidden || SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool MakeShortcut(const TString& linkPath, const TString& target, const TString& iconPath,
                  int iconIndex) {
    // S_FALSE (COM already initialised on this thread) also counts as success and needs its own
    // CoUninitialize. On failure, as when the thread has another apartment model, there must be
    // none.
    bool comHere = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    bool ok = false;
    {
        // The inner block ends both interface pointers before CoUninitialize runs below.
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
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    if (!dib || !dc)
        return CLR_INVALID;
    // Declared after the bitmap and the device context, so it is destroyed before either of them.
    SelectGuard select(dc.get(), dib.get());
    RECT all = {0, 0, 16, 16};
    // Transparent parts of the icon leave this white showing, which HueOf reports as Other.
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc.get(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    // GDI may batch drawing calls, so they are flushed before the pixel is read.
    GdiFlush();
    return GetPixel(dc.get(), 8, 8);
}

int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bm = {};
    // A monochrome icon has no colour bitmap; its mask holds two images one above the other, so
    // the height is doubled but the width still holds.
    HBITMAP shown = info.hbmColor ? info.hbmColor : info.hbmMask;
    GetObjectW(shown, sizeof bm, &bm);
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

Hue HueOf(COLORREF color) {
    // Tested first because CLR_INVALID has 255 in all three channels and would otherwise pass for
    // white, that is Other.
    if (color == CLR_INVALID)
        return Hue::None;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // One channel must be strong and both others weak: (200, 60, 60) is Red, while (200, 100, 0)
    // is Other because its green is not below 90.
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
    case Hue::Other:
        break;
    }
    return "other";
}

// The caller owns the returned icon and frees it with DestroyIcon; null means it could not be
// made.
HICON SolidIcon(COLORREF color) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, 16, -16, 1, 32, BI_RGB};
    void* bits = nullptr;
    UniqueBitmap colorBits(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colorBits)
        return nullptr;
    DWORD* pixels = static_cast<DWORD*>(bits);
    // A COLORREF keeps red in its lowest byte and the bitmap keeps blue there, so the channels are
    // reordered and alpha set to opaque: RGB(255, 0, 0), 0x000000FF, becomes 0xFFFF0000.
    for (int i = 0; i < 256; ++i)
        pixels[i] =
            0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    UniqueBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
    ICONINFO icon = {TRUE, 0, 0, mask.get(), colorBits.get()};
    // CreateIconIndirect copies the bitmaps, so the local ones can go at return.
    return CreateIconIndirect(&icon);
}

Canvas::Canvas(int width, int height, COLORREF fill) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_dc.reset(CreateCompatibleDC(nullptr));
    m_guard.reset(new SelectGuard(m_dc.get(), m_bitmap.get()));
    UniqueBrush brush(CreateSolidBrush(fill));
    RECT all = {0, 0, width, height};
    FillRect(m_dc.get(), &all, brush.get());
}

COLORREF Canvas::At(int x, int y) const {
    GdiFlush();
    return GetPixel(m_dc.get(), x, y);
}

// Counts exact matches only. The right and bottom edges are excluded: {2, 3, 5, 4} covers three
// pixels.
int Canvas::Count(COLORREF color, RECT area) const {
    GdiFlush();
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += GetPixel(m_dc.get(), x, y) == color;
    return count;
}

// GetIconInfo fails for a handle that no longer names an icon, which is the test used here; the
// bitmaps it returns on success are deleted so that repeated checks leak nothing.
bool IconAlive(HICON icon) {
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info))
        return false;
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return true;
}

ScopedEnv::ScopedEnv(const TString& name, const TString& value) : m_name(name) {
    SetEnvironmentVariableW(name.c_str(), value.c_str());
}

ScopedEnv::~ScopedEnv() {
    // A null value deletes the variable from the process environment.
    SetEnvironmentVariableW(m_name.c_str(), nullptr);
}

} // namespace folderfix
