#include "ItemIconLookup.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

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

// An icon file at the size asked, or the first icon of a program or library.
UniqueIcon LoadIconFile(const TString& path, int width, int height) {
    if (path.empty())
        return UniqueIcon();
    if (EndsWithNoCase(path, L".ico"))
        return UniqueIcon(static_cast<HICON>(
            LoadImageW(nullptr, path.c_str(), IMAGE_ICON, width, height, LR_LOADFROMFILE)));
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
