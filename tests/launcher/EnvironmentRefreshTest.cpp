// The environment rebuilt from the registry's two keys over the process's own.
#include <gtest/gtest.h>

#include "EnvironmentRefresh.h"

namespace {

const TString* Value(const EnvironmentList& list, const TString& name) {
    for (const auto& entry : list)
        if (_wcsicmp(entry.first.c_str(), name.c_str()) == 0)
            return &entry.second;
    return nullptr;
}

} // namespace

TEST(EnvironmentRefresh, ExpandsKnownNamesAndLeavesTheRestAsWritten) {
    const EnvironmentList environment = {{L"SystemRoot", L"C:\\windows"}, {L"Empty", L""}};
    const struct {
        const wchar_t* value;
        const wchar_t* expected;
    } cases[] = {
        {L"%SystemRoot%\\system32", L"C:\\windows\\system32"},
        {L"%SYSTEMROOT%", L"C:\\windows"}, // names compare without case
        {L"a%Empty%b", L"ab"},
        {L"%Unknown%\\x", L"%Unknown%\\x"},                // as ExpandEnvironmentStrings
        {L"100% %SystemRoot%", L"100% C:\\windows"},       // a lone '%' opens no name
        {L"%Unknown%SystemRoot%", L"%UnknownC:\\windows"}, // the second '%' may open one
        {L"50%", L"50%"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandWith(c.value, environment), c.expected) << c.value;
}

TEST(EnvironmentRefresh, MachineThenUserWithThePathsJoinedAndTheProcesssOwnKept) {
    const EnvironmentList current = {{L"Path", L"C:\\old"},
                                     {L"SystemRoot", L"C:\\windows"},
                                     {L"NB_GIVEN", L"by the parent"},
                                     {L"TEMP", L"C:\\stale"}};
    const std::vector<RegistryVariable> machine = {
        {L"PATH", L"%SystemRoot%\\system32;C:\\tools", true},
        {L"TEMP", L"C:\\machine-temp", false},
        {L"ToolsHome", L"C:\\tools", false},
    };
    const std::vector<RegistryVariable> user = {
        {L"Path", L"%ToolsHome%\\bin;%USERBIN%", true},
        {L"USERBIN", L"C:\\me\\bin", false}, // plain values first: the PATH above sees it
        {L"temp", L"C:\\my-temp", false},
    };
    const EnvironmentList merged = MergeRegistryEnvironment(current, machine, user);
    ASSERT_TRUE(Value(merged, L"PATH"));
    EXPECT_EQ(*Value(merged, L"PATH"),
              L"C:\\windows\\system32;C:\\tools;C:\\tools\\bin;C:\\me\\bin");
    EXPECT_EQ(*Value(merged, L"TEMP"), L"C:\\my-temp"); // the user's over the machine's
    EXPECT_EQ(*Value(merged, L"NB_GIVEN"), L"by the parent");
    EXPECT_EQ(*Value(merged, L"ToolsHome"), L"C:\\tools");
    // A variable is held once, under the name it had.
    int paths = 0;
    for (const auto& entry : merged)
        paths += _wcsicmp(entry.first.c_str(), L"path") == 0;
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(merged.front().first, L"Path");
}

TEST(EnvironmentRefresh, APathInOneKeyOnly) {
    const EnvironmentList current = {{L"PATH", L"C:\\old"}};
    const std::vector<RegistryVariable> path = {{L"PATH", L"C:\\new", false}};
    const struct {
        std::vector<RegistryVariable> machine, user;
        const wchar_t* expected;
    } cases[] = {
        {path, {}, L"C:\\new"},
        {{}, path, L"C:\\new"}, // the user's alone, not added to the process's
        {{}, {}, L"C:\\old"},   // neither key has one: the process's stays
        {path, {{L"PATH", L"", false}}, L"C:\\new"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(*Value(MergeRegistryEnvironment(current, c.machine, c.user), L"PATH"),
                  c.expected);
}
