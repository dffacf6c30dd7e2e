// The instance name, the single-instance switch and the mutex named after them.
#include <gtest/gtest.h>

#include "SingleInstance.h"
#include "TestSupport.h"

using nbtest::Narrow;

TEST(SingleInstance, NameFlagAndMutexName) {
    EXPECT_EQ(InstanceName({}), L"Nimbar");
    // An empty sid counts as no sid at all, so both give the default name.
    EXPECT_EQ(InstanceName({{L"sid", L""}}), L"Nimbar");
    EXPECT_EQ(InstanceName({{L"sid", L"work"}}), L"work");

    EXPECT_TRUE(SingleInstanceWanted({}));
    EXPECT_FALSE(SingleInstanceWanted({{L"single-instance", L"false"}}));
    // The switch is matched by exact case: of these values none turns it off, not even an empty
    // one or "0".
    for (const wchar_t* other : {L"False", L"FALSE", L"0", L"", L"true"})
        EXPECT_TRUE(SingleInstanceWanted({{L"single-instance", other}})) << Narrow(other);

    EXPECT_EQ(InstanceMutexName(L"work"), L"Nimbar_TestIfFirstInstance_work");
    TString longName(400, L'x');
    TString cut = InstanceMutexName(longName);
    // The 27 characters of the prefix stay whole, which leaves room for 232 of the name's 400.
    EXPECT_EQ(cut.size(), 259u);
    EXPECT_EQ(cut.compare(0, 27, L"Nimbar_TestIfFirstInstance_"), 0);
}
