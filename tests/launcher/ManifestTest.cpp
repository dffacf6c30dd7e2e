// The manifest resource of every built program names the architecture the
// program was built for (or "*"): Windows refuses to start a program whose
// manifest names another one, with a side-by-side configuration error. Both
// programs declare themselves per-monitor DPI aware.
#include <string>
#include <vector>
#include <windows.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

using nbtest::Narrow;

namespace {

// The architecture name a manifest uses for a program's machine type.
std::string ArchitectureOf(const TString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<unreadable>";
    IMAGE_DOS_HEADER dos = {};
    IMAGE_FILE_HEADER header = {};
    DWORD read = 0, signature = 0;
    bool ok = ReadFile(file, &dos, sizeof dos, &read, nullptr) && read == sizeof dos &&
              SetFilePointer(file, dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
              ReadFile(file, &signature, sizeof signature, &read, nullptr) &&
              ReadFile(file, &header, sizeof header, &read, nullptr) && read == sizeof header;
    CloseHandle(file);
    if (!ok || signature != IMAGE_NT_SIGNATURE)
        return "<not a program>";
    switch (header.Machine) {
    case IMAGE_FILE_MACHINE_AMD64:
        return "amd64";
    case IMAGE_FILE_MACHINE_I386:
        return "x86";
    default:
        return "<machine " + std::to_string(header.Machine) + ">";
    }
}

BOOL CALLBACK CollectManifest(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (data)
        reinterpret_cast<std::vector<std::string>*>(param)->emplace_back(
            data, SizeofResource(module, found));
    return TRUE;
}

// The texts of a program's manifest resources.
std::vector<std::string> ManifestsOf(const TString& path) {
    std::vector<std::string> manifests;
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return manifests;
    EnumResourceNamesW(module, RT_MANIFEST, CollectManifest,
                       reinterpret_cast<LONG_PTR>(&manifests));
    FreeLibrary(module);
    return manifests;
}

// Every processorArchitecture value in a manifest.
std::vector<std::string> ArchitecturesNamed(const std::string& manifest) {
    std::vector<std::string> values;
    const std::string key = "processorArchitecture=\"";
    for (size_t at = manifest.find(key); at != std::string::npos; at = manifest.find(key, at)) {
        at += key.size();
        size_t end = manifest.find('"', at);
        values.push_back(manifest.substr(at, end == std::string::npos ? end : end - at));
    }
    return values;
}

// The text of the first element `name` declared in namespace `xmlns`, or
// "<missing>". Only the element's own xmlns attribute is looked at, which is
// how the window settings are written.
std::string ElementText(const std::string& manifest, const std::string& name,
                        const std::string& xmlns) {
    const std::string open = "<" + name;
    for (size_t at = manifest.find(open); at != std::string::npos;
         at = manifest.find(open, at + 1)) {
        const char next = manifest[at + open.size()];
        if (next != ' ' && next != '>')
            continue; // a longer name that starts the same ("dpiAwareness")
        size_t tagEnd = manifest.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        const std::string tag = manifest.substr(at, tagEnd - at);
        if (tag.find("xmlns=\"" + xmlns + "\"") == std::string::npos)
            continue;
        size_t close = manifest.find("</" + name + ">", tagEnd);
        if (close == std::string::npos)
            break;
        return manifest.substr(tagEnd + 1, close - tagEnd - 1);
    }
    return "<missing>";
}

void ExpectPerMonitorDpiAware(const std::string& manifest) {
    // Windows 10 1703 and later read this list and take the first mode they
    // know: per-monitor version 2, else per-monitor.
    EXPECT_EQ(ElementText(manifest, "dpiAwareness",
                          "http://schemas.microsoft.com/SMI/2016/WindowsSettings"),
              "PerMonitorV2, PerMonitor");
    // Older systems ignore that element and read this one: "true/pm" is
    // per-monitor, plain "true" would only be system-DPI aware.
    EXPECT_EQ(
        ElementText(manifest, "dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings"),
        "true/pm");
}

std::vector<TString> ProgramsIn(const TString& folder) {
    std::vector<TString> programs;
    for (const wchar_t* pattern : {L"\\*.exe", L"\\*.dll"}) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do
            programs.push_back(folder + L"\\" + found.cFileName);
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return programs;
}

void CheckFolder(const TString& folder, const std::vector<TString>& mustHaveManifest) {
    std::vector<TString> programs = ProgramsIn(folder);
    ASSERT_FALSE(programs.empty()) << Narrow(folder);
    for (const TString& name : mustHaveManifest) {
        SCOPED_TRACE(Narrow(name));
        const std::vector<std::string> manifests = ManifestsOf(folder + L"\\" + name);
        EXPECT_FALSE(manifests.empty()) << "the program has a manifest";
        for (const std::string& manifest : manifests)
            ExpectPerMonitorDpiAware(manifest);
    }
    for (const TString& program : programs) {
        SCOPED_TRACE(Narrow(program));
        const std::string architecture = ArchitectureOf(program);
        for (const std::string& manifest : ManifestsOf(program)) {
            for (const std::string& named : ArchitecturesNamed(manifest))
                EXPECT_TRUE(named == architecture || named == "*")
                    << "the manifest names " << named << " for a program built for "
                    << architecture;
        }
    }
}

} // namespace

TEST(Manifests, EveryBuiltProgramNamesItsOwnArchitecture) {
    const TString bin = nbtest::ProgramDir();
    std::vector<TString> shipped = {L"Nimbar.exe"};
    if (GetFileAttributesW((bin + L"\\NBMenuCfg.exe").c_str()) != INVALID_FILE_ATTRIBUTES)
        shipped.push_back(L"NBMenuCfg.exe");
    CheckFolder(bin, shipped);
    // The launcher's manifest asks for the common controls of its own kind.
    std::vector<std::string> manifests = ManifestsOf(bin + L"\\Nimbar.exe");
    ASSERT_EQ(manifests.size(), 1u);
    EXPECT_NE(manifests[0].find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_EQ(ArchitecturesNamed(manifests[0]).size(), 2u);

    // The other build's programs, when the test run knows where they are.
    wchar_t other[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"NIMBAR_SHIP_BIN", other, MAX_PATH)) {
        SCOPED_TRACE("shipped build");
        CheckFolder(other, {L"Nimbar.exe"});
    }
}
