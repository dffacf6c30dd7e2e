// The version resources of the shipped files, read back as the shell's
// Properties, Details reads them: through GetFileVersionInfoW and
// VerQueryValueW. The version they must carry is the project's, handed in by
// CMake; the copyright line is read from LICENSE.txt in the checkout.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace nbtest;

namespace {

// A folder named by an environment variable that holds a Linux path, as a
// path through Wine's Z: drive; empty when the variable is not set.
TString FolderFromEnvironment(const wchar_t* name) {
    wchar_t value[4096] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    if (length == 0 || length >= 4096)
        return TString();
    TString path = value;
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path[0] == L'\\' ? L"Z:" + path : path;
}

// The first line of LICENSE.txt that starts with "Copyright ".
std::string CopyrightLine() {
    const std::vector<unsigned char> bytes =
        ReadBytes(FolderFromEnvironment(L"NIMBAR_SOURCE_DIR") + L"\\LICENSE.txt");
    const std::string text(bytes.begin(), bytes.end());
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("Copyright ", 0) == 0)
            return line;
        at = end + 1;
    }
    return std::string();
}

struct VersionInfo {
    bool read = false;
    VS_FIXEDFILEINFO fixed = {};
    std::vector<unsigned char> block;
    TString stringTable; // "\StringFileInfo\<language><code page>\"
};

VersionInfo ReadVersionInfo(const TString& path) {
    VersionInfo info;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return info;
    info.block.resize(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.block.data()))
        return info;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.block.data(), L"\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO))
        return info;
    info.fixed = *static_cast<VS_FIXEDFILEINFO*>(value);
    // The string table is the one the translation list names first, as
    // readers of the resource look it up.
    if (!VerQueryValueW(info.block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < 2 * sizeof(WORD))
        return info;
    const WORD* pair = static_cast<WORD*>(value);
    wchar_t table[64];
    swprintf(table, 64, L"\\StringFileInfo\\%04x%04x\\", pair[0], pair[1]);
    info.stringTable = table;
    info.read = true;
    return info;
}

// A string value of the table, or "<missing>".
std::string StringValue(VersionInfo& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.block.data(), (info.stringTable + name).c_str(), &value, &length) ||
        length == 0)
        return "<missing>";
    const wchar_t* text = static_cast<const wchar_t*>(value);
    return Narrow(TString(text, text + wcsnlen(text, length)));
}

struct ShippedFile {
    const wchar_t* name;
    const char* description;
    DWORD type;
};

const ShippedFile kShipped[] = {
    {L"Nimbar.exe", "Nimbar command launcher", VFT_APP},
    {L"NB.dll", "Nimbar middle-click hook", VFT_DLL},
#ifdef NIMBAR_SHIPS_EDITOR
    {L"NBMenuCfg.exe", "Nimbar command editor", VFT_APP},
#endif
};

// Every shipped file in `folder` carries the project's version, its name and
// description, the product name and the licence's copyright line.
void ExpectVersionResources(const TString& folder) {
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(NIMBAR_EXPECTED_VERSION, "%u.%u.%u", &major, &minor, &patch), 3)
        << "the version CMake hands in: " << NIMBAR_EXPECTED_VERSION;
    const std::string copyright = CopyrightLine();
    ASSERT_FALSE(copyright.empty()) << "LICENSE.txt holds a copyright line";

    for (const ShippedFile& file : kShipped) {
        const TString path = folder + L"\\" + file.name;
        SCOPED_TRACE(Narrow(path));
        VersionInfo info = ReadVersionInfo(path);
        ASSERT_TRUE(info.read) << "a version resource with a translation list";
        EXPECT_EQ(info.fixed.dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(info.fixed.dwFileVersionMS, static_cast<DWORD>(MAKELONG(minor, major)));
        EXPECT_EQ(info.fixed.dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, patch)));
        EXPECT_EQ(info.fixed.dwProductVersionMS, info.fixed.dwFileVersionMS);
        EXPECT_EQ(info.fixed.dwProductVersionLS, info.fixed.dwFileVersionLS);
        EXPECT_EQ(info.fixed.dwFileType, file.type);
        EXPECT_EQ(info.fixed.dwFileFlags & VS_FF_DEBUG, 0u);

        EXPECT_EQ(StringValue(info, L"FileVersion"), NIMBAR_EXPECTED_VERSION);
        EXPECT_EQ(StringValue(info, L"ProductVersion"), NIMBAR_EXPECTED_VERSION);
        EXPECT_EQ(StringValue(info, L"ProductName"), "Nimbar");
        EXPECT_EQ(StringValue(info, L"FileDescription"), file.description);
        EXPECT_EQ(StringValue(info, L"OriginalFilename"), Narrow(file.name));
        EXPECT_EQ(StringValue(info, L"LegalCopyright"), copyright);
    }
}

} // namespace

TEST(VersionResource, TheProgramsOfThisBuild) {
    ExpectVersionResources(ProgramDir());
}

// The 32-bit programs are read as data by this 64-bit test, as the shell
// reads any file's version.
TEST(VersionResource, TheShipped32BitPrograms) {
    const TString folder = FolderFromEnvironment(L"NIMBAR_SHIP_BIN_DIR");
    if (folder.empty())
        GTEST_SKIP() << "no i686 build configured beside this one";
    ExpectVersionResources(folder);
}
