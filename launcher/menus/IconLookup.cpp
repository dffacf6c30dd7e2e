#include "IconLookup.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <initializer_list>
#include <vector>

#include "FileStrFnc.h"
#include "Launch.h"

namespace {

// Shortcuts may name other shortcuts, and a variable may expand to a text that
// names itself again; past this depth the search gives up instead of recursing
// without end.
const int kMaxLookupDepth = 8;

bool IsDecimal(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

int SystemIconSize(bool large) {
    return GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON);
}

// One icon of a file at `size` pixels: the system's small and large icons as
// ExtractIconExW gives them, any other size picked from the sizes the file holds.
UniqueIcon ExtractOne(const TString& path, int index, int size) {
    HICON icon = nullptr;
    UINT got = 0;
    if (size == SystemIconSize(false))
        got = ExtractIconExW(path.c_str(), index, nullptr, &icon, 1);
    else if (size == SystemIconSize(true))
        got = ExtractIconExW(path.c_str(), index, &icon, nullptr, 1);
    else
        got = PrivateExtractIconsW(path.c_str(), index, size, size, &icon, nullptr, 1, 0);
    // Both report UINT_MAX for a file they cannot read.
    if (got == 0 || got == UINT_MAX || !icon)
        return UniqueIcon();
    return UniqueIcon(icon);
}

int ImageSizeOf(HIMAGELIST list) {
    int width = 0, height = 0;
    return list && ImageList_GetIconSize(list, &width, &height) ? width : 0;
}

// The shell's icon for a path at `size` pixels (SHGetFileInfoW); `extraFlags`
// may ask for the type's icon without reading the file.
UniqueIcon ShellFileIcon(const TString& path, UINT extraFlags, int size,
                         DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    SHFILEINFOW info = {};
    const bool small = size == SystemIconSize(false);
    if (small || size == SystemIconSize(true)) {
        if (!SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info,
                            SHGFI_ICON | extraFlags | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON)))
            return UniqueIcon();
        return UniqueIcon(info.hIcon);
    }
    // Other sizes come from the system image list with the nearest larger images.
    if (!SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info,
                        SHGFI_SYSICONINDEX | SHGFI_SMALLICON | extraFlags))
        return UniqueIcon();
    HIMAGELIST list = SystemImageListFor(size);
    UniqueIcon icon(list ? ImageList_GetIcon(list, info.iIcon, ILD_NORMAL) : nullptr);
    if (!icon || ImageSizeOf(list) == size)
        return icon;
    return UniqueIcon(static_cast<HICON>(CopyImage(icon.get(), IMAGE_ICON, size, size, 0)));
}

// The longest expanded icon text that is looked up.
constexpr size_t kMaxExpandedIconText = 511;

UniqueIcon ShortcutIcon(const TString& path, int size, int depth);

UniqueIcon IconAt(const TString& text, int index, int size, int depth, bool expandVariables);

UniqueIcon IconForPath(const TString& text, int index, int size, int depth, bool expandVariables) {
    if (text.empty() || depth > kMaxLookupDepth)
        return UniqueIcon();
    IconLocation location = ParseIconLocation(text);
    if (location.path != text)
        return IconForPath(location.path, location.index, size, depth + 1, expandVariables);
    return IconAt(text, index, size, depth, expandVariables);
}

// The lookup chain for a path whose index is already split off.
UniqueIcon IconAt(const TString& text, int index, int size, int depth, bool expandVariables) {
    if (text.empty() || depth > kMaxLookupDepth)
        return UniqueIcon();
    if (UniqueIcon own = ExtractOne(text, index, size))
        return own;

    // A shortcut shows its target's icon or none (the caller's fallback), never
    // the shell's picture of a shortcut file. One that cannot be read may still
    // be named through variables, which are expanded below.
    const bool shortcut = EndsWith(text, L".lnk", false);
    if (shortcut) {
        if (UniqueIcon linked = ShortcutIcon(text, size, depth + 1))
            return linked;
    }

    UniqueIcon candidate = shortcut ? UniqueIcon() : ShellFileIcon(text, 0, size);

    if (!candidate && !shortcut && text.find(L":\\") == TString::npos) {
        TString executable;
        if (GetAssociatedExecutable(text, executable))
            candidate = ExtractOne(executable, 0, size);
    }

    if (expandVariables) {
        TString expanded;
        if (ExpandEnvironment(text, expanded, kMaxExpandedIconText) && expanded != text)
            return IconForPath(expanded, index, size, depth + 1, false);
    }
    return candidate;
}

UniqueIcon ShortcutIcon(const TString& path, int size, int depth) {
    if (depth > kMaxLookupDepth)
        return UniqueIcon();
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.put()))))
        return UniqueIcon();
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))))
        return UniqueIcon();
    if (FAILED(file->Load(path.c_str(), STGM_READ)))
        return UniqueIcon();
    ShortcutData data;
    if (!ReadShortcutData(link.get(), data))
        return UniqueIcon();
    // The stored paths may hold variables (%SystemRoot%), as Windows writes them.
    const TString source = data.iconPath.empty() ? data.target : data.iconPath;
    return IconForPath(source, data.iconPath.empty() ? 0 : data.iconIndex, size, depth + 1, true);
}

} // namespace

IconLocation ParseIconLocation(const TString& text) {
    IconLocation location;
    location.path = text;
    if (text.empty() || !IsDecimal(text.back()))
        return location;
    size_t comma = text.rfind(L',');
    if (comma == TString::npos)
        return location;
    long long value = 0;
    for (size_t i = comma + 1; i < text.size(); ++i) {
        if (!IsDecimal(text[i]))
            return location;
        value = value * 10 + (text[i] - L'0');
        if (value > INT_MAX)
            return location; // not an index any file can have
    }
    location.path = text.substr(0, comma);
    location.index = static_cast<int>(value);
    return location;
}

UniqueIcon FindIconForPath(const TString& text, int index, bool large) {
    return IconForPath(text, index, SystemIconSize(large), 0, true);
}

UniqueIcon FindIconAt(const TString& path, int index, bool large, bool expandVariables) {
    return FindSizedIconAt(path, index, SystemIconSize(large), expandVariables);
}

UniqueIcon FindSizedIconAt(const TString& path, int index, int size, bool expandVariables) {
    return IconAt(path, index, size, 0, expandVariables);
}

UniqueIcon TypeIcon(const TString& path, bool large) {
    return SizedTypeIcon(path, SystemIconSize(large));
}

UniqueIcon SizedTypeIcon(const TString& path, int size) {
    return ShellFileIcon(path, SHGFI_USEFILEATTRIBUTES, size);
}

UniqueIcon SizedFolderIcon(int size) {
    return ShellFileIcon(L"folder", SHGFI_USEFILEATTRIBUTES, size, FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadShortcutData(IShellLinkW* link, ShortcutData& data) {
    // Only what the shortcut stores: resolving it would look for a moved target,
    // which can wait for seconds on a missing drive or share, on the thread that
    // also answers the middle-click hook.
    wchar_t target[MAX_PATH] = {};
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)))
        target[0] = 0;
    wchar_t iconPath[MAX_PATH] = {};
    int iconIndex = 0;
    if (FAILED(link->GetIconLocation(iconPath, MAX_PATH, &iconIndex)))
        iconPath[0] = 0;
    data.target = target;
    data.iconPath = iconPath;
    data.iconIndex = iconIndex;
    return !data.target.empty() || !data.iconPath.empty();
}

UniqueIcon FindShortcutIcon(const TString& path, bool large) {
    return ShortcutIcon(path, SystemIconSize(large), 0);
}

int SystemImageIndex(const TString& path, bool useAttributes, HIMAGELIST* list) {
    SHFILEINFOW info = {};
    UINT flags =
        SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (useAttributes ? SHGFI_USEFILEATTRIBUTES : 0);
    DWORD_PTR result =
        SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags);
    if (!result)
        return -1;
    if (list)
        *list = reinterpret_cast<HIMAGELIST>(result);
    return info.iIcon;
}

namespace {

// The system image list of the given kind (SHIL_SMALL, SHIL_LARGE,
// SHIL_EXTRALARGE), or none. Its IImageList pointer is also its HIMAGELIST.
HIMAGELIST SystemImageList(int kind) {
    // IID_IImageList, spelt out so that no further import library is needed.
    static const GUID kImageListId = {
        0x46eb5926, 0x582e, 0x4017, {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};
    void* list = nullptr;
    if (FAILED(SHGetImageList(kind, kImageListId, &list)))
        return nullptr;
    return static_cast<HIMAGELIST>(list);
}

} // namespace

HIMAGELIST SystemImageListFor(int size) {
    // The smallest list whose images are at least that large, so that an image
    // is only ever made smaller; the largest there is when none is.
    HIMAGELIST best = nullptr;
    int bestSize = 0;
    for (int kind : {SHIL_SMALL, SHIL_LARGE, SHIL_EXTRALARGE}) {
        HIMAGELIST list = SystemImageList(kind);
        const int listSize = ImageSizeOf(list);
        if (listSize <= 0)
            continue;
        if (listSize >= size)
            return list;
        if (listSize > bestSize) {
            best = list;
            bestSize = listSize;
        }
    }
    return best;
}

bool DrawSystemImage(HIMAGELIST list, int index, HDC dc, int x, int y) {
    if (!list || index < 0)
        return false;
    return ImageList_DrawEx(list, index, dc, x, y, 16, 16, CLR_NONE, CLR_NONE, ILD_NORMAL) != FALSE;
}

bool DrawSystemImage(int index, HDC dc, int x, int y, int size) {
    if (index < 0)
        return false;
    HIMAGELIST list = SystemImageListFor(size);
    if (!list)
        return false;
    if (ImageSizeOf(list) == size)
        return ImageList_DrawEx(list, index, dc, x, y, size, size, CLR_NONE, CLR_NONE,
                                ILD_NORMAL) != FALSE;
    // The indexes are the same in every system image list; a larger image is
    // drawn smaller.
    UniqueIcon icon(ImageList_GetIcon(list, index, ILD_NORMAL));
    return icon && DrawIconEx(dc, x, y, icon.get(), size, size, 0, nullptr, DI_NORMAL) != FALSE;
}
