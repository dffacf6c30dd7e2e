/*
 * Decides which menu items can share an icon and keeps the icons, image-list indexes and path
 * kinds found so far. A path is first given a kind, from KnownKind or from its attributes on disk;
 * the kind then decides whether its key names a type or the path itself. The cache's maps are
 * looked up by that key, and failed lookups can be stored as well, so they need not be repeated.
 * The cache does no lookups of its own: callers store the results.
 */
#include "IconCache.h"

#include <algorithm>
#include <utility>
#include <cwctype>
#include <functional>
#include <initializer_list>

#include "FileStrFnc.h"

namespace {

// Files whose icons live in the file itself or that name another file's icon.
const wchar_t* const kOwnIconTypes[] = {L".exe", L".dll", L".ico", L".icl", L".cpl", L".scr",
                                        L".ocx", L".cur", L".ani", L".lnk", L".url", L".pif",
                                        L".msc", L".sys", L".drv", L".mun"};

// The extension of the last path element, with its dot; empty when it has none.
TString ExtensionOf(const TString& path) {
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.rfind(L'.');
    // A dot before the last slash belongs to a folder, so "C:\My.Dir\readme" has no extension; nor
    // has a name that ends in a dot.
    if (dot == TString::npos || (slash != TString::npos && dot < slash) || dot + 1 == path.size())
        return TString();
    return LowerCopy(path.substr(dot));
}

bool IsAbsolute(const TString& path) {
    return path.find(L":\\") == 1 || path.rfind(L"\\\\", 0) == 0;
}

// "C:\" (a drive's root, as the drive list names it).
bool IsDriveRoot(const TString& path) {
    return path.size() == 3 && iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
}

} // namespace

IconPathKind ClassifyIconPath(const TString& path) {
    if (!IsAbsolute(path))
        return IconPathKind::NotAbsolute;
    // A drive's root is not looked for on disk: a drive without a medium (an
    // empty disc drive, a card reader, a disconnected share) still has the
    // shell's icon of that drive.
    if (IsDriveRoot(path))
        return IconPathKind::Folder;
    return IconPathKindOf(GetFileAttributesW(path.c_str()));
}

IconPathKind IconPathKindOf(DWORD attributes) {
    // Must be tested first: the failure value has all bits set, so the tests below would take it
    // for a read-only folder.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IconPathKind::Missing;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return IconPathKind::File;
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM))
               ? IconPathKind::Folder
               : IconPathKind::PlainFolder;
}

bool HasOwnIcons(const TString& path) {
    const TString extension = ExtensionOf(path);
    if (extension.empty())
        return true; // nothing else to go by
    // The table is in lower case and the comparison is exact, which works because ExtensionOf
    // lowers the extension.
    return std::any_of(std::begin(kOwnIconTypes), std::end(kOwnIconTypes),
                       [&extension](const wchar_t* type) { return extension == type; });
}

bool IconKey::operator==(const IconKey& other) const {
    return source == other.source && index == other.index && pixels == other.pixels &&
           retryByName == other.retryByName && name == other.name;
}

// Mixes the same five fields that operator== compares. A field added to one must be added to the
// other, or keys that differ could share an entry or equal ones be missed.
size_t IconKeyHash::operator()(const IconKey& key) const {
    size_t hash = std::hash<TString>()(key.name);
    for (size_t part : {static_cast<size_t>(key.source), static_cast<size_t>(key.index),
                        static_cast<size_t>(key.pixels), static_cast<size_t>(key.retryByName)})
        hash = hash * 31 + part;
    return hash;
}

IconKey IconCacheKey(const TString& path, int index, int pixels, IconPathKind kind) {
    IconKey key;
    if (kind == IconPathKind::Missing || path.empty())
        return key;
    key.pixels = pixels;
    // "C:\a.txt" and "D:\b.TXT" at 16 pixels both get the type key ".txt" and share one icon. An
    // index other than 0 asks for a certain icon of that file, so it keeps the path key.
    if (kind == IconPathKind::File && index == 0 && !HasOwnIcons(path)) {
        key.source = IconKey::Source::Type;
        key.name = ExtensionOf(path);
        return key;
    }
    if (kind == IconPathKind::PlainFolder && index == 0) {
        key.source = IconKey::Source::Type;
        key.name = kFolderTypeName;
        return key;
    }
    // Left for here are files with their own icons, folders that may name one, drive roots,
    // relative names, and anything with a nonzero index.
    key.source = IconKey::Source::Path;
    key.name = LowerCopy(path);
    key.index = index;
    return key;
}

// Unlike IconCacheKey, plain folders are keyed by path here and a missing path still gets a key.
// Index and size stay 0.
IconKey ImageCacheKey(const TString& path, IconPathKind kind, bool retryByName) {
    IconKey key;
    key.retryByName = retryByName;
    if (kind == IconPathKind::File && !HasOwnIcons(path)) {
        key.source = IconKey::Source::Type;
        key.name = ExtensionOf(path);
    } else {
        key.source = IconKey::Source::Path;
        key.name = LowerCopy(path);
    }
    return key;
}

HICON CIconCache::Find(const IconKey& key, bool& known) const {
    auto it = m_icons.find(key);
    known = it != m_icons.end();
    return known ? it->second.get() : nullptr;
}

HICON CIconCache::Store(const IconKey& key, UniqueIcon icon) {
    // The slot is created when the key is new, and a null icon is kept as "looked up, nothing
    // found". Storing again under a key replaces its icon, so handles returned for it earlier must
    // not be used any more.
    UniqueIcon& slot = m_icons[key];
    slot = std::move(icon);
    return slot.get();
}

int CIconCache::FindImage(const IconKey& key) const {
    auto it = m_images.find(key);
    // Since -2 means not looked up yet, a failed lookup has to be stored as some other value.
    return it == m_images.end() ? -2 : it->second;
}

void CIconCache::StoreImage(const IconKey& key, int index) {
    m_images[key] = index;
}

size_t CIconCache::IconCount() const {
    return static_cast<size_t>(std::count_if(m_icons.begin(), m_icons.end(), [](const auto& entry) {
        return static_cast<bool>(entry.second);
    }));
}

bool CIconCache::KnownKind(const TString& path, IconPathKind& kind) const {
    // Gives the same answers as ClassifyIconPath for the paths that need no disk. When the result
    // is false, `kind` is left unset and the caller has to find it and pass it to KeepKind.
    if (!IsAbsolute(path) || IsDriveRoot(path)) {
        kind = !IsAbsolute(path) ? IconPathKind::NotAbsolute : IconPathKind::Folder;
        return true;
    }
    auto known = m_kinds.find(LowerCopy(path));
    if (known == m_kinds.end())
        return false;
    kind = known->second;
    return true;
}

void CIconCache::KeepKind(const TString& path, IconPathKind kind) {
    // Relative paths are left out because KnownKind answers them before it looks in the map.
    if (IsAbsolute(path))
        m_kinds[LowerCopy(path)] = kind;
}

// Ends the life of the handles that Find and Store gave out, so menu items must let go of them
// first. Path kinds go too, so changes on disk are seen at the next look.
void CIconCache::Clear() {
    m_icons.clear();
    m_images.clear();
    m_kinds.clear();
}
