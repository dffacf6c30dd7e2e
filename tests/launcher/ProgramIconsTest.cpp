// The programs' own icons hold an image for every size a scale asks for (16,
// 20, 24, 32 and 48 pixels), so none is drawn scaled: the icon resources of
// the built programs and the icon files that ship beside them.
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

using nbtest::Narrow;

namespace {

const std::set<int> kSizes = {16, 20, 24, 32, 48};

// Both directories (file and resource) start with reserved, type and count
// words; the entries begin with the width and height bytes (0 for 256).
std::set<int> SizesOfDirectory(const unsigned char* data, size_t length, size_t entrySize) {
    std::set<int> sizes;
    if (length < 6)
        return sizes;
    WORD count = 0;
    memcpy(&count, data + 4, sizeof count);
    for (size_t i = 0; i < count && 6 + (i + 1) * entrySize <= length; ++i) {
        const unsigned char* entry = data + 6 + i * entrySize;
        if (entry[0] == entry[1])
            sizes.insert(entry[0] ? entry[0] : 256);
    }
    return sizes;
}

struct GroupIcon {
    std::string name;
    std::set<int> sizes;
};

BOOL CALLBACK CollectGroupIcon(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    GroupIcon icon;
    icon.name =
        IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Narrow(name);
    if (data) // a resource directory entry is 14 bytes: its last field is an id
        icon.sizes = SizesOfDirectory(data, SizeofResource(module, found), 14);
    reinterpret_cast<std::vector<GroupIcon>*>(param)->push_back(icon);
    return TRUE;
}

std::vector<GroupIcon> GroupIconsOf(const TString& path) {
    std::vector<GroupIcon> icons;
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return icons;
    EnumResourceNamesW(module, RT_GROUP_ICON, CollectGroupIcon, reinterpret_cast<LONG_PTR>(&icons));
    FreeLibrary(module);
    return icons;
}

std::set<int> SizesOfIconFile(const TString& path) {
    const std::vector<unsigned char> bytes = nbtest::ReadBytes(path);
    // A file's entry is 16 bytes: it ends with the image's offset.
    return SizesOfDirectory(bytes.data(), bytes.size(), 16);
}

} // namespace

TEST(ProgramIcons, EveryShippedIconHasTheFiveSizes) {
    const TString bin = nbtest::ProgramDir();
    std::vector<TString> programs = {L"Nimbar.exe"};
    if (GetFileAttributesW((bin + L"\\NBMenuCfg.exe").c_str()) != INVALID_FILE_ATTRIBUTES)
        programs.push_back(L"NBMenuCfg.exe");
    for (const TString& program : programs) {
        SCOPED_TRACE(Narrow(program));
        int own = 0;
        for (const GroupIcon& icon : GroupIconsOf(bin + L"\\" + program)) {
            // The toolkit's own resources are not the program's icons.
            if (_strnicmp(icon.name.c_str(), "wx", 2) == 0)
                continue;
            ++own;
            EXPECT_EQ(icon.sizes, kSizes) << icon.name;
        }
        EXPECT_GT(own, 0) << "the program has icons";
    }
    for (const wchar_t* file : {L"NBTray.ico", L"NBRun.ico"}) {
        EXPECT_EQ(SizesOfIconFile(bin + L"\\" + file), kSizes) << Narrow(file);
    }
}
