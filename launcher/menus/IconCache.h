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
    Folder,      // a folder that may name an icon of its own, or a drive's root
    PlainFolder, // a folder the shell draws with the common folder icon
    File,
};

// The kind of `path`: absolute paths are checked once on disk. A folder names
// an icon of its own (in its desktop.ini) only when it is marked read-only or
// system, the marks that tell the shell to read that file; any other folder is
// plain.
IconPathKind ClassifyIconPath(const TString& path);
IconPathKind IconPathKindOf(DWORD attributes);

// Whether files with this name carry their own icons (programs, libraries, icon
// files, shortcuts); other files show their type's icon.
bool HasOwnIcons(const TString& path);

// What the cache keeps an icon or an image-list entry under: a file type's
// (by its extension) or a path's.
struct IconKey {
    enum class Source : unsigned char { None, Type, Path };
    Source source = Source::None; // None: a missing path, nothing to look up
    TString name;                 // the extension, or the lower-cased path
    int index = 0;                // the icon's index in the path's file
    int pixels = 0;               // the icon's size; 0 for an image-list entry
    bool retryByName = false;     // image list: asked again by name when the path has none

    bool empty() const { return source == Source::None; }
    bool IsType() const { return source == Source::Type; }
    bool operator==(const IconKey& other) const;
};

// The type name under which plain folders share their icon; no extension
// looks like it.
inline const wchar_t* const kFolderTypeName = L"<folder>";

struct IconKeyHash {
    size_t operator()(const IconKey& key) const;
};

// The cache key of an icon of `pixels` size: the type's for a file without its
// own icon and for a plain folder, else the path with its index; empty for a
// missing path (nothing to look up).
IconKey IconCacheKey(const TString& path, int index, int pixels, IconPathKind kind);

// The key of a system image-list entry: the type's for files without their own
// icon, else the path; `retryByName` as the lookup asks.
IconKey ImageCacheKey(const TString& path, IconPathKind kind, bool retryByName);

class CIconCache {
public:
    // The cached icon for `key`; `known` tells whether the key was looked up
    // before (a lookup that found nothing is remembered too).
    HICON Find(const IconKey& key, bool& known) const;
    // Stores the result of a lookup; the cache owns the icon from now on.
    HICON Store(const IconKey& key, UniqueIcon icon);

    // The system image-list index for `key`: -2 when not looked up yet.
    int FindImage(const IconKey& key) const;
    void StoreImage(const IconKey& key, int index);

    // The kind of `path` when it is known without a look on disk: a path that
    // is not absolute, a drive's root, or one whose kind was kept. The kinds
    // are kept once per path (in any case) while the cache lives: the items of
    // a menu name the same programs and folders again and again, and each
    // question is a look on disk (asked of a disk worker, ClassifyIconPath).
    bool KnownKind(const TString& path, IconPathKind& kind) const;
    // Keeps a kind found elsewhere (by a disk worker).
    void KeepKind(const TString& path, IconPathKind kind);

    // Distinct sources held, and how many of them have an icon.
    size_t Size() const { return m_icons.size(); }
    size_t IconCount() const;
    void Clear();

private:
    std::unordered_map<IconKey, UniqueIcon, IconKeyHash> m_icons;
    std::unordered_map<IconKey, int, IconKeyHash> m_images;
    std::unordered_map<TString, IconPathKind> m_kinds; // by lower-case path
};
