#pragma once
// One icon per distinct source. Menu items do not own icons: they refer to the
// cache's, so a hundred documents of one type hold one icon, and an icon is
// looked up once however many items show it.
#include <unordered_map>
#include <windows.h>
#include <commctrl.h>

#include "TString.h"
#include "WinHandles.h"

// What the file system says about an icon's path, as far as it decides the icon.
enum class IconPathKind {
    NotAbsolute, // a bare program name, a relative path or a URL: the shell decides
    Missing,     // an absolute path that does not exist: no icon
    Folder,
    File,
};

// The kind of `path`: absolute paths are checked once on disk.
IconPathKind ClassifyIconPath(const TString& path);

// Whether files with this name carry their own icons (programs, libraries, icon
// files, shortcuts); other files show their type's icon.
bool HasOwnIcons(const TString& path);

// The cache key of an icon of `pixels` size: the type's for a file without its
// own icon, else the path with its index; empty for a missing path (nothing to
// look up).
TString IconCacheKey(const TString& path, int index, int pixels, IconPathKind kind);

// The key of a system image-list entry: the type's for files without their own
// icon, else the path.
TString ImageCacheKey(const TString& path, IconPathKind kind);

class CIconCache {
public:
    // The cached icon for `key`; `known` tells whether the key was looked up
    // before (a lookup that found nothing is remembered too).
    HICON Find(const TString& key, bool& known) const;
    // Stores the result of a lookup; the cache owns the icon from now on.
    HICON Store(const TString& key, UniqueIcon icon);

    // The system image-list index for `key`: -2 when not looked up yet.
    int FindImage(const TString& key) const;
    void StoreImage(const TString& key, int index);

    // Distinct sources held, and how many of them have an icon.
    size_t Size() const { return m_icons.size(); }
    size_t IconCount() const;
    void Clear();

private:
    std::unordered_map<TString, UniqueIcon> m_icons;
    std::unordered_map<TString, int> m_images;
};
