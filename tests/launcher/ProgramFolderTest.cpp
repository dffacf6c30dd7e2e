// The program's own path and folder, as the running test program sees them.
#include <windows.h>
#include <gtest/gtest.h>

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

} // namespace
