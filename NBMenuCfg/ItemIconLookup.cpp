#include "ItemIconLookup.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "FileStrFnc.h"
#include "IconText.h"
#include "Launch.h"

namespace {

// How often one lookup may expand environment variables again: a variable
// that names itself would otherwise expand forever.
constexpr int kMaxExpansions = 4;

bool EndsWithNoCase(const TString& text, const wchar_t* end) {
    return EndsWith(text, end, false);
}

#pragma pack(push, 2)
struct IconDirEntry { // as an .ico file holds it
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes, offset;
};
struct GroupIconEntry { // as a resource holds it
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// An .ico file: its bytes are read first, with nothing of the system's held
// (the read may wait on a slow drive), and the image closest to the size asked
// is made an icon from memory.
UniqueIcon IconFromIcoFile(const TString& path, int width, int height) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return UniqueIcon();
    LARGE_INTEGER size = {};
    constexpr LONGLONG kMaxIconFile = 16 << 20;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 6 || size.QuadPart > kMaxIconFile)
        return UniqueIcon();
    std::vector<BYTE> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size())
        return UniqueIcon();
    const WORD count = *reinterpret_cast<const WORD*>(&bytes[4]);
    if (count == 0 || 6 + count * sizeof(IconDirEntry) > bytes.size())
        return UniqueIcon();
    // The directory in the resources' form, each image's id its position,
    // which the system's choice of the best size reads.
    std::vector<BYTE> group(6 + count * sizeof(GroupIconEntry));
    memcpy(group.data(), bytes.data(), 6);
    const auto* entries = reinterpret_cast<const IconDirEntry*>(&bytes[6]);
    auto* grouped = reinterpret_cast<GroupIconEntry*>(&group[6]);
    for (WORD i = 0; i < count; ++i) {
        memcpy(&grouped[i], &entries[i], offsetof(IconDirEntry, offset));
        grouped[i].id = static_cast<WORD>(i + 1);
    }
    const int chosen =
        LookupIconIdFromDirectoryEx(group.data(), TRUE, width, height, LR_DEFAULTCOLOR);
    if (chosen < 1 || chosen > count)
        return UniqueIcon();
    const IconDirEntry& entry = entries[chosen - 1];
    if (entry.offset >= bytes.size() || entry.bytes > bytes.size() - entry.offset)
        return UniqueIcon();
    return UniqueIcon(CreateIconFromResourceEx(&bytes[entry.offset], entry.bytes, TRUE, 0x00030000,
                                               width, height, LR_DEFAULTCOLOR));
}

// An icon file at the size asked, or the first icon of a program or library.
UniqueIcon LoadIconFile(const TString& path, int width, int height) {
    if (path.empty())
        return UniqueIcon();
    if (EndsWithNoCase(path, L".ico"))
        return IconFromIcoFile(path, width, height);
    HICON icon = nullptr;
    if (PrivateExtractIconsW(path.c_str(), 0, width, height, &icon, nullptr, 1, 0) != 1)
        return UniqueIcon();
    return UniqueIcon(icon);
}

TString ExplorerPath() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"explorer.exe";
    return TString(folder) + L"\\explorer.exe";
}

bool QueryAssociation(ASSOCSTR what, const TString& extension, TString& value) {
    wchar_t buffer[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    if (AssocQueryStringW(ASSOCF_NOTRUNCATE, what, extension.c_str(),
                          what == ASSOCSTR_COMMAND ? L"open" : nullptr, buffer, &size) != S_OK)
        return false;
    value = buffer;
    return !value.empty();
}

// The icon the system's file types give a file: the type's own icon, else the
// icon of the program that opens it.
UniqueIcon FileTypeIcon(const TString& extension, int width, int height) {
    TString location;
    if (QueryAssociation(ASSOCSTR_DEFAULTICON, extension, location)) {
        TString file = location;
        int index = 0;
        const size_t comma = FindIndexComma(location);
        if (comma != TString::npos && ParseIconIndex(location, comma, index))
            file = Trim(location.substr(0, comma));
        if (file.size() > 1 && file.front() == L'"' && file.back() == L'"')
            file = file.substr(1, file.size() - 2);
        TString expanded;
        if (file.find(L'%') != TString::npos && ExpandEnvironment(file, expanded))
            file = expanded;
        HICON icon = nullptr;
        if (PrivateExtractIconsW(file.c_str(), index, width, height, &icon, nullptr, 1, 0) == 1 &&
            icon)
            return UniqueIcon(icon);
    }
    TString command, program, arguments;
    if (!QueryAssociation(ASSOCSTR_COMMAND, extension, command))
        return UniqueIcon();
    SplitCommandLine(command, program, arguments);
    return LoadIconFile(program, width, height);
}

// The extension of the last name of a path, with its dot; empty when none.
TString ExtensionOf(const TString& path) {
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.rfind(L'.');
    if (dot == TString::npos || (slash != TString::npos && dot < slash) || dot + 1 == path.size())
        return TString();
    return path.substr(dot);
}

// A bare drive ("C:") names no file of its own.
bool OnlyDrive(const TString& text) {
    return text.size() == 2 && text[1] == L':';
}

UniqueIcon FindIcon(const TString& text, int depth, int width, int height, int expansions) {
    if (text.empty())
        return UniqueIcon();
    // 1. An icon file, or the first icon of a program or library.
    if (UniqueIcon icon = LoadIconFile(text, width, height))
        return icon;

    // 2. A file with an icon index.
    const size_t comma = FindIndexComma(text);
    int index = 0;
    if (comma != TString::npos && ParseIconIndex(text, comma, index) && index > 0) {
        const bool small = width == 16 && height == 16;
        HICON handle = nullptr;
        ExtractIconExW(Trim(text.substr(0, comma)).c_str(), index, small ? nullptr : &handle,
                       small ? &handle : nullptr, 1);
        if (handle)
            return UniqueIcon(handle);
    }

    // 3. An existing folder or file.
    if (!OnlyDrive(text)) {
        const DWORD attributes = GetFileAttributesW(text.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            UniqueIcon icon;
            const TString extension = ExtensionOf(text);
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                icon = LoadIconFile(ExplorerPath(), width, height);
            else if (!extension.empty())
                icon = FileTypeIcon(extension, width, height);
            if (icon)
                return icon;
        }
    }

    // 4. Environment variables.
    if (text.find(L'%') != TString::npos && expansions > 0) {
        TString expanded;
        if (ExpandEnvironment(text, expanded) && !expanded.empty() && expanded != text) {
            if (UniqueIcon icon = FindIcon(expanded, depth, width, height, expansions - 1))
                return icon;
        }
    }

    // 5. The program associated with the text.
    TString program;
    if (GetAssociatedExecutable(text, program)) {
        if (UniqueIcon icon = LoadIconFile(program, width, height))
            return icon;
    }

    // 6. A command line: the program's icon.
    if (depth > 0) {
        TString arguments;
        SplitCommandLine(text, program, arguments);
        if (program != text)
            return FindIcon(program, depth - 1, width, height, expansions);
    }
    return UniqueIcon();
}

} // namespace

UniqueIcon FindItemIconHandle(const TString& text, int depth, int width, int height) {
    // On a disk worker, which shows no error box for a drive without a medium.
    return FindIcon(text, depth, width, height, kMaxExpansions);
}
