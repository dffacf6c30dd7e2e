// The program folder: cut from a path (and NB.dll found in it), and the running
// test program's own path and folder.
#include <windows.h>
#include <gtest/gtest.h>

#include "HookLibrary.h"
#include "ProgramFolder.h"

namespace {

TEST(ProgramFolder, ModulePathNamesTheRunningProgram) {
    TString path = ModulePath();
    ASSERT_FALSE(path.empty());
    DWORD attributes = GetFileAttributesW(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    TString name = path.substr(path.find_last_of(L'\\') + 1);
    EXPECT_EQ(_wcsicmp(name.c_str(), L"launcher_tests.exe"), 0) << name;
    EXPECT_EQ(ProgramFolderPath() + L"\\" + name, path);
}

TEST(ProgramFolder, CutsAtTheLastBackslash) {
    EXPECT_EQ(FolderOfPath(L"C:\\Tools\\Nimbar.exe"), L"C:\\Tools");
    EXPECT_EQ(FolderOfPath(L"C:\\a b\\c\\Nimbar.exe"), L"C:\\a b\\c");
    EXPECT_EQ(FolderOfPath(L"C:\\Nimbar.exe"), L"C:\\");
    EXPECT_EQ(FolderOfPath(L"\\\\server\\share\\Nimbar.exe"), L"\\\\server\\share");
    EXPECT_EQ(FolderOfPath(L"Nimbar.exe"), L"");
    EXPECT_EQ(HookLibraryPath(L"C:\\Tools\\Nimbar.exe"), L"C:\\Tools\\NB.dll");
    EXPECT_EQ(HookLibraryPath(L"Nimbar.exe"), L"");
}

} // namespace
